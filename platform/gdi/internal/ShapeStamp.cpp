/*
 * Paints a shape once, without antialiasing, on a white scratch surface, in a marker colour for
 * the fill and another for the outline. The pixels are then scanned into runs per colour, placed
 * relative to the box's top left corner. Find caches stamps by ShapeKey and paints one on a miss.
 * When the cache is full, Find empties it whole before adding, so references it returned earlier
 * no longer hold. EllipseStamps gives each thread a cache of its own.
 */
#include "platform/gdi/internal/ShapeStamp.h"

#include "platform/gdi/internal/Canvas.h"

namespace platform::gdi {

namespace {

// Two colours no blend can make from the other under unantialiased drawing: each pixel of the
// painted stamp is either untouched, the fill's or the outline's.
constexpr COLORREF FILL_MARK = RGB(255, 0, 0);
constexpr COLORREF OUTLINE_MARK = RGB(0, 0, 255);

}  // namespace

bool ShapeStamps::Fits(const ShapeKey& key)
{
    // These limits keep the scratch surface at most 128 + 2 * (32 + 2) = 196 pixels a side.
    return key.width > 0 && key.height > 0 && key.width <= MAX_SIZE && key.height <= MAX_SIZE &&
           key.penWidth <= MAX_PEN_WIDTH;
}

const ShapeStamp& ShapeStamps::Find(const ShapeKey& key, const Painter& paint)
{
    auto found = m_stamps.find(key);
    if (found != m_stamps.end())
        return found->second;
    if (m_stamps.size() >= MAX_STAMPS)
        m_stamps.clear();
    return m_stamps.emplace(key, Paint(key, paint)).first->second;
}

ShapeStamp ShapeStamps::Paint(const ShapeKey& key, const Painter& paint)
{
    // A margin wide enough for an outline centred on the box's edge.
    const int32_t margin = key.penWidth + 2;
    const int32_t width = key.width + 2 * margin, height = key.height + 2 * margin;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    paint(cr, {margin, margin, margin + key.width, margin + key.height}, FILL_MARK, OUTLINE_MARK);
    cairo_destroy(cr);
    // The flush makes Cairo's pending drawing land in memory before the pixels are read.
    cairo_surface_flush(surface);

    ShapeStamp stamp;
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The fill is scanned first, then the outline, which gives the runs their order. Because the
    // outline is painted over the fill, each pixel belongs to one of them only.
    for (const bool outline : {false, true}) {
        // The top byte of an RGB24 pixel is unused, so it is masked off before comparing.
        const uint32_t mark = PixelOf(outline ? OUTLINE_MARK : FILL_MARK) & 0x00FFFFFFu;
        for (int32_t y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int32_t x = 0; x < width;) {
                if ((row[x] & 0x00FFFFFFu) != mark) {
                    ++x;
                    continue;
                }
                const int32_t left = x;
                while (x < width && (row[x] & 0x00FFFFFFu) == mark)
                    ++x;
                // Removing the margin makes runs relative to the box, so an outline that reaches
                // outside it has negative coordinates. For example, surface row 3 with a margin of
                // 5 gives y = -2.
                stamp.runs.push_back({y - margin, left - margin, x - margin, outline});
            }
        }
    }
    cairo_surface_destroy(surface);
    return stamp;
}

ShapeStamps& EllipseStamps()
{
    thread_local ShapeStamps stamps;
    return stamps;
}

}  // namespace platform::gdi
