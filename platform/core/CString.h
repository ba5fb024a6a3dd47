/*
 * Declares CString, a byte string wrapped around a std::string, together with the helpers that
 * feed it. The Format templates pass each argument through FormatArgument, so CString and
 * std::string values reach the C-variadic FormatImpl as plain character pointers. The resource-id
 * overload fetches its format through LoadString and the installed StringLoader. Comparisons
 * against const char* go through Compare, so a null pointer equals the empty string. A std::hash
 * specialization hashes the underlying bytes, which lets CString key unordered containers.
 */
#pragma once
// The class library's string over UTF-8 bytes. Indices and lengths count bytes, as the stored
// records do. Text fields of files written on Windows are converted at their boundary
// (platform/core/TextEncoding.h), never here.

#include "platform/core/Types.h"

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

class CString;

namespace platform::core {
// Passes a CString to a printf-style function as its characters; everything else unchanged.
template <class T>
decltype(auto) FormatArgument(const T& value)
{
    // Chosen at compile time; for a CString, %s receives the character pointer, not the object.
    if constexpr (std::is_same_v<T, CString>)
        return static_cast<const char*>(value.GetString());
    else if constexpr (std::is_same_v<T, std::string>)
        return value.c_str();
    else
        return value;
}

// Fills a string resource for CString::LoadString; the window layer installs the real table.
using StringLoader = bool (*)(UINT id, std::string& text);
// A plain function pointer; installing nullptr makes every later LoadString fail.
void SetStringLoader(StringLoader loader);
} // namespace platform::core

class CString
{
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    // A null pointer gives the empty string.
    CString(const char* text) : m_text(text ? text : "") {}
    // Takes exactly length bytes; a null text or a non-positive length gives the empty string.
    CString(const char* text, int length) : m_text(text ? text : "", text && length > 0 ? length : 0) {}
    // CString('-', 3) is "---"; a non-positive repeat gives the empty string.
    CString(char ch, int repeat = 1) : m_text(repeat > 0 ? repeat : 0, ch) {}
    CString(const unsigned char* text) : CString(reinterpret_cast<const char*>(text)) {}
    // Taken by value and moved in, so a temporary std::string is adopted without a second copy.
    CString(std::string text) : m_text(std::move(text)) {}
    CString(std::string_view text) : m_text(text) {}

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text) { m_text = text ? text : ""; return *this; }
    CString& operator=(char ch) { m_text.assign(1, ch); return *this; }
    CString& operator=(std::string_view text) { m_text = text; return *this; }

    // Access
    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char GetAt(int index) const;
    void SetAt(int index, char ch);
    // Read-only, and throws like GetAt on a bad index.
    char operator[](int index) const { return GetAt(index); }
    const char* GetString() const { return m_text.c_str(); }
    // Implicit, so a CString passes wherever const char* is expected; the pointer lives only until
    // the next change.
    operator const char*() const { return m_text.c_str(); }
    // Exposes m_text directly; the mutable overload bypasses every check in this class.
    const std::string& str() const { return m_text; }
    std::string& str() { return m_text; }

    // Concatenation
    CString& operator+=(const CString& text) { m_text += text.m_text; return *this; }
    CString& operator+=(const char* text) { if (text) m_text += text; return *this; }
    CString& operator+=(char ch) { m_text += ch; return *this; }
    void Append(const char* text) { *this += text; }
    void Append(const char* text, int length);
    void AppendChar(char ch) { m_text += ch; }

    // Comparison: Compare is by bytes, CompareNoCase folds ASCII letters.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;
    // No locale collation: identical to Compare.
    int Collate(const char* text) const { return Compare(text); }
    int CollateNoCase(const char* text) const { return CompareNoCase(text); }

    // Extraction; out-of-range arguments are clamped as the class library does.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* charSet) const;
    CString SpanExcluding(const char* charSet) const;

    // Changes
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    int Replace(char oldChar, char newChar);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);
    CString& Trim();
    CString& Trim(char target);
    CString& Trim(const char* targets);
    CString& TrimLeft();
    CString& TrimLeft(char target);
    CString& TrimLeft(const char* targets);
    CString& TrimRight();
    CString& TrimRight(char target);
    CString& TrimRight(const char* targets);

    // Searching; -1 when not found.
    int Find(char ch, int start = 0) const;
    int Find(const char* text, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* charSet) const;
    CString Tokenize(const char* tokens, int& start) const;

    // printf-style formatting; CString arguments may be passed directly for %s.
    template <class... Args>
    void Format(const char* format, const Args&... args)
    {
        FormatImpl(format, platform::core::FormatArgument(args)...);
    }
    // If the resource is missing, LoadString fails, the format stays "", and the result is the
    // empty string.
    template <class... Args>
    void Format(UINT formatId, const Args&... args)
    {
        CString format;
        format.LoadString(formatId);
        Format(format.GetString(), args...);
    }
    // Formats into a temporary first, so arguments that refer to this same string are read before
    // it grows.
    template <class... Args>
    void AppendFormat(const char* format, const Args&... args)
    {
        CString more;
        more.Format(format, args...);
        *this += more;
    }
    void FormatV(const char* format, va_list args);

    // Direct buffer access: the buffer holds at least minLength bytes plus a terminator until
    // ReleaseBuffer, which takes the length given or up to the first NUL.
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }
    // Reserves capacity only; the length is unchanged.
    void Preallocate(int length) { m_text.reserve(length > 0 ? length : 0); }
    void FreeExtra() { m_text.shrink_to_fit(); }

    BOOL LoadString(UINT id);

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
    friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
    friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
    friend CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

    // This overload compares whole std::strings, embedded NULs included, while the const char*
    // overloads use strcmp and stop at the first NUL.
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }
    friend bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
    friend bool operator>(const CString& a, const CString& b) { return b < a; }
    friend bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
    friend bool operator<=(const CString& a, const CString& b) { return !(b < a); }
    friend bool operator>=(const CString& a, const CString& b) { return !(a < b); }

private:
    void FormatImpl(const char* format, ...);

    std::string m_text;
};

template <>
struct std::hash<CString>
{
    // Hashes the same bytes operator== compares, so equal strings hash equally.
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
