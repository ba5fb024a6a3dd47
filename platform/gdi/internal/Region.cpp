/*
 * Wraps a cairo_region_t that each Region owns alone: a copy duplicates the Cairo region, and the
 * destructor destroys it. RECTs, with right and bottom exclusive, become Cairo's x, y, width and
 * height. Empty or inverted rectangles become a zero-size rectangle. Set operations change this
 * region in place.
 */
#include "platform/gdi/internal/Region.h"

#include "platform/gdi/GdiDefs.h"

namespace platform::gdi {

namespace {
cairo_rectangle_int_t ToCairo(const RECT& r)
{
    // Example: {10,20,15,20} has height 0 and becomes {0,0,0,0}, while {10,20,15,30} becomes x 10,
    // y 20, width 5, height 10.
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return {0, 0, 0, 0};
    return {r.left, r.top, w, h};
}
}  // namespace

Region::Region() : m_region(cairo_region_create()) {}
Region::Region(const RECT& rect)
{
    cairo_rectangle_int_t r = ToCairo(rect);
    m_region = cairo_region_create_rectangle(&r);
}
Region::Region(const Region& other) : m_region(cairo_region_copy(other.m_region)) {}
Region& Region::operator=(const Region& other)
{
    if (this != &other) {
        // The copy is taken before the old region is destroyed.
        cairo_region_t* copy = cairo_region_copy(other.m_region);
        cairo_region_destroy(m_region);
        m_region = copy;
    }
    return *this;
}
Region::~Region() { cairo_region_destroy(m_region); }

bool Region::IsEmpty() const { return cairo_region_is_empty(m_region); }

RECT Region::Bounds() const
{
    // An empty region reports {0,0,0,0} whatever extents Cairo holds.
    if (IsEmpty())
        return {0, 0, 0, 0};
    cairo_rectangle_int_t r;
    cairo_region_get_extents(m_region, &r);
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

bool Region::Contains(int x, int y) const { return cairo_region_contains_point(m_region, x, y); }

bool Region::Intersects(const RECT& rect) const
{
    cairo_rectangle_int_t r = ToCairo(rect);
    // An empty rectangle meets nothing; any overlap, partial or whole, counts.
    return r.width > 0 && cairo_region_contains_rectangle(m_region, &r) != CAIRO_REGION_OVERLAP_OUT;
}

std::vector<RECT> Region::Rects() const
{
    int n = cairo_region_num_rectangles(m_region);
    std::vector<RECT> rects;
    rects.reserve(n);
    // Cairo's width and height are turned back into exclusive right and bottom edges.
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(m_region, i, &r);
        rects.push_back({r.x, r.y, r.x + r.width, r.y + r.height});
    }
    return rects;
}

int Region::Complexity() const
{
    int n = cairo_region_num_rectangles(m_region);
    // 0 rectangles give NULLREGION, 1 gives SIMPLEREGION and more give COMPLEXREGION.
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::operator==(const Region& other) const { return cairo_region_equal(m_region, other.m_region); }

void Region::Intersect(const Region& other) { cairo_region_intersect(m_region, other.m_region); }
void Region::Intersect(const RECT& rect)
{
    cairo_rectangle_int_t r = ToCairo(rect);
    // Intersecting with an empty rectangle empties the region, whereas Unite and Subtract below
    // skip an empty rectangle.
    cairo_region_intersect_rectangle(m_region, &r);
}
void Region::Unite(const Region& other) { cairo_region_union(m_region, other.m_region); }
void Region::Unite(const RECT& rect)
{
    cairo_rectangle_int_t r = ToCairo(rect);
    if (r.width > 0)
        cairo_region_union_rectangle(m_region, &r);
}
void Region::Subtract(const Region& other) { cairo_region_subtract(m_region, other.m_region); }
void Region::Subtract(const RECT& rect)
{
    cairo_rectangle_int_t r = ToCairo(rect);
    if (r.width > 0)
        cairo_region_subtract_rectangle(m_region, &r);
}
void Region::Xor(const Region& other) { cairo_region_xor(m_region, other.m_region); }
void Region::Translate(int dx, int dy) { cairo_region_translate(m_region, dx, dy); }

}  // namespace platform::gdi
