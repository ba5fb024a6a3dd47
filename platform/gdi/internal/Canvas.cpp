#include "platform/gdi/internal/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/Recorder.h"
#include "platform/gdi/internal/ShapeStamp.h"

namespace platform::gdi {

uint32_t PixelOf(COLORREF c)
{
    return 0xFF000000u | (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}

COLORREF ColorOf(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

void SetSource(cairo_t* cr, COLORREF c)
{
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

Canvas::Canvas(DeviceContext& dc) : m_dc(dc), m_surface(dc.surface)
{
    if (!m_surface)
        return;
    m_clip = &ClipRects(dc);
    if (!m_clip->empty()) {
        m_bounds = m_clip->front();
        for (const RECT& r : *m_clip) {
            m_bounds.left = std::min(m_bounds.left, r.left);
            m_bounds.top = std::min(m_bounds.top, r.top);
            m_bounds.right = std::max(m_bounds.right, r.right);
            m_bounds.bottom = std::max(m_bounds.bottom, r.bottom);
        }
    }
    if (cairo_surface_get_type(m_surface) == CAIRO_SURFACE_TYPE_IMAGE) {
        cairo_surface_flush(m_surface);
        m_data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface));
        m_stride = cairo_image_surface_get_stride(m_surface) / 4;
    }
}

Canvas::~Canvas()
{
    if (m_cr)
        cairo_destroy(m_cr);
    if (!m_surface || m_damage.right <= m_damage.left || m_damage.bottom <= m_damage.top)
        return;
    RECT d = m_damage;
    d.left = std::max(d.left, m_bounds.left);
    d.top = std::max(d.top, m_bounds.top);
    d.right = std::min(d.right, m_bounds.right);
    d.bottom = std::min(d.bottom, m_bounds.bottom);
    if (d.right <= d.left || d.bottom <= d.top)
        return;
    RECT s{d.left + m_dc.surfaceOrigin.x, d.top + m_dc.surfaceOrigin.y, d.right + m_dc.surfaceOrigin.x,
           d.bottom + m_dc.surfaceOrigin.y};
    if (m_data)
        cairo_surface_mark_dirty_rectangle(m_surface, s.left, s.top, s.right - s.left, s.bottom - s.top);
    if (m_dc.onDamage)
        m_dc.onDamage(s);
}

void Canvas::Touch(const RECT& r)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    if (m_damage.right <= m_damage.left) {
        m_damage = r;
        return;
    }
    m_damage.left = std::min(m_damage.left, r.left);
    m_damage.top = std::min(m_damage.top, r.top);
    m_damage.right = std::max(m_damage.right, r.right);
    m_damage.bottom = std::max(m_damage.bottom, r.bottom);
}

bool Canvas::InClip(int x, int y) const
{
    if (x < m_bounds.left || x >= m_bounds.right || y < m_bounds.top || y >= m_bounds.bottom)
        return false;
    if (m_clip->size() == 1)
        return true;
    for (const RECT& r : *m_clip)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

void Canvas::Pixel(int x, int y, COLORREF color)
{
    if (!m_data || !InClip(x, y))
        return;
    m_data[(y + m_dc.surfaceOrigin.y) * m_stride + x + m_dc.surfaceOrigin.x] = PixelOf(color);
    Touch({x, y, x + 1, y + 1});
}

void Canvas::InvertPixel(int x, int y)
{
    if (!m_data || !InClip(x, y))
        return;
    m_data[(y + m_dc.surfaceOrigin.y) * m_stride + x + m_dc.surfaceOrigin.x] ^= 0x00FFFFFFu;
    Touch({x, y, x + 1, y + 1});
}

COLORREF Canvas::ReadPixel(int x, int y) const
{
    if (!m_data || !InClip(x, y))
        return CLR_INVALID;
    return ColorOf(m_data[(y + m_dc.surfaceOrigin.y) * m_stride + x + m_dc.surfaceOrigin.x]);
}

void Canvas::FillRect(RECT r, COLORREF color)
{
    if (!m_surface || r.right <= r.left || r.bottom <= r.top)
        return;
    if (!m_data) {
        cairo_t* cr = Cairo();
        SetSource(cr, color);
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_fill(cr);
        Touch(r);
        return;
    }
    uint32_t pixel = PixelOf(color);
    for (const RECT& c : *m_clip) {
        RECT f{std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
               std::min(r.bottom, c.bottom)};
        if (f.right <= f.left || f.bottom <= f.top)
            continue;
        for (int y = f.top; y < f.bottom; ++y)
            std::fill_n(m_data + (y + m_dc.surfaceOrigin.y) * m_stride + f.left + m_dc.surfaceOrigin.x,
                        f.right - f.left, pixel);
        Touch(f);
    }
}

namespace {

// Dash patterns of styled cosmetic pens, in device pixels: on, off, on, off...
bool DashOn(UINT style, int phase)
{
    static const int dash[] = {18, 6}, dot[] = {3, 3}, dashDot[] = {9, 6, 3, 6},
                     dashDotDot[] = {9, 3, 3, 3, 3, 3};
    const int* pattern;
    int count;
    switch (style & PS_STYLE_MASK) {
    case PS_DASH: pattern = dash; count = 2; break;
    case PS_DOT: pattern = dot; count = 2; break;
    case PS_DASHDOT: pattern = dashDot; count = 4; break;
    case PS_DASHDOTDOT: pattern = dashDotDot; count = 6; break;
    default: return true;
    }
    int period = 0;
    for (int i = 0; i < count; ++i)
        period += pattern[i];
    int p = phase % period;
    for (int i = 0; i < count; ++i) {
        if (p < pattern[i])
            return i % 2 == 0;
        p -= pattern[i];
    }
    return true;
}

// The minor coordinate of a one-pixel line of n steps whose minor extent is d: at step i it has
// moved i * |d| / n, rounded half away from zero, which is floor((2 * i * |d| + n) / (2 * n)).
// The steps are walked with the remainder kept, so no step divides. Lines of ordinary length
// (the most a line can have moved is |d| <= n) keep to 64-bit arithmetic; far-reaching ones take
// 128 bits.
class MinorStepper {
public:
    MinorStepper(int64_t d, int64_t n) : m_twiceD(2 * std::llabs(d)), m_twiceN(2 * n), m_n(n) {}

    // How far it has moved at step i (0 <= i <= n).
    int64_t MovedAt(int64_t i, int64_t& remainder) const
    {
        if (m_n < SHORT_LINE) {
            const int64_t numerator = i * m_twiceD + m_n;
            remainder = numerator % m_twiceN;
            return numerator / m_twiceN;
        }
        const __int128 numerator = static_cast<__int128>(i) * m_twiceD + m_n;
        remainder = static_cast<int64_t>(numerator % m_twiceN);
        return static_cast<int64_t>(numerator / m_twiceN);
    }
    // The first step at which it has moved k, or `never` when it does not get that far.
    int64_t FirstStepOfMove(int64_t k, int64_t never) const
    {
        if (k <= 0)
            return 0;
        if (k > m_twiceD / 2)
            return never;
        // The smallest i with 2 * i * |d| + n >= 2 * n * k.
        if (m_n < SHORT_LINE)
            return std::min(never, (m_twiceN * k - m_n + m_twiceD - 1) / m_twiceD);
        const __int128 i = (static_cast<__int128>(m_twiceN) * k - m_n + m_twiceD - 1) / m_twiceD;
        return i > never ? never : static_cast<int64_t>(i);
    }
    int64_t TwiceD() const { return m_twiceD; }
    int64_t TwiceN() const { return m_twiceN; }

private:
    static constexpr int64_t SHORT_LINE = int64_t{1} << 30;  // 2 * n * n stays below 2^63
    int64_t m_twiceD;
    int64_t m_twiceN;
    int64_t m_n;
};

// Writes `count` pixels of a one-pixel line from the one at `offset`: a step along the major axis
// each time, and one along the minor axis whenever the remainder passes 2 * n. Kept apart from the
// line's set-up so that its loop holds everything in registers, and taken four pixels a round,
// which lets the branch predictor learn a slope's carries per place in the round: long traces
// spend their time here.
[[gnu::noinline]] void WriteSolidLine(uint32_t* data, int64_t offset, int64_t count, int64_t majorStride,
                                      int64_t minorStride, int64_t remainder, int64_t twiceD, int64_t twiceN,
                                      uint32_t pixel)
{
    const int64_t carryAt = twiceN - twiceD;
    const int64_t diagonalStride = majorStride + minorStride;
    const auto put = [&] {
        data[offset] = pixel;
        const bool carry = remainder >= carryAt;
        remainder += carry ? twiceD - twiceN : twiceD;
        offset += carry ? diagonalStride : majorStride;
    };
    for (; count >= 4; count -= 4) {
        put();
        put();
        put();
        put();
    }
    for (; count > 0; --count)
        put();
}

}  // namespace

void Canvas::CosmeticLine(POINT a, POINT b, UINT style, COLORREF color, int& phase)
{
    const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    const int startPhase = phase;
    phase += static_cast<int>(n);
    if (n == 0 || !m_data || m_clip->empty())
        return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t major0 = xMajor ? a.x : a.y, minor0 = xMajor ? a.y : a.x;
    const int64_t minorD = xMajor ? dy : dx;
    const int majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int minorStep = minorD < 0 ? -1 : 1;
    const int64_t majorLo = xMajor ? m_bounds.left : m_bounds.top, majorHi = xMajor ? m_bounds.right : m_bounds.bottom;
    const int64_t minorLo = xMajor ? m_bounds.top : m_bounds.left, minorHi = xMajor ? m_bounds.bottom : m_bounds.right;
    const MinorStepper stepper(minorD, n);
    // The steps whose major coordinate lies inside the clip bounds, narrowed to those whose minor
    // coordinate does too: it is monotonic, so they are one stretch, found without walking.
    int64_t first = std::max<int64_t>(majorStep > 0 ? majorLo - major0 : major0 - majorHi + 1, 0);
    int64_t last = std::min<int64_t>(majorStep > 0 ? majorHi - major0 : major0 - majorLo + 1, n);
    const int64_t enter = minorStep > 0 ? minorLo - minor0 : minor0 - minorHi + 1;
    const int64_t leave = minorStep > 0 ? minorHi - minor0 : minor0 - minorLo + 1;
    first = std::max(first, stepper.FirstStepOfMove(enter, n));
    last = std::min(last, stepper.FirstStepOfMove(leave, n));
    if (first >= last)
        return;

    int64_t remainder = 0;
    const int64_t firstMajor = major0 + first * majorStep;
    const int64_t firstMinor = minor0 + minorStep * stepper.MovedAt(first, remainder);
    const int64_t stride = m_stride;
    const auto offsetOf = [&](int64_t major, int64_t minor) {
        const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
        return (y + m_dc.surfaceOrigin.y) * stride + x + m_dc.surfaceOrigin.x;
    };
    const int64_t majorStride = xMajor ? majorStep : majorStep * stride;
    const int64_t minorStride = (xMajor ? stride : 1) * minorStep;
    const UINT dashStyle = style & PS_STYLE_MASK;
    const bool styled = dashStyle >= PS_DASH && dashStyle <= PS_DASHDOTDOT;
    const uint32_t on = PixelOf(color);
    if (!styled && m_clip->size() == 1) {
        WriteSolidLine(m_data, offsetOf(firstMajor, firstMinor), last - first, majorStride, minorStride, remainder,
                       stepper.TwiceD(), stepper.TwiceN(), on);
    } else {
        const bool opaque = m_dc.state.bkMode == OPAQUE;
        const uint32_t off = PixelOf(m_dc.state.bkColor);
        int64_t major = firstMajor, minor = firstMinor;
        for (int64_t i = first; i < last; ++i) {
            const bool dashOn = !styled || DashOn(style, startPhase + static_cast<int>(i));
            const int x = static_cast<int>(xMajor ? major : minor), y = static_cast<int>(xMajor ? minor : major);
            if (InClip(x, y) && (dashOn || opaque))
                m_data[offsetOf(major, minor)] = dashOn ? on : off;
            major += majorStep;
            remainder += stepper.TwiceD();
            if (remainder >= stepper.TwiceN()) {
                remainder -= stepper.TwiceN();
                minor += minorStep;
            }
        }
    }
    // Monotonic both ways: the stretch's first and last pixels bound every pixel between.
    int64_t unused = 0;
    const int64_t lastMajor = major0 + (last - 1) * majorStep;
    const int64_t lastMinor = minor0 + minorStep * stepper.MovedAt(last - 1, unused);
    const int64_t x1 = xMajor ? firstMajor : firstMinor, y1 = xMajor ? firstMinor : firstMajor;
    const int64_t x2 = xMajor ? lastMajor : lastMinor, y2 = xMajor ? lastMinor : lastMajor;
    Touch({static_cast<LONG>(std::min(x1, x2)), static_cast<LONG>(std::min(y1, y2)),
           static_cast<LONG>(std::max(x1, x2) + 1), static_cast<LONG>(std::max(y1, y2) + 1)});
}

namespace {

// Whether the pixel at (px, py) from a line's start, the line running by (dx, dy), has its centre
// within half of the width: 4 * distance^2 <= width^2, in exact integers. (Points and pixel
// centres share the same half-pixel offset, so the offsets are whole numbers.)
bool WithinHalfWidth(int64_t px, int64_t py, int64_t dx, int64_t dy, int64_t width2)
{
    const int64_t along = px * dx + py * dy;
    const int64_t length2 = dx * dx + dy * dy;
    if (along <= 0)
        return 4 * (px * px + py * py) <= width2;
    if (along >= length2)
        return 4 * ((px - dx) * (px - dx) + (py - dy) * (py - dy)) <= width2;
    const __int128 cross = static_cast<__int128>(dx) * py - static_cast<__int128>(dy) * px;
    return 4 * cross * cross <= static_cast<__int128>(width2) * length2;
}

// The rows (offsets from the start) of column px that lie within radius of the line, estimated
// in floating point: the union of the two end discs and the band along the line. Empty when
// lo > hi.
void EstimateColumn(double px, double dx, double dy, double radius, double& lo, double& hi)
{
    lo = 1e300;
    hi = -1e300;
    const auto add = [&](double a, double b) {
        if (a > b)
            return;
        lo = std::min(lo, a);
        hi = std::max(hi, b);
    };
    const auto disc = [&](double cx, double cy) {
        const double h = radius * radius - (px - cx) * (px - cx);
        if (h >= 0) {
            const double s = std::sqrt(h);
            add(cy - s, cy + s);
        }
    };
    disc(0, 0);
    disc(dx, dy);
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0)
        return;
    if (dx == 0) {
        if (std::abs(px) <= radius)
            add(std::min(0.0, dy), std::max(0.0, dy));
        return;
    }
    const double reach = radius * std::sqrt(length2);
    double a = (dy * px - reach) / dx, b = (dy * px + reach) / dx;
    if (a > b)
        std::swap(a, b);
    // Along the line: 0 <= px*dx + py*dy <= length2.
    if (dy == 0) {
        const double along = px * dx;
        if (along < 0 || along > length2)
            return;
    } else {
        double c = -px * dx / dy, d = (length2 - px * dx) / dy;
        if (c > d)
            std::swap(c, d);
        a = std::max(a, c);
        b = std::min(b, d);
    }
    add(a, b);
}

constexpr int64_t WIDE_LINE_LIMIT = int64_t{1} << 24;  // coordinates the exact arithmetic allows

}  // namespace

void Canvas::FillColumn(int x, int top, int bottom, uint32_t pixel, RECT& touched)
{
    const size_t stride = static_cast<size_t>(m_stride);
    const auto fill = [&](int from, int to) {
        uint32_t* p = m_data + (from + m_dc.surfaceOrigin.y) * stride + x + m_dc.surfaceOrigin.x;
        for (int y = from; y <= to; ++y, p += stride)
            *p = pixel;
        touched.left = std::min<LONG>(touched.left, x);
        touched.right = std::max<LONG>(touched.right, x + 1);
        touched.top = std::min<LONG>(touched.top, from);
        touched.bottom = std::max<LONG>(touched.bottom, to + 1);
    };
    // The run lies inside the clip's bounds already, which is the whole clip when it is one box.
    if (m_clip->size() == 1) {
        fill(top, bottom);
        return;
    }
    for (const RECT& c : *m_clip) {
        if (x < c.left || x >= c.right)
            continue;
        const int from = std::max<int>(top, c.top), to = std::min<int>(bottom, c.bottom - 1);
        if (from <= to)
            fill(from, to);
    }
}

namespace {

// Calls put(x, top, bottom) for every column of [first, last] in which the segment a-b, drawn
// with a round pen of an odd width, has pixels inside the bounds' rows: every pixel whose
// centre lies within half the width of the segment.
template <class Put>
void ForEachWideColumn(POINT a, POINT b, int width, int first, int last, const RECT& bounds, Put put)
{
    const int reach = width / 2;  // whole pixels a centre may lie off the line
    const int64_t width2 = int64_t{width} * width;
    const double radius = width / 2.0;
    const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
    if (std::min<int64_t>(a.y, b.y) - reach >= bounds.bottom || std::max<int64_t>(a.y, b.y) + reach < bounds.top)
        return;
    const int from = std::max<int64_t>(std::min<int64_t>(a.x, b.x) - reach, first);
    const int to = std::min<int64_t>(std::max<int64_t>(a.x, b.x) + reach, last);
    for (int x = from; x <= to; ++x) {
        const int64_t px = int64_t{x} - a.x;
        double lo, hi;
        EstimateColumn(static_cast<double>(px), static_cast<double>(dx), static_cast<double>(dy), radius, lo, hi);
        if (lo > hi)
            continue;
        // The estimate settles on whole rows by the exact test.
        int64_t top = static_cast<int64_t>(std::ceil(lo)), bottom = static_cast<int64_t>(std::floor(hi));
        while (WithinHalfWidth(px, top - 1, dx, dy, width2))
            --top;
        while (top <= bottom && !WithinHalfWidth(px, top, dx, dy, width2))
            ++top;
        while (WithinHalfWidth(px, bottom + 1, dx, dy, width2))
            ++bottom;
        while (bottom >= top && !WithinHalfWidth(px, bottom, dx, dy, width2))
            --bottom;
        top = std::max<int64_t>(top + a.y, bounds.top);
        bottom = std::min<int64_t>(bottom + a.y, bounds.bottom - 1);
        if (top <= bottom)
            put(x, static_cast<int>(top), static_cast<int>(bottom));
    }
}

// The rows a polyline covers in one column, gathered over its segments while they overlap.
struct ColumnRun {
    int top = 1, bottom = 0;
    bool Empty() const { return top > bottom; }
    // Takes in rows that touch or overlap the run, or says it cannot.
    bool Join(int from, int to)
    {
        if (Empty()) {
            *this = {from, to};
            return true;
        }
        if (from > bottom + 1 || to < top - 1)
            return false;
        top = std::min(top, from);
        bottom = std::max(bottom, to);
        return true;
    }
};

// The horizontal extent of a polyline's pixels inside the bounds: false when it has none.
bool ColumnsOf(const POINT* points, size_t count, int reach, const RECT& bounds, int& first, int& last)
{
    LONG minX = points[0].x, maxX = points[0].x;
    for (size_t i = 0; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
    }
    first = static_cast<int>(std::max<int64_t>(int64_t{minX} - reach, bounds.left));
    last = static_cast<int>(std::min<int64_t>(int64_t{maxX} + reach, bounds.right - 1));
    return first <= last;
}

}  // namespace

void Canvas::RoundWideLine(const std::vector<POINT>& points, bool closed, int width, COLORREF color)
{
    if (!m_data || m_clip->empty() || points.empty())
        return;
    int first = 0, last = 0;
    if (!ColumnsOf(points.data(), points.size(), width / 2, m_bounds, first, last))
        return;
    // Each column's rows gathered over the segments and written once where they overlap.
    thread_local std::vector<ColumnRun> runs;
    runs.assign(static_cast<size_t>(last - first + 1), ColumnRun{});
    const uint32_t pixel = PixelOf(color);
    RECT touched{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    const size_t segments = points.size() == 1 ? 1 : (closed ? points.size() : points.size() - 1);
    for (size_t i = 0; i < segments; ++i) {
        ForEachWideColumn(points[i], points[(i + 1) % points.size()], width, first, last, m_bounds,
                          [&](int x, int top, int bottom) {
                              ColumnRun& run = runs[static_cast<size_t>(x - first)];
                              if (!run.Join(top, bottom)) {
                                  FillColumn(x, run.top, run.bottom, pixel, touched);
                                  run = {top, bottom};
                              }
                          });
    }
    for (size_t i = 0; i < runs.size(); ++i)
        if (!runs[i].Empty())
            FillColumn(first + static_cast<int>(i), runs[i].top, runs[i].bottom, pixel, touched);
    Touch(touched);
}

void Canvas::RoundWideLines(const std::vector<WideStroke>& strokes, int width)
{
    if (!m_data || m_clip->empty() || strokes.empty())
        return;
    const int reach = width / 2;
    int first = INT32_MAX, last = INT32_MIN;
    for (const WideStroke& stroke : strokes) {
        int from = 0, to = 0;
        if (stroke.count > 0 && ColumnsOf(stroke.points, stroke.count, reach, m_bounds, from, to)) {
            first = std::min(first, from);
            last = std::max(last, to);
        }
    }
    if (first > last)
        return;
    // Every stroke's runs, as RoundWideLine gathers them, kept per column from the last stroke to
    // the first: a column is then written from the top of the pile down, each pixel once, in the
    // colour of the last stroke that covers it.
    struct Entry {
        int top;
        int bottom;
        uint32_t pixel;
        int below;  // the entry of an earlier stroke in the same column, or -1
    };
    const size_t columns = static_cast<size_t>(last - first + 1);
    thread_local std::vector<ColumnRun> runs;
    thread_local std::vector<int> piles;
    thread_local std::vector<Entry> entries;
    runs.assign(columns, ColumnRun{});
    piles.assign(columns, -1);
    entries.clear();
    const auto pile = [&](int x, const ColumnRun& run, uint32_t pixel) {
        int& top = piles[static_cast<size_t>(x - first)];
        entries.push_back({run.top, run.bottom, pixel, top});
        top = static_cast<int>(entries.size()) - 1;
    };
    for (const WideStroke& stroke : strokes) {
        int from = 0, to = 0;
        if (stroke.count == 0 || !ColumnsOf(stroke.points, stroke.count, reach, m_bounds, from, to))
            continue;
        const uint32_t pixel = PixelOf(stroke.color);
        const size_t segments = stroke.count == 1 ? 1 : stroke.count - 1;
        for (size_t i = 0; i < segments; ++i) {
            ForEachWideColumn(stroke.points[i], stroke.points[std::min(i + 1, stroke.count - 1)], width, from, to,
                              m_bounds, [&](int x, int top, int bottom) {
                                  ColumnRun& run = runs[static_cast<size_t>(x - first)];
                                  if (!run.Join(top, bottom)) {
                                      pile(x, run, pixel);
                                      run = {top, bottom};
                                  }
                              });
        }
        for (int x = from; x <= to; ++x) {
            ColumnRun& run = runs[static_cast<size_t>(x - first)];
            if (!run.Empty())
                pile(x, run, pixel);
            run = ColumnRun{};
        }
    }
    RECT touched{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    std::vector<ColumnRun> covered;  // sorted, apart from one another
    for (int x = first; x <= last; ++x) {
        covered.clear();
        for (int e = piles[static_cast<size_t>(x - first)]; e >= 0; e = entries[static_cast<size_t>(e)].below) {
            const Entry& entry = entries[static_cast<size_t>(e)];
            // The entry's rows that no later stroke covers.
            int from = entry.top;
            for (const ColumnRun& c : covered) {
                if (c.bottom < from)
                    continue;
                if (c.top > entry.bottom)
                    break;
                if (c.top > from)
                    FillColumn(x, from, c.top - 1, entry.pixel, touched);
                from = std::max(from, c.bottom + 1);
            }
            if (from <= entry.bottom)
                FillColumn(x, from, entry.bottom, entry.pixel, touched);
            // The entry joins what is covered.
            ColumnRun merged{entry.top, entry.bottom};
            auto at = covered.begin();
            while (at != covered.end() && at->bottom + 1 < merged.top)
                ++at;
            while (at != covered.end() && at->top <= merged.bottom + 1) {
                merged.top = std::min(merged.top, at->top);
                merged.bottom = std::max(merged.bottom, at->bottom);
                at = covered.erase(at);
            }
            covered.insert(at, merged);
        }
    }
    Touch(touched);
}

bool Canvas::WideLineFits(const std::vector<POINT>& points)
{
    return std::all_of(points.begin(), points.end(), [](const POINT& p) {
        return std::abs(int64_t{p.x}) < WIDE_LINE_LIMIT && std::abs(int64_t{p.y}) < WIDE_LINE_LIMIT;
    });
}

void Canvas::Stamp(const ShapeStamp& stamp, POINT at, COLORREF fill, COLORREF outline)
{
    if (!m_data || m_clip->empty())
        return;
    const uint32_t fillPixel = PixelOf(fill), outlinePixel = PixelOf(outline);
    RECT touched{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const StampRun& run : stamp.runs) {
        const int64_t y = int64_t{at.y} + run.y;
        if (y < m_bounds.top || y >= m_bounds.bottom)
            continue;
        for (const RECT& c : *m_clip) {
            if (y < c.top || y >= c.bottom)
                continue;
            const int64_t left = std::max<int64_t>(int64_t{at.x} + run.left, c.left);
            const int64_t right = std::min<int64_t>(int64_t{at.x} + run.right, c.right);
            if (left >= right)
                continue;
            std::fill_n(m_data + (y + m_dc.surfaceOrigin.y) * m_stride + left + m_dc.surfaceOrigin.x, right - left,
                        run.outline ? outlinePixel : fillPixel);
            touched.left = std::min<LONG>(touched.left, static_cast<LONG>(left));
            touched.right = std::max<LONG>(touched.right, static_cast<LONG>(right));
            touched.top = std::min<LONG>(touched.top, static_cast<LONG>(y));
            touched.bottom = std::max<LONG>(touched.bottom, static_cast<LONG>(y + 1));
        }
    }
    Touch(touched);
}

cairo_t* Canvas::Cairo()
{
    // A context in an error state draws nothing more: the next use gets a new one.
    if (m_cr && cairo_status(m_cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(m_cr);
        m_cr = nullptr;
    }
    if (m_cr || !m_surface)
        return m_cr;
    m_cr = cairo_create(m_surface);
    cairo_translate(m_cr, m_dc.surfaceOrigin.x, m_dc.surfaceOrigin.y);
    for (const RECT& r : *m_clip)
        cairo_rectangle(m_cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(m_cr);
    cairo_set_antialias(m_cr, m_data ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
    return m_cr;
}

void PaintSurface(DeviceContext& dc, cairo_surface_t* image, const RECT& d, cairo_filter_t filter)
{
    Canvas canvas(dc);
    if (!canvas.Drawable() || d.right <= d.left || d.bottom <= d.top)
        return;
    int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    cairo_t* cr = canvas.Cairo();
    cairo_save(cr);
    cairo_rectangle(cr, d.left, d.top, d.right - d.left, d.bottom - d.top);
    cairo_clip(cr);
    cairo_translate(cr, d.left, d.top);
    cairo_scale(cr, double(d.right - d.left) / width, double(d.bottom - d.top) / height);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
    canvas.Touch(d);
}

void Record(const DeviceContext& dc, const char* name, std::vector<LONG> args,
            std::vector<POINT> device, std::string text)
{
    if (!dc.recorder)
        return;
    RecordedOp op;
    op.dc = dc.recorderId;
    op.name = name;
    op.args = std::move(args);
    op.device = std::move(device);
    op.text = std::move(text);
    RecordedState& s = op.state;
    if (GdiObject* pen = World().objects.Get(dc.state.pen)) {
        s.penStyle = pen->pen.style;
        s.penWidth = pen->pen.width;
        s.penColor = pen->pen.color;
    }
    if (GdiObject* brush = World().objects.Get(dc.state.brush)) {
        s.brushStyle = brush->brush.lbStyle;
        s.brushColor = brush->brush.lbColor;
    }
    if (GdiObject* font = World().objects.Get(dc.state.font)) {
        s.fontFace = font->font.lfFaceName;
        s.fontHeight = font->font.lfHeight;
        s.fontWeight = font->font.lfWeight;
        s.fontEscapement = font->font.lfEscapement;
    }
    s.textColor = dc.state.textColor;
    s.bkColor = dc.state.bkColor;
    s.bkMode = dc.state.bkMode;
    s.textAlign = dc.state.textAlign;
    s.mapMode = dc.state.mapMode;
    RECT b = EffectiveClip(dc).Bounds();
    POINT tl = ToLogical(dc.state, {b.left, b.top});
    POINT br = ToLogical(dc.state, {b.right, b.bottom});
    s.clipBox = {tl.x, tl.y, br.x, br.y};
    dc.recorder->Add(std::move(op));
}

}  // namespace platform::gdi
