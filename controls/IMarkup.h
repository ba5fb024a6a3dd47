#pragma once
// The XML document interface through which the rest of the program uses CMarkup. Objects are made
// by CreateMarkup and freed by DeleteMarkup; whoever creates one owns it.

#include "platform/core/CString.h"
#include "platform/core/Types.h"

class IMarkup
{
public:
    virtual ~IMarkup() = default;

    virtual CString GetDocument() const = 0;
    virtual bool SetDocument(const char* text) = 0;
    virtual bool FindElement(const char* name = nullptr) = 0;
    virtual bool AddElement(const char* name, const char* text = nullptr) = 0;
    virtual bool IntoElement() = 0;
    virtual bool OutOfElement() = 0;
    virtual bool SetAttribute(const char* name, const char* value) = 0;
    virtual void GetIndentedDocument(CString& target) const = 0;
    virtual void LoadFile(const char* path) = 0;
    virtual void SaveFile(const char* path) = 0;

    // Typed getters find the named element after the current one; a missing element, an empty
    // text or a text without a number gives the default. Range forms then clamp to min..max.
    virtual void GetInt(int& value, const CString& name, int def, int min, int max) = 0;
    virtual void GetInt(int& value, const CString& name, int def) = 0;
    virtual void AddInt(const CString& name, int value) = 0;
    virtual void GetLong(LONG& value, const CString& name, LONG def, LONG min, LONG max) = 0;
    virtual void GetLong(LONG& value, const CString& name, LONG def) = 0;
    virtual void AddLong(const CString& name, LONG value) = 0;
    virtual void GetUInt(UINT& value, const CString& name, UINT def, UINT min, UINT max) = 0;
    virtual void GetUInt(UINT& value, const CString& name, UINT def) = 0;
    virtual void AddUInt(const CString& name, UINT value) = 0;
    virtual void GetULong(DWORD& value, const CString& name, DWORD def, DWORD min, DWORD max) = 0;
    virtual void GetULong(DWORD& value, const CString& name, DWORD def) = 0;
    virtual void AddULong(const CString& name, DWORD value) = 0;
    virtual void GetWord(WORD& value, const CString& name, WORD def, WORD min, WORD max) = 0;
    virtual void GetWord(WORD& value, const CString& name, WORD def) = 0;
    virtual void AddWord(const CString& name, WORD value) = 0;
    virtual void GetByte(BYTE& value, const CString& name, BYTE def, BYTE min, BYTE max) = 0;
    virtual void GetByte(BYTE& value, const CString& name, BYTE def) = 0;
    virtual void AddByte(const CString& name, BYTE value) = 0;
    virtual void GetFloat(float& value, const CString& name, float def, float min, float max) = 0;
    virtual void GetFloat(float& value, const CString& name, float def) = 0;
    virtual void AddFloat(const CString& name, float value) = 0;
    virtual void GetDouble(double& value, const CString& name, double def, double min, double max) = 0;
    virtual void GetDouble(double& value, const CString& name, double def) = 0;
    virtual void AddDouble(const CString& name, double value) = 0;
    virtual void GetBOOL(BOOL& value, const CString& name, BOOL def) = 0;
    virtual void AddBOOL(const CString& name, BOOL value) = 0;
    virtual void GetBool(bool& value, const CString& name, bool def) = 0;
    virtual void AddBool(const CString& name, bool value) = 0;
    virtual void GetColor(COLORREF& value, const CString& name, COLORREF def) = 0;
    virtual void AddColor(const CString& name, COLORREF value) = 0;
    // Buffer forms treat the buffer as a fixed-size field: a non-empty text is copied as its first
    // `size` bytes (all of it when shorter) with no terminator added; a missing element or an
    // empty text copies the default, cut to `size` bytes and padded with zero bytes.
    virtual void GetString(unsigned char* buffer, int size, const char* name, const unsigned char* def) = 0;
    virtual void GetString(CString& value, const CString& name, const CString& def) = 0;
    virtual void AddString(const char* name, const char* text) = 0;
    virtual void AddString(const CString& name, const CString& text) = 0;
    virtual void GetString(char* buffer, int size, const char* name, const char* def) = 0;
    virtual void AddString(char* name, char* text) = 0;
};

// A new document parsed from `text` (NULL = empty), whatever the parse gave; NULL when no object
// could be allocated.
IMarkup* CreateMarkup(const char* text);
// Destroys a document made by CreateMarkup; NULL is ignored.
void DeleteMarkup(IMarkup* markup);
