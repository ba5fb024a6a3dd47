#pragma once
// Small shapes drawn once by Cairo and kept as runs of pixels, to be set again wherever the same
// shape is drawn on an image surface. Cairo picks the same pixels for a shape moved by whole
// pixels, and the dots and rings of a graph are thousands of copies of one shape, each of which
// would otherwise build, measure and fill its own curved path.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/gdi/GdiDefs.h"

namespace platform::gdi {

// One row's run of a stamp, from its box's top left corner; `right` is exclusive.
struct StampRun {
    int32_t y = 0;
    int32_t left = 0;
    int32_t right = 0;
    bool outline = false;  // drawn with the pen, else with the brush
};

struct ShapeStamp {
    std::vector<StampRun> runs;  // the fill's runs first, then the outline's over them
};

// What decides a shape's pixels, apart from where it is and its colours.
struct ShapeKey {
    int32_t width = 0;  // of the shape's box, in device pixels
    int32_t height = 0;
    UINT penStyle = 0;  // PS_NULL when there is no outline
    int32_t penWidth = 0;
    bool filled = false;
    auto operator<=>(const ShapeKey&) const = default;
};

class ShapeStamps {
public:
    // Boxes and pens up to these sizes are stamped; larger ones are drawn by Cairo each time.
    static constexpr int32_t MAX_SIZE = 128;
    static constexpr int32_t MAX_PEN_WIDTH = 32;
    static bool Fits(const ShapeKey& key);

    // Draws a shape in `cr` into the box it is given, filling with `fill` and outlining with
    // `outline`: the same Cairo calls that draw the shape on a DC.
    using Painter = std::function<void(cairo_t* cr, const RECT& box, COLORREF fill, COLORREF outline)>;

    // The stamp of `key`, painted on first use.
    const ShapeStamp& Find(const ShapeKey& key, const Painter& paint);

private:
    static ShapeStamp Paint(const ShapeKey& key, const Painter& paint);

    static constexpr size_t MAX_STAMPS = 256;
    std::map<ShapeKey, ShapeStamp> m_stamps;
};

// The stamps of the calling thread's ellipses.
ShapeStamps& EllipseStamps();

}  // namespace platform::gdi
