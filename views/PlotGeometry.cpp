/*
 * Converts values, times and layout counts into integer drawing coordinates for the graphs,
 * without drawing anything. Every coordinate goes through TruncToInt, so NaN or huge inputs give
 * finite integers. The functions accept rectangles with y growing down (screen) or up (page).
 * LayoutValueAxis combines ComputeTicks, AxisValueToY and TickLabelTop into the lines and labels
 * that GraphPainting::PaintValueAxis draws.
 */
#include "views/PlotGeometry.h"

#include "views/ValueFormat.h"

#include <algorithm>
#include <cmath>

namespace PlotGeometry {

namespace {

// Far beyond any drawing surface, small enough that sums of coordinates stay in range.
constexpr double COORDINATE_LIMIT = 1.0e8;

// A missing value (NaN) is placed at the start of the scale.
double OrStart(double v, double start)
{
    return std::isnan(v) ? start : v;
}

// The bounds may come in either order, because a page rectangle has top greater than bottom.
int Between(int v, int a, int b)
{
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

} // namespace

int TruncToInt(double x)
{
    if (std::isnan(x))
        return 0;
    // Clamping before the cast keeps infinities and huge values from overflowing int; NaN gives 0.
    return static_cast<int>(std::clamp(x, -COORDINATE_LIMIT, COORDINATE_LIMIT));
}

CRect PlotArea(const CRect& draw, int axisWidth, int left, int right, int lineHeight)
{
    // Leaves one axis column per own axis on each side, lineHeight + 2 above the plot and 2 ×
    // lineHeight + 14 below it.
    return CRect(draw.left + axisWidth * left, draw.top + lineHeight + 2, draw.right - axisWidth * right,
                 draw.bottom - 2 * lineHeight - 14);
}

CRect Row(const CRect& plot, int k, int n)
{
    if (n <= 0)
        return plot;
    // The product k × span is taken in 64 bits. With top 0, bottom 300 and n 3, row 1 spans
    // 101..199, leaving a two-pixel gap between rows.
    const int64_t span = static_cast<int64_t>(plot.bottom) - plot.top;
    // Integer division truncates toward zero, also for the page's upward y.
    return CRect(plot.left, plot.top + static_cast<int>(k * span / n) + 1, plot.right,
                 plot.top + static_cast<int>((k + 1) * span / n) - 1);
}

AxisColumns ColumnsForAxes(int count)
{
    // The odd axis goes to the left. Any count other than 1 to 4 gets no axis columns.
    switch (count) {
    case 1:
        return {1, 0};
    case 2:
        return {1, 1};
    case 3:
        return {2, 1};
    case 4:
        return {2, 2};
    default:
        return {0, 0};
    }
}

bool PlaceAxis(int i, int count, AxisPlace& place)
{
    if (count < 1 || count > 4 || i < 0 || i >= count)
        return false;
    // Axes alternate left and right, moving outwards. With 3 axes, i0 is left column 0, i1 is
    // right column 0, and i2 is left column 1. lastLeft is 2 for 3 or 4 axes and 0 for 1 or 2, so
    // the grid belongs to the outermost left axis.
    place.left = i % 2 == 0;
    place.column = i / 2;
    const int lastLeft = (count - 1) / 2 * 2;
    place.grid = i == lastLeft;
    return true;
}

CRect AxisRect(const CRect& draw, const AxisPlace& place, int axisWidth, int top, int bottom)
{
    const int k = place.column;
    if (place.left)
        return CRect(draw.left + k * axisWidth, top, draw.left + (k + 1) * axisWidth, bottom - 1);
    return CRect(draw.right - (k + 1) * axisWidth, top, draw.right - k * axisWidth, bottom - 1);
}

Ticks ComputeTicks(double a, double b, int n)
{
    Ticks ticks;
    const double range = b - a;
    if (!(range > 0.0) || !std::isfinite(range) || n <= 0)
        return ticks;
    // The step is the power of ten at or below range/n, raised to 2× or 5× when too many ticks
    // would fit. For 0..37 and n 10: 3.7 gives 1; 37 ≥ 20 but below 50, so the step is 2. first is
    // 0 and count is 19.
    double step = std::pow(10.0, std::floor(std::log10(range / n)));
    if (range >= 2.0 * n * step)
        step = range >= 5.0 * n * step ? 5.0 * step : 2.0 * step;
    if (!(step > 0.0) || !std::isfinite(step))
        return ticks;
    double first = step * std::ceil(a / step);
    // Moves first up when rounding in ceil(a/step) × step left it just below a.
    if (a > first)
        first += step;
    ticks.first = first;
    ticks.step = step;
    ticks.count = TruncToInt(range / step + 0.5);
    return ticks;
}

int TickLabelTop(int y, int k, int count, int lineHeight)
{
    // Tick 0's label sits lineHeight above its y, the last tick's label starts at y, and the
    // others are centred on y.
    if (k == 0)
        return y - lineHeight;
    if (k == count)
        return y;
    return y - lineHeight / 2;
}

int CentredLabelLeft(int x, int width, int lo, int hi)
{
    // When the text is wider than lo..hi, the max makes it start at lo.
    return std::max(lo, std::min(x - width / 2, hi - width));
}

int AxisValueToY(double v, double start, double end, int top, int bottom)
{
    v = OrStart(v, start);
    // Not clamped, so values outside the scale land outside top..bottom. For 0..100, top 0 and
    // bottom 200, the value 25 gives 150.
    return bottom - TruncToInt((v - start) * (static_cast<double>(bottom) - top) / (end - start));
}

int TraceValueToY(double v, double start, double end, int top, int bottom)
{
    v = OrStart(v, start);
    // Rounded to the nearest pixel and clamped into the plot; a flat scale puts every value at
    // bottom.
    const double k = end != start ? (static_cast<double>(bottom) - top) / (end - start) : 0.0;
    return Between(bottom - TruncToInt((v - start) * k + 0.5), top, bottom);
}

int TagValueToY(double v, double start, double end, int top, int bottom)
{
    v = OrStart(v, start);
    if (end == start)
        return bottom;
    return Between(bottom + TruncToInt((v - start) * (static_cast<double>(top) - bottom) / (end - start) + 0.5), top,
                   bottom);
}

int TimeToX(int64_t t, int64_t windowStart, int64_t window, int left, int right)
{
    // The +0.5 places a time unit at its middle. With window 1000 over 500 pixels, windowStart + 1
    // maps to 0 and windowStart + 3 maps to 1. A zero window maps everything to left.
    const double scale = window != 0 ? (static_cast<double>(right) - left) / static_cast<double>(window) : 0.0;
    return left + TruncToInt(scale * (static_cast<double>(t - windowStart) + 0.5));
}

int MarkerTimeToX(int64_t t, int64_t windowStart, int64_t window, int left, int right)
{
    if (window == 0)
        return left;
    return left + TruncToInt(static_cast<double>(t - windowStart) * (static_cast<double>(right) - left) /
                             static_cast<double>(window));
}

int64_t ColumnTime(int c, int64_t windowStart, int64_t window, int left, int right)
{
    if (right == left)
        return windowStart;
    // Goes from a column back to a time with 64-bit integer division, truncating; equal edges give
    // windowStart.
    return windowStart + (window * (static_cast<int64_t>(c) - left)) / (static_cast<int64_t>(right) - left);
}

int CursorX(double fraction, int left, int right)
{
    fraction = std::isnan(fraction) ? 0.0 : fraction;
    return Between(left + TruncToInt((static_cast<double>(right) - left) * fraction), left, right);
}

std::vector<TimeTick> TimeAxisTicks(int64_t start, int64_t windowStart, int64_t window, int left, int right)
{
    std::vector<TimeTick> ticks;
    const int64_t windowEnd = windowStart + window;
    const auto add = [&](int64_t t) {
        ticks.push_back({t, TimeToX(t, windowStart, window, left, right), static_cast<int>((t - start) / 1000)});
    };
    // The first tick is at start, or at the first whole second after start that reaches
    // windowStart. For start 0 and windowStart 2300 that is 3000.
    int64_t t = start >= windowStart ? start : start + 1000 * ((windowStart - start - 1) / 1000 + 1);
    for (; t <= windowEnd; t += 1000)
        add(t);
    // Ticks before start come after the forward ones, in descending order, with negative labels.
    // For start 2500 and window 0..5000 the ticks are 2500, 3500, 4500, then 1500 and 500 labelled
    // -1 and -2.
    if (start > 1000) {
        for (t = start < windowEnd ? start - 1000 : windowEnd; t >= windowStart; t -= 1000)
            add(t);
    }
    return ticks;
}

ValueAxisLayout LayoutValueAxis(const CRect& axis, bool leftSide, bool grid, double start, double end,
                                const char* format, int lineHeight, const std::function<int(const CString&)>& textWidth)
{
    ValueAxisLayout layout;
    // The axis line is drawn on the edge facing the plot.
    layout.lineX = leftSide ? axis.right : axis.left;
    const Ticks ticks = ComputeTicks(start, end, 10);
    if (ticks.count < 0)
        return layout;  // a scale without span: the axis line alone
    const auto y = [&](double v) { return AxisValueToY(v, start, end, axis.top, axis.bottom); };
    // Grid lines are added only for a left-side axis. They run at the scale's two ends and at
    // every tick.
    if (grid && leftSide) {
        layout.gridYs.push_back(y(start));
        for (int k = 0; k <= ticks.count; ++k)
            layout.gridYs.push_back(y(ticks.At(k)));
        layout.gridYs.push_back(y(end));
    }
    for (int k = 0; k <= ticks.count; ++k) {
        AxisLabel label;
        label.y = y(ticks.At(k));
        label.text = FormatMeasureValue(format, ticks.At(k));
        const int width = textWidth(label.text);
        // Ticks are 5 units long and the text starts 10 units from the axis line, on the side away
        // from the plot.
        label.tickFrom = leftSide ? axis.right - 5 : axis.left;
        label.tickTo = leftSide ? axis.right : axis.left + 5;
        label.textTopLeft.x = leftSide ? axis.right - 10 - width : axis.left + 10;
        label.textTopLeft.y = TickLabelTop(label.y, k, ticks.count, lineHeight);
        layout.labels.push_back(label);
    }
    return layout;
}

} // namespace PlotGeometry
