/*
 * Text is converted between Windows-1252, Latin-1, UTF-8 and wide strings, and stray bytes are
 * handled in a set way. Every test builds its input inline and checks the exact bytes that come
 * back.
 */
#include "platform/core/TextEncoding.h"

#include <gtest/gtest.h>

#include <vector>

using platform::core::Cp1252ToUtf8;
using platform::core::Utf8ToCp1252;

TEST(TextEncoding, EveryByteRoundTrips)
{
    // All 256 byte values, in order, as one string.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
    // Each byte alone must also survive the round trip, so a failure names the byte that broke.
    for (int b = 0; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << "byte " << b;
    }
}

TEST(TextEncoding, KnownCharacters)
{
    EXPECT_EQ(Cp1252ToUtf8("\xB0"
                           "F"),
              "\u00B0F");
    // 0x81 has no Windows-1252 character and comes back as U+0081, which is why the whole-string
    // round trip holds.
    EXPECT_EQ(Cp1252ToUtf8("\x80\x9F\x81"), "\u20AC\u0178\u0081");
    EXPECT_EQ(Utf8ToCp1252("\u00E8\u2019"), "\xE8\x92");
}

TEST(TextEncoding, WhatWindows1252CannotHoldAndBytesThatAreNotUtf8)
{
    // Both the three-byte and the four-byte character become a single '?' each.
    EXPECT_EQ(Utf8ToCp1252("a\u4E2D\U0001F600b"), "a??b");
    // A lone Windows-1252 byte (never converted) passes through unchanged, as do truncated sequences.
    EXPECT_EQ(Utf8ToCp1252("\xB0 C"), "\xB0 C");
    // Two bytes of a three-byte sequence are not a character, so they are copied as they are.
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82"), "\xE2\x82");
    EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "\xC0\xAF"); // overlong forms are not characters
}

TEST(TextEncoding, Latin1IsTheFirst256CodePoints)
{
    using platform::core::Latin1ToUtf8;
    using platform::core::Utf8ToLatin1;
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(all)), all);
    // Latin-1 maps 0x80 to U+0080, where Windows-1252 would give the euro sign.
    EXPECT_EQ(Latin1ToUtf8("\x80\xE9"), "\u0080\u00E9");  // no Windows-1252 characters in 0x80..0x9F
    // Above U+00FF, and bytes that are not UTF-8, become '?' one for each.
    EXPECT_EQ(Utf8ToLatin1("caf\u00E9 \u20AC\U0001F600"), "caf\xE9 ??");
    // The stray 0xE9 and the cut-off lead byte 0xC3 each turn into one '?'.
    EXPECT_EQ(Utf8ToLatin1("a\xE9\xC3"), "a??");
}

TEST(TextEncoding, WideCharactersAreCodePoints)
{
    using platform::core::Utf8ToWide;
    EXPECT_EQ(Utf8ToWide("caf\u00E9 \u20AC\U0001F600"), L"caf\u00E9 \u20AC\U0001F600");
    // Invalid input falls back per byte to Windows-1252, so 0x80 becomes U+20AC.
    EXPECT_EQ(Utf8ToWide("a\x80\xE9"), L"a\u20AC\u00E9");  // not UTF-8: Windows-1252 bytes
}

TEST(TextEncoding, ValidUtf8ReadsStrayBytesAsWindows1252)
{
    using platform::core::ValidUtf8;
    EXPECT_EQ(ValidUtf8("caf\u00E9 \u20AC\U0001F600"), "caf\u00E9 \u20AC\U0001F600");  // valid: unchanged
    EXPECT_EQ(ValidUtf8("a\xC3"), "a\u00C3");                 // a sequence cut short
    // Each stray byte is read as Windows-1252: 0xE2 becomes U+00E2, 0x82 becomes U+201A and 0x80
    // becomes U+20AC.
    EXPECT_EQ(ValidUtf8("\xE2\x82 \x80\xE9"), "\u00E2\u201A \u20AC\u00E9");
    EXPECT_EQ(ValidUtf8("\xC0\xAF"), "\u00C0\u00AF");          // an overlong form is two bytes
    using platform::core::Utf8OfCodePoint;
    EXPECT_EQ(Utf8OfCodePoint('a') + Utf8OfCodePoint(0xE9) + Utf8OfCodePoint(0x20AC) + Utf8OfCodePoint(0x1F600),
              "a\u00E9\u20AC\U0001F600");
    using platform::core::Utf8SequenceLength;
    // 'a' is at offset 0, the two-byte character at 1, the three-byte character at 3, the
    // four-byte one at 6, and a lone 0xC3 at 10. The size is 11.
    const std::string text = "a\u00E9\u20AC\U0001F600\xC3";
    // Offset 2 is a continuation byte, offset 10 is a sequence cut short and offset 11 is past the
    // end, so all three give 0.
    EXPECT_EQ((std::vector<size_t>{Utf8SequenceLength(text, 0), Utf8SequenceLength(text, 1),
                                   Utf8SequenceLength(text, 2), Utf8SequenceLength(text, 3),
                                   Utf8SequenceLength(text, 6), Utf8SequenceLength(text, 10),
                                   Utf8SequenceLength(text, 11)}),
              (std::vector<size_t>{1, 2, 0, 3, 4, 0, 0}));
}
