#include "platform/display/internal/X11DragImage.h"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <cairo.h>

#include <vector>

#include "platform/display/internal/DragOverlay.h"
#include "platform/gdi/ImageList.h"

namespace platform::x11 {

X11DragImage::~X11DragImage()
{
    if (m_window)
        XDestroyWindow(m_display, m_window);
    if (m_colormap)
        XFreeColormap(m_display, m_colormap);
}

void X11DragImage::Create(int width, int height)
{
    if (m_window)
        XDestroyWindow(m_display, m_window);
    if (m_colormap)
        XFreeColormap(m_display, m_colormap);
    m_colormap = 0;
    int screen = DefaultScreen(m_display);
    Window root = RootWindow(m_display, screen);
    XVisualInfo info;
    m_argb = XMatchVisualInfo(m_display, screen, 32, TrueColor, &info) != 0;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.event_mask = ExposureMask;
    unsigned long mask = CWOverrideRedirect | CWEventMask;
    m_depth = DefaultDepth(m_display, screen);
    m_visual = DefaultVisual(m_display, screen);
    if (m_argb) {
        // A window of another depth than its parent needs its own colormap and border pixel.
        m_visual = info.visual;
        m_depth = info.depth;
        m_colormap = XCreateColormap(m_display, root, m_visual, AllocNone);
        attributes.colormap = m_colormap;
        attributes.border_pixel = 0;
        attributes.background_pixel = 0;
        mask |= CWColormap | CWBorderPixel | CWBackPixel;
    }
    m_window = XCreateWindow(m_display, root, 0, 0, width, height, 0, m_depth, InputOutput, m_visual, mask, &attributes);
    m_width = width;
    m_height = height;
    m_mapped = false;
    // No input region: presses and moves go to the windows below, as if the image were not there.
    XShapeCombineRectangles(m_display, m_window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    if (!m_argb) {
        // The visible region: the cell's pixels that are at least half opaque, row run by row run.
        auto* cell = static_cast<cairo_surface_t*>(gdi::DragImageSurface());
        cairo_surface_flush(cell);
        const unsigned char* data = cairo_image_surface_get_data(cell);
        int stride = cairo_image_surface_get_stride(cell);
        std::vector<XRectangle> runs;
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < width;) {
                if ((row[x] >> 24) < 0x80) {
                    ++x;
                    continue;
                }
                int start = x;
                while (x < width && (row[x] >> 24) >= 0x80)
                    ++x;
                runs.push_back({static_cast<short>(start), static_cast<short>(y), static_cast<unsigned short>(x - start), 1});
            }
        }
        XShapeCombineRectangles(m_display, m_window, ShapeBounding, 0, 0, runs.data(), static_cast<int>(runs.size()),
                                ShapeSet, YXBanded);
    }
}

void X11DragImage::Paint()
{
    auto* cell = static_cast<cairo_surface_t*>(gdi::DragImageSurface());
    if (!m_window || !cell)
        return;
    // The cell's premultiplied 0xAARRGGBB words are what a 32-bit ARGB visual (and, alpha aside,
    // a 24-bit one at 32 bits a pixel) takes as they stand.
    cairo_surface_flush(cell);
    XImage* image = XCreateImage(m_display, m_visual, m_depth, ZPixmap, 0,
                                 reinterpret_cast<char*>(cairo_image_surface_get_data(cell)), m_width, m_height, 32,
                                 cairo_image_surface_get_stride(cell));
    if (!image)
        return;
    const uint16_t probe = 1;
    image->byte_order = *reinterpret_cast<const unsigned char*>(&probe) ? LSBFirst : MSBFirst;  // host order
    GC gc = XCreateGC(m_display, m_window, 0, nullptr);
    XPutImage(m_display, m_window, gc, image, 0, 0, 0, 0, m_width, m_height);
    XFreeGC(m_display, gc);
    image->data = nullptr;  // the cell's pixels stay the cell's
    XDestroyImage(image);
}

void X11DragImage::Update()
{
    POINT at;
    if (!display::DragImageOnScreen(at)) {
        if (m_mapped)
            XUnmapWindow(m_display, m_window);
        m_mapped = false;
        XFlush(m_display);
        return;
    }
    SIZE size = gdi::DragImageSize();
    // Each drag brings its own cell: the window (and its shape) is made anew for it.
    if (!m_window || gdi::CurrentDragImage().list != m_drag) {
        Create(size.cx, size.cy);
        m_drag = gdi::CurrentDragImage().list;
    }
    XMoveWindow(m_display, m_window, at.x, at.y);
    if (!m_mapped) {
        XMapRaised(m_display, m_window);
        m_mapped = true;
    }
    Paint();
    XFlush(m_display);
}

bool X11DragImage::HandleExpose(const XEvent& e)
{
    if (!m_window || e.xany.window != m_window)
        return false;
    if (e.type == Expose && e.xexpose.count == 0)
        Paint();
    return true;
}

}  // namespace platform::x11
