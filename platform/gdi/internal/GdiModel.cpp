/*
 * Keeps the process-wide tables of GDI objects and device contexts, and makes the stock objects on
 * the first call to World(). The current state of a DC and each of its saved states hold one
 * selection count on every pen, brush, font and bitmap they name. Retain and Release keep these
 * counts, and an object deleted while selected leaves the table only once its count falls to zero.
 * SelectDefaults gives a new DC its first selections and counts them. The rest maps logical
 * coordinates to device pixels through window and viewport origins and extents, and caches the
 * effective clip as rectangles until ClipChanged marks it stale.
 */
#include "platform/gdi/internal/GdiModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::gdi {

namespace {


// Stock pens get width 0, the cosmetic one-pixel pen. The stock flag keeps Release from ever
// removing them.
GdiObject MakeStockPen(UINT style, COLORREF color)
{
    GdiObject o{ObjectKind::Pen};
    o.stock = true;
    o.pen = {style, 0, color};
    return o;
}

GdiObject MakeStockBrush(UINT style, COLORREF color)
{
    GdiObject o{ObjectKind::Brush};
    o.stock = true;
    o.brush = {style, color, 0};
    return o;
}

GdiObject MakeStockFont(const char* face, LONG height, LONG weight)
{
    GdiObject o{ObjectKind::Font};
    o.stock = true;
    o.font.lfHeight = height;
    o.font.lfWeight = weight;
    // At most LF_FACESIZE - 1 bytes are copied into a zeroed LOGFONT, so the face name stays
    // terminated even when it is cut short.
    std::strncpy(o.font.lfFaceName, face, LF_FACESIZE - 1);
    return o;
}

void MakeStockObjects(GdiWorld& w)
{
    // Each object goes into the handle table, and its handle is kept in `stock` at the index of
    // its stock constant.
    auto AddObject = [&w](GdiObject object) { return w.objects.Add(std::make_unique<GdiObject>(std::move(object))); };
    w.stock[WHITE_BRUSH] = AddObject(MakeStockBrush(BS_SOLID, RGB(255, 255, 255)));
    w.stock[LTGRAY_BRUSH] = AddObject(MakeStockBrush(BS_SOLID, RGB(192, 192, 192)));
    w.stock[GRAY_BRUSH] = AddObject(MakeStockBrush(BS_SOLID, RGB(128, 128, 128)));
    w.stock[DKGRAY_BRUSH] = AddObject(MakeStockBrush(BS_SOLID, RGB(64, 64, 64)));
    w.stock[BLACK_BRUSH] = AddObject(MakeStockBrush(BS_SOLID, RGB(0, 0, 0)));
    w.stock[NULL_BRUSH] = AddObject(MakeStockBrush(BS_NULL, 0));
    w.stock[WHITE_PEN] = AddObject(MakeStockPen(PS_SOLID, RGB(255, 255, 255)));
    w.stock[BLACK_PEN] = AddObject(MakeStockPen(PS_SOLID, RGB(0, 0, 0)));
    w.stock[NULL_PEN] = AddObject(MakeStockPen(PS_NULL, 0));
    w.stock[SYSTEM_FONT] = AddObject(MakeStockFont("System", 16, FW_BOLD));
    // The aliases store the same handle, so these stock names give one shared object.
    w.stock[DEVICE_DEFAULT_FONT] = w.stock[SYSTEM_FONT];
    w.stock[DEFAULT_GUI_FONT] = AddObject(MakeStockFont("MS Shell Dlg", -11, FW_NORMAL));
    w.stock[ANSI_VAR_FONT] = AddObject(MakeStockFont("MS Sans Serif", -11, FW_NORMAL));
    w.stock[ANSI_FIXED_FONT] = AddObject(MakeStockFont("Courier New", -13, FW_NORMAL));
    w.stock[OEM_FIXED_FONT] = w.stock[ANSI_FIXED_FONT];
    w.stock[SYSTEM_FIXED_FONT] = w.stock[ANSI_FIXED_FONT];
    // The 1x1 bitmap a new memory DC holds (slot 15 is the palette's, unused here).
    GdiObject bitmap{ObjectKind::Bitmap};
    bitmap.stock = true;
    bitmap.bitmap.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    bitmap.bitmap.width = bitmap.bitmap.height = 1;
    w.stock[15] = AddObject(std::move(bitmap));
}

// Handles the table does not know are ignored.
void Retain(uint64_t h)
{
    if (GdiObject* o = World().objects.Get(h))
        ++o->selectedIn;
}

void Release(uint64_t h)
{
    GdiObject* o = World().objects.Get(h);
    if (!o)
        return;
    // Removal needs all three: no selection left, a delete asked for earlier and not stock. For
    // example, a pen selected in two DCs has a count of 2. It is deleted, then the first release
    // leaves it at 1 and in place, and the second release removes it.
    if (--o->selectedIn <= 0 && o->deletePending && !o->stock)
        World().objects.Remove(h);
}

void RetainState(const DcState& s)
{
    Retain(s.pen);
    Retain(s.brush);
    Retain(s.font);
    Retain(s.bitmap);
}

void ReleaseState(const DcState& s)
{
    Release(s.pen);
    Release(s.brush);
    Release(s.font);
    Release(s.bitmap);
}

}  // namespace

GdiWorld& World()
{
    static GdiWorld* world = [] {
        auto* w = new GdiWorld;  // lives for the process: DCs may outlive static destruction order
        MakeStockObjects(*w);
        return w;
    }();
    return *world;
}

GdiObject* FindObject(HGDIOBJ h) { return World().objects.Get(Raw(h)); }
DeviceContext* FindDC(HDC h) { return World().dcs.Get(Raw(h)); }

HDC AddDC(std::unique_ptr<DeviceContext> dc)
{
    return ToHandle<HDC>(World().dcs.Add(std::move(dc)));
}

void SelectDefaults(DeviceContext& dc)
{
    GdiWorld& w = World();
    dc.state.pen = w.stock[BLACK_PEN];
    dc.state.brush = w.stock[WHITE_BRUSH];
    dc.state.font = w.stock[SYSTEM_FONT];
    // Only memory DCs start with the 1x1 stock bitmap; other kinds start with no bitmap.
    dc.state.bitmap = dc.kind == DeviceKind::Memory ? w.stock[15] : 0;
    RetainState(dc.state);
}

BOOL RemoveDC(HDC h)
{
    std::unique_ptr<DeviceContext> dc = World().dcs.Remove(Raw(h));
    if (!dc)
        return FALSE;
    // Each saved state holds its own counts, taken by PushState, so all of them are released along
    // with the current state.
    for (const DcState& s : dc->saved)
        ReleaseState(s);
    ReleaseState(dc->state);
    return TRUE;
}

void SwapSelection(uint64_t& slot, uint64_t h)
{
    // Retain comes before Release, so selecting the object a slot already holds never lets the
    // count touch zero in between. Otherwise a pending-delete object at count 1 would be removed
    // while still selected.
    Retain(h);
    uint64_t old = slot;
    slot = h;
    Release(old);
}

void PushState(DeviceContext& dc)
{
    dc.saved.push_back(dc.state);
    // The pushed copy and the live state name the same objects, so the counts go up once more for
    // the copy.
    RetainState(dc.state);
}

void PopState(DeviceContext& dc, size_t keep)
{
    // Example: with 3 saved states and keep 1, the top one is released. The second then becomes
    // current, its counts carried over, after the old current state is released. With keep at or
    // above the size, nothing happens.
    while (dc.saved.size() > keep) {
        DcState restored = std::move(dc.saved.back());
        dc.saved.pop_back();
        if (dc.saved.size() == keep) {
            ReleaseState(dc.state);
            dc.state = std::move(restored);  // its references move with it
        } else {
            ReleaseState(restored);
        }
    }
}

Region EffectiveClip(const DeviceContext& dc)
{
    Region r = dc.visible;
    // Without a clip region, the effective clip is the whole visible area.
    if (dc.state.clip)
        r.Intersect(*dc.state.clip);
    return r;
}

const std::vector<RECT>& ClipRects(const DeviceContext& dc)
{
    // The cache is mutable so that a const DC can fill it. Whatever changes the clip or the
    // visible area must call ClipChanged, or the old rectangles are returned.
    if (!dc.clipValid) {
        dc.clipRects = EffectiveClip(dc).Rects();
        dc.clipValid = true;
    }
    return dc.clipRects;
}

void AttachSelectedBitmap(DeviceContext& dc)
{
    if (dc.kind != DeviceKind::Memory)
        return;
    GdiObject* bitmap = World().objects.Get(dc.state.bitmap);
    if (!bitmap || bitmap->kind != ObjectKind::Bitmap) {
        if (dc.kind == DeviceKind::Memory)
            dc.surface = nullptr;
        return;
    }
    dc.surface = bitmap->bitmap.surface.get();
    // Device (0,0) is the bitmap's corner, and the visible area becomes the whole bitmap.
    // ClipChanged drops the rectangles cached for the old area.
    dc.surfaceOrigin = {0, 0};
    dc.deviceSize = {bitmap->bitmap.width, bitmap->bitmap.height};
    dc.visible = Region(RECT{0, 0, bitmap->bitmap.width, bitmap->bitmap.height});
    ClipChanged(dc);
}

Mapping MappingOf(const DcState& s)
{
    // A zero window extent gives a scale of 1. Example: windowExt 100 and viewportExt 200 give sx
    // 2. With windowOrg 10 and viewportOrg 5, tx is 5 - 10 * 2 = -15, so logical 10 maps to device
    // 5.
    double sx = s.windowExt.cx ? double(s.viewportExt.cx) / s.windowExt.cx : 1.0;
    double sy = s.windowExt.cy ? double(s.viewportExt.cy) / s.windowExt.cy : 1.0;
    return {sx, sy, s.viewportOrg.x - s.windowOrg.x * sx, s.viewportOrg.y - s.windowOrg.y * sy};
}

namespace {
LONG Round(double v) { return static_cast<LONG>(std::lround(v)); }
}  // namespace

POINT ToDevice(const DcState& s, POINT p)
{
    // MM_TEXT shifts by the origins alone and ignores extents, so no rounding happens.
    if (s.mapMode == MM_TEXT)
        return {p.x - s.windowOrg.x + s.viewportOrg.x, p.y - s.windowOrg.y + s.viewportOrg.y};
    Mapping m = MappingOf(s);
    return {Round(m.X(p.x)), Round(m.Y(p.y))};
}

POINT ToLogical(const DcState& s, POINT p)
{
    if (s.mapMode == MM_TEXT)
        return {p.x - s.viewportOrg.x + s.windowOrg.x, p.y - s.viewportOrg.y + s.windowOrg.y};
    Mapping m = MappingOf(s);
    // Inverts the mapping as (device - t) / s and rounds to the nearest pixel.
    return {Round((p.x - m.tx) / m.sx), Round((p.y - m.ty) / m.sy)};
}

// fabs keeps lengths positive under a flipped axis: with sy = -1, a length of 5 maps to 5.
int DeviceLengthX(const DcState& s, int len) { return Round(std::fabs(len * MappingOf(s).sx)); }
int DeviceLengthY(const DcState& s, int len) { return Round(std::fabs(len * MappingOf(s).sy)); }
int LogicalLengthX(const DcState& s, int len) { return Round(std::fabs(len / MappingOf(s).sx)); }
int LogicalLengthY(const DcState& s, int len) { return Round(std::fabs(len / MappingOf(s).sy)); }

RECT ToDeviceRect(const DcState& s, const RECT& r)
{
    POINT a = ToDevice(s, {r.left, r.top});
    POINT b = ToDevice(s, {r.right, r.bottom});
    // min and max put left at or below right and top at or below bottom, even under a flipped
    // mapping or a reversed rectangle.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

SurfacePtr NewWhiteRgbSurface(int width, int height)
{
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    // A size Cairo cannot make gives null instead of a surface in an error state.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return surface;
}

}  // namespace platform::gdi
