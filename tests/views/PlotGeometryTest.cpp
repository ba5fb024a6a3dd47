/*
 * Tests the pure layout helpers the plots use: choosing value ticks, splitting the draw area into
 * plot, rows and axis columns, mapping values and times to pixels, and laying out time and value
 * axes. Each test checks a table of inputs against worked numbers. Screen cases have y growing
 * downwards. Paper cases use negative coordinates with y growing upwards. The value-axis layout
 * builds on the tick rule, so a flat scale gives no labels there either.
 */
#include "views/PlotGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace PlotGeometry;

// Collects every tick value through At, from index 0 up to and including count.
std::vector<double> TickValues(const Ticks& ticks)
{
    std::vector<double> values;
    // The loop runs to count inclusive because count counts intervals, not labels: 0..8000 in
    // steps of 500 has 16 intervals and 17 values.
    for (int k = 0; k <= ticks.count; ++k)
        values.push_back(ticks.At(k));
    return values;
}

TEST(PlotGeometryTest, TickRule)
{
    // In each case, first and step are the expected first tick and spacing, and count is the
    // number of intervals between first and last tick.
    const struct {
        double a, b;
        double first, step;
        int count;
    } cases[] = {
        {0, 8000, 0, 500, 16},
        {3, 97, 5, 5, 19},          // the last label lies above the scale's end
        {0, 100, 0, 10, 10},
        {-1, 1, -1, 0.2, 10},
        {0, 1.0e30, 0, 1.0e29, 10},
        {-1.0e30, 1.0e30, -1.0e30, 2.0e29, 10},
        {12.3, 12.9, 12.3, 0.05, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        const Ticks t = ComputeTicks(c.a, c.b);
        // The tolerance scales with the step, so the 1e29 and 2e29 cases are compared relatively
        // rather than to an absolute epsilon.
        EXPECT_NEAR(t.first, c.first, std::abs(c.step) * 1e-9);
        EXPECT_NEAR(t.step, c.step, std::abs(c.step) * 1e-9);
        EXPECT_EQ(t.count, c.count);
    }
    // For the 3..97 case, first 5 plus 19 steps of 5 ends at 100, past the scale's end of 97.
    EXPECT_EQ(TickValues(ComputeTicks(3, 97)).back(), 100.0);
    // Scales without a span give no ticks: equal, reversed, not numbers, beyond doubles.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The last pair's span of 2e308 exceeds the largest double, so the difference is not finite.
    for (auto [a, b] : {std::pair{5.0, 5.0}, {9.0, 1.0}, {nan, 1.0}, {-1.0e308, 1.0e308}})
        EXPECT_EQ(ComputeTicks(a, b).count, -1) << a << ".." << b;
}

TEST(PlotGeometryTest, AreasRowsAndColumns)
{
    const CRect draw(0, 0, 800, 400);
    EXPECT_EQ(PlotArea(draw, 50, 2, 1, 16), CRect(100, 18, 750, 354));
    // On paper y grows upwards and the line height comes negative.
    EXPECT_EQ(PlotArea(CRect(0, 0, 20000, -10000), 1200, 1, 0, -400), CRect(1200, -398, 20000, -9214));

    const CRect plot(50, 18, 750, 318);
    // Rows share the plot height of 300, and each row comes out 98 pixels high with a one-pixel
    // gap: 19..117, 119..217, 219..317.
    EXPECT_EQ(Row(plot, 0, 3), CRect(50, 19, 750, 117));
    EXPECT_EQ(Row(plot, 1, 3), CRect(50, 119, 750, 217));
    EXPECT_EQ(Row(plot, 2, 3), CRect(50, 219, 750, 317));
    // The same split on paper coordinates, where top is above bottom in value but numerically
    // larger.
    EXPECT_EQ(Row(CRect(0, -100, 10, -1100), 1, 3), CRect(0, -432, 10, -767));

    // Up to four axes are split left first (3 gives 2 left and 1 right); five gives no columns at
    // all.
    const struct { int count, left, right; } columns[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 2, 1}, {4, 2, 2}, {5, 0, 0}};
    for (const auto& c : columns) {
        EXPECT_EQ(ColumnsForAxes(c.count).left, c.left) << c.count;
        EXPECT_EQ(ColumnsForAxes(c.count).right, c.right) << c.count;
    }

    // Four axes: M0 and M2 on the left (M2 next to the plot, with the grid), M1 and M3 right.
    const struct { int i, count; bool left; int column; bool grid; CRect rect; } places[] = {
        {0, 1, true, 0, true, CRect(0, 18, 50, 317)},
        {0, 4, true, 0, false, CRect(0, 18, 50, 317)},
        {2, 4, true, 1, true, CRect(50, 18, 100, 317)},
        {1, 4, false, 0, false, CRect(750, 18, 800, 317)},
        {3, 4, false, 1, false, CRect(700, 18, 750, 317)},
        {2, 3, true, 1, true, CRect(50, 18, 100, 317)},
    };
    // AxisRect uses an axis width of 50 and plot rows 18..318. The rect's bottom comes out at 317,
    // one above the plot bottom. Left column 0 is outermost at x 0..50, and right column 0 is
    // outermost at 750..800.
    for (const auto& c : places) {
        AxisPlace place;
        ASSERT_TRUE(PlaceAxis(c.i, c.count, place));
        EXPECT_EQ(place.left, c.left);
        EXPECT_EQ(place.column, c.column);
        EXPECT_EQ(place.grid, c.grid) << c.i << " of " << c.count;
        EXPECT_EQ(AxisRect(draw, place, 50, 18, 318), c.rect);
    }
    AxisPlace none;
    // Fails because ColumnsForAxes(5) gives no columns to place index 0 in.
    EXPECT_FALSE(PlaceAxis(0, 5, none));
}

TEST(PlotGeometryTest, ValueMappings)
{
    // axis, trace and tag are the expected y of the three mappings for value v on scale s..e drawn
    // between top and bottom.
    const struct {
        double v, s, e;
        int top, bottom;
        int axis, trace, tag;
    } cases[] = {
        {50, 0, 100, 0, 200, 100, 100, 101},   // the tag rounds up from the bottom
        {33.3, 0, 100, 0, 200, 134, 133, 134},
        {1.25, 0, 100, 0, 200, 198, 197, 198},
        {150, 0, 100, 0, 200, -100, 0, 0},       // above the scale: the area's top
        {-5, 0, 100, 0, 200, 210, 200, 200},
        {50, 0, 100, -1000, -3000, -2000, -2001, -2000},  // paper: y upwards
        {150, 0, 100, -1000, -3000, -1000 + 1000, -1000, -1000},
        {7, 7, 7, 0, 200, 0, 200, 200},          // no span: the bottom (axis not used)
        {std::nan(""), 10, 20, 0, 200, 200, 200, 200},
        {1.0e30, -1.0e30, 1.0e30, 0, 200, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.v) + " in " + std::to_string(c.s) + ".." + std::to_string(c.e));
        // AxisValueToY is only checked on a real span; the zero-span case leaves its axis column
        // unused.
        if (c.e > c.s)
            EXPECT_EQ(AxisValueToY(c.v, c.s, c.e, c.top, c.bottom), c.axis);
        EXPECT_EQ(TraceValueToY(c.v, c.s, c.e, c.top, c.bottom), c.trace);
        EXPECT_EQ(TagValueToY(c.v, c.s, c.e, c.top, c.bottom), c.tag);
    }
}

TEST(PlotGeometryTest, TimeMappings)
{
    // 12 s over 600 px: 20 ms a pixel.
    EXPECT_EQ(TimeToX(2500, 0, 12000, 0, 600), 125);
    // The third argument is the window length, so 12000 ms over 600 pixels is 20 ms a pixel.
    EXPECT_EQ(TimeToX(2500, 3000, 12000, 100, 700), 100 - 24);   // before the window: left of it
    // A zero-length window maps every time to the left edge.
    EXPECT_EQ(TimeToX(1000, 0, 0, 100, 700), 100);
    // (2510 - 500) / 20 = 100.5, which gives 100.
    EXPECT_EQ(MarkerTimeToX(2510, 500, 12000, 0, 600), 100);
    // (100 - 500) / 20 = -20: marker times before the window are not clamped.
    EXPECT_EQ(MarkerTimeToX(100, 500, 12000, 0, 600), -20);
    EXPECT_EQ(ColumnTime(0, 500, 12000, 0, 600), 500);
    EXPECT_EQ(ColumnTime(1, 500, 12000, 0, 600), 520);
    // Column 600 at 20 ms a column reaches the window's end: 500 + 12000.
    EXPECT_EQ(ColumnTime(600, 500, 12000, 0, 600), 12500);
    // 2000 ms over 1600 columns is 1.25 ms a column, and 7 * 1.25 = 8.75 truncates to 8.
    EXPECT_EQ(ColumnTime(7, 0, 2000, 0, 1600), 8);                 // truncated, one time a column
    EXPECT_EQ(CursorX(0.0, 10, 110), 10);
    EXPECT_EQ(CursorX(1.0, 10, 110), 110);
    // A fraction of 0.333 of the 100-pixel span gives 10 + 33.3, which rounds to 43.
    EXPECT_EQ(CursorX(0.333, 10, 110), 43);
    // Fractions above 1 clamp to the right end.
    EXPECT_EQ(CursorX(7.0, 10, 110), 110);
}

TEST(PlotGeometryTest, TimeAxisTicksCountWholeSecondsFromTheStart)
{
    const auto seconds = [](const std::vector<TimeTick>& ticks) {
        std::vector<std::pair<int64_t, int>> out;
        for (const TimeTick& t : ticks)
            out.emplace_back(t.time, t.seconds);
        return out;
    };
    using Ticks = std::vector<std::pair<int64_t, int>>;
    // Ticks run forward each second from the start at 2500 while inside the window, then backward
    // (1500, 500) with negative second counts.
    EXPECT_EQ(seconds(TimeAxisTicks(2500, 0, 12000, 0, 600)),
              (Ticks{{2500, 0}, {3500, 1}, {4500, 2}, {5500, 3}, {6500, 4}, {7500, 5}, {8500, 6}, {9500, 7},
                     {10500, 8}, {11500, 9}, {1500, -1}, {500, -2}}));
    EXPECT_EQ(seconds(TimeAxisTicks(800, 0, 3000, 0, 600)), (Ticks{{800, 0}, {1800, 1}, {2800, 2}}));
    // A window that starts after the launch begins at the next whole second.
    EXPECT_EQ(seconds(TimeAxisTicks(2500, 4000, 2000, 0, 600)), (Ticks{{4500, 2}, {5500, 3}}));
    const std::vector<TimeTick> ticks = TimeAxisTicks(2500, 0, 12000, 0, 600);
    // Tick 0 at 2500 ms sits at 2500 / 20 = 125; tick 10 at 1500 ms sits at 75.
    EXPECT_EQ(ticks[0].x, 125);
    EXPECT_EQ(ticks[10].x, 75);
}

TEST(PlotGeometryTest, ValueAxisLayout)
{
    // Every character is 6 pixels wide, so label widths are easy to predict.
    const auto width = [](const CString& text) { return text.GetLength() * 6; };
    const CRect axis(0, 20, 50, 220);
    const ValueAxisLayout left = LayoutValueAxis(axis, true, true, 0, 8000, "%.0f", 12, width);
    EXPECT_EQ(left.lineX, 50);
    // Seventeen labels come from ComputeTicks(0, 8000): 16 intervals plus one.
    ASSERT_EQ(left.labels.size(), 17u);
    EXPECT_EQ(left.labels[0].text, "0");
    EXPECT_EQ(left.labels[0].y, 220);
    // The bottom label sits with its text bottom on y 220, right-aligned 10 pixels left of the
    // axis line.
    EXPECT_EQ(left.labels[0].textTopLeft, CPoint(50 - 10 - 6, 220 - 12));
    // Label 1 lies at 220 - 500 * 200 / 8000 = 207.5, rounded to 208, with its text centred on it.
    EXPECT_EQ(left.labels[1].textTopLeft, CPoint(50 - 10 - 18, 208 - 6));
    EXPECT_EQ(left.labels[16].text, "8000");
    // The top label is kept inside the axis, so its text starts at the axis top of 20.
    EXPECT_EQ(left.labels[16].textTopLeft, CPoint(50 - 10 - 24, 20));
    EXPECT_EQ(left.labels[16].tickFrom, 45);
    EXPECT_EQ(left.gridYs.size(), 19u);

    // On the right side the line runs at the axis's left edge, and no grid is wanted.
    const ValueAxisLayout right = LayoutValueAxis(axis, false, true, 3, 97, "%s", 12, width);
    EXPECT_EQ(right.lineX, 0);
    EXPECT_TRUE(right.gridYs.empty());
    EXPECT_EQ(right.labels.front().text, "5.00");   // an unsafe format gives the default
    EXPECT_EQ(right.labels.back().text, "100.00");
    EXPECT_LT(right.labels.back().y, axis.top);     // above the scale's end
    EXPECT_EQ(right.labels.back().textTopLeft.x, 10);
    EXPECT_EQ(right.labels.back().tickTo, 5);

    // A flat scale gets no ticks from ComputeTicks, so nothing is laid out.
    const ValueAxisLayout flat = LayoutValueAxis(axis, true, true, 4, 4, "%.1f", 12, width);
    EXPECT_TRUE(flat.labels.empty());
    EXPECT_TRUE(flat.gridYs.empty());
}

} // namespace
