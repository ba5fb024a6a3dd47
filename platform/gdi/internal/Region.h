#pragma once
// A set of whole device pixels made of rectangles: clip regions, update regions, HRGN objects.

#include <cairo.h>

#include <vector>

#include "platform/core/Geometry.h"

namespace platform::gdi {

class Region {
public:
    Region();
    explicit Region(const RECT& rect);
    Region(const Region& other);
    Region& operator=(const Region& other);
    ~Region();

    bool IsEmpty() const;
    RECT Bounds() const;
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& rect) const;
    std::vector<RECT> Rects() const;
    int Complexity() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
    bool operator==(const Region& other) const;

    void Intersect(const Region& other);
    void Intersect(const RECT& rect);
    void Unite(const Region& other);
    void Unite(const RECT& rect);
    void Subtract(const Region& other);
    void Subtract(const RECT& rect);
    void Xor(const Region& other);
    void Translate(int dx, int dy);

    const cairo_region_t* Native() const { return m_region; }

private:
    cairo_region_t* m_region;
};

}  // namespace platform::gdi
