// Lines, shapes, fills, edges and copies between DCs.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/gdi/ColouredLines.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/internal/Canvas.h"
#include "platform/gdi/internal/ShapeStamp.h"

using namespace platform::gdi;

namespace {

// Used when the DC's pen handle names no object, so a missing pen draws no outline.
const PenData kNullPen{PS_NULL, 0, 0};

const PenData& PenOf(const DeviceContext& dc)
{
    GdiObject* o = World().objects.Get(dc.state.pen);
    return o ? o->pen : kNullPen;
}

// The brush's colour, or nothing for a hollow brush.
bool BrushColor(const DeviceContext& dc, uint64_t brush, COLORREF& color)
{
    // Any handle that is not a live, non-hollow brush counts as no fill.
    GdiObject* o = World().objects.Get(brush);
    if (!o || o->kind != ObjectKind::Brush || o->brush.lbStyle == BS_NULL)
        return false;
    color = o->brush.lbColor;
    return true;
}

bool IsNullPen(const PenData& pen) { return (pen.style & PS_STYLE_MASK) == PS_NULL; }

// A zero or negative width means a one-pixel pen. Other widths are converted to device pixels
// along x and never drop below 1.
int DeviceWidth(const DeviceContext& dc, const PenData& pen)
{
    if (pen.width <= 0)
        return 1;
    return std::max(1, DeviceLengthX(dc.state, pen.width));
}

// One-pixel pens go through the exact rasteriser on image surfaces.
bool UsesRasteriser(const DeviceContext& dc, const PenData& pen, Canvas& canvas)
{
    // Only the width is checked, so dashed and dotted one-pixel pens also go to CosmeticLine.
    return canvas.PixelExact() && DeviceWidth(dc, pen) == 1;
}

// Solid pens of an odd width with round ends and joins (the default) go through the exact
// wide-line rasteriser on image surfaces: its pixels do not depend on how a line is cut into
// pieces, and it is far quicker than a general stroke for the long traces of the graphs.
bool UsesWideRasteriser(const DeviceContext& dc, const PenData& pen, Canvas& canvas, const std::vector<POINT>& pts)
{
    // Example: a plain PS_SOLID pen of device width 5 qualifies on a pixel-exact canvas, because
    // round ends and joins have the zero flag value, as long as WideLineFits accepts the points.
    // Widths 1 and 4 do not qualify.
    const int width = DeviceWidth(dc, pen);
    const UINT style = pen.style & PS_STYLE_MASK;
    return canvas.PixelExact() && width >= 3 && width % 2 == 1 && (style == PS_SOLID || style == PS_INSIDEFRAME) &&
           (pen.style & PS_ENDCAP_MASK) == PS_ENDCAP_ROUND && (pen.style & PS_JOIN_MASK) == PS_JOIN_ROUND &&
           Canvas::WideLineFits(pts);
}

void ApplyPen(cairo_t* cr, const DeviceContext& dc, const PenData& pen, bool forRectangle = false)
{
    int width = DeviceWidth(dc, pen);
    SetSource(cr, pen.color);
    cairo_set_line_width(cr, width);
    UINT cap = pen.style & PS_ENDCAP_MASK, join = pen.style & PS_JOIN_MASK;
    // Any cap other than square or flat, including the zero default, is drawn round.
    cairo_set_line_cap(cr, cap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
                           : cap == PS_ENDCAP_FLAT ? CAIRO_LINE_CAP_BUTT
                                                   : CAIRO_LINE_CAP_ROUND);
    // Rectangles always get mitred joins, so their corners stay square whatever join the pen asks
    // for.
    cairo_set_line_join(cr, forRectangle || join == PS_JOIN_MITER ? CAIRO_LINE_JOIN_MITER
                            : join == PS_JOIN_BEVEL              ? CAIRO_LINE_JOIN_BEVEL
                                                                 : CAIRO_LINE_JOIN_ROUND);
    // Only geometric pens keep their dashes when wide (scaled by the width); others draw solid.
    bool geometric = (pen.style & PS_TYPE_MASK) == PS_GEOMETRIC;
    UINT dash = pen.style & PS_STYLE_MASK;
    if ((geometric || width == 1) && dash >= PS_DASH && dash <= PS_DASHDOTDOT) {
        // Rows are indexed by dash - 1: PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT. counts gives
        // how many entries of each row are used.
        static const double patterns[4][6] = {{18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
        static const int counts[4] = {2, 2, 4, 6};
        double scaled[6];
        // Geometric pens scale the pattern by width / 3. A width-6 PS_DASH pen draws 36 on and 12
        // off.
        double unit = geometric ? width / 3.0 : 1.0;
        for (int i = 0; i < counts[dash - 1]; ++i)
            scaled[i] = patterns[dash - 1][i] * unit;
        // Offset 0 restarts the pattern at each stroke. dc.state.dashPhase is not used on this
        // Cairo path.
        cairo_set_dash(cr, scaled, counts[dash - 1], 0);
    } else {
        // Clears any dash that an earlier ApplyPen left on this context.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

// Called before cairo_stroke, which consumes the path. Reports the stroke's bounding box, widened
// outward to whole pixels.
void TouchStroke(Canvas& canvas, cairo_t* cr)
{
    double x1, y1, x2, y2;
    cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
    canvas.Touch({static_cast<LONG>(std::floor(x1)), static_cast<LONG>(std::floor(y1)),
                  static_cast<LONG>(std::ceil(x2)), static_cast<LONG>(std::ceil(y2))});
}

// Works like TouchStroke for the fill area, and must come before cairo_fill clears the path.
void TouchFill(Canvas& canvas, cairo_t* cr)
{
    double x1, y1, x2, y2;
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    canvas.Touch({static_cast<LONG>(std::floor(x1)), static_cast<LONG>(std::floor(y1)),
                  static_cast<LONG>(std::ceil(x2)), static_cast<LONG>(std::ceil(y2))});
}

// Strokes an open or closed path through device points with the selected pen.
void StrokePath(DeviceContext& dc, Canvas& canvas, const std::vector<POINT>& pts, bool closed)
{
    const PenData& pen = PenOf(dc);
    if (IsNullPen(pen) || pts.size() < 2 || !canvas.Drawable())
        return;
    // One-pixel pens go segment by segment to CosmeticLine, with the closing segment last when
    // closed. MoveToEx, Polyline, Polygon and Rectangle reset the dash phase first. LineTo does
    // not reset it.
    if (UsesRasteriser(dc, pen, canvas)) {
        for (size_t i = 1; i < pts.size(); ++i)
            canvas.CosmeticLine(pts[i - 1], pts[i], pen.style, pen.color, dc.state.dashPhase);
        if (closed)
            canvas.CosmeticLine(pts.back(), pts.front(), pen.style, pen.color, dc.state.dashPhase);
        return;
    }
    if (UsesWideRasteriser(dc, pen, canvas, pts)) {
        canvas.RoundWideLine(pts, closed, DeviceWidth(dc, pen), pen.color);
        return;
    }
    cairo_t* cr = canvas.Cairo();
    cairo_new_path(cr);
    // Half-pixel offsets put the path on pixel centres, so an odd-width line covers whole pixels
    // instead of blending across two rows.
    cairo_move_to(cr, pts[0].x + 0.5, pts[0].y + 0.5);
    for (size_t i = 1; i < pts.size(); ++i)
        cairo_line_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
    if (closed)
        cairo_close_path(cr);
    // The pen must be applied before TouchStroke, because the stroke extents depend on the line
    // width ApplyPen sets.
    ApplyPen(cr, dc, pen);
    TouchStroke(canvas, cr);
    cairo_stroke(cr);
}

// Converts each logical point in order with ToDevice, under the DC's current state.
std::vector<POINT> ToDevicePoints(const DcState& s, const POINT* points, int count)
{
    std::vector<POINT> out(count);
    for (int i = 0; i < count; ++i)
        out[i] = ToDevice(s, points[i]);
    return out;
}

// Lays points out as x0, y0, x1, y1 and so on, the layout Record takes.
std::vector<LONG> Flatten(const POINT* points, int count)
{
    std::vector<LONG> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(points[i].x);
        out.push_back(points[i].y);
    }
    return out;
}

// The flattening only feeds Record, so it is skipped when the DC has no recorder.
void RecordPoints(const DeviceContext& dc, const char* name, const POINT* points, int count,
                  const std::vector<POINT>& device)
{
    if (dc.recorder)
        Record(dc, name, Flatten(points, count), device);
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->state.currentPos;
    dc->state.currentPos = {x, y};
    // A new start point restarts the dash pattern of one-pixel pens.
    dc->state.dashPhase = 0;
    Record(*dc, "MoveTo", {x, y}, {ToDevice(dc->state, {x, y})});
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pos)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !pos)
        return FALSE;
    *pos = dc->state.currentPos;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    // Both ends are converted under the current state, so a mapping change made after MoveToEx
    // also moves the start point.
    POINT from = ToDevice(dc->state, dc->state.currentPos);
    POINT to = ToDevice(dc->state, {x, y});
    Record(*dc, "LineTo", {x, y}, {from, to});
    {
        Canvas canvas(*dc);
        StrokePath(*dc, canvas, {from, to}, false);
    }
    // The current position advances even when nothing was drawn, for example with a null pen or an
    // undrawable canvas.
    dc->state.currentPos = {x, y};
    return TRUE;
}

// Unlike LineTo, this neither reads nor moves the current position. Fewer than two points return
// FALSE before anything is recorded.
BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    std::vector<POINT> device = ToDevicePoints(dc->state, points, count);
    RecordPoints(*dc, "Polyline", points, count, device);
    dc->state.dashPhase = 0;
    Canvas canvas(*dc);
    StrokePath(*dc, canvas, device, false);
    return TRUE;
}

BOOL platform::gdi::PolylinesInColours(HDC hdc, const POINT* points, const int* counts, const COLORREF* colours,
                                       int polylines, int width)
{
    DeviceContext* dc = FindDC(hdc);
    // With zero polylines the arrays may be null, and the call still succeeds with nothing drawn.
    if (!dc || (polylines > 0 && (!points || !counts || !colours)))
        return FALSE;
    int total = 0;
    // Negative counts add nothing here, and they are stepped over the same way in both loops
    // below, so the offsets stay in step.
    for (int i = 0; i < polylines; ++i)
        total += std::max(counts[i], 0);
    std::vector<POINT> device = ToDevicePoints(dc->state, points, total);
    {
        Canvas canvas(*dc);
        const PenData pen{PS_INSIDEFRAME, width, 0};
        // The fast path is taken only without a recorder, so recordings always see the
        // per-polyline pen calls below. The pen's colour does not affect this test; only style and
        // width do.
        if (!dc->recorder && UsesWideRasteriser(*dc, pen, canvas, device)) {
            std::vector<Canvas::WideStroke> strokes;
            strokes.reserve(static_cast<size_t>(polylines));
            size_t at = 0;
            for (int i = 0; i < polylines; ++i) {
                const size_t count = static_cast<size_t>(std::max(counts[i], 0));
                // Polylines of 0 or 1 points are skipped, but their points are still stepped over.
                // Counts 3, 1, 2 give strokes at offsets 0 and 4.
                if (count >= 2)
                    strokes.push_back({device.data() + at, count, colours[i]});
                at += count;
            }
            dc->state.dashPhase = 0;
            // The shared width is the same device width that a selected PS_INSIDEFRAME pen of this
            // logical width would get.
            canvas.RoundWideLines(strokes, DeviceWidth(*dc, pen));
            return TRUE;
        }
    }
    // Elsewhere, and when recorded, the pens themselves.
    const POINT* at = points;
    // Each polyline gets its own pen. The pen is selected, then the old one is restored and the
    // new one deleted, so the DC's pen is unchanged afterwards.
    for (int i = 0; i < polylines; ++i) {
        const HPEN pen = CreatePen(PS_INSIDEFRAME, width, colours[i]);
        const HGDIOBJ old = SelectObject(hdc, pen);
        // Polyline itself rejects counts under 2, so those entries draw nothing here.
        Polyline(hdc, at, counts[i]);
        SelectObject(hdc, old);
        DeleteObject(pen);
        at += std::max(counts[i], 0);
    }
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    std::vector<POINT> device = ToDevicePoints(dc->state, points, count);
    RecordPoints(*dc, "Polygon", points, count, device);
    Canvas canvas(*dc);
    if (!canvas.Drawable())
        return TRUE;
    COLORREF fill;
    // With a hollow brush the fill is skipped and only the outline is drawn.
    if (BrushColor(*dc, dc->state.brush, fill)) {
        cairo_t* cr = canvas.Cairo();
        cairo_new_path(cr);
        // A line_to on an empty path acts as a move to the first point. There is no half-pixel
        // offset, unlike strokes, so fill edges fall on pixel boundaries.
        for (const POINT& p : device)
            cairo_line_to(cr, p.x, p.y);
        cairo_close_path(cr);
        // Only WINDING selects Cairo's winding rule. Every other mode, ALTERNATE included, fills
        // even-odd.
        cairo_set_fill_rule(cr, dc->state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING
                                                                  : CAIRO_FILL_RULE_EVEN_ODD);
        SetSource(cr, fill);
        TouchFill(canvas, cr);
        cairo_fill(cr);
    }
    dc->state.dashPhase = 0;
    // The outline is drawn after the fill, so it covers the fill's edge. closed adds the segment
    // back to the first point.
    StrokePath(*dc, canvas, device, true);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    RECT r = ToDeviceRect(dc->state, {left, top, right, bottom});
    Record(*dc, "Rectangle", {left, top, right, bottom}, {{r.left, r.top}, {r.right, r.bottom}});
    Canvas canvas(*dc);
    // Empty or inverted device rectangles are still recorded and return TRUE, but draw nothing.
    if (!canvas.Drawable() || r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    const PenData& pen = PenOf(*dc);
    COLORREF fill;
    bool filled = BrushColor(*dc, dc->state.brush, fill);
    if (IsNullPen(pen)) {
        // Without an outline the filled area is one pixel smaller each way, as documented.
        if (filled)
            canvas.FillRect({r.left, r.top, r.right - 1, r.bottom - 1}, fill);
        return TRUE;
    }
    int width = DeviceWidth(*dc, pen);
    // With an outline, the fill covers the whole box and the outline is then drawn over it.
    if (filled)
        canvas.FillRect(r, fill);
    dc->state.dashPhase = 0;
    if (UsesRasteriser(*dc, pen, canvas)) {
        // One-pixel outlines run along the last row and column inside the box. A box 0,0,4,3
        // outlines pixel columns 0 to 3 and rows 0 to 2.
        StrokePath(*dc, canvas, {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1},
                                 {r.left, r.bottom - 1}}, true);
        return TRUE;
    }
    // Wide outlines: centred on the one-pixel outline, or kept inside the box (PS_INSIDEFRAME).
    double inset = (pen.style & PS_STYLE_MASK) == PS_INSIDEFRAME ? width / 2.0 : 0.5;
    // Example: a width-4 PS_INSIDEFRAME pen on a box from 0 to 10 gives inset 2, a path from 2 to
    // 8 and ink from 0 to 10. Other styles use 0.5, which centres the line on the outermost
    // pixels.
    cairo_t* cr = canvas.Cairo();
    cairo_new_path(cr);
    // Sizes clamp at 0, so a pen wider than the box never yields a negative rectangle.
    cairo_rectangle(cr, r.left + inset, r.top + inset, std::max(0.0, r.right - r.left - 2 * inset),
                    std::max(0.0, r.bottom - r.top - 2 * inset));
    ApplyPen(cr, *dc, pen, true);
    TouchStroke(canvas, cr);
    cairo_stroke(cr);
    return TRUE;
}

namespace {

// An ellipse in its box with Cairo: filled, then outlined by the pen, centred on the box's edge or
// kept inside it (PS_INSIDEFRAME and one-pixel pens). `canvas` learns what was drawn, if given.
void PaintEllipse(cairo_t* cr, const DeviceContext& dc, const RECT& r, const COLORREF* fill, const PenData* pen,
                  Canvas* canvas)
{
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    // The arc is a unit circle scaled to the radii. The matrix is restored before stroking so that
    // the line width is not scaled with the circle.
    auto path = [&](double inset) {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Radii never drop below 0.01, so a pen wider than the ellipse still yields a tiny path
        // rather than a reversed one.
        cairo_scale(cr, std::max(rx - inset, 0.01), std::max(ry - inset, 0.01));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    };
    if (fill) {
        path(0);
        SetSource(cr, *fill);
        if (canvas)
            TouchFill(*canvas, cr);
        cairo_fill(cr);
    }
    if (pen) {
        const int width = DeviceWidth(dc, *pen);
        // PS_INSIDEFRAME and one-pixel pens pull the path in by half the width to keep ink inside
        // the box. A box 20 wide with a width-4 pen gives path radius 8 and ink from 6 to 10.
        path((pen->style & PS_STYLE_MASK) == PS_INSIDEFRAME || width == 1 ? width / 2.0 : 0.0);
        ApplyPen(cr, dc, *pen);
        // Ellipse outlines are always solid: any dash ApplyPen set is cleared.
        cairo_set_dash(cr, nullptr, 0, 0);
        if (canvas)
            TouchStroke(*canvas, cr);
        cairo_stroke(cr);
    }
}

}  // namespace

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    RECT r = ToDeviceRect(dc->state, {left, top, right, bottom});
    Record(*dc, "Ellipse", {left, top, right, bottom}, {{r.left, r.top}, {r.right, r.bottom}});
    Canvas canvas(*dc);
    if (!canvas.Drawable() || r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    const PenData& pen = PenOf(*dc);
    const bool outlined = !IsNullPen(pen);
    COLORREF fill = 0;
    const bool filled = BrushColor(*dc, dc->state.brush, fill);
    // Box sizes beyond INT32_MAX are clamped for the key instead of wrapping.
    const auto extent = [](LONG from, LONG to) {
        return static_cast<int32_t>(std::min<int64_t>(int64_t{to} - from, INT32_MAX));
    };
    // The key holds the box size, pen style and width and whether the ellipse is filled, but no
    // colours. One stamp therefore serves every colour pair of the same shape.
    const ShapeKey key{extent(r.left, r.right), extent(r.top, r.bottom), outlined ? pen.style : UINT{PS_NULL},
                       outlined ? DeviceWidth(*dc, pen) : 0, filled};
    // On pixel-exact surfaces, ellipses whose key the stamp cache accepts are copied from a cached
    // stamp instead of painted.
    if (canvas.PixelExact() && ShapeStamps::Fits(key)) {
        // Painted once with stand-in colours; the stamp records which pixels each colour took.
        const ShapeStamp& stamp = EllipseStamps().Find(key, [&](cairo_t* cr, const RECT& box, COLORREF fillMark,
                                                                COLORREF outlineMark) {
            PenData markPen = pen;
            markPen.color = outlineMark;
            // Paints into the box that Find supplies, not r, with no canvas to notify.
            PaintEllipse(cr, *dc, box, filled ? &fillMark : nullptr, outlined ? &markPen : nullptr, nullptr);
        });
        // The stamp is placed at the box's top-left with the real colours. fill stays 0 when the
        // ellipse is unfilled.
        canvas.Stamp(stamp, {r.left, r.top}, fill, pen.color);
        return TRUE;
    }
    // Painted directly otherwise, with the canvas told which area was drawn.
    PaintEllipse(canvas.Cairo(), *dc, r, filled ? &fill : nullptr, outlined ? &pen : nullptr, &canvas);
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !rect)
        return 0;
    RECT r = ToDeviceRect(dc->state, *rect);
    COLORREF color;
    // The colour is read before the handle is checked. An unknown handle returns 0 without
    // recording. A hollow brush is recorded and returns 1, but nothing is painted.
    bool solid = BrushColor(*dc, Raw(brush), color);
    if (!FindObject(brush))
        return 0;
    Record(*dc, "FillRect", {rect->left, rect->top, rect->right, rect->bottom},
           {{r.left, r.top}, {r.right, r.bottom}});
    if (solid) {
        Canvas canvas(*dc);
        canvas.FillRect(r, color);
    }
    return 1;
}

// Paints a colour with no brush object. It is recorded only when a name is given, and then the
// colour travels with the coordinates.
BOOL platform::gdi::FillSolid(HDC hdc, const RECT& rect, COLORREF color, const char* recordName)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    RECT r = ToDeviceRect(dc->state, rect);
    if (recordName)
        Record(*dc, recordName, {rect.left, rect.top, rect.right, rect.bottom, LONG(color)},
               {{r.left, r.top}, {r.right, r.bottom}});
    Canvas canvas(*dc);
    canvas.FillRect(r, color);
    return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !rect || !FindObject(brush))
        return 0;
    RECT r = ToDeviceRect(dc->state, *rect);
    Record(*dc, "FrameRect", {rect->left, rect->top, rect->right, rect->bottom},
           {{r.left, r.top}, {r.right, r.bottom}});
    COLORREF color;
    // A hollow brush or an empty box is recorded and returns 1, but draws nothing.
    if (!BrushColor(*dc, Raw(brush), color) || r.right <= r.left || r.bottom <= r.top)
        return 1;
    Canvas canvas(*dc);
    // Four one-pixel strips run along the inside edges. The corners are painted twice in the same
    // colour.
    canvas.FillRect({r.left, r.top, r.right, r.top + 1}, color);
    canvas.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, color);
    canvas.FillRect({r.left, r.top, r.left + 1, r.bottom}, color);
    canvas.FillRect({r.right - 1, r.top, r.right, r.bottom}, color);
    return 1;
}

namespace {

// One ring of an edge: top and left in one colour, bottom and right in the other.
void EdgeRing(Canvas& canvas, RECT& r, UINT sides, COLORREF topLeft, COLORREF bottomRight)
{
    // Top and left are painted first, so bottom and right overwrite the shared corners in
    // bottomRight.
    if (sides & BF_TOP)
        canvas.FillRect({r.left, r.top, r.right, r.top + 1}, topLeft);
    if (sides & BF_LEFT)
        canvas.FillRect({r.left, r.top, r.left + 1, r.bottom}, topLeft);
    if (sides & BF_BOTTOM)
        canvas.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    if (sides & BF_RIGHT)
        canvas.FillRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    if (sides & BF_LEFT)
        ++r.left;
    if (sides & BF_TOP)
        ++r.top;
    if (sides & BF_RIGHT)
        --r.right;
    if (sides & BF_BOTTOM)
        --r.bottom;
}

}  // namespace

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !rect)
        return FALSE;
    RECT r = ToDeviceRect(dc->state, *rect);
    Record(*dc, "DrawEdge", {rect->left, rect->top, rect->right, rect->bottom, LONG(edge), LONG(flags)},
           {{r.left, r.top}, {r.right, r.bottom}});
    {
        Canvas canvas(*dc);
        COLORREF light = GetSysColor(COLOR_3DLIGHT), highlight = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
        // Each of outer and inner has a raised and a sunken bit. Only exactly one set bit selects
        // a style, so with both set that layer draws nothing unless mono or flat.
        UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
        // Mono and flat draw one ring whatever layers were asked for.
        if (flags & BF_MONO) {
            if (outer || inner)
                EdgeRing(canvas, r, flags, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
        } else if (flags & BF_FLAT) {
            if (outer || inner)
                EdgeRing(canvas, r, flags, shadow, shadow);
        } else {
            // The outer ring goes first and shrinks r, so the inner ring sits one pixel inside it.
            if (outer == BDR_RAISEDOUTER)
                EdgeRing(canvas, r, flags, light, dark);
            else if (outer == BDR_SUNKENOUTER)
                EdgeRing(canvas, r, flags, shadow, highlight);
            if (inner == BDR_RAISEDINNER)
                EdgeRing(canvas, r, flags, highlight, shadow);
            else if (inner == BDR_SUNKENINNER)
                EdgeRing(canvas, r, flags, dark, light);
        }
        // The middle fills what the rings left of r.
        if (flags & BF_MIDDLE)
            canvas.FillRect(r, GetSysColor(COLOR_BTNFACE));
    }
    // BF_ADJUST returns the shrunken rectangle, converted back to logical units.
    if (flags & BF_ADJUST) {
        POINT tl = ToLogical(dc->state, {r.left, r.top});
        POINT br = ToLogical(dc->state, {r.right, r.bottom});
        *rect = {tl.x, tl.y, br.x, br.y};
    }
    return TRUE;
}

namespace {

void DrawCheckMark(Canvas& canvas, const RECT& box, COLORREF color)
{
    // A 7x7 tick centred in the box, three pixels thick.
    int x0 = box.left + (box.right - box.left - 7) / 2, y0 = box.top + (box.bottom - box.top - 7) / 2;
    // Row offset of each of the 7 columns. The tick bottoms out at column 2 and reaches the top at
    // column 6. Each column paints three pixels down from its offset, so the mark covers rows 0 to
    // 6.
    static const int rise[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int i = 0; i < 7; ++i)
        for (int t = 0; t < 3; ++t)
            canvas.Pixel(x0 + i, y0 + rise[i] + t, color);
}

// A round well with a shaded rim, and a dot in it when checked.
void DrawRadioMark(Canvas& canvas, const RECT& box, COLORREF well, bool checked, COLORREF dot)
{
    cairo_t* cr = canvas.Cairo();
    double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    // Half the width less half a pixel keeps the one-pixel rim inside the box. A 13-wide box gives
    // radius 6.
    double radius = (box.right - box.left) / 2.0 - 0.5;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    SetSource(cr, well);
    // fill_preserve keeps the circle as the path for the rim stroke.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.0);
    SetSource(cr, GetSysColor(COLOR_BTNSHADOW));
    cairo_stroke(cr);
    if (checked) {
        // The dot's radius is 1/2.5 of the well's: 2.4 for a 13-pixel box.
        cairo_arc(cr, cx, cy, radius / 2.5, 0, 2 * M_PI);
        SetSource(cr, dot);
        cairo_fill(cr);
    }
    // The whole box is reported as touched rather than the measured extents.
    canvas.Touch(box);
}

void DrawArrow(Canvas& canvas, const RECT& box, UINT which, COLORREF color)
{
    // size is a quarter of the shorter side, at least 1. Rows widen by one pixel each side per
    // step, so a 16x16 box gives size 4 and rows 1, 3, 5 and 7 pixels wide.
    int size = std::max(1, std::min(box.right - box.left, box.bottom - box.top) / 4);
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    for (int i = 0; i < size; ++i) {
        switch (which) {
        case DFCS_SCROLLUP:
            // Up: the one-pixel tip is at cy - size / 2, and the rows widen downward.
            canvas.FillRect({cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1}, color);
            break;
        case DFCS_SCROLLLEFT:
            canvas.FillRect({cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1}, color);
            break;
        case DFCS_SCROLLRIGHT:
            canvas.FillRect({cx + size / 2 - i, cy - i, cx + size / 2 - i + 1, cy + i + 1}, color);
            break;
        default:  // down and the combo box button
            canvas.FillRect({cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i + 1}, color);
            break;
        }
    }
}

}  // namespace

BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state)
{
    DeviceContext* dc = FindDC(hdc);
    // Only button and scroll controls are drawn. Any other type returns FALSE before recording.
    if (!dc || !rect || (type != DFC_BUTTON && type != DFC_SCROLL))
        return FALSE;
    RECT r = ToDeviceRect(dc->state, *rect);
    Record(*dc, "DrawFrameControl", {rect->left, rect->top, rect->right, rect->bottom, LONG(type), LONG(state)},
           {{r.left, r.top}, {r.right, r.bottom}});
    Canvas canvas(*dc);
    COLORREF face = GetSysColor(COLOR_BTNFACE), text = GetSysColor(COLOR_BTNTEXT);
    bool inactive = state & DFCS_INACTIVE, pushed = state & DFCS_PUSHED;
    // The low byte of state picks the kind, such as DFCS_BUTTONRADIO or DFCS_SCROLLUP. Higher bits
    // carry flags like DFCS_INACTIVE.
    UINT kind = state & 0xFF;
    if (type == DFC_BUTTON && kind != DFCS_BUTTONPUSH) {
        // Check box: a 13x13 sunken well centred in the rectangle; a radio button: a round one.
        int size = std::min<LONG>({13, r.right - r.left, r.bottom - r.top});
        RECT box{r.left + (r.right - r.left - size) / 2, r.top + (r.bottom - r.top - size) / 2, 0, 0};
        box.right = box.left + size;
        box.bottom = box.top + size;
        if (kind == DFCS_BUTTONRADIO) {
            DrawRadioMark(canvas, box, inactive || pushed ? face : GetSysColor(COLOR_WINDOW),
                          state & DFCS_CHECKED, inactive ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_WINDOWTEXT));
            return TRUE;
        }
        UINT flags = BF_RECT | ((state & DFCS_FLAT) ? BF_FLAT : 0) | ((state & DFCS_MONO) ? BF_MONO : 0);
        COLORREF light = GetSysColor(COLOR_3DLIGHT), highlight = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
        // Flat and mono check boxes get one shadow ring. Others get a two-ring sunken well.
        if (flags & (BF_FLAT | BF_MONO)) {
            EdgeRing(canvas, box, BF_RECT, shadow, shadow);
        } else {
            EdgeRing(canvas, box, BF_RECT, shadow, highlight);
            EdgeRing(canvas, box, BF_RECT, dark, light);
        }
        // The well's inside, left by the rings, uses the face colour when inactive or pushed and
        // the window colour otherwise.
        canvas.FillRect(box, inactive || pushed ? face : GetSysColor(COLOR_WINDOW));
        if (state & DFCS_CHECKED)
            DrawCheckMark(canvas, box, inactive ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_WINDOWTEXT));
        return TRUE;
    }
    // Push buttons and scroll arrows: a raised (or pushed, flat) button face.
    RECT face_r = r;
    // Pushed or flat buttons get a single shadow ring. Raised ones get two rings, light outside
    // and highlight inside.
    if (pushed || (state & DFCS_FLAT)) {
        EdgeRing(canvas, face_r, BF_RECT, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    } else {
        EdgeRing(canvas, face_r, BF_RECT, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        EdgeRing(canvas, face_r, BF_RECT, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
    // face_r is what the rings left. r stays whole so the arrow is centred on the full control.
    canvas.FillRect(face_r, face);
    if (type == DFC_SCROLL) {
        RECT arrow = r;
        // A pushed arrow shifts one pixel right and down.
        if (pushed) {
            ++arrow.left;
            ++arrow.top;
            ++arrow.right;
            ++arrow.bottom;
        }
        DrawArrow(canvas, arrow, kind, inactive ? GetSysColor(COLOR_GRAYTEXT) : text);
    }
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !rect)
        return FALSE;
    RECT r = ToDeviceRect(dc->state, *rect);
    Record(*dc, "DrawFocusRect", {rect->left, rect->top, rect->right, rect->bottom},
           {{r.left, r.top}, {r.right, r.bottom}});
    // An empty box is recorded but inverts nothing.
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    // Every other pixel of the frame is inverted, so drawing it twice restores the pixels.
    Canvas canvas(*dc);
    auto dot = [&](int x, int y) {
        // Parity is taken from the rectangle's corner, so the pattern does not depend on where the
        // rectangle sits. The top-left pixel is always inverted.
        if (((x - r.left) + (y - r.top)) % 2 == 0)
            canvas.InvertPixel(x, y);
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // For a one-row rectangle this guard stops the same pixels being inverted twice, which
        // would cancel out.
        if (r.bottom - 1 > r.top)
            dot(x, r.bottom - 1);
    }
    // The side columns skip the first and last rows, which the row loop already covered.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return CLR_INVALID;
    POINT p = ToDevice(dc->state, {x, y});
    Record(*dc, "SetPixel", {x, y, LONG(color)}, {p});
    Canvas canvas(*dc);
    // Single pixels are written only on pixel-exact surfaces. Otherwise the call is recorded but
    // returns CLR_INVALID.
    if (!canvas.PixelExact())
        return CLR_INVALID;
    canvas.Pixel(p.x, p.y, color);
    return color;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return CLR_INVALID;
    // Unlike SetPixel, reading is not recorded.
    POINT p = ToDevice(dc->state, {x, y});
    Canvas canvas(*dc);
    return canvas.ReadPixel(p.x, p.y);
}

BOOL StretchBlt(HDC hdest, int x, int y, int width, int height, HDC hsrc, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop)
{
    DeviceContext* dest = FindDC(hdest);
    DeviceContext* src = FindDC(hsrc);
    // Only SRCCOPY is handled. Any other raster operation returns FALSE before anything is
    // recorded.
    if (!dest || !src || rop != SRCCOPY)
        return FALSE;
    RECT d = ToDeviceRect(dest->state, {x, y, x + width, y + height});
    RECT s = ToDeviceRect(src->state, {srcX, srcY, srcX + srcWidth, srcY + srcHeight});
    // Calls with matching sizes are recorded as BitBlt, so BitBlt keeps its own name in
    // recordings.
    Record(*dest, width == srcWidth && height == srcHeight ? "BitBlt" : "StretchBlt",
           {x, y, width, height, srcX, srcY, srcWidth, srcHeight}, {{d.left, d.top}, {d.right, d.bottom}});
    Canvas canvas(*dest);
    if (!canvas.Drawable() || !src->surface || d.right <= d.left || d.bottom <= d.top || s.right <= s.left ||
        s.bottom <= s.top)
        return TRUE;
    // Flushing makes drawing still pending on the source surface visible before it is read.
    cairo_surface_flush(src->surface);
    cairo_t* cr = canvas.Cairo();
    cairo_save(cr);
    cairo_rectangle(cr, d.left, d.top, d.right - d.left, d.bottom - d.top);
    cairo_clip(cr);
    cairo_translate(cr, d.left, d.top);
    // The scale maps source pixels onto destination pixels. Copying 10 source pixels into 20 gives
    // factor 2.
    cairo_scale(cr, double(d.right - d.left) / (s.right - s.left), double(d.bottom - d.top) / (s.bottom - s.top));
    // The source is placed so that its device point s.left, s.top, shifted by the source's
    // surfaceOrigin, lands at the destination's top-left.
    cairo_set_source_surface(cr, src->surface, -(s.left + src->surfaceOrigin.x), -(s.top + src->surfaceOrigin.y));
    // Nearest filtering keeps stretched pixels as hard blocks with no blending.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    // SOURCE replaces destination pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    // Restoring drops the clip and transform, so later drawing on this canvas is not limited to d.
    cairo_restore(cr);
    canvas.Touch(d);
    return TRUE;
}

// An unstretched copy: both sides use the same width and height.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    return StretchBlt(dest, x, y, width, height, src, srcX, srcY, width, height, rop);
}
