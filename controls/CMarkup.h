#pragma once
// An XML document held as one text with a table of element positions. The class indexes, it does
// not validate: parsing records where each element's start and end tags lie and how elements
// link; attributes, texts and comments stay in the text and are read when asked for. Every change
// edits the text in place and moves the recorded positions.

#include "controls/IMarkup.h"
#include "platform/core/Collections.h"

#include <string>

// Position record of one element: byte offsets into the document text and record indices.
struct ElemPos
{
    int32_t startTagLeft = 0;  // the "<" of the start tag
    int32_t startTagRight = 0; // the ">" of the start tag
    int32_t endTagLeft = 0;    // the "<" of the end tag; the "/" of "/>" for an empty element
    int32_t endTagRight = 0;   // the ">" of the end tag; startTagRight for an empty element
    int32_t parent = 0;        // 0 = the document level
    int32_t firstChild = 0;    // 0 = none
    int32_t nextSibling = 0;   // 0 = none

    bool IsEmptyElement() const { return startTagRight == endTagLeft + 1; }
};

class CMarkup : public IMarkup
{
public:
    // Elements nested deeper than this fail to parse ("Element nesting too deep"): parsing
    // descends one call level per level, and no document of the program comes near it.
    static constexpr int MAX_NESTING_DEPTH = 256;

    explicit CMarkup(const char* text = nullptr);
    CMarkup(const CMarkup& other);
    CMarkup& operator=(const CMarkup& other);
    ~CMarkup() override = default;

    // An empty document, owned by the caller (free it with DeleteMarkup).
    static CMarkup* CreateEmpty();

    CString GetDocument() const override;
    bool SetDocument(const char* text) override;
    bool FindElement(const char* name = nullptr) override;
    bool AddElement(const char* name, const char* text = nullptr) override;
    bool IntoElement() override;
    bool OutOfElement() override;
    bool SetAttribute(const char* name, const char* value) override;
    void GetIndentedDocument(CString& target) const override;
    void LoadFile(const char* path) override;
    void SaveFile(const char* path) override;

    void GetInt(int& value, const CString& name, int def, int min, int max) override;
    void GetInt(int& value, const CString& name, int def) override;
    void AddInt(const CString& name, int value) override;
    void GetLong(LONG& value, const CString& name, LONG def, LONG min, LONG max) override;
    void GetLong(LONG& value, const CString& name, LONG def) override;
    void AddLong(const CString& name, LONG value) override;
    void GetUInt(UINT& value, const CString& name, UINT def, UINT min, UINT max) override;
    void GetUInt(UINT& value, const CString& name, UINT def) override;
    void AddUInt(const CString& name, UINT value) override;
    void GetULong(DWORD& value, const CString& name, DWORD def, DWORD min, DWORD max) override;
    void GetULong(DWORD& value, const CString& name, DWORD def) override;
    void AddULong(const CString& name, DWORD value) override;
    void GetWord(WORD& value, const CString& name, WORD def, WORD min, WORD max) override;
    void GetWord(WORD& value, const CString& name, WORD def) override;
    void AddWord(const CString& name, WORD value) override;
    void GetByte(BYTE& value, const CString& name, BYTE def, BYTE min, BYTE max) override;
    void GetByte(BYTE& value, const CString& name, BYTE def) override;
    void AddByte(const CString& name, BYTE value) override;
    void GetFloat(float& value, const CString& name, float def, float min, float max) override;
    void GetFloat(float& value, const CString& name, float def) override;
    void AddFloat(const CString& name, float value) override;
    void GetDouble(double& value, const CString& name, double def, double min, double max) override;
    void GetDouble(double& value, const CString& name, double def) override;
    void AddDouble(const CString& name, double value) override;
    void GetBOOL(BOOL& value, const CString& name, BOOL def) override;
    void AddBOOL(const CString& name, BOOL value) override;
    void GetBool(bool& value, const CString& name, bool def) override;
    void AddBool(const CString& name, bool value) override;
    void GetColor(COLORREF& value, const CString& name, COLORREF def) override;
    void AddColor(const CString& name, COLORREF value) override;
    void GetString(unsigned char* buffer, int size, const char* name, const unsigned char* def) override;
    void GetString(CString& value, const CString& name, const CString& def) override;
    void AddString(const char* name, const char* text) override;
    void AddString(const CString& name, const CString& text) override;
    void GetString(char* buffer, int size, const char* name, const char* def) override;
    void AddString(char* name, char* text) override;

    // True when a root element has been parsed or added.
    bool IsWellFormed() const;
    // The current element's tag name; empty when there is none.
    CString GetTagName() const;
    // The value of an attribute of the current element, unescaped; empty when absent.
    CString GetAttrib(const char* name) const;
    // Finds the next child of the current element whose tag matches (any with NULL) and remembers
    // it as the child position, so that IntoElement enters it. Without a current element the
    // level's first element is found first.
    bool FindChildElem(const char* name = nullptr);
    // The reason of the last parse failure.
    CString GetError() const { return m_strError; }

    static std::string EscapeText(const std::string& text, bool attribute);
    static std::string UnescapeText(const char* text, int length);

private:
    struct Token
    {
        int first = 0;
        int last = -1;
        int next = 0;
        bool quoted = false;
        int Length() const { return last - first + 1; }
    };

    int Length() const { return m_strDoc.GetLength(); }
    const char* Text() const { return m_strDoc.GetString(); }
    ElemPos& Pos(int index);
    const ElemPos& Pos(int index) const;

    bool ReadToken(Token& token, int start) const;
    bool TokenIs(const Token& token, char delimiter) const;
    bool TokenMatches(const Token& token, const char* name) const;
    int FindText(const char* what, int start) const;
    int FindChar(char ch, int start) const;

    int TakeFreePos();
    int ParseElement(int parent, int depth);
    bool SkipNode(int lessThan, int& after) const;
    bool ParseEndTag(int element, const std::string& tagName);
    int Fail(const char* message, const std::string& tagName = std::string());

    std::string TagNameOf(int element) const;
    std::string ElementText(int element) const;
    bool FindNamed(const char* name);
    bool FindAttribute(int element, const char* name, Token& value) const;
    void ReplaceText(int at, int removeLength, const std::string& insert);
    void ClearNavigation();

    bool FindElementText(const CString& name, std::string& text);
    template <class T>
    void AddNumber(const CString& name, const char* format, T value);
    template <class T>
    void ScanNumber(T& value, const CString& name, T def, const char* format);
    void CopyToBuffer(char* buffer, int size, const char* name, const char* def);

    CString m_strDoc;
    CString m_strError;
    CArray<ElemPos, ElemPos&> m_aPos;
    int m_iPosParent = 0;
    int m_iPos = 0;
    int m_iPosChild = 0;
    int m_iPosFree = 1;
    int m_nNodeType = 0;
};
