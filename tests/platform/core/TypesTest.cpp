/*
 * Fixed integer widths and the colour and word packing macros are checked against the sizes of the
 * stored records.
 */
#include "platform/core/Types.h"

#include <gtest/gtest.h>

TEST(Types, WidthsMatchTheStoredRecords)
{
    static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(WORD) == 2 && sizeof(BYTE) == 1);
    static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*));
    // Red lands in the lowest byte: (0x12, 0x34, 0x56) packs to 0x00563412.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x00563412u);
    EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
    // The first argument is the low word.
    EXPECT_EQ(MAKELONG(0x1234, 0xABCD), 0xABCD1234u);
}
