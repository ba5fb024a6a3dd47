/*
 * Places the current drag image on screen and blends it over a captured top-level's pixels, so a
 * capture shows the image as it would appear during a drag.
 */
#include "platform/display/internal/DragOverlay.h"

#include <cairo.h>

#include <algorithm>

#include "platform/gdi/ImageList.h"

namespace platform::display {

bool DragImageOnScreen(POINT& at)
{
    const gdi::DragImage& drag = gdi::CurrentDragImage();
    if (!drag.dragging || !drag.visible || !gdi::DragImageSurface())
        return false;
    // Positions are relative to the lock window's top-left corner (frame included), or to the
    // screen when the drag has no lock window.
    RECT lock{0, 0, 0, 0};
    if (drag.lock && !GetWindowRect(drag.lock, &lock))
        return false;
    // Example: a lock window at (100, 50) and a drag position of (10, 20) put the image at (110,
    // 70).
    at = {lock.left + drag.position.x, lock.top + drag.position.y};
    return true;
}

void ComposeDragImage(HWND top, ui::Image& image)
{
    POINT screen;
    RECT window;
    if (!DragImageOnScreen(screen) || !GetWindowRect(top, &window))
        return;
    auto* cell = static_cast<cairo_surface_t*>(gdi::DragImageSurface());
    cairo_surface_flush(cell);
    int width = cairo_image_surface_get_width(cell), height = cairo_image_surface_get_height(cell);
    int stride = cairo_image_surface_get_stride(cell);
    const unsigned char* data = cairo_image_surface_get_data(cell);
    int originX = screen.x - window.left, originY = screen.y - window.top;
    // Both loops start past any part of the image that lies left of or above the window, and stop
    // at whichever edge comes first, the image's or the capture's.
    for (int y = std::max(0, -originY); y < height && originY + y < image.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = std::max(0, -originX); x < width && originX + x < image.width; ++x) {
            // Premultiplied source over an opaque destination, per channel.
            uint32_t src = row[x], alpha = src >> 24;
            uint32_t& dst = image.pixels[static_cast<size_t>(originY + y) * image.width + originX + x];
            uint32_t out = 0;
            // Only the three colour bytes are blended; the top byte of each result is left zero.
            // Example: alpha 128, source 100 and destination 200 give 100 + 200 * 127 / 255 = 199.
            for (int shift = 0; shift <= 16; shift += 8) {
                uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
                out |= std::min<uint32_t>(255, s + d * (255 - alpha) / 255) << shift;
            }
            dst = out;
        }
    }
}

}  // namespace platform::display
