#pragma once
// One primitive's access to a DC's surface: exact pixels on image surfaces (GDI's one-pixel
// rules), Cairo for everything else, always inside the DC's clip, damage reported at the end.

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/gdi/internal/GdiModel.h"

namespace platform::gdi {

struct ShapeStamp;

class Canvas {
public:
    explicit Canvas(DeviceContext& dc);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool Drawable() const { return m_surface != nullptr; }
    bool PixelExact() const { return m_data != nullptr; }  // an image surface

    // Device coordinates of the DC, clipped.
    void Pixel(int x, int y, COLORREF color);
    void InvertPixel(int x, int y);
    COLORREF ReadPixel(int x, int y) const;
    void FillRect(RECT r, COLORREF color);
    // A one-pixel line without its last pixel; dashes run on through `phase`.
    void CosmeticLine(POINT a, POINT b, UINT style, COLORREF color, int& phase);
    // A solid line of an odd width of at least 3 with round ends and joins through the points:
    // every pixel whose centre lies within half the width of the line.
    void RoundWideLine(const std::vector<POINT>& points, bool closed, int width, COLORREF color);
    // Polylines drawn as RoundWideLine draws them, one after another, each in its own colour; a
    // pixel several of them cover is written once, in the colour of the last.
    struct WideStroke {
        const POINT* points;
        size_t count;
        COLORREF color;
    };
    void RoundWideLines(const std::vector<WideStroke>& strokes, int width);
    // Whether the points are small enough for the wide line's exact arithmetic.
    static bool WideLineFits(const std::vector<POINT>& points);
    // Sets a stamp's pixels with its box's top left corner at `at`.
    void Stamp(const ShapeStamp& stamp, POINT at, COLORREF fill, COLORREF outline);

    // A Cairo context in device coordinates with the clip set and antialiasing off; a new one
    // when the last one is in an error state.
    cairo_t* Cairo();
    void Touch(const RECT& deviceRect);  // marks an area that Cairo drew

private:
    bool InClip(int x, int y) const;
    void FillColumn(int x, int top, int bottom, uint32_t pixel, RECT& touched);

    DeviceContext& m_dc;
    cairo_surface_t* m_surface = nullptr;
    uint32_t* m_data = nullptr;
    int m_stride = 0;  // in pixels
    const std::vector<RECT>* m_clip = nullptr;
    RECT m_bounds{};   // bounds of the clip
    RECT m_damage{0, 0, 0, 0};
    cairo_t* m_cr = nullptr;
};

uint32_t PixelOf(COLORREF c);
COLORREF ColorOf(uint32_t pixel);
void SetSource(cairo_t* cr, COLORREF c);

// Fills a logical rectangle with a colour; recorded under recordName unless it is null.
BOOL FillSolid(HDC dc, const RECT& rect, COLORREF color, const char* recordName);

// Paints a whole image surface stretched into a device rectangle, over what is there (its alpha
// blends), inside the DC's clip.
void PaintSurface(DeviceContext& dc, cairo_surface_t* image, const RECT& deviceRect, cairo_filter_t filter);

// Appends a recorded primitive when the DC records.
void Record(const DeviceContext& dc, const char* name, std::vector<LONG> args,
            std::vector<POINT> device = {}, std::string text = {});

}  // namespace platform::gdi
