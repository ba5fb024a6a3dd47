/*
 * Keeps icons in a handle table as premultiplied ARGB32 cairo surfaces, each with a hot spot and
 * the fIcon flag. An icon is made in one of three ways: by copying a decoded picture, by merging a
 * mask bitmap and an optional colour bitmap pixel by pixel, or by copying another icon.
 * GetIconInfo turns an icon back into a new mask and colour bitmap pair in the shared GDI object
 * table, using the same white-means-transparent rule that CreateIconIndirect reads. Drawing maps
 * the target rectangle through the device context's state and stretches the surface into it with
 * nearest-neighbour filtering.
 */
#include "platform/gdi/Icon.h"

#include <cairo.h>

#include "platform/gdi/Picture.h"
#include "platform/gdi/internal/Canvas.h"
#include "platform/gdi/internal/GdiModel.h"

namespace platform::gdi {

namespace {

// One icon: its pixels and the two values that travel through ICONINFO.
struct IconData {
    SurfacePtr surface;  // ARGB32, premultiplied
    POINT hotSpot{0, 0};
    // Copied to and from ICONINFO::fIcon; icons made from picture bytes keep the default true.
    bool isIcon = true;
};

HandleTable<IconData>& Icons()
{
    static HandleTable<IconData>* icons = new HandleTable<IconData>(0x49);  // may outlive static destruction
    return *icons;
}

IconData* FindIcon(HICON h) { return Icons().Get(Raw(h)); }

HICON AddIcon(std::unique_ptr<IconData> icon) { return ToHandle<HICON>(Icons().Add(std::move(icon))); }

// Cairo clears a new image surface to transparent black, so any pixel left unwritten stays fully
// transparent.
SurfacePtr NewArgb(int width, int height)
{
    return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

// Reads one pixel of a bitmap surface as 0xAARRGGBB (RGB24 surfaces are opaque).
uint32_t ReadArgb(cairo_surface_t* s, int x, int y)
{
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Rows are addressed through the stride because they may be padded; x and y are not
    // range-checked, so callers keep them inside the surface.
    uint32_t p = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * cairo_image_surface_get_stride(s))[x];
    // The top byte of an RGB24 pixel is unused, so it is forced to 0xFF to make such bitmaps read
    // as opaque.
    return cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24 ? (p | 0xFF000000u) : p;
}

// Wraps the surface as a bitmap object in the shared GDI table, so the result behaves like any
// other HBITMAP.
HBITMAP NewBitmap(SurfacePtr surface, int width, int height)
{
    auto o = std::make_unique<GdiObject>(ObjectKind::Bitmap);
    o->bitmap.surface = std::move(surface);
    o->bitmap.width = width;
    o->bitmap.height = height;
    return ToHandle<HBITMAP>(World().objects.Add(std::move(o)));
}

}  // namespace

HICON CreateIconFromImageBytes(const std::vector<uint8_t>& bytes, POINT hotSpot)
{
    std::unique_ptr<Picture> picture = LoadPicture(bytes);
    if (!picture)
        return nullptr;
    auto icon = std::make_unique<IconData>();
    icon->surface = NewArgb(picture->Width(), picture->Height());
    cairo_t* cr = cairo_create(icon->surface.get());
    cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(picture->CairoSurface()), 0, 0);
    // SOURCE replaces the blank pixels with the picture's pixels, alpha included, instead of
    // blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    icon->hotSpot = hotSpot;
    return AddIcon(std::move(icon));
}

SIZE IconSize(HICON h)
{
    IconData* icon = FindIcon(h);
    if (!icon)
        return {0, 0};
    return {cairo_image_surface_get_width(icon->surface.get()), cairo_image_surface_get_height(icon->surface.get())};
}

void* IconSurface(HICON h)
{
    IconData* icon = FindIcon(h);
    return icon ? icon->surface.get() : nullptr;
}

}  // namespace platform::gdi

using namespace platform::gdi;

HICON CreateIconIndirect(const ICONINFO* info)
{
    if (!info)
        return nullptr;
    GdiObject* mask = FindObject(info->hbmMask);
    GdiObject* color = FindObject(info->hbmColor);
    if (!mask || mask->kind != ObjectKind::Bitmap || (color && color->kind != ObjectKind::Bitmap))
        return nullptr;
    // The colour bitmap sets the size, and the mask only has to be at least that big; a 16x16
    // colour bitmap with a 16x32 mask is accepted, and only the mask's top 16 rows are read.
    int width = color ? color->bitmap.width : mask->bitmap.width;
    int height = color ? color->bitmap.height : mask->bitmap.height;
    if (width <= 0 || height <= 0 || mask->bitmap.width < width || mask->bitmap.height < height)
        return nullptr;
    auto icon = std::make_unique<IconData>();
    icon->surface = NewArgb(width, height);
    icon->isIcon = info->fIcon;
    icon->hotSpot = {static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    cairo_surface_t* m = mask->bitmap.surface.get();
    cairo_surface_t* c = color ? color->bitmap.surface.get() : nullptr;
    // Flushing makes pending cairo drawing land in memory before the raw pixel reads; mark_dirty
    // after the loop tells cairo the raw writes happened.
    cairo_surface_flush(m);
    if (c)
        cairo_surface_flush(c);
    cairo_surface_t* out = icon->surface.get();
    cairo_surface_flush(out);
    unsigned char* data = cairo_image_surface_get_data(out);
    int stride = cairo_image_surface_get_stride(out);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // Only the RGB bits are tested, so a mask pixel 0xFFFFFF of any alpha gives 0
            // (transparent); with no colour bitmap, every other mask pixel gives opaque black
            // 0xFF000000.
            bool transparent = (ReadArgb(m, x, y) & 0x00FFFFFF) == 0x00FFFFFF;
            if (transparent)
                row[x] = 0;
            else
                row[x] = c ? ReadArgb(c, x, y) : 0xFF000000u;
        }
    }
    cairo_surface_mark_dirty(out);
    return AddIcon(std::move(icon));
}

HICON CopyIcon(HICON h)
{
    IconData* icon = FindIcon(h);
    if (!icon)
        return nullptr;
    // The copy gets its own surface, so destroying either icon leaves the other intact.
    SIZE size = IconSize(h);
    auto copy = std::make_unique<IconData>();
    copy->surface = NewArgb(size.cx, size.cy);
    cairo_t* cr = cairo_create(copy->surface.get());
    cairo_set_source_surface(cr, icon->surface.get(), 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    copy->hotSpot = icon->hotSpot;
    copy->isIcon = icon->isIcon;
    return AddIcon(std::move(copy));
}

// TRUE only when the handle was in the table and its entry was removed.
BOOL DestroyIcon(HICON h) { return Icons().Remove(Raw(h)) != nullptr; }

BOOL GetIconInfo(HICON h, ICONINFO* info)
{
    IconData* icon = FindIcon(h);
    if (!icon || !info)
        return FALSE;
    // The colour bitmap keeps every pixel with its alpha, and the RGB24 mask is white exactly
    // where alpha is 0; passing the result to CreateIconIndirect gives back the same pixels.
    SIZE size = IconSize(h);
    SurfacePtr color = NewArgb(size.cx, size.cy);
    SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.cx, size.cy));
    cairo_surface_t* src = icon->surface.get();
    cairo_surface_flush(src);
    for (int y = 0; y < size.cy; ++y) {
        auto* c = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(color.get()) +
                                              static_cast<size_t>(y) * cairo_image_surface_get_stride(color.get()));
        auto* m = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(mask.get()) +
                                              static_cast<size_t>(y) * cairo_image_surface_get_stride(mask.get()));
        for (int x = 0; x < size.cx; ++x) {
            uint32_t p = ReadArgb(src, x, y);
            c[x] = p;
            m[x] = (p >> 24) == 0 ? 0x00FFFFFFu : 0;
        }
    }
    cairo_surface_mark_dirty(color.get());
    cairo_surface_mark_dirty(mask.get());
    *info = ICONINFO{icon->isIcon, static_cast<DWORD>(icon->hotSpot.x), static_cast<DWORD>(icon->hotSpot.y),
                     NewBitmap(std::move(mask), size.cx, size.cy), NewBitmap(std::move(color), size.cx, size.cy)};
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON h, int width, int height, UINT, HBRUSH, UINT)
{
    DeviceContext* dc = FindDC(hdc);
    IconData* icon = FindIcon(h);
    if (!dc || !icon)
        return FALSE;
    SIZE size = IconSize(h);
    // Zero or negative sizes fall back to the icon's own size.
    width = width > 0 ? width : size.cx;
    height = height > 0 ? height : size.cy;
    // A 16x16 icon drawn at width and height 32 is stretched so each source pixel becomes a 2x2
    // block, because the filter is nearest-neighbour.
    RECT d = ToDeviceRect(dc->state, {x, y, x + width, y + height});
    Record(*dc, "DrawIcon", {x, y, width, height}, {{d.left, d.top}, {d.right, d.bottom}});
    PaintSurface(*dc, icon->surface.get(), d, CAIRO_FILTER_NEAREST);
    return TRUE;
}

// Draws at the icon's own size; the step, brush and flags that DrawIconEx takes are not used by
// it.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }
