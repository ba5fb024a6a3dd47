/*
 * Implements the CString operations over the stored std::string m_text, counting positions and
 * lengths in bytes. Extraction methods such as Mid, Left and Right clamp their arguments into
 * range and return new strings, while GetAt and SetAt throw on a bad index. Change methods edit
 * m_text in place and return *this for chaining, or a count or the new length. Case folding and
 * case-blind comparison touch only ASCII letters, so bytes of multi-byte UTF-8 sequences pass
 * through unchanged. LoadString depends on a loader installed earlier through SetStringLoader.
 */
#include "platform/core/CString.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform::core {
namespace {
// Set by SetStringLoader; while it is null, every LoadString returns FALSE.
StringLoader g_stringLoader = nullptr;
}
void SetStringLoader(StringLoader loader) { g_stringLoader = loader; }
} // namespace platform::core

namespace {
// Requires low <= high; Mid keeps this by clamping first before using GetLength() - first as the
// upper bound for count.
int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// A null set matches nothing, and NUL is excluded because strchr would otherwise find the set's
// own terminator.
bool InSet(char ch, const char* set) { return set && ch != '\0' && std::strchr(set, ch) != nullptr; }

// Folds only ASCII letters and ignores the C locale, so bytes of 0x80 and above are never altered.
char AsciiUpper(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }
char AsciiLower(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }
// The cast to unsigned char keeps bytes above 127 from reaching isspace as negative values.
bool IsBlank(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }
} // namespace

// Any index outside [0, length) throws through AfxThrowInvalidArgException; operator[] comes here
// too.
char CString::GetAt(int index) const
{
    if (index < 0 || index >= GetLength())
        AfxThrowInvalidArgException();
    return m_text[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch)
{
    if (index < 0 || index >= GetLength())
        AfxThrowInvalidArgException();
    m_text[static_cast<size_t>(index)] = ch;
}

// Copies exactly length bytes, so embedded NULs are kept; the caller must supply that many
// readable bytes.
void CString::Append(const char* text, int length)
{
    if (text && length > 0)
        m_text.append(text, static_cast<size_t>(length));
}

// A null text compares as the empty string; the strcmp result is reduced to -1, 0 or 1.
int CString::Compare(const char* text) const
{
    const int r = std::strcmp(m_text.c_str(), text ? text : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Lowers each ASCII letter before comparing byte by byte, so "abc" against "ABD" gives -1 at the
// third byte.
int CString::CompareNoCase(const char* text) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_text.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text ? text : "");
    for (;; ++a, ++b) {
        const int ca = static_cast<unsigned char>(AsciiLower(static_cast<char>(*a)));
        const int cb = static_cast<unsigned char>(AsciiLower(static_cast<char>(*b)));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // ca equals cb here, so a zero means both strings ended together.
        if (ca == 0)
            return 0;
    }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// On "hello", Mid(3, 10) clamps count to 2 and gives "lo"; a negative first becomes 0, and Mid(9,
// 2) gives the empty string.
CString CString::Mid(int first, int count) const
{
    first = Clamp(first, 0, GetLength());
    count = Clamp(count, 0, GetLength() - first);
    return CString(m_text.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

// Right(3) of "hello" calls Mid(2, 3) and gives "llo"; a count past the length returns the whole
// string.
CString CString::Right(int count) const
{
    count = Clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

// The longest prefix made only of bytes in charSet; a null or empty set gives the empty string.
CString CString::SpanIncluding(const char* charSet) const
{
    int n = 0;
    while (n < GetLength() && InSet(m_text[static_cast<size_t>(n)], charSet))
        ++n;
    return Left(n);
}

// With a null or empty set, InSet never matches, so the whole string is returned.
CString CString::SpanExcluding(const char* charSet) const
{
    int n = 0;
    while (n < GetLength() && !InSet(m_text[static_cast<size_t>(n)], charSet))
        ++n;
    return Left(n);
}

CString& CString::MakeUpper()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), AsciiUpper);
    return *this;
}

CString& CString::MakeLower()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), AsciiLower);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

int CString::Replace(char oldChar, char newChar)
{
    int count = 0;
    for (char& ch : m_text) {
        if (ch == oldChar) {
            ch = newChar;
            ++count;
        }
    }
    return count;
}

// Builds the result in a separate string so scanning resumes after each match: replacing "a" with
// "aa" in "aba" hits at 0 and 2, giving "aabaa" and count 2. A null newText deletes matches.
int CString::Replace(const char* oldText, const char* newText)
{
    if (!oldText || !*oldText)
        return 0;
    const std::string from(oldText), to(newText ? newText : "");
    int count = 0;
    std::string result;
    size_t pos = 0;
    for (size_t hit; (hit = m_text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        result.append(m_text, pos, hit - pos);
        result += to;
        ++count;
    }
    // m_text stays untouched when nothing matched; otherwise the tail after the last hit is
    // appended before the swap.
    if (count > 0) {
        result.append(m_text, pos, std::string::npos);
        m_text.swap(result);
    }
    return count;
}

// std::remove moves the kept bytes forward; the distance to end, taken before erase, is the number
// removed.
int CString::Remove(char ch)
{
    const auto end = std::remove(m_text.begin(), m_text.end(), ch);
    const int count = static_cast<int>(m_text.end() - end);
    m_text.erase(end, m_text.end());
    return count;
}

// The index is clamped, so Insert(99, 'x') appends; returns the new length.
int CString::Insert(int index, char ch)
{
    index = Clamp(index, 0, GetLength());
    m_text.insert(static_cast<size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    index = Clamp(index, 0, GetLength());
    if (text)
        m_text.insert(static_cast<size_t>(index), text);
    return GetLength();
}

// A negative index becomes 0 and count is cut to what remains: on "hello", Delete(3, 10) leaves
// "hel" and returns 3.
int CString::Delete(int index, int count)
{
    index = std::max(index, 0);
    if (count > 0 && index < GetLength())
        m_text.erase(static_cast<size_t>(index), static_cast<size_t>(std::min(count, GetLength() - index)));
    return GetLength();
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(const char* targets) { return TrimRight(targets).TrimLeft(targets); }

// Blanks are whatever isspace accepts in the current C locale.
CString& CString::TrimLeft()
{
    const auto first = std::find_if_not(m_text.begin(), m_text.end(), IsBlank);
    m_text.erase(m_text.begin(), first);
    return *this;
}

// A one-byte set lets this share the set-based loop; a target of '\0' trims nothing, since InSet
// ignores NUL.
CString& CString::TrimLeft(char target)
{
    const char set[2] = {target, '\0'};
    return TrimLeft(set);
}

CString& CString::TrimLeft(const char* targets)
{
    size_t n = 0;
    while (n < m_text.size() && InSet(m_text[n], targets))
        ++n;
    m_text.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_text.empty() && IsBlank(m_text.back()))
        m_text.pop_back();
    return *this;
}

CString& CString::TrimRight(char target)
{
    const char set[2] = {target, '\0'};
    return TrimRight(set);
}

CString& CString::TrimRight(const char* targets)
{
    while (!m_text.empty() && InSet(m_text.back(), targets))
        m_text.pop_back();
    return *this;
}

// Unlike the string overload, a start equal to the length returns -1 without searching.
int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const size_t pos = m_text.find(ch, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// start may equal the length, so an empty text is found at the end; a null text gives -1.
int CString::Find(const char* text, int start) const
{
    if (!text || start < 0 || start > GetLength())
        return -1;
    const size_t pos = m_text.find(text, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const
{
    const size_t pos = m_text.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* charSet) const
{
    if (!charSet || !*charSet)
        return -1;
    const size_t pos = m_text.find_first_of(charSet);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// Skips leading delimiters, returns the next token and moves start past it; at the end it
// returns an empty string and sets start to -1.
CString CString::Tokenize(const char* tokens, int& start) const
{
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    size_t from = static_cast<size_t>(start);
    // With a null or empty token set nothing is skipped, and the rest of the string becomes one
    // token.
    if (tokens && *tokens)
        from = m_text.find_first_not_of(tokens, from);
    if (from == std::string::npos || from >= m_text.size()) {
        start = -1;
        return CString();
    }
    size_t to = (tokens && *tokens) ? m_text.find_first_of(tokens, from) : std::string::npos;
    if (to == std::string::npos)
        to = m_text.size();
    // start moves one past the delimiter: for "a,b" with "," the calls return "a" (start 2), then
    // "b" (start 4), then an empty string with start -1.
    start = static_cast<int>(to + 1);
    return CString(m_text.substr(from, to - from));
}

// Variadic entry for the Format templates, which have already turned CString and std::string
// arguments into const char*.
void CString::FormatImpl(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

// Tries a 256-byte stack buffer first; vsnprintf reports the full length needed, so 300 bytes of
// output get a second pass into a 301-byte vector. A null format or an encoding error leaves the
// string empty.
void CString::FormatV(const char* format, va_list args)
{
    if (!format) {
        m_text.clear();
        return;
    }
    // The first vsnprintf consumes its va_list, so it gets a copy and args stays usable for the
    // second pass.
    va_list copy;
    va_copy(copy, args);
    char small[256];
    const int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0) {
        m_text.clear();
        return;
    }
    if (static_cast<size_t>(needed) < sizeof small) {
        m_text.assign(small, static_cast<size_t>(needed));
        return;
    }
    std::vector<char> big(static_cast<size_t>(needed) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    m_text.assign(big.data(), static_cast<size_t>(needed));
}

// Grows m_text to minLength, padding with NULs, but never shrinks it; the pointer is invalid after
// any later change.
char* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_text.resize(static_cast<size_t>(minLength));
    return m_text.data();
}

char* CString::GetBufferSetLength(int length)
{
    m_text.resize(static_cast<size_t>(std::max(length, 0)));
    return m_text.data();
}

// With -1 the length becomes the position of the first NUL: GetBuffer(10), writing "abc" and a
// NUL, then ReleaseBuffer() leaves length 3. A length above the current size is ignored.
void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(m_text.c_str()));
    m_text.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

// On failure the string keeps its previous contents.
BOOL CString::LoadString(UINT id)
{
    std::string text;
    if (!platform::core::g_stringLoader || !platform::core::g_stringLoader(id, text))
        return FALSE;
    m_text = std::move(text);
    return TRUE;
}
