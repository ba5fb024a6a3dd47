/*
 * Window message numbers are registered by name and then looked up by name and by number. Each
 * test call goes straight to the registry, including one made during static initialisation, before
 * any test runs.
 */
#include "platform/core/RegisteredMessages.h"

#include <gtest/gtest.h>

namespace {

// Registered while this unit initialises, as the program's globals do.
const UINT g_earlyMessage = RegisterWindowMessage("TEST_EARLY-{0000}");

TEST(RegisteredMessages, NamesShareNumbersWithoutCase)
{
    EXPECT_GE(g_earlyMessage, 0xC000u);
    // Names that differ only in letter case get the same number, so the lowercase name finds the
    // early message again.
    EXPECT_EQ(RegisterWindowMessage("test_early-{0000}"), g_earlyMessage);
    UINT a = RegisterWindowMessage("WM_MOD_DIMENSIONI-{04677020-A1F7-44b2-98D0-C100864542F9}");
    UINT b = RegisterWindowMessage("WM_IMPOSTAZIONE-{04677020-A1F7-44b2-98D0-C100864542F9}");
    EXPECT_NE(a, b);
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_STREQ(platform::core::RegisteredMessageName(a),
                 "WM_MOD_DIMENSIONI-{04677020-A1F7-44b2-98D0-C100864542F9}");
    // 0x0400 is below the registered range, so it has no name.
    EXPECT_EQ(platform::core::RegisteredMessageName(0x0400), nullptr);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

} // namespace
