// GDI objects, regions and the state of device contexts.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/Recorder.h"
#include "platform/gdi/internal/GdiModel.h"

using namespace platform::gdi;

namespace {

// Moves the filled-in GdiObject to the heap, gives it to World().objects, and turns what Add
// returns into the typed handle H. Every creating call below ends here.
template <typename H>
H AddObject(GdiObject object)
{
    return ToHandle<H>(World().objects.Add(std::make_unique<GdiObject>(std::move(object))));
}

// Returns the object only if it exists and has the requested kind, so a brush handle passed where
// a region is expected behaves like a stale handle.
GdiObject* FindKind(HGDIOBJ h, ObjectKind kind)
{
    GdiObject* o = FindObject(h);
    return o && o->kind == kind ? o : nullptr;
}

// The pointer leads into the object held by the registry, so writing through it changes that
// region in place.
Region* FindRegion(HRGN h)
{
    GdiObject* o = FindKind(h, ObjectKind::Region);
    return o ? &o->region : nullptr;
}

}  // namespace

HPEN CreatePen(int style, int width, COLORREF color)
{
    // The cast makes negative styles large: -1 masks to 15, which fails the check below.
    UINT s = static_cast<UINT>(style);
    if ((s & PS_STYLE_MASK) > PS_INSIDEFRAME)
        return nullptr;
    GdiObject o{ObjectKind::Pen};
    // Only the low style nibble is kept, so cap, join and type bits are dropped:
    // CreatePen(PS_GEOMETRIC|PS_DASH, 3, c) stores {PS_DASH, 3, c}, which GetObjectType reports as
    // OBJ_PEN. A negative width is stored as 0.
    o.pen = {s & PS_STYLE_MASK, width < 0 ? 0 : width, color};
    return AddObject<HPEN>(std::move(o));
}

HPEN CreatePenIndirect(const LOGPEN* logPen)
{
    // Only lopnWidth.x is read; a null record gives nullptr.
    return logPen ? CreatePen(logPen->lopnStyle, logPen->lopnWidth.x, logPen->lopnColor) : nullptr;
}

// Unlike CreatePen, the whole style word is stored, so cap, join and type survive.
// PS_GEOMETRIC|PS_SOLID, width 4, a solid red brush gives {0x10000, 4, red}, reported as
// OBJ_EXTPEN.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles)
{
    // User dash arrays (PS_USERSTYLE) are not supported; nothing here asks for them.
    if (!brush || styleCount != 0 || styles || (style & PS_STYLE_MASK) > PS_INSIDEFRAME)
        return nullptr;
    bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    // A cosmetic pen must be width 1 and is stored with width 0; only geometric pens keep the
    // width passed in.
    if (!geometric && width != 1)
        return nullptr;
    GdiObject o{ObjectKind::Pen};
    // Only the brush colour is kept. A BS_NULL brush turns the pen into PS_NULL with colour 0,
    // keeping the cap, join and type bits.
    o.pen = {style, geometric ? static_cast<int>(width) : 0, brush->lbStyle == BS_NULL ? 0 : brush->lbColor};
    if (brush->lbStyle == BS_NULL)
        o.pen.style = (style & ~PS_STYLE_MASK) | PS_NULL;
    return AddObject<HPEN>(std::move(o));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    GdiObject o{ObjectKind::Brush};
    o.brush = {BS_SOLID, color, 0};
    return AddObject<HBRUSH>(std::move(o));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    if (!logBrush || logBrush->lbStyle > BS_HATCHED)
        return nullptr;
    GdiObject o{ObjectKind::Brush};
    o.brush = *logBrush;
    return AddObject<HBRUSH>(std::move(o));
}

// The caller's record is copied before the last face byte is forced to NUL, so a 32-character name
// without a terminator is cut to 31 and later reads stay inside the array.
HFONT CreateFontIndirect(const LOGFONT* logFont)
{
    if (!logFont)
        return nullptr;
    GdiObject o{ObjectKind::Font};
    o.font = *logFont;
    o.font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return AddObject<HFONT>(std::move(o));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR faceName)
{
    // The zeroed record leaves the face name empty when faceName is null, and copying at most
    // LF_FACESIZE − 1 bytes keeps the last byte zero.
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Each flag argument keeps only its low byte, so an italic of 256 becomes 0.
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    // The DC is only checked to exist; every bitmap is an RGB24 image surface, whatever the DC.
    if (!FindDC(dc) || width < 0 || height < 0)
        return nullptr;
    // Zero-sized bitmaps are 1x1, as documented; a huge request fails instead of crashing.
    width = width ? width : 1;
    height = height ? height : 1;
    // The cap is 1 << 28 pixels: 16384 × 16384 is exactly that and passes, while 16385 × 16384
    // fails.
    if (static_cast<int64_t>(width) * height > (int64_t{1} << 28))
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // cairo returns an error surface rather than null on failure, so the status is checked and
    // that surface released.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    GdiObject o{ObjectKind::Bitmap};
    // The bitmap takes ownership of the surface here.
    o.bitmap.surface.reset(s);
    o.bitmap.width = width;
    o.bitmap.height = height;
    return AddObject<HBITMAP>(std::move(o));
}

HBITMAP platform::gdi::CreateBitmapFromImageBytes(const std::vector<uint8_t>& bytes)
{
    std::unique_ptr<Picture> picture = LoadPicture(bytes);
    if (!picture)
        return nullptr;
    // The picture is painted over this surface with cairo's default OVER operator, so wherever the
    // picture is transparent the surface's own pixels remain; the decoded picture is released when
    // the call returns, leaving only the painted copy.
    SurfacePtr surface = NewWhiteRgbSurface(picture->Width(), picture->Height());
    if (!surface)
        return nullptr;
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(picture->CairoSurface()), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    GdiObject o{ObjectKind::Bitmap};
    o.bitmap.surface = std::move(surface);
    o.bitmap.width = picture->Width();
    o.bitmap.height = picture->Height();
    return AddObject<HBITMAP>(std::move(o));
}

HGDIOBJ GetStockObject(int index)
{
    // Indices outside 0–19 and index 15 give nullptr; any other index returns whatever
    // World().stock holds in that slot.
    if (index < 0 || index >= 20 || index == 15)
        return nullptr;
    return ToHandle<HGDIOBJ>(World().stock[index]);
}

BOOL DeleteObject(HGDIOBJ object)
{
    GdiObject* o = FindObject(object);
    if (!o)
        return FALSE;
    // Stock objects report success but stay in place, so deleting one returned by SelectObject
    // leaves it usable.
    if (o->stock)
        return TRUE;
    // Deleting a selected object is deferred until the last DC holding it lets it go.
    if (o->selectedIn > 0)
        o->deletePending = true;
    else
        World().objects.Remove(Raw(object));
    return TRUE;
}

int GetObject(HGDIOBJ object, int size, LPVOID buffer)
{
    GdiObject* o = FindObject(object);
    if (!o || o->deletePending)
        return 0;
    // With a null buffer the record size is returned and nothing is written, so callers can ask
    // for the size first; a buffer smaller than that returns 0 and stays untouched.
    auto copy = [&](const auto& value) {
        int need = static_cast<int>(sizeof(value));
        if (!buffer)
            return need;
        if (size < need)
            return 0;
        std::memcpy(buffer, &value, need);
        return need;
    };
    switch (o->kind) {
    case ObjectKind::Pen:
        // Pens are rebuilt as a LOGPEN, so the reported size is sizeof(LOGPEN) even for geometric
        // pens.
        return copy(LOGPEN{o->pen.style, {o->pen.width, 0}, o->pen.color});
    case ObjectKind::Brush:
        return copy(o->brush);
    case ObjectKind::Font:
        return copy(o->font);
    case ObjectKind::Bitmap: {
        BITMAP bm{0, o->bitmap.width, o->bitmap.height, o->bitmap.width * 4, 1, 32, nullptr};
        return copy(bm);
    }
    // Regions have no record and always report 0.
    case ObjectKind::Region:
        return 0;
    }
    return 0;
}

DWORD GetObjectType(HGDIOBJ object)
{
    if (GdiObject* o = FindObject(object)) {
        switch (o->kind) {
        // Only ExtCreatePen keeps PS_GEOMETRIC in the stored style, so only its geometric pens
        // report OBJ_EXTPEN.
        case ObjectKind::Pen: return (o->pen.style & PS_TYPE_MASK) == PS_GEOMETRIC ? OBJ_EXTPEN : OBJ_PEN;
        case ObjectKind::Brush: return OBJ_BRUSH;
        case ObjectKind::Font: return OBJ_FONT;
        case ObjectKind::Bitmap: return OBJ_BITMAP;
        case ObjectKind::Region: return OBJ_REGION;
        }
    }
    // Objects and DCs are looked up separately; a handle found in neither gives 0.
    if (DeviceContext* dc = FindDC(reinterpret_cast<HDC>(object)))
        return dc->kind == DeviceKind::Memory ? OBJ_MEMDC : OBJ_DC;
    return 0;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    DeviceContext* dc = FindDC(hdc);
    GdiObject* o = FindObject(object);
    if (!dc || !o || o->deletePending)
        return nullptr;
    // Slots hold raw ids. The previous id is returned as a handle, so callers can select it back
    // when done.
    uint64_t* slot = nullptr;
    switch (o->kind) {
    case ObjectKind::Pen: slot = &dc->state.pen; break;
    case ObjectKind::Brush: slot = &dc->state.brush; break;
    case ObjectKind::Font: slot = &dc->state.font; break;
    case ObjectKind::Bitmap:
        // Only memory DCs hold bitmaps, and a bitmap lives in one DC at a time.
        if (dc->kind != DeviceKind::Memory || (o->selectedIn > 0 && Raw(object) != dc->state.bitmap && !o->stock))
            return nullptr;
        slot = &dc->state.bitmap;
        break;
    case ObjectKind::Region: {
        // Regions take no slot: the value SelectClipRgn returns (a region code from ERROR to
        // COMPLEXREGION) is passed back as a pointer, not a previous object.
        int result = SelectClipRgn(hdc, static_cast<HRGN>(object));
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(result));
    }
    }
    uint64_t old = *slot;
    SwapSelection(*slot, Raw(object));
    if (o->kind == ObjectKind::Bitmap)
        AttachSelectedBitmap(*dc);
    return ToHandle<HGDIOBJ>(old);
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return nullptr;
    // Any type besides these four, such as OBJ_EXTPEN or OBJ_REGION, gives nullptr; a geometric
    // pen comes back under OBJ_PEN.
    switch (type) {
    case OBJ_PEN: return ToHandle<HGDIOBJ>(dc->state.pen);
    case OBJ_BRUSH: return ToHandle<HGDIOBJ>(dc->state.brush);
    case OBJ_FONT: return ToHandle<HGDIOBJ>(dc->state.font);
    case OBJ_BITMAP: return ToHandle<HGDIOBJ>(dc->state.bitmap);
    default: return nullptr;
    }
}

// ---- regions ----

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    GdiObject o{ObjectKind::Region};
    // Corners are sorted first, so CreateRectRgn(10, 20, 0, 5) gives {0, 5, 10, 20}.
    o.region = Region(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                           std::max(top, bottom)});
    return AddObject<HRGN>(std::move(o));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    Region* d = FindRegion(dest);
    Region* a = FindRegion(src1);
    // For RGN_COPY the second source is not looked up and may be null.
    Region* b = mode == RGN_COPY ? a : FindRegion(src2);
    if (!d || !a || !b)
        return ERROR;
    // Working on a copy and assigning only on success lets dest also be a source, as in
    // CombineRgn(r, r, other, RGN_OR), and an unknown mode leaves dest untouched.
    Region result = *a;
    switch (mode) {
    case RGN_AND: result.Intersect(*b); break;
    case RGN_OR: result.Unite(*b); break;
    case RGN_XOR: result.Xor(*b); break;
    case RGN_DIFF: result.Subtract(*b); break;
    case RGN_COPY: break;
    default: return ERROR;
    }
    *d = result;
    return d->Complexity();
}

int GetRgnBox(HRGN region, LPRECT rect)
{
    Region* r = FindRegion(region);
    if (!r || !rect)
        return ERROR;
    *rect = r->Bounds();
    return r->Complexity();
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    Region* r = FindRegion(region);
    if (!r)
        return ERROR;
    // Moves the region in place and returns its complexity after the move.
    r->Translate(dx, dy);
    return r->Complexity();
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    Region* r = FindRegion(region);
    // A stale or non-region handle gives FALSE.
    return r && r->Contains(x, y);
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    Region* ra = FindRegion(a);
    Region* rb = FindRegion(b);
    // Two stale handles give FALSE, not equal.
    return ra && rb && *ra == *rb;
}

// A clip region is given in device units, as documented.
int SelectClipRgn(HDC hdc, HRGN region)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return ERROR;
    // A null region clears the explicit clip; otherwise the region is copied, so later changes to
    // it, or deleting it, do not affect the DC.
    if (!region) {
        dc->state.clip.reset();
    } else {
        Region* r = FindRegion(region);
        if (!r)
            return ERROR;
        dc->state.clip = *r;
    }
    ClipChanged(*dc);
    // The result is the complexity of the effective clip, not of the region passed in.
    return EffectiveClip(*dc).Complexity();
}

int GetClipBox(HDC hdc, LPRECT rect)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !rect)
        return ERROR;
    // The bounds of the effective clip are in device units and are converted to logical ones
    // below.
    Region clip = EffectiveClip(*dc);
    RECT b = clip.Bounds();
    // Both corners map back without normalising (y-up modes give top > bottom).
    POINT tl = ToLogical(dc->state, {b.left, b.top});
    POINT br = ToLogical(dc->state, {b.right, b.bottom});
    *rect = {tl.x, tl.y, br.x, br.y};
    return clip.Complexity();
}

namespace {
int ChangeClip(HDC hdc, int left, int top, int right, int bottom, bool exclude)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return ERROR;
    // The clip is stored in device units, so the logical rectangle is converted first.
    RECT r = ToDeviceRect(dc->state, {left, top, right, bottom});
    // With no explicit clip yet, the DC's visible region is copied in so the first exclude or
    // intersect narrows the whole visible area.
    if (!dc->state.clip)
        dc->state.clip = dc->visible;
    if (exclude)
        dc->state.clip->Subtract(r);
    else
        dc->state.clip->Intersect(r);
    ClipChanged(*dc);
    return EffectiveClip(*dc).Complexity();
}
}  // namespace

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    return ChangeClip(dc, left, top, right, bottom, true);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    return ChangeClip(dc, left, top, right, bottom, false);
}

BOOL RectVisible(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !rect)
        return FALSE;
    // The logical rectangle is converted to device units and tested against the effective clip.
    return EffectiveClip(*dc).Intersects(ToDeviceRect(dc->state, *rect));
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    POINT p = ToDevice(dc->state, {x, y});
    return EffectiveClip(*dc).Contains(p.x, p.y);
}

// ---- device contexts ----

HDC CreateCompatibleDC(HDC hdc)
{
    // A null source makes a memory DC with defaults; a non-null handle that is not a DC gives
    // nullptr.
    DeviceContext* source = hdc ? FindDC(hdc) : nullptr;
    if (hdc && !source)
        return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DeviceKind::Memory;
    // Only the resolution and fakeFont are taken from the source; pen, brush, clip and mapping
    // start from SelectDefaults.
    if (source) {
        dc->dpiX = source->dpiX;
        dc->dpiY = source->dpiY;
        dc->fakeFont = source->fakeFont;
        // A DC made from a recording DC records into the same recorder under its own id.
        if (source->recorder) {
            dc->recorder = source->recorder;
            dc->recorderId = source->recorder->NextDcId();
        }
    }
    SelectDefaults(*dc);
    AttachSelectedBitmap(*dc);
    return AddDC(std::move(dc));
}

BOOL DeleteDC(HDC dc) { return RemoveDC(dc); }

int SaveDC(HDC hdc)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return 0;
    PushState(*dc);
    // Returns the new depth, so the first SaveDC on a DC returns 1.
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int savedDC)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    // With depth 3, -1 targets 3 and -3 targets 1; 0, 4 and -4 fall outside 1…depth and fail.
    int target = savedDC < 0 ? depth + savedDC + 1 : savedDC;  // -1 is the latest
    if (target < 1 || target > depth)
        return FALSE;
    PopState(*dc, static_cast<size_t>(target - 1));
    // The restored state may hold another bitmap and clip, so the bitmap is attached again and the
    // clip recomputed.
    AttachSelectedBitmap(*dc);
    ClipChanged(*dc);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return 0;
    switch (index) {
    case LOGPIXELSX: return dc->dpiX;
    case LOGPIXELSY: return dc->dpiY;
    case HORZRES: case PHYSICALWIDTH: return dc->deviceSize.cx;
    case VERTRES: case PHYSICALHEIGHT: return dc->deviceSize.cy;
    // Millimetres from pixels: MulDiv(1920, 254, 960) at 96 dpi is 508. A dpi of 0 makes MulDiv
    // return -1.
    case HORZSIZE: return MulDiv(dc->deviceSize.cx, 254, dc->dpiX * 10);
    case VERTSIZE: return MulDiv(dc->deviceSize.cy, 254, dc->dpiY * 10);
    case PHYSICALOFFSETX: case PHYSICALOFFSETY: return 0;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return dc->bitBlt ? RC_BITBLT : 0;
    case TECHNOLOGY: return dc->printing ? DT_RASPRINTER : DT_RASDISPLAY;
    // An unknown index gives 0, the same as an unknown DC.
    default: return 0;
    }
}

namespace {

// MM_ISOTROPIC keeps logical units square: the viewport extent shrinks on the longer side.
void AdjustIsotropic(DcState& s)
{
    // Zero window extents are skipped so the ratios never divide by zero.
    if (s.mapMode != MM_ISOTROPIC || !s.windowExt.cx || !s.windowExt.cy)
        return;
    double xs = std::abs(double(s.viewportExt.cx) / s.windowExt.cx);
    double ys = std::abs(double(s.viewportExt.cy) / s.windowExt.cy);
    if (xs < ys) {
        // Signs are kept so a flipped axis stays flipped. Window 100×100 with viewport 400×-200
        // gives xs 4 and ys 2, so cx becomes lround(100 × 2) = 200 and the viewport becomes
        // 200×-200.
        LONG v = static_cast<LONG>(std::lround(std::abs(double(s.windowExt.cy)) * xs));
        s.viewportExt.cy = s.viewportExt.cy < 0 ? -v : v;
    } else if (ys < xs) {
        LONG v = static_cast<LONG>(std::lround(std::abs(double(s.windowExt.cx)) * ys));
        s.viewportExt.cx = s.viewportExt.cx < 0 ? -v : v;
    }
}

// An unknown DC returns FALSE without running f.
template <typename F>
BOOL WithDC(HDC hdc, F&& f)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    f(*dc);
    return TRUE;
}

}  // namespace

int SetMapMode(HDC hdc, int mode)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc || (mode != MM_TEXT && mode != MM_HIMETRIC && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC))
        return 0;
    DcState& s = dc->state;
    int old = s.mapMode;
    s.mapMode = mode;
    switch (mode) {
    case MM_TEXT:
        // MM_TEXT resets both extents to 1:1 but leaves the origins alone.
        s.windowExt = {1, 1};
        s.viewportExt = {1, 1};
        break;
    case MM_HIMETRIC:  // 0.01 mm, y up
        // 2540 hundredths of a millimetre are one inch, mapped to dpi device pixels, and the
        // negative y extent flips the axis; at 96 dpi, 1000 logical units come to about 37.8
        // pixels.
        s.windowExt = {2540, 2540};
        s.viewportExt = {dc->dpiX, -dc->dpiY};
        break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        // Entering from a fixed mode keeps its scale until the extents are set.
        AdjustIsotropic(s);
        break;
    }
    // Returns the previous mode, or 0 for an unknown DC or unsupported mode.
    return old;
}

int GetMapMode(HDC hdc)
{
    DeviceContext* dc = FindDC(hdc);
    return dc ? dc->state.mapMode : 0;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return WithDC(hdc, [&](DeviceContext& dc) {
        if (old)
            *old = dc.state.windowOrg;
        dc.state.windowOrg = {x, y};
    });
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT org)
{
    // A null output pointer gives FALSE before the DC is looked up.
    return org && WithDC(hdc, [&](DeviceContext& dc) { *org = dc.state.windowOrg; });
}

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    return WithDC(hdc, [&](DeviceContext& dc) {
        if (old)
            *old = dc.state.windowOrg;
        dc.state.windowOrg.x += dx;
        dc.state.windowOrg.y += dy;
    });
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old)
{
    DeviceContext* dc = FindDC(hdc);
    // A zero extent fails before old is written.
    if (!dc || x == 0 || y == 0)
        return FALSE;
    if (old)
        *old = dc->state.windowExt;
    // Fixed modes ignore new extents, as documented.
    if (dc->state.mapMode == MM_ISOTROPIC || dc->state.mapMode == MM_ANISOTROPIC) {
        dc->state.windowExt = {x, y};
        AdjustIsotropic(dc->state);
    }
    return TRUE;
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE ext)
{
    return ext && WithDC(hdc, [&](DeviceContext& dc) { *ext = dc.state.windowExt; });
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return WithDC(hdc, [&](DeviceContext& dc) {
        if (old)
            *old = dc.state.viewportOrg;
        dc.state.viewportOrg = {x, y};
    });
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT org)
{
    return org && WithDC(hdc, [&](DeviceContext& dc) { *org = dc.state.viewportOrg; });
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    return WithDC(hdc, [&](DeviceContext& dc) {
        if (old)
            *old = dc.state.viewportOrg;
        dc.state.viewportOrg.x += dx;
        dc.state.viewportOrg.y += dy;
    });
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc || x == 0 || y == 0)
        return FALSE;
    if (old)
        *old = dc->state.viewportExt;
    if (dc->state.mapMode == MM_ISOTROPIC || dc->state.mapMode == MM_ANISOTROPIC) {
        dc->state.viewportExt = {x, y};
        AdjustIsotropic(dc->state);
    }
    return TRUE;
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE ext)
{
    return ext && WithDC(hdc, [&](DeviceContext& dc) { *ext = dc.state.viewportExt; });
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count)
{
    // Points are converted in place; a null array or negative count gives FALSE, and a count of 0
    // with a valid DC gives TRUE.
    return points && count >= 0 && WithDC(hdc, [&](DeviceContext& dc) {
        for (int i = 0; i < count; ++i)
            points[i] = ToDevice(dc.state, points[i]);
    });
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count)
{
    return points && count >= 0 && WithDC(hdc, [&](DeviceContext& dc) {
        for (int i = 0; i < count; ++i)
            points[i] = ToLogical(dc.state, points[i]);
    });
}

namespace {
// Stores value, converted to the field's type, into one DcState field and returns the old value;
// an unknown DC returns failed and changes nothing.
template <typename T, typename V>
T SetField(HDC hdc, T DcState::*field, V value, T failed)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return failed;
    T old = dc->state.*field;
    dc->state.*field = static_cast<T>(value);
    return old;
}
template <typename T>
T GetField(HDC hdc, T DcState::*field, T failed)
{
    DeviceContext* dc = FindDC(hdc);
    return dc ? dc->state.*field : failed;
}
}  // namespace

// Any COLORREF is stored unchecked.
COLORREF SetTextColor(HDC dc, COLORREF c) { return SetField(dc, &DcState::textColor, c, CLR_INVALID); }
COLORREF GetTextColor(HDC dc) { return GetField(dc, &DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF c) { return SetField(dc, &DcState::bkColor, c, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return GetField(dc, &DcState::bkColor, CLR_INVALID); }
int SetBkMode(HDC dc, int mode)
{
    // An unsupported mode returns 0 without a lookup, the same as an unknown DC.
    return mode == OPAQUE || mode == TRANSPARENT ? SetField(dc, &DcState::bkMode, mode, 0) : 0;
}
int GetBkMode(HDC dc) { return GetField(dc, &DcState::bkMode, 0); }
UINT SetTextAlign(HDC dc, UINT align)
{
    // The alignment is stored unchecked; failure returns GDI_ERROR converted to UINT.
    return SetField(dc, &DcState::textAlign, align, static_cast<UINT>(GDI_ERROR));
}
UINT GetTextAlign(HDC dc) { return GetField(dc, &DcState::textAlign, static_cast<UINT>(GDI_ERROR)); }
int SetPolyFillMode(HDC dc, int mode)
{
    return mode == ALTERNATE || mode == WINDING ? SetField(dc, &DcState::polyFillMode, mode, 0) : 0;
}
int GetPolyFillMode(HDC dc) { return GetField(dc, &DcState::polyFillMode, 0); }
// Only R2_COPYPEN exists: overlays are redrawn over a copy, never XORed.
int SetROP2(HDC dc, int mode) { return FindDC(dc) && mode == R2_COPYPEN ? R2_COPYPEN : 0; }
// A known DC always reports R2_COPYPEN.
int GetROP2(HDC dc) { return FindDC(dc) ? R2_COPYPEN : 0; }
