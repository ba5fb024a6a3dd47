/*
 * Exercises the string class: printf-style formatting that takes CString arguments straight for
 * %s, substring extraction that clamps bad positions, searching and editing, and direct buffer
 * access with a bounds check. Each case builds a value and compares it with a gtest expectation.
 * The bounds failure arrives as a thrown exception pointer that the test must release itself.
 */
#include "platform/core/CString.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CString, FormatFollowsPrintfAndTakesStringsDirectly)
{
    const CString name("Speed");
    struct Case
    {
        CString actual;
        const char* expected;
    };
    // Forwards any argument list unchanged to Format on a fresh string, so each table case is one
    // expression.
    auto format = [](auto... args) {
        CString s;
        s.Format(args...);
        return s;
    };
    const Case cases[] = {
        {format("%d", -42), "-42"},
        {format("%06d_Error.loe", 7), "000007_Error.loe"},
        {format("%.2f", 3.14159f), "3.14"},
        {format("%-g", 0.5), "0.5"},
        {format("%s [%s]", name, "km/h"), "Speed [km/h]"},
        {format("%5.1f|%-4d|%x", 2.25, 7, 255), "  2.2|7   |ff"},
        {format("Math Channel %d", 12), "Math Channel 12"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.actual, c.expected);

    CString longText;
    // Two 300-character strings give 600 characters, and the length check shows nothing was cut
    // off.
    longText.Format("%s%s", CString('x', 300), CString('y', 300));
    EXPECT_EQ(longText.GetLength(), 600);
    longText.AppendFormat("%c", 'z');
    EXPECT_EQ(longText.Right(2), "yz");
}

TEST(CString, ExtractionClampsOutOfRangeArguments)
{
    const CString s("abcdef");
    EXPECT_EQ(s.Mid(2), "cdef");
    EXPECT_EQ(s.Mid(2, 100), "cdef");
    // A negative start is clamped to 0 while the count stays 2, so the result is the first two
    // characters rather than an empty string.
    EXPECT_EQ(s.Mid(-3, 2), "ab");
    EXPECT_EQ(s.Mid(10, 2), "");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Left(99), "abcdef");
    EXPECT_EQ(s.Right(2), "ef");
    EXPECT_EQ(s.Right(99), "abcdef");
    EXPECT_EQ(s.SpanIncluding("abc"), "abc");
    // SpanExcluding stops at the first character in the set, here 'd' at index 3.
    EXPECT_EQ(s.SpanExcluding("d"), "abc");
}

TEST(CString, SearchAndChange)
{
    CString s("  a,b,,c  ");
    s.Trim();
    EXPECT_EQ(s, "a,b,,c");
    EXPECT_EQ(s.Find(','), 1);
    EXPECT_EQ(s.Find(',', 2), 3);
    EXPECT_EQ(s.Find(",,"), 3);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.Find('a', 99), -1);
    EXPECT_EQ(s.ReverseFind(','), 4);
    EXPECT_EQ(s.FindOneOf("cb"), 2);

    int pos = 0;
    std::vector<CString> tokens;
    // Tokenize skips the empty field between ",," and sets pos to -1 once nothing is left, so the
    // loop tests pos, not the token.
    for (CString t = s.Tokenize(",", pos); pos != -1; t = s.Tokenize(",", pos))
        tokens.push_back(t);
    EXPECT_EQ(tokens, (std::vector<CString>{"a", "b", "c"}));

    // The trimmed string holds three commas, so three replacements, each making the string one
    // character longer.
    EXPECT_EQ(s.Replace(",", ";;"), 3);
    EXPECT_EQ(s, "a;;b;;;;c");
    // Trace: "a;;b;;;;c" loses six semicolons to give "abc"; Insert gives "a-bc" and returns the
    // new length 4; Delete(0, 2) leaves "bc" and returns the 2 that remain.
    EXPECT_EQ(s.Remove(';'), 6);
    EXPECT_EQ(s.Insert(1, "-"), 4);
    EXPECT_EQ(s.Delete(0, 2), 2);
    EXPECT_EQ(s, "bc");
    EXPECT_EQ(CString("MiXeD").MakeUpper(), "MIXED");
    EXPECT_EQ(CString("abc").CompareNoCase("ABD"), -1);
    EXPECT_EQ(CString("x..").TrimRight('.'), "x");
}

TEST(CString, BufferAccessAndBounds)
{
    CString s;
    char* buffer = s.GetBuffer(16);
    std::strcpy(buffer, "hello");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "hello");
    EXPECT_EQ(s.GetLength(), 5);
    // ReleaseBuffer(2) sets the length explicitly instead of searching for a terminator, so only
    // "he" of the 3-character buffer stays.
    s.GetBufferSetLength(3);
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, "he");

    // GetAt throws an exception pointer; the handler checks its runtime class and must call Delete
    // on it.
    try {
        s.GetAt(5);
        FAIL() << "GetAt past the end must throw";
    } catch (CException* e) {
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CInvalidArgException)));
        e->Delete();
    }
}
