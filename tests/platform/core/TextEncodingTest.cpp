#include "platform/core/TextEncoding.h"

#include <gtest/gtest.h>

using platform::core::Cp1252ToUtf8;
using platform::core::Utf8ToCp1252;

TEST(TextEncoding, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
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
    EXPECT_EQ(Cp1252ToUtf8("\x80\x9F\x81"), "\u20AC\u0178\u0081");
    EXPECT_EQ(Utf8ToCp1252("\u00E8\u2019"), "\xE8\x92");
}

TEST(TextEncoding, WhatWindows1252CannotHoldAndBytesThatAreNotUtf8)
{
    EXPECT_EQ(Utf8ToCp1252("a\u4E2D\U0001F600b"), "a??b");
    // A lone Windows-1252 byte (never converted) passes through unchanged, as do truncated sequences.
    EXPECT_EQ(Utf8ToCp1252("\xB0 C"), "\xB0 C");
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82"), "\xE2\x82");
    EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "\xC0\xAF"); // overlong forms are not characters
}
