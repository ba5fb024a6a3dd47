/*
 * Turns the layer's cursor handles into X cursors, making each once and keeping it in m_cursors
 * until the destructor frees them all. Stock ids from 32512 to 32650 get a cursor-font shape. Any
 * other handle whose icon has an ARGB surface becomes a black-and-white pixmap cursor built from
 * two 1-bit bitmaps, and whatever is left gets the plain left pointer.
 */
#include "platform/display/internal/X11Cursors.h"

#include <X11/cursorfont.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Icon.h"
#include "platform/ui/Input.h"

namespace platform::x11 {

namespace {

// Ids in the stock range that have no case here get the left pointer.
unsigned int FontShapeOf(UINT_PTR stockId)
{
    switch (stockId) {
    case 32513: return XC_xterm;                // I-beam
    case 32514: return XC_watch;                // wait
    case 32515: return XC_crosshair;            // cross
    case 32516: return XC_center_ptr;           // up arrow
    case 32642: return XC_bottom_right_corner;  // size north-west / south-east
    case 32643: return XC_bottom_left_corner;   // size north-east / south-west
    case 32644: return XC_sb_h_double_arrow;    // size west-east
    case 32645: return XC_sb_v_double_arrow;    // size north-south
    case 32646: return XC_fleur;                // size all
    case 32648: return XC_circle;               // no
    case 32649: return XC_hand2;                // hand
    case 32650: return XC_watch;                // working in the background
    default: return XC_left_ptr;
    }
}

// One bit per pixel, rows padded to bytes, lowest bit first: the layout XCreateBitmapFromData reads.
struct TwoColourImage {
    int width = 0, height = 0;
    std::vector<char> dark, opaque;

    TwoColourImage(cairo_surface_t* argb)
    {
        cairo_surface_flush(argb);
        width = cairo_image_surface_get_width(argb);
        height = cairo_image_surface_get_height(argb);
        // rowBytes rounds up to whole bytes: a 20-pixel row takes 3.
        int stride = cairo_image_surface_get_stride(argb), rowBytes = (width + 7) / 8;
        dark.assign(static_cast<size_t>(rowBytes) * height, 0);
        opaque.assign(dark.size(), 0);
        const unsigned char* data = cairo_image_surface_get_data(argb);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // cairo's ARGB32 word is in host order, with alpha in the top byte.
                uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
                unsigned alpha = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                // Pixel x sits in byte x / 8 at bit x % 8: x = 10 sets bit value 4 (1 << 2) of
                // byte 1.
                size_t at = static_cast<size_t>(y) * rowBytes + x / 8;
                char bit = static_cast<char>(1 << (x % 8));
                // The weights 299, 587 and 114 sum to 1000, so the dark test below is luminance
                // under half the alpha: at alpha 255, grey 100 gives 100000 < 127500 and is dark,
                // while grey 200 gives 200000 and is light.
                if (alpha >= 128)
                    opaque[at] |= bit;
                // Premultiplied: compare against half the pixel's own alpha.
                if (alpha >= 128 && r * 299 + g * 587 + b * 114 < alpha * 500)
                    dark[at] |= bit;
            }
    }
};

}  // namespace

X11Cursors::~X11Cursors()
{
    for (auto& [handle, cursor] : m_cursors)
        XFreeCursor(m_display, cursor);
}

Cursor X11Cursors::CursorFor(HCURSOR cursor)
{
    // A null handle gives None and is not cached.
    if (!cursor)
        return None;
    auto it = m_cursors.find(cursor);
    if (it == m_cursors.end())
        it = m_cursors.emplace(cursor, Make(cursor)).first;
    return it->second;
}

Cursor X11Cursors::Make(HCURSOR cursor)
{
    UINT_PTR stockId = ui::CursorId(cursor);
    if (stockId >= 32512 && stockId <= 32650)
        return XCreateFontCursor(m_display, FontShapeOf(stockId));
    if (Cursor own = FromIcon(cursor))
        return own;
    return XCreateFontCursor(m_display, XC_left_ptr);
}

Cursor X11Cursors::FromIcon(HCURSOR cursor)
{
    auto* argb = static_cast<cairo_surface_t*>(gdi::IconSurface(cursor));
    ICONINFO info{};
    // GetIconInfo is needed only for the hot spot; the two bitmaps it hands back are deleted at
    // once.
    if (!argb || !GetIconInfo(cursor, &info))
        return None;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    TwoColourImage image(argb);
    // An empty surface gives None, and Make then falls back to the left pointer.
    if (image.width <= 0 || image.height <= 0)
        return None;
    Window root = DefaultRootWindow(m_display);
    auto w = static_cast<unsigned>(image.width), h = static_cast<unsigned>(image.height);
    // Set bits of the source show the foreground (black, passed first below) and clear ones the
    // background (white); the mask hides every pixel whose bit is clear.
    Pixmap source = XCreateBitmapFromData(m_display, root, image.dark.data(), w, h);
    Pixmap mask = XCreateBitmapFromData(m_display, root, image.opaque.data(), w, h);
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xFFFF;
    Cursor made = XCreatePixmapCursor(m_display, source, mask, &black, &white,
                                      std::min(info.xHotspot, w - 1), std::min(info.yHotspot, h - 1));
    XFreePixmap(m_display, source);
    XFreePixmap(m_display, mask);
    return made;
}

}  // namespace platform::x11
