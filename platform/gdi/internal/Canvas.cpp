#include "platform/gdi/internal/Canvas.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/Recorder.h"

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

// value / n rounded half away from zero (n > 0).
int64_t RoundDiv(int64_t value, int64_t n)
{
    return value >= 0 ? (2 * value + n) / (2 * n) : -((-2 * value + n) / (2 * n));
}

}  // namespace

void Canvas::CosmeticLine(POINT a, POINT b, UINT style, COLORREF color, int& phase)
{
    int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
    int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0 || !m_data || m_clip->empty()) {
        phase += static_cast<int>(n);
        return;
    }
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    int64_t major0 = xMajor ? a.x : a.y;
    int step = (xMajor ? dx : dy) > 0 ? 1 : -1;
    int64_t lo = xMajor ? m_bounds.left : m_bounds.top, hi = xMajor ? m_bounds.right : m_bounds.bottom;
    // Only the steps whose major coordinate lies inside the clip bounds are visited.
    int64_t first = step > 0 ? lo - major0 : major0 - hi + 1;
    int64_t last = step > 0 ? hi - major0 : major0 - lo + 1;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, n);
    bool styled = (style & PS_STYLE_MASK) >= PS_DASH && (style & PS_STYLE_MASK) <= PS_DASHDOTDOT;
    bool opaque = m_dc.state.bkMode == OPAQUE;
    uint32_t on = PixelOf(color), off = PixelOf(m_dc.state.bkColor);
    RECT touched{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int64_t i = first; i < last; ++i) {
        int64_t x = xMajor ? a.x + i * step : a.x + RoundDiv(i * dx, n);
        int64_t y = xMajor ? a.y + RoundDiv(i * dy, n) : a.y + i * step;
        if (!InClip(static_cast<int>(x), static_cast<int>(y)))
            continue;
        uint32_t pixel = on;
        if (styled && !DashOn(style, phase + static_cast<int>(i))) {
            if (!opaque)
                continue;
            pixel = off;
        }
        m_data[(y + m_dc.surfaceOrigin.y) * m_stride + x + m_dc.surfaceOrigin.x] = pixel;
        touched.left = std::min<LONG>(touched.left, static_cast<LONG>(x));
        touched.top = std::min<LONG>(touched.top, static_cast<LONG>(y));
        touched.right = std::max<LONG>(touched.right, static_cast<LONG>(x + 1));
        touched.bottom = std::max<LONG>(touched.bottom, static_cast<LONG>(y + 1));
    }
    phase += static_cast<int>(n);
    Touch(touched);
}

cairo_t* Canvas::Cairo()
{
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
