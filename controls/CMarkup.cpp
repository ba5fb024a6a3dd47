// [SECTION] index: construction; records and text scanning; parsing; navigation; reading;
// changing; typed adders; files.

#include "controls/CMarkup.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextEncoding.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>

// The text is Windows-1252 on disk and UTF-8 in memory. Neither has a byte of a multi-byte
// character that equals a delimiter, so scanning byte by byte never takes part of a character for
// a delimiter and copies characters whole.

namespace {
bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDelimiter(char c)
{
    // The '\0' test matters because strchr finds the terminator when asked for '\0', which would
    // make a zero byte a delimiter.
    return IsWhiteSpace(c) || (c != '\0' && std::strchr("<>=\\/?!", c) != nullptr);
}

// Passed to Fail as a format with no %s, so no tag name appears in this message.
const char* const NESTING_TOO_DEEP = "Element nesting too deep";
} // namespace

// ---- construction

CMarkup::CMarkup(const char* text)
{
    SetDocument(text);
}

CMarkup::CMarkup(const CMarkup& other)
{
    *this = other;
}

CMarkup& CMarkup::operator=(const CMarkup& other)
{
    // The copy constructor runs through here on default-built members; the error text in
    // m_strError stays the target's own.
    if (this != &other) {
        m_strDoc = other.m_strDoc;
        m_aPos.Copy(other.m_aPos);
        m_iPosParent = other.m_iPosParent;
        m_iPos = other.m_iPos;
        m_iPosChild = other.m_iPosChild;
        m_iPosFree = other.m_iPosFree;
        m_nNodeType = other.m_nNodeType;
    }
    return *this;
}

CMarkup* CMarkup::CreateEmpty()
{
    // With nothrow, an allocation failure yields NULL rather than an exception, and callers must
    // check for it.
    return new (std::nothrow) CMarkup();
}

IMarkup* CreateMarkup(const char* text)
{
    return new (std::nothrow) CMarkup(text);
}

void DeleteMarkup(IMarkup* markup)
{
    delete markup;
}

// ---- records and text scanning

ElemPos& CMarkup::Pos(int index)
{
    // Record 0 stands for the document itself; an index outside the array throws instead of
    // reading past it.
    if (index < 0 || index >= m_aPos.GetSize())
        AfxThrowInvalidArgException();
    return m_aPos[index];
}

const ElemPos& CMarkup::Pos(int index) const
{
    if (index < 0 || index >= m_aPos.GetSize())
        AfxThrowInvalidArgException();
    return m_aPos[index];
}

int CMarkup::FindChar(char ch, int start) const
{
    // A negative start searches from 0; -1 means the character does not occur at or after start.
    const size_t found = m_strDoc.str().find(ch, static_cast<size_t>(start < 0 ? 0 : start));
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

int CMarkup::FindText(const char* what, int start) const
{
    const size_t found = m_strDoc.str().find(what, static_cast<size_t>(start < 0 ? 0 : start));
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

// Splits the text at start into one token: first and last are the inclusive offsets of its
// characters, and next is where the following read starts. For "  ab=" read from 0 that gives
// first 2, last 3, next 4; for "\"xy\"" it gives first 1, last 2, next 4, quoted. It returns
// false, with all three at the text length, when only white space is left.
bool CMarkup::ReadToken(Token& token, int start) const
{
    const char* s = Text();
    const int length = Length();
    int i = start < 0 ? 0 : start;
    while (i < length && IsWhiteSpace(s[i]))
        ++i;
    token.quoted = false;
    if (i >= length) {
        token.first = token.last = token.next = length;
        return false;
    }
    if (s[i] == '"' || s[i] == '\'') {
        token.quoted = true;
        token.first = i + 1;
        const int close = FindChar(s[i], i + 1);
        token.last = close < 0 ? length - 1 : close - 1;
        token.next = close < 0 ? length : close + 1;
        return true;
    }
    token.first = i;
    while (i < length && !IsDelimiter(s[i]))
        ++i;
    // A delimiter that starts the token stands alone, so "/>" reads as "/" and then ">".
    if (i == token.first) {
        token.last = i; // the delimiter alone
        token.next = i + 1;
    } else {
        token.last = i - 1;
        token.next = i;
    }
    return true;
}

bool CMarkup::TokenIs(const Token& token, char delimiter) const
{
    // Only an unquoted one-character token counts; the bounds test keeps the end-of-text token
    // from reading past the text.
    return !token.quoted && token.first == token.last && token.first < Length() &&
           Text()[token.first] == delimiter;
}

bool CMarkup::TokenMatches(const Token& token, const char* name) const
{
    if (!name)
        return false;
    const int length = token.Length() > 0 ? token.Length() : 0;
    if (std::strncmp(Text() + token.first, name, static_cast<size_t>(length)) != 0)
        return false;
    // A name matches its tag, not a longer tag; what follows it in a path or index is allowed.
    const char after = name[length];
    return after == '\0' || std::strchr(" =/[", after) != nullptr;
}

std::string CMarkup::TagNameOf(int element) const
{
    Token token;
    if (!ReadToken(token, Pos(element).startTagLeft + 1) || token.Length() <= 0)
        return std::string();
    return std::string(Text() + token.first, static_cast<size_t>(token.Length()));
}

void CMarkup::ClearNavigation()
{
    m_iPosParent = 0;
    m_iPos = 0;
    m_iPosChild = 0;
    m_nNodeType = 0;
}

// ---- parsing

bool CMarkup::SetDocument(const char* text)
{
    m_iPosFree = 1;
    ClearNavigation();
    m_strDoc = text ? text : "";
    // One record per 64 bytes of text plus 8, so 640 bytes presize 18 records; the array is never
    // shrunk here, and TakeFreePos grows it as needed.
    const int needed = Length() / 64 + 8;
    if (m_aPos.GetSize() < needed)
        m_aPos.SetSize(needed);

    bool parsed = false;
    if (Length() > 0) {
        // The document record's endTagLeft, now 0, is where the search for the first element
        // begins.
        Pos(0) = ElemPos();
        // Only the first top-level element is parsed; text after its end tag is never read. A 0
        // result, an end tag before any element, counts as a failure just like -1.
        const int root = ParseElement(0, 1);
        if (root > 0) {
            Pos(0).firstChild = root;
            parsed = true;
        }
    }
    if (!parsed) {
        // After a failure only the empty document record is left, so IsWellFormed reports false
        // while the text stays in m_strDoc and any parse error is in m_strError.
        Pos(0) = ElemPos();
        m_iPosFree = 1;
    }
    ClearNavigation();
    return parsed;
}

int CMarkup::TakeFreePos()
{
    const int size = static_cast<int>(m_aPos.GetSize());
    if (m_iPosFree >= size) {
        // Grows by half: a full array of 20 grows to 30; at 1 the half rounds to 0 and the size
        // becomes 2.
        const int grown = m_iPosFree + m_iPosFree / 2;
        m_aPos.SetSize(grown > m_iPosFree ? grown : m_iPosFree + 1);
    }
    const int index = m_iPosFree++;
    Pos(index) = ElemPos();
    return index;
}

int CMarkup::Fail(const char* message, const std::string& tagName)
{
    m_strError.Format(message, tagName.c_str());
    return -1;
}

// The new element's record, 0 when the parent's end tag comes first, -1 on an error. The
// parent's end-tag left serves as its scan point meanwhile.
int CMarkup::ParseElement(int parent, int depth)
{
    // The record is taken before it is known whether an element follows; the end-tag case below
    // gives it back.
    const int element = TakeFreePos();
    Pos(element).parent = parent;

    std::string tagName;
    Token token;
    for (;;) {
        const int lessThan = FindChar('<', Pos(parent).endTagLeft);
        if (lessThan < 0)
            return Fail("Element tag not found");
        Pos(element).startTagLeft = lessThan;
        // Moving the parent's scan point here lets a skipped comment or declaration advance it,
        // and leaves it on the "<" of the end tag when that is what was found.
        Pos(parent).endTagLeft = lessThan;
        if (!ReadToken(token, lessThan + 1))
            return Fail("Abrupt end within tag");
        if (token.quoted)
            return Fail("Tag starts with quote");
        if (TokenIs(token, '?') || TokenIs(token, '!')) {
            int after = 0;
            if (!SkipNode(lessThan, after))
                return Fail("Invalid node");
            Pos(parent).endTagLeft = after;
            continue;
        }
        if (TokenIs(token, '/')) {
            // Giving the record back by decrementing works because it was the last one taken.
            --m_iPosFree; // the parent's end tag: give the record back
            return 0;
        }
        // Tested after the end-tag case, so an end tag at the deepest level still closes its
        // element.
        if (depth > MAX_NESTING_DEPTH)
            return Fail(NESTING_TOO_DEEP);
        tagName.assign(Text() + token.first, static_cast<size_t>(token.Length()));
        // Attributes are not looked at: a ">" inside a quoted value ends the start tag.
        const int greaterThan = FindChar('>', token.next);
        if (greaterThan < 0)
            return Fail("End of tag not found");
        Pos(element).startTagRight = greaterThan;
        break;
    }

    const int startTagRight = Pos(element).startTagRight;
    // A start tag ending in "/>" is the whole element: for "<a/>" at 0, startTagRight is 3 and the
    // end tag spans 2 to 3.
    if (Text()[startTagRight - 1] == '/') {
        Pos(element).endTagLeft = startTagRight - 1;
        Pos(element).endTagRight = startTagRight;
        return element;
    }

    // One past the ">" is where the first child, or the end tag after the text, is searched for.
    Pos(element).endTagLeft = startTagRight + 1;
    int previous = 0;
    for (;;) {
        const int child = ParseElement(element, depth + 1);
        if (child < 0)
            return -1;
        if (child == 0)
            break;
        if (previous)
            Pos(previous).nextSibling = child;
        else
            Pos(element).firstChild = child;
        previous = child;
        // The next child search resumes just past this child's end tag.
        Pos(element).endTagLeft = Pos(child).endTagRight + 1;
    }
    return ParseEndTag(element, tagName) ? element : -1;
}

bool CMarkup::ParseEndTag(int element, const std::string& tagName)
{
    // Reads the end tag as an unquoted "/", then the tag name, then any tokens up to an unquoted
    // ">"; quoted tokens are skipped in every position. So "</a >" ends at its ">", while "</b>"
    // after "<a>" fails.
    const int lessThan = FindChar('<', Pos(element).endTagLeft);
    if (lessThan < 0) {
        Fail("End tag of %s element not found", tagName);
        return false;
    }
    Pos(element).endTagLeft = lessThan;

    Token token;
    int scan = lessThan + 1;
    int unquoted = 0;
    for (;;) {
        if (!ReadToken(token, scan)) {
            Fail("End tag not completed for element %s", tagName);
            return false;
        }
        scan = token.next;
        if (token.quoted)
            continue;
        ++unquoted;
        if (unquoted == 1) {
            if (!TokenIs(token, '/')) {
                Fail("Expecting end tag of element %s", tagName);
                return false;
            }
        } else if (unquoted == 2) {
            if (!TokenMatches(token, tagName.c_str())) {
                Fail("End tag does not correspond to %s", tagName);
                return false;
            }
        } else if (TokenIs(token, '>')) {
            Pos(element).endTagRight = token.first;
            return true;
        }
    }
}

// Processing instructions, CDATA sections, comments and declarations (with an internal subset)
// where an element may begin. `after` receives the offset after the node.
bool CMarkup::SkipNode(int lessThan, int& after) const
{
    const char* s = Text();
    if (lessThan + 2 >= Length())
        return false;
    const char first = s[lessThan + 1];
    const char second = s[lessThan + 2];
    auto skipTo = [&](const char* closing, int from) {
        const int found = FindText(closing, from);
        if (found < 0)
            return false;
        after = found + static_cast<int>(std::strlen(closing));
        return true;
    };
    // Chosen by the two characters after "<": "<?" ends at "?>", "<![" at "]]>", "<!-" at "-->",
    // and any other "<!" at the first ">" outside brackets and quotes.
    if (first == '?')
        return skipTo("?>", lessThan + 2);
    if (first == '!' && second == '[')
        return skipTo("]]>", lessThan + 3);
    if (first == '!' && second == '-')
        return skipTo("-->", lessThan + 3);
    if (first != '!')
        return false;

    // In "<!DOCTYPE x [<!ENTITY e \"a>b\">]>" the quoted ">" is skipped, the one ending the entity
    // lies inside brackets, and the last one ends the node.
    int depth = 0;
    Token token;
    int scan = lessThan;
    while (ReadToken(token, scan)) {
        scan = token.next;
        if (token.quoted)
            continue;
        const char c = s[token.first];
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            --depth;
        } else if (c == '>' && depth == 0) {
            after = token.first + 1;
            return true;
        }
    }
    return false;
}

// ---- navigation

bool CMarkup::FindNamed(const char* name)
{
    // Searching starts after the current element or, with none, at the parent's first child, so
    // repeated calls walk forward through the siblings and never return to earlier ones. A NULL or
    // empty name takes the next element of any name.
    int candidate = m_iPos ? Pos(m_iPos).nextSibling : Pos(m_iPosParent).firstChild;
    Token token;
    while (candidate) {
        if (!name || !*name ||
            (ReadToken(token, Pos(candidate).startTagLeft + 1) && TokenMatches(token, name))) {
            m_iPos = candidate;
            m_iPosParent = Pos(candidate).parent;
            // A newly found element has no chosen child yet.
            m_iPosChild = 0;
            m_nNodeType = 1;
            return true;
        }
        candidate = Pos(candidate).nextSibling;
    }
    return false;
}

bool CMarkup::FindElement(const char* name)
{
    return FindNamed(name);
}

bool CMarkup::IntoElement()
{
    if (m_nNodeType != 1)
        return false;
    // The current element becomes the parent and its chosen child, possibly 0, becomes current;
    // with no child, the next find starts at the parent's first child.
    m_iPosParent = m_iPos;
    m_iPos = m_iPosChild;
    m_iPosChild = 0;
    m_nNodeType = m_iPos ? 1 : 0;
    return true;
}

bool CMarkup::OutOfElement()
{
    if (!m_iPosParent)
        return false;
    // The element left becomes the chosen child, so FindChildElem continues after it.
    m_iPosChild = m_iPos;
    m_iPos = m_iPosParent;
    m_iPosParent = Pos(m_iPos).parent;
    m_nNodeType = 1;
    return true;
}

bool CMarkup::FindChildElem(const char* name)
{
    // With no current element, FindElement is tried first, and the search fails when it finds
    // none.
    if (!m_iPos && !FindElement())
        return false;
    // Moves only the chosen child, never the current element, starting after the previous choice.
    int candidate = m_iPosChild ? Pos(m_iPosChild).nextSibling : Pos(m_iPos).firstChild;
    Token token;
    while (candidate) {
        if (!name || !*name ||
            (ReadToken(token, Pos(candidate).startTagLeft + 1) && TokenMatches(token, name))) {
            m_iPosChild = candidate;
            return true;
        }
        candidate = Pos(candidate).nextSibling;
    }
    return false;
}

bool CMarkup::IsWellFormed() const
{
    // True after a successful parse, or once AddElement has placed a top-level element.
    return m_aPos.GetSize() > 0 && Pos(0).firstChild != 0;
}

CString CMarkup::GetTagName() const
{
    return m_iPos ? CString(TagNameOf(m_iPos)) : CString();
}

// ---- reading

std::string CMarkup::UnescapeText(const char* text, int length)
{
    static const struct
    {
        const char* entity;
        char ch;
    } entities[] = {{"&lt;", '<'}, {"&amp;", '&'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};
    std::string out;
    out.reserve(static_cast<size_t>(length > 0 ? length : 0));
    for (int i = 0; i < length; ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        bool replaced = false;
        for (const auto& e : entities) {
            const int n = static_cast<int>(std::strlen(e.entity));
            if (length - i >= n && std::strncmp(text + i, e.entity, static_cast<size_t>(n)) == 0) {
                out += e.ch;
                i += n - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += '&';
    }
    return out;
}

std::string CMarkup::ElementText(int element) const
{
    if (!element)
        return std::string();
    const ElemPos& pos = Pos(element);
    if (pos.firstChild || pos.IsEmptyElement())
        return std::string();
    const char* s = Text();
    const int start = pos.startTagRight + 1;
    const int end = pos.endTagLeft;
    if (end <= start)
        return std::string();
    int i = start;
    // White space is skipped only to look for a CDATA section; plain text keeps its leading and
    // trailing white space.
    while (i < end && IsWhiteSpace(s[i]))
        ++i;
    static const char CDATA_OPEN[] = "<![CDATA[";
    const int openLength = static_cast<int>(sizeof CDATA_OPEN - 1);
    // 12 is the 9 characters of "<![CDATA[" plus the 3 of "]]>". CDATA content is returned raw,
    // without unescaping; a section whose "]]>" lies past the end tag falls back to the unescaped
    // text.
    if (end - i >= 12 && std::strncmp(s + i, CDATA_OPEN, static_cast<size_t>(openLength)) == 0) {
        const int close = FindText("]]>", i + openLength);
        if (close >= 0 && close + 3 <= end)
            return std::string(s + i + openLength, static_cast<size_t>(close - i - openLength));
    }
    return UnescapeText(s + start, end - start);
}

bool CMarkup::FindElementText(const CString& name, std::string& text)
{
    // Goes through FindElement, so it moves the current element. Settings must therefore be read
    // in document order: a name lying before the current element is not found, and the getter
    // falls back to its default.
    if (!FindElement(name.GetString()))
        return false;
    text = ElementText(m_iPos);
    return true;
}

CString CMarkup::GetDocument() const
{
    return m_strDoc;
}

template <class T>
void CMarkup::ScanNumber(T& value, const CString& name, T def, const char* format)
{
    std::string text;
    // The default also applies when the text does not start with a number; "12px" still reads as
    // 12.
    if (!FindElementText(name, text) || std::sscanf(text.c_str(), format, &value) != 1)
        value = def;
}

namespace {
template <class T>
void ClampToRange(T& value, T min, T max)
{
    if (value < min)
        value = min;
    if (value > max)
        value = max;
}

// The scanner reads "nan" and "inf"; a NaN passes both range comparisons and an infinity is
// never a meaningful setting, so a ranged value that is not finite takes its default.
template <class T>
void TakeDefaultIfNotFinite(T& value, T def)
{
    if (!std::isfinite(value))
        value = def;
}
} // namespace

void CMarkup::GetInt(int& value, const CString& name, int def)
{
    ScanNumber(value, name, def, "%d");
}

void CMarkup::GetInt(int& value, const CString& name, int def, int min, int max)
{
    GetInt(value, name, def);
    ClampToRange(value, min, max);
}

void CMarkup::GetLong(LONG& value, const CString& name, LONG def)
{
    int number = 0;
    ScanNumber(number, name, static_cast<int>(def), "%d");
    value = number;
}

void CMarkup::GetLong(LONG& value, const CString& name, LONG def, LONG min, LONG max)
{
    GetLong(value, name, def);
    ClampToRange(value, min, max);
}

void CMarkup::GetUInt(UINT& value, const CString& name, UINT def)
{
    unsigned int number = 0;
    ScanNumber(number, name, static_cast<unsigned int>(def), "%u");
    value = number;
}

void CMarkup::GetUInt(UINT& value, const CString& name, UINT def, UINT min, UINT max)
{
    GetUInt(value, name, def);
    ClampToRange(value, min, max);
}

void CMarkup::GetULong(DWORD& value, const CString& name, DWORD def)
{
    unsigned int number = 0;
    ScanNumber(number, name, static_cast<unsigned int>(def), "%u");
    value = number;
}

void CMarkup::GetULong(DWORD& value, const CString& name, DWORD def, DWORD min, DWORD max)
{
    GetULong(value, name, def);
    ClampToRange(value, min, max);
}

void CMarkup::GetWord(WORD& value, const CString& name, WORD def)
{
    unsigned int number = 0;
    ScanNumber(number, name, static_cast<unsigned int>(def), "%u");
    // Only the low 16 bits are kept: 70000 reads as 4464, before any clamping.
    value = static_cast<WORD>(number & 0xFFFF);
}

void CMarkup::GetWord(WORD& value, const CString& name, WORD def, WORD min, WORD max)
{
    GetWord(value, name, def);
    ClampToRange(value, min, max);
}

void CMarkup::GetByte(BYTE& value, const CString& name, BYTE def)
{
    unsigned int number = 0;
    ScanNumber(number, name, static_cast<unsigned int>(def), "%u");
    // Only the low 8 bits are kept: 300 reads as 44.
    value = static_cast<BYTE>(number & 0xFF);
}

void CMarkup::GetByte(BYTE& value, const CString& name, BYTE def, BYTE min, BYTE max)
{
    GetByte(value, name, def);
    ClampToRange(value, min, max);
}

void CMarkup::GetFloat(float& value, const CString& name, float def)
{
    ScanNumber(value, name, def, "%f");
}

void CMarkup::GetFloat(float& value, const CString& name, float def, float min, float max)
{
    GetFloat(value, name, def);
    TakeDefaultIfNotFinite(value, def);
    ClampToRange(value, min, max);
}

void CMarkup::GetDouble(double& value, const CString& name, double def)
{
    ScanNumber(value, name, def, "%lf");
}

void CMarkup::GetDouble(double& value, const CString& name, double def, double min, double max)
{
    GetDouble(value, name, def);
    TakeDefaultIfNotFinite(value, def);
    ClampToRange(value, min, max);
}

void CMarkup::GetBOOL(BOOL& value, const CString& name, BOOL def)
{
    int number = 0;
    ScanNumber(number, name, static_cast<int>(def), "%d");
    // Any non-zero number gives TRUE; text that is not a number gives the default.
    value = number != 0 ? TRUE : FALSE;
}

void CMarkup::GetBool(bool& value, const CString& name, bool def)
{
    int number = 0;
    ScanNumber(number, name, def ? 1 : 0, "%d");
    value = number != 0;
}

void CMarkup::GetColor(COLORREF& value, const CString& name, COLORREF def)
{
    unsigned int number = 0;
    ScanNumber(number, name, static_cast<unsigned int>(def), "%u");
    value = number;
}

void CMarkup::GetString(CString& value, const CString& name, const CString& def)
{
    std::string text;
    if (FindElementText(name, text) && !text.empty())
        value = CString(std::move(text));
    else
        value = def;
}

// A fixed-size field: the element's text is copied as its first `size` bytes, with no terminator
// and the bytes after a shorter text left as they were; the default is copied as a zero-padded
// field of `size` bytes.
void CMarkup::CopyToBuffer(char* buffer, int size, const char* name, const char* def)
{
    std::string text;
    // The lookup runs before the buffer is checked, so navigation moves even when nothing is
    // copied.
    const bool found = FindElementText(CString(name), text) && !text.empty();
    if (!buffer || size <= 0)
        return;
    const size_t capacity = static_cast<size_t>(size);
    if (found) {
        std::memcpy(buffer, text.data(), text.size() < capacity ? text.size() : capacity);
        return;
    }
    const char* source = def ? def : "";
    // strnlen stops at size, so a default longer than the field is cut to it.
    const size_t copied = strnlen(source, capacity);
    std::memcpy(buffer, source, copied);
    std::memset(buffer + copied, 0, capacity - copied);
}

void CMarkup::GetString(unsigned char* buffer, int size, const char* name, const unsigned char* def)
{
    CopyToBuffer(reinterpret_cast<char*>(buffer), size, name, reinterpret_cast<const char*>(def));
}

void CMarkup::GetString(char* buffer, int size, const char* name, const char* def)
{
    CopyToBuffer(buffer, size, name, def);
}

// ---- changing

std::string CMarkup::EscapeText(const std::string& text, bool attribute)
{
    std::string out;
    out.reserve(text.size() + text.size() / 10 + 7);
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\'':
            out += attribute ? "&apos;" : "'";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

// Replaces text and moves every recorded offset at or after the end of the replaced range, so
// that following elements move wholly, enclosing elements move their end tags, and an edited
// start tag moves its own right end and everything inside the element.
void CMarkup::ReplaceText(int at, int removeLength, const std::string& insert)
{
    m_strDoc.str().replace(static_cast<size_t>(at), static_cast<size_t>(removeLength), insert);
    const int delta = static_cast<int>(insert.size()) - removeLength;
    // Replacing 2 bytes at 10 with 5 gives delta 3 and threshold 12: offsets of 12 or more gain 3,
    // and those at 10 and 11 stay. An insertion at an offset therefore moves that offset itself,
    // so a start tag's ">" moves along with an attribute inserted there.
    const int threshold = at + removeLength;
    // Only records in use, 1 up to m_iPosFree, are moved; of the document record only endTagLeft,
    // its append point, is moved.
    for (int i = 1; i < m_iPosFree; ++i) {
        ElemPos& pos = Pos(i);
        for (int32_t* offset : {&pos.startTagLeft, &pos.startTagRight, &pos.endTagLeft, &pos.endTagRight}) {
            if (*offset >= threshold)
                *offset += delta;
        }
    }
    if (Pos(0).endTagLeft >= threshold)
        Pos(0).endTagLeft += delta;
}

bool CMarkup::AddElement(const char* name, const char* text)
{
    const std::string tag = name ? name : "";
    const int parent = m_iPosParent;
    // At the top level an element may be added only into an empty document, and the end of the
    // text becomes the append point.
    if (parent == 0) {
        if (Pos(0).firstChild)
            return false;
        Pos(0).endTagLeft = Length();
    }

    const bool hasText = text && *text;
    const std::string escaped = hasText ? EscapeText(text, false) : std::string();
    // Text is escaped as element text; an empty or NULL text gives a self-closing element. Both
    // forms end with CR LF.
    const std::string element =
        hasText ? "<" + tag + ">" + escaped + "</" + tag + ">\r\n" : "<" + tag + "/>\r\n";

    // After the current element, else at the end of the level; over white space to the next tag.
    int point = m_iPos ? Pos(m_iPos).endTagRight + 1 : parent ? Pos(parent).endTagLeft : Length();
    {
        int i = point;
        while (i < Length() && IsWhiteSpace(Text()[i]))
            ++i;
        // The point moves over white space only when that run reaches a tag or the end, so the
        // element lands directly before the next tag rather than inside the white space in front
        // of it.
        if (i >= Length() || Text()[i] == '<')
            point = i;
    }

    const int added = TakeFreePos();
    Pos(added).parent = parent;
    // Links the record after the current element, as the parent's first child, or after the
    // parent's last child.
    if (m_iPos) {
        Pos(added).nextSibling = Pos(m_iPos).nextSibling;
        Pos(m_iPos).nextSibling = added;
    } else if (!Pos(parent).firstChild) {
        Pos(parent).firstChild = added;
    } else {
        int last = Pos(parent).firstChild;
        while (Pos(last).nextSibling)
            last = Pos(last).nextSibling;
        Pos(last).nextSibling = added;
    }

    int start = point;
    if (parent && Pos(parent).IsEmptyElement()) {
        // "<P/>" becomes "<P>", the element and "</P>", each on its own line.
        const int slash = Pos(parent).endTagLeft;
        const std::string parentTag = TagNameOf(parent);
        ReplaceText(slash, 1, ">\r\n" + element + "</" + parentTag);
        // For "<P/>" with the slash at 10, the text becomes "<P>\r\n<e/>\r\n</P>" and the new
        // element starts at 13. The parent's offsets, already shifted by ReplaceText, are then set
        // again from scratch.
        start = slash + 3;
        ElemPos& p = Pos(parent);
        p.startTagRight = slash;
        p.endTagLeft = start + static_cast<int>(element.size());
        p.endTagRight = p.endTagLeft + 2 + static_cast<int>(parentTag.size());
    } else if (parent && Pos(parent).endTagLeft == Pos(parent).startTagRight + 1) {
        const int at = Pos(parent).startTagRight + 1;
        ReplaceText(at, 0, "\r\n" + element);
        start = at + 2;
    } else {
        ReplaceText(point, 0, element);
    }

    ElemPos& pos = Pos(added);
    const int tagLength = static_cast<int>(tag.size());
    pos.startTagLeft = start;
    // For tag "ab" and text "x" at 0, "<ab>x</ab>" gives startTagRight 3, endTagLeft 5 and
    // endTagRight 9. "<ab/>" gives endTagLeft 3 and both right ends 4, as the parser records them.
    if (hasText) {
        pos.startTagRight = start + 1 + tagLength;
        pos.endTagLeft = pos.startTagRight + 1 + static_cast<int>(escaped.size());
        pos.endTagRight = pos.endTagLeft + 2 + tagLength;
    } else {
        pos.endTagLeft = start + 1 + tagLength;
        pos.startTagRight = pos.endTagLeft + 1;
        pos.endTagRight = pos.startTagRight;
    }

    m_iPosParent = parent;
    // The new element becomes current, so the next AddElement places its element after this one.
    m_iPos = added;
    m_iPosChild = 0;
    m_nNodeType = 1;
    return true;
}

// Finds the quoted value of the named attribute in the element's start tag. Reading stops at an
// unquoted "/", ">" or "?", and at the end of the start tag as the parser recorded it.
bool CMarkup::FindAttribute(int element, const char* name, Token& value) const
{
    const ElemPos& pos = Pos(element);
    Token token;
    if (!ReadToken(token, pos.startTagLeft + 1))
        return false;
    int scan = token.next; // past the tag name
    while (ReadToken(token, scan) && token.first < pos.startTagRight) {
        scan = token.next;
        if (!token.quoted && (TokenIs(token, '/') || TokenIs(token, '>') || TokenIs(token, '?')))
            return false;
        if (token.quoted || !TokenMatches(token, name))
            continue;
        Token equals;
        // The token after the name is taken as the "=", and the one after that must be a quoted
        // value ending inside the start tag.
        if (ReadToken(equals, token.next) && ReadToken(value, equals.next) && value.quoted &&
            value.next <= pos.startTagRight)
            return true;
    }
    return false;
}

bool CMarkup::SetAttribute(const char* name, const char* value)
{
    if (m_nNodeType != 1 || !m_iPos)
        return false;
    const std::string attributeName = name ? name : "";
    const std::string escaped = EscapeText(value ? value : "", true);
    Token found;
    if (FindAttribute(m_iPos, attributeName.c_str(), found)) {
        // The value is replaced in place between its quotes; later offsets shift through
        // ReplaceText.
        ReplaceText(found.first, found.Length(), escaped);
        return true;
    }
    const ElemPos& pos = Pos(m_iPos);
    // A new attribute goes before the "/" of a self-closing tag or before the ">": "<a/>" becomes
    // "<a x=\"1\"/>".
    const int at = pos.IsEmptyElement() ? pos.endTagLeft : pos.startTagRight;
    ReplaceText(at, 0, " " + attributeName + "=\"" + escaped + "\"");
    return true;
}

CString CMarkup::GetAttrib(const char* name) const
{
    Token found;
    if (!m_iPos || !name || !FindAttribute(m_iPos, name, found))
        return CString();
    return CString(UnescapeText(Text() + found.first, found.Length()));
}

void CMarkup::GetIndentedDocument(CString& target) const
{
    const std::string& doc = m_strDoc.str();
    std::string out;
    out.reserve(doc.size() + 65536);
    int depth = 0;
    const size_t n = doc.size();
    // Tabs go only before a tag that begins a line: each such start tag is indented at the current
    // depth and then raises it, and each "</" or "/>" lowers it first. A tag at offset 0 is not
    // counted, since no line feed precedes it.
    for (size_t i = 0; i + 1 < n; ++i) {
        const char c = doc[i];
        const char next = doc[i + 1];
        const bool afterLineFeed = i > 0 && doc[i - 1] == '\n';
        if ((c == '<' && next == '/') || (c == '/' && next == '>')) {
            --depth;
            if (afterLineFeed && depth > 0)
                out.append(static_cast<size_t>(depth), '\t');
        } else if (c == '<' && afterLineFeed) {
            if (depth > 0)
                out.append(static_cast<size_t>(depth), '\t');
            ++depth;
        }
        out += c;
    }
    // The loop stops one short so it can read pairs, so the last character is copied here.
    if (n > 0)
        out += doc[n - 1];
    target = CString(std::move(out));
}

// ---- typed adders

template <class T>
void CMarkup::AddNumber(const CString& name, const char* format, T value)
{
    // Formatted with the printf-style format, so a float or double gets six decimals: 1.5 is
    // stored as "1.500000".
    CString text;
    text.Format(format, value);
    AddElement(name, text);
}

void CMarkup::AddInt(const CString& name, int value)
{
    AddNumber(name, "%d", value);
}
void CMarkup::AddLong(const CString& name, LONG value)
{
    AddNumber(name, "%d", static_cast<int>(value));
}
void CMarkup::AddUInt(const CString& name, UINT value)
{
    AddNumber(name, "%u", static_cast<unsigned>(value));
}
void CMarkup::AddULong(const CString& name, DWORD value)
{
    AddNumber(name, "%u", static_cast<unsigned>(value));
}
void CMarkup::AddWord(const CString& name, WORD value)
{
    AddNumber(name, "%u", static_cast<unsigned>(value));
}
void CMarkup::AddByte(const CString& name, BYTE value)
{
    AddNumber(name, "%u", static_cast<unsigned>(value));
}
void CMarkup::AddFloat(const CString& name, float value)
{
    AddNumber(name, "%f", static_cast<double>(value));
}
void CMarkup::AddDouble(const CString& name, double value)
{
    AddNumber(name, "%f", value);
}
void CMarkup::AddColor(const CString& name, COLORREF value)
{
    AddNumber(name, "%u", static_cast<unsigned>(value));
}

void CMarkup::AddBOOL(const CString& name, BOOL value)
{
    // Booleans are stored as "1" or "0", which GetBOOL and GetBool read back.
    AddElement(name, value ? "1" : "0");
}

void CMarkup::AddBool(const CString& name, bool value)
{
    AddElement(name, value ? "1" : "0");
}

void CMarkup::AddString(const char* name, const char* text)
{
    AddElement(name, text);
}

void CMarkup::AddString(const CString& name, const CString& text)
{
    AddElement(name.GetString(), text.GetString());
}

void CMarkup::AddString(char* name, char* text)
{
    AddElement(name, text);
}

// ---- files

void CMarkup::LoadFile(const char* path)
{
    if (!path)
        return;
    // A missing file or a directory leaves the document as it was; only a read error throws.
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return;
    struct stat info
    {
    };
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return;
    }
    std::string bytes;
    char buffer[65536];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, read);
    const bool failed = std::ferror(file) != 0;
    // errno is taken before fclose can change it.
    const int error = errno;
    std::fclose(file);
    if (failed)
        AfxThrowFileException(CFileException::hardIO, error, path);

    bytes.resize(strnlen(bytes.data(), bytes.size())); // the text ends at the first zero byte
    SetDocument(platform::core::Cp1252ToUtf8(bytes).c_str());
    // Selects the root element and enters it, so the getters then look among the root's children.
    FindElement();
    IntoElement();
}

void CMarkup::SaveFile(const char* path)
{
    CString indented;
    GetIndentedDocument(indented);
    const std::string bytes = platform::core::Utf8ToCp1252(indented.str());
    // Written as through a text-mode stream: every line feed reaches the file as CR LF.
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (char c : bytes) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    if (!path || !platform::core::WriteFileAtomically(path, out))
        AfxThrowFileException(CFileException::genericException, errno, path);
}
