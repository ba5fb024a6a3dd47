/*
 * Checks that a HandleTable handle stops resolving once it is removed, even after its slot holds a
 * new entry, and that it never resolves in a table built with a different argument.
 */
#include "platform/core/HandleTable.h"

#include <gtest/gtest.h>

using platform::HandleTable;

TEST(HandleTable, StaleHandlesStayInvalidWhenTheirSlotIsReused)
{
    HandleTable<int> table(1);
    uint64_t first = table.Add(std::make_unique<int>(1));
    ASSERT_NE(first, 0u);
    EXPECT_EQ(*table.Get(first), 1);
    EXPECT_EQ(*table.Remove(first), 1);
    uint64_t second = table.Add(std::make_unique<int>(2));  // takes the freed slot
    EXPECT_NE(first, second);
    EXPECT_EQ(table.Get(first), nullptr);
    EXPECT_EQ(table.Remove(first), nullptr);
    EXPECT_EQ(*table.Get(second), 2);
    EXPECT_EQ(table.Count(), 1u);
}

TEST(HandleTable, HandlesOfAnotherTableOrNullAreInvalid)
{
    HandleTable<int> pens(1), windows(2);
    uint64_t pen = pens.Add(std::make_unique<int>(7));
    windows.Add(std::make_unique<int>(8));
    EXPECT_EQ(windows.Get(pen), nullptr);
    // 0 never resolves, which matches the check in the first test that Add returns a nonzero
    // handle.
    EXPECT_EQ(pens.Get(0), nullptr);
    // A handle that is one off from a live handle is refused as well.
    EXPECT_EQ(pens.Get(pen + 1), nullptr);
}
