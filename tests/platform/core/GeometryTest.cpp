/*
 * Checks CRect intersection, union, subtraction, containment and in-place edits against
 * coordinates worked out by hand.
 */
#include "platform/core/Geometry.h"

#include <gtest/gtest.h>

TEST(CRect, IntersectUnionAndSubtract)
{
    const CRect a(0, 0, 10, 10), b(5, 5, 20, 20), far(30, 30, 40, 40);
    EXPECT_EQ(a & b, CRect(5, 5, 10, 10));
    EXPECT_EQ(a | b, CRect(0, 0, 20, 20));
    CRect r;
    EXPECT_FALSE(r.IntersectRect(&a, &far));
    EXPECT_TRUE(r.IsRectNull());
    // The strip spans the whole top of a, so what is left is still one rectangle.
    EXPECT_TRUE(r.SubtractRect(&a, CRect(0, 0, 10, 4)));
    EXPECT_EQ(r, CRect(0, 4, 10, 10));
    EXPECT_TRUE(r.SubtractRect(&a, CRect(2, 2, 4, 4))); // a hole leaves the rectangle whole
    EXPECT_EQ(r, a);
    EXPECT_TRUE(a.PtInRect(CPoint(0, 9)));
    EXPECT_FALSE(a.PtInRect(CPoint(10, 5))); // right edge excluded
    CRect flipped(10, 10, 0, 0);
    EXPECT_TRUE(flipped.IsRectEmpty());
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, a);
    CRect moved(a);
    // Deflating 0,0,10,10 by 1 and 2 gives 1,2,9,8, an 8 by 6 box, and moving it to 100,100 gives
    // 100,100,108,106.
    moved.DeflateRect(1, 2);
    moved.MoveToXY(100, 100);
    EXPECT_EQ(moved, CRect(100, 100, 108, 106));
}
