#pragma once
// The geometry the graph windows share: plot area, rows and axis columns, the tick rule, value and
// time mappings and the layout of a value axis. Pure functions of numbers, so the time, XY and
// histogram graphs place things alike on screen and on paper (where y grows upwards and the line
// height comes negative), and tests check them without a device context.
//
// Times are milliseconds in the window time base; differences are taken signed, so a time before
// the window start maps left of the area instead of wrapping round. Every float-to-int conversion
// is clamped first; a value that is not a number counts as the scale start.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace PlotGeometry {

// ---- areas, rows and axis columns

// The plot area inside the drawing rectangle, with `left` and `right` axis columns of axisWidth and
// room for a title line above and the time axis below.
CRect PlotArea(const CRect& draw, int axisWidth, int left, int right, int lineHeight);
// Row k of n rows of the plot, two units apart from its neighbours.
CRect Row(const CRect& plot, int k, int n);

struct AxisColumns
{
    int left = 0;
    int right = 0;
};
// Columns for a list of own-axis measures: 1 -> 1+0, 2 -> 1+1, 3 -> 2+1, 4 -> 2+2, else none.
AxisColumns ColumnsForAxes(int count);

struct AxisPlace
{
    bool left = true;
    int column = 0;        // 0 is the outermost column of its side
    bool grid = false;     // the last left axis of the list draws the horizontal grid
};
// Where measure i of a list of count own-axis measures goes; false when the list has no axes.
bool PlaceAxis(int i, int count, AxisPlace& place);
// The rectangle of an axis column between top and bottom.
CRect AxisRect(const CRect& draw, const AxisPlace& place, int axisWidth, int top, int bottom);

// ---- ticks

struct Ticks
{
    double first = 0.0;
    double step = 0.0;
    int count = -1;        // ticks are first + k * step for k = 0..count; none when -1
    double At(int k) const { return first + k * step; }
};
// A 1-2-5 step for about n divisions of a..b; no ticks for a scale whose end is not above its
// start or whose step cannot be represented.
Ticks ComputeTicks(double a, double b, int n = 10);
// Top of the label of tick k: the first stands above its tick, the last below it, the others
// centred, so the end labels stay inside the axis.
int TickLabelTop(int y, int k, int count, int lineHeight);
// Left edge of a label of the given width centred on x, kept within lo..hi - width.
int CentredLabelLeft(int x, int width, int lo, int hi);

// ---- values to y

// Value axis: no rounding, no clamp. Only for a scale whose end is above its start.
int AxisValueToY(double v, double start, double end, int top, int bottom);
// Traces: rounded and kept inside the area's vertical span; a scale without span maps to bottom.
int TraceValueToY(double v, double start, double end, int top, int bottom);
// Cursor tags: the same with the rounding taken upwards from the bottom.
int TagValueToY(double v, double start, double end, int top, int bottom);

// ---- times to x

// Zones, the predicted-ET line and the time axis: the window's scale, a half millisecond late.
// A window of 0 ms puts every time at left.
int TimeToX(int64_t t, int64_t windowStart, int64_t window, int left, int right);
// Race markers. The window must not be 0.
int MarkerTimeToX(int64_t t, int64_t windowStart, int64_t window, int left, int right);
// The time of pixel column c: one value per column, no averaging.
int64_t ColumnTime(int c, int64_t windowStart, int64_t window, int left, int right);
// The cursor's x for a fraction of the window, kept within left..right.
int CursorX(double fraction, int left, int right);

// ---- the time axis

struct TimeTick
{
    int64_t time = 0;
    int x = 0;
    int seconds = 0;       // whole seconds from the run's start, negative before it
};
// Ticks on whole seconds from the start S on, up to the window end, then, when S is above one
// second, the ticks before the start back to the window start.
std::vector<TimeTick> TimeAxisTicks(int64_t start, int64_t windowStart, int64_t window, int left, int right);

// ---- a value axis

struct AxisLabel
{
    int y = 0;
    CString text;
    POINT textTopLeft{};
    int tickFrom = 0;      // x range of the tick line
    int tickTo = 0;
};
struct ValueAxisLayout
{
    int lineX = 0;                 // the axis line, from the rectangle's top to its bottom
    std::vector<int> gridYs;       // horizontal grid lines: the scale's ends and every tick
    std::vector<AxisLabel> labels;
};
// Ticks, tick lines and labels of a value axis in its rectangle: on the left the labels stand
// left of the axis line at the rectangle's right edge, on the right they stand right of it. The
// labels use the measure's checked format; textWidth measures them.
ValueAxisLayout LayoutValueAxis(const CRect& axis, bool leftSide, bool grid, double start, double end,
                                const char* format, int lineHeight, const std::function<int(const CString&)>& textWidth);

// ---- conversions

// x rounded toward zero and kept within the int range a device coordinate needs; NaN gives 0.
int TruncToInt(double x);

} // namespace PlotGeometry
