// Pixels of the raster device: GDI's one-pixel rules, dashes, shapes, edges, copies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <cairo.h>

#include "platform/gdi/CDC.h"
#include "platform/gdi/ColouredLines.h"
#include "platform/gdi/RecordingDC.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0),
                   kBlue = RGB(0, 0, 255);

class Raster : public ::testing::Test {
protected:
    Raster() { dc.Attach(platform::gdi::CreateImageDC(64, 48, true)); }
    ~Raster() override
    {
        CDC::DeleteTempMap();
        platform::gdi::DeleteTemporaryObjects();
    }
    // A run of pixels as a string: '#' for `ink`, '.' for white, '?' for anything else.
    std::string Pixels(int x, int y, int dx, int dy, int count, COLORREF ink)
    {
        std::string s;
        for (int i = 0; i < count; ++i) {
            COLORREF c = dc.GetPixel(x + i * dx, y + i * dy);
            s += c == ink ? '#' : c == kWhite ? '.' : '?';
        }
        return s;
    }
    std::string Row(int y, int from, int to, COLORREF ink = kBlack) { return Pixels(from, y, 1, 0, to - from, ink); }
    std::string Column(int x, int from, int to, COLORREF ink = kBlack) { return Pixels(x, from, 0, 1, to - from, ink); }
    CDC dc;
};

}  // namespace

TEST_F(Raster, LinesLeaveOutTheirLastPixel)
{
    dc.MoveTo(2, 1);
    dc.LineTo(6, 1);
    EXPECT_EQ(Row(1, 0, 8), "..####..");
    // Polyline: corners drawn once, the end left out.
    POINT pts[] = {{1, 5}, {4, 5}, {4, 8}};
    dc.Polyline(pts, 3);
    EXPECT_EQ(Row(5, 0, 6), ".####.");
    EXPECT_EQ(Column(4, 5, 9), "###.");
    // A diagonal steps one pixel per column.
    dc.MoveTo(10, 10);
    dc.LineTo(14, 14);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dc.GetPixel(10 + i, 10 + i), kBlack) << i;
    EXPECT_EQ(dc.GetPixel(14, 14), kWhite);
}

TEST_F(Raster, DashesRunOnAlongAPolylineAndFillGapsWhenOpaque)
{
    CPen dash(PS_DASH, 0, kBlack);
    dc.SelectObject(&dash);
    dc.SetBkColor(kRed);
    dc.SetBkMode(TRANSPARENT);
    POINT pts[] = {{0, 0}, {10, 0}, {30, 0}};
    dc.Polyline(pts, 3);
    // 18 on, 6 off across the corner at x = 10.
    EXPECT_EQ(Row(0, 0, 30), std::string(18, '#') + std::string(6, '.') + std::string(6, '#'));
    dc.SetBkMode(OPAQUE);
    dc.MoveTo(0, 2);
    dc.LineTo(24, 2);
    EXPECT_EQ(Row(2, 16, 24), "##??????");
    EXPECT_EQ(dc.GetPixel(20, 2), kRed);
}

TEST_F(Raster, CosmeticPensAreOnePixelInEveryMappingMode)
{
    dc.SetMapMode(MM_HIMETRIC);
    CPen cosmetic(PS_SOLID, 0, kBlack);
    dc.SelectObject(&cosmetic);
    dc.MoveTo(0, -1000);  // 37.8 px down
    dc.LineTo(2000, -1000);
    // A geometric width scales with the mapping: 100 units is about 4 pixels.
    CPen wide(PS_SOLID, 100, kBlue);
    dc.SelectObject(&wide);
    dc.MoveTo(0, -250);
    dc.LineTo(2000, -250);
    dc.SetMapMode(MM_TEXT);
    EXPECT_EQ(Column(10, 36, 40), "..#.");  // 1000 units are 37.8 pixels
    std::string column = Column(20, 5, 15, kBlue);
    EXPECT_EQ(std::count(column.begin(), column.end(), '#'), 4) << column;
}

TEST_F(Raster, RectanglesFillThenOutlineAndExcludeRightAndBottom)
{
    CBrush red(kRed);
    dc.SelectObject(&red);
    dc.Rectangle(2, 2, 8, 6);
    EXPECT_EQ(Row(2, 0, 10), "..######..");
    EXPECT_EQ(Row(3, 0, 10, kRed), "..?####?..");
    EXPECT_EQ(Row(5, 0, 10), "..######..");
    EXPECT_EQ(dc.GetPixel(5, 6), kWhite);
    // Without a pen the fill is one pixel smaller each way.
    dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(20, 2, 26, 6);
    EXPECT_EQ(Row(2, 19, 27, kRed), ".#####..");
    EXPECT_EQ(Column(21, 1, 7, kRed), ".###..");
    // FillRect and FillSolidRect: right and bottom exclusive.
    RECT r{30, 2, 33, 4};
    dc.FillSolidRect(&r, kBlue);
    EXPECT_EQ(Row(2, 29, 34, kBlue), ".###.");
    EXPECT_EQ(dc.GetBkColor(), kBlue);  // left as the background colour
}

TEST_F(Raster, InsideFrameOutlinesStayInTheirBox)
{
    CPen pen(PS_INSIDEFRAME, 4, kBlue);
    dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(10, 10, 30, 30);
    EXPECT_EQ(Row(20, 8, 32, kBlue), "..####............####..");
    dc.Ellipse(34, 4, 54, 24);
    for (int x = 30; x < 60; ++x)
        EXPECT_NE(dc.GetPixel(x, 3), kBlue) << x;
    EXPECT_EQ(dc.GetPixel(34, 14), kBlue);
    EXPECT_EQ(dc.GetPixel(53, 14), kBlue);
    EXPECT_EQ(dc.GetPixel(54, 14), kWhite);
}

TEST_F(Raster, PolygonFillModes)
{
    // A five-pointed star: its centre is outside under ALTERNATE, inside under WINDING.
    POINT star[] = {{20, 2}, {32, 38}, {2, 14}, {38, 14}, {8, 38}};
    CBrush red(kRed);
    dc.SelectObject(&red);
    dc.SelectStockObject(NULL_PEN);
    dc.Polygon(star, 5);
    EXPECT_EQ(dc.GetPixel(20, 20), kWhite);
    EXPECT_EQ(dc.GetPixel(20, 10), kRed);
    dc.SetPolyFillMode(WINDING);
    dc.Polygon(star, 5);
    EXPECT_EQ(dc.GetPixel(20, 20), kRed);
}

TEST_F(Raster, EdgesAndFrameControlsUseTheSystemColours)
{
    dc.Draw3dRect(2, 2, 6, 4, kRed, kBlue);
    EXPECT_EQ(Row(2, 2, 8, kRed), "#####?");
    EXPECT_EQ(dc.GetPixel(7, 2), kBlue);
    EXPECT_EQ(Row(5, 2, 8, kBlue), "######");

    RECT edge{10, 2, 20, 12};
    dc.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(dc.GetPixel(10, 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(dc.GetPixel(11, 5), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(dc.GetPixel(19, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(dc.GetPixel(18, 5), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(edge.left, 12);  // BF_ADJUST leaves the inside
    EXPECT_EQ(edge.bottom, 10);

    RECT box{30, 2, 43, 15};
    dc.DrawFrameControl(&box, DFC_BUTTON, DFCS_BUTTONCHECK);
    std::string unchecked = Row(8, 32, 41, GetSysColor(COLOR_WINDOWTEXT));
    dc.DrawFrameControl(&box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    EXPECT_EQ(unchecked.find('#'), std::string::npos);
    EXPECT_NE(Row(8, 32, 41, GetSysColor(COLOR_WINDOWTEXT)).find('#'), std::string::npos);
    // In a wider cell the transparent box leaves the cell's background around it.
    RECT cell{0, 20, 40, 35};
    dc.FillSolidRect(&cell, kRed);
    dc.DrawFrameControl(&cell, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_TRANSPARENT);
    EXPECT_EQ(Row(27, 0, 13, kRed), "#############");
    EXPECT_NE(Row(27, 15, 26, GetSysColor(COLOR_WINDOWTEXT)).find('#'), std::string::npos);

    RECT arrow{44, 20, 60, 36};
    dc.DrawFrameControl(&arrow, DFC_SCROLL, DFCS_SCROLLDOWN);
    EXPECT_EQ(dc.GetPixel(52, 28), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(dc.GetPixel(46, 22), GetSysColor(COLOR_BTNFACE));
}

TEST_F(Raster, FocusRectDrawnTwiceRestoresThePixels)
{
    RECT r{4, 4, 20, 12};
    dc.FillSolidRect(&r, kRed);
    dc.DrawFocusRect(&r);
    EXPECT_EQ(dc.GetPixel(4, 4), RGB(0, 255, 255));  // inverted
    EXPECT_EQ(dc.GetPixel(5, 4), kRed);              // dotted
    dc.DrawFocusRect(&r);
    for (int x = 4; x < 20; ++x)
        EXPECT_EQ(dc.GetPixel(x, 4), kRed) << x;
}

TEST_F(Raster, ClippingKeepsEveryPrimitiveInside)
{
    dc.IntersectClipRect(10, 10, 20, 20);
    CBrush red(kRed);
    dc.SelectObject(&red);
    dc.Rectangle(0, 0, 64, 48);
    dc.Ellipse(0, 0, 64, 48);
    dc.MoveTo(0, 15);
    dc.LineTo(64, 15);
    RECT all{0, 0, 64, 48};
    dc.DrawEdge(&all, EDGE_RAISED, BF_RECT);
    dc.SelectClipRgn(nullptr);
    for (int y = 0; y < 48; y += 3) {
        for (int x = 0; x < 64; x += 3) {
            if (x < 10 || x >= 20 || y < 10 || y >= 20) {
                ASSERT_EQ(dc.GetPixel(x, y), kWhite) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(dc.GetPixel(12, 15), kBlack);
}

TEST_F(Raster, HugeCoordinatesAreClippedWithoutWalkingThem)
{
    dc.MoveTo(-2000000000, 5);
    dc.LineTo(2000000000, 5);
    EXPECT_EQ(Row(5, 0, 3), "###");
    dc.MoveTo(0, 0);
    EXPECT_TRUE(dc.LineTo(0x7FFFFFFF, 0x7FFFFFFF));
}

namespace {

// Distance from the pixel (x, y) to the segment a-b; pixel centres and points share their
// half-pixel offset, so whole-number coordinates compare directly.
double DistanceToSegment(double x, double y, POINT a, POINT b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, length2 = dx * dx + dy * dy;
    double t = length2 == 0 ? 0 : ((x - a.x) * dx + (y - a.y) * dy) / length2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

}  // namespace

TEST_F(Raster, WideRoundPensPaintEveryPixelWhoseCentreLiesWithinHalfTheWidth)
{
    struct Case {
        const char* name;
        UINT style;
        int width;
        std::vector<POINT> points;
        bool clipped;  // drawn through a clip of two boxes
    };
    const Case cases[] = {
        {"spike", PS_SOLID, 3, {{5, 40}, {6, 3}, {7, 40}, {9, 20}}, false},
        {"shallow then steep", PS_INSIDEFRAME, 5, {{-6, 10}, {60, 14}, {30, 52}}, false},
        {"trace of one value per column", PS_SOLID, 3, {{10, 30}, {11, 8}, {12, 9}, {13, 44}, {14, 44}, {15, 2}}, false},
        {"clipped", PS_SOLID, 7, {{0, 0}, {63, 47}, {0, 47}}, true},
        {"far outside", PS_SOLID, 3, {{-2000000000, 20}, {2000000000, 20}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dc.SelectClipRgn(nullptr);
        dc.FillSolidRect(0, 0, 64, 48, kWhite);
        if (c.clipped) {
            dc.IntersectClipRect(4, 4, 60, 44);
            dc.ExcludeClipRect(20, 10, 40, 30);
        }
        CPen pen(c.style, c.width, kBlue);
        CPen* old = dc.SelectObject(&pen);
        // In two pieces that share a point, as long traces are drawn.
        const int half = static_cast<int>(c.points.size()) / 2;
        dc.Polyline(c.points.data(), half + 1);
        if (half + 1 < static_cast<int>(c.points.size()))
            dc.Polyline(c.points.data() + half, static_cast<int>(c.points.size()) - half);
        dc.SelectObject(old);
        dc.SelectClipRgn(nullptr);
        int wrong = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                double nearest = 1e9;
                for (size_t i = 0; i + 1 < c.points.size(); ++i)
                    nearest = std::min(nearest, DistanceToSegment(x, y, c.points[i], c.points[i + 1]));
                const bool inClip = !c.clipped || (x >= 4 && x < 60 && y >= 4 && y < 44 && !(x >= 20 && x < 40 && y >= 10 && y < 30));
                const COLORREF expected = inClip && nearest <= c.width / 2.0 ? kBlue : kWhite;
                if (dc.GetPixel(x, y) != expected && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " at distance " << nearest;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

namespace {

// The pixels of a one-pixel line from a to b, end left out: along the longer axis one pixel per
// step, the other coordinate at step i of n being i * d / n rounded half away from zero.
std::vector<POINT> ExpectedLinePixels(POINT a, POINT b)
{
    const long long dx = b.x - a.x, dy = b.y - a.y;
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    const auto rounded = [n](long long v) { return v >= 0 ? (2 * v + n) / (2 * n) : -((-2 * v + n) / (2 * n)); };
    std::vector<POINT> pixels;
    for (long long i = 0; i < n; ++i) {
        if (std::llabs(dx) >= std::llabs(dy))
            pixels.push_back({LONG(a.x + (dx > 0 ? i : -i)), LONG(a.y + rounded(i * dy))});
        else
            pixels.push_back({LONG(a.x + rounded(i * dx)), LONG(a.y + (dy > 0 ? i : -i))});
    }
    return pixels;
}

}  // namespace

TEST_F(Raster, OnePixelLinesRoundTheirMinorStepHalfAwayFromZeroInEveryOctant)
{
    // Every pixel of the picture against the rule, for lines in all eight directions with slopes
    // that round on exact halves, lines entering from outside, and a clip of two boxes.
    struct Case {
        POINT a, b;
    };
    const Case lines[] = {
        {{2, 2}, {61, 9}},   {{61, 12}, {2, 5}},  {{3, 45}, {60, 40}}, {{60, 30}, {4, 37}},
        {{10, 1}, {13, 46}}, {{20, 46}, {27, 1}}, {{40, 2}, {33, 45}}, {{50, 44}, {45, 3}},
        {{0, 20}, {4, 22}},  {{7, 20}, {3, 22}},  {{-30, -20}, {90, 60}}, {{70, -5}, {-8, 50}},
        {{5, 5}, {5, 5}},    {{63, 0}, {0, 47}},
    };
    for (bool clipped : {false, true}) {
        SCOPED_TRACE(clipped ? "clipped" : "whole");
        dc.SelectClipRgn(nullptr);
        dc.FillSolidRect(0, 0, 64, 48, kWhite);
        if (clipped) {
            dc.IntersectClipRect(4, 4, 60, 44);
            dc.ExcludeClipRect(20, 10, 40, 30);
        }
        std::vector<std::string> expected(48, std::string(64, '.'));
        for (const Case& line : lines) {
            dc.MoveTo(line.a);
            dc.LineTo(line.b);
            for (const POINT& p : ExpectedLinePixels(line.a, line.b)) {
                const bool inClip = !clipped || (p.x >= 4 && p.x < 60 && p.y >= 4 && p.y < 44 &&
                                                 !(p.x >= 20 && p.x < 40 && p.y >= 10 && p.y < 30));
                if (p.x >= 0 && p.x < 64 && p.y >= 0 && p.y < 48 && inClip)
                    expected[p.y][p.x] = '#';
            }
        }
        dc.SelectClipRgn(nullptr);
        for (int y = 0; y < 48; ++y)
            EXPECT_EQ(Row(y, 0, 64), expected[y]) << "row " << y;
    }
}

TEST_F(Raster, LongOnePixelPolylinesAreThePixelsOfEachSegmentByTheRule)
{
    // A long polyline, as the XY graph draws: a random walk of short and long, zero-length and
    // one-pixel segments, some leaving the picture, through no clip, one box (the quick path) and
    // two boxes. Every pixel against the rule.
    constexpr int W = 301, H = 203;
    uint32_t state = 46;
    const auto next = [&](int range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(range));
    };
    std::vector<POINT> points{{150, 100}};
    for (int i = 0; i < 900; ++i) {
        const POINT at = points.back();
        switch (next(6)) {
        case 0: points.push_back(at); break;
        case 1: points.push_back({at.x + next(3) - 1, at.y + next(3) - 1}); break;
        case 2: points.push_back({next(W + 80) - 40, next(H + 60) - 30}); break;
        default: points.push_back({std::clamp(at.x + next(81) - 40, -10, W + 10), std::clamp(at.y + next(61) - 30, -10, H + 10)});
        }
    }
    struct Clip {
        const char* name;
        RECT inside;        // empty for none
        RECT cutOut;        // empty for none
    };
    const Clip clips[] = {{"whole", {}, {}}, {"one box", {7, 5, 290, 196}, {}}, {"two boxes", {7, 5, 290, 196}, {100, 40, 180, 120}}};
    for (const Clip& clip : clips) {
        SCOPED_TRACE(clip.name);
        CDC picture;
        picture.Attach(platform::gdi::CreateImageDC(W, H, true));
        picture.FillSolidRect(0, 0, W, H, kWhite);
        const auto inClip = [&](POINT p) {
            const auto in = [&](const RECT& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; };
            return p.x >= 0 && p.x < W && p.y >= 0 && p.y < H && (clip.inside.right == 0 || in(clip.inside)) &&
                   (clip.cutOut.right == 0 || !in(clip.cutOut));
        };
        if (clip.inside.right != 0)
            picture.IntersectClipRect(&clip.inside);
        if (clip.cutOut.right != 0)
            picture.ExcludeClipRect(&clip.cutOut);
        CPen pen(PS_SOLID, 1, kBlue);
        CPen* old = picture.SelectObject(&pen);
        picture.Polyline(points.data(), static_cast<int>(points.size()));
        picture.SelectObject(old);
        std::vector<bool> expected(W * H, false);
        for (size_t i = 1; i < points.size(); ++i)
            for (const POINT& p : ExpectedLinePixels(points[i - 1], points[i]))
                if (inClip(p))
                    expected[p.y * W + p.x] = true;
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if ((picture.GetPixel(x, y) == kBlue) != expected[y * W + x] && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y;
        EXPECT_EQ(wrong, 0);
    }
}

namespace {

struct EllipseCase {
    const char* name;
    int width, height;
    DWORD penStyle;  // PS_NULL for no outline
    int penWidth;
    bool filled;
};

// What Cairo draws, unantialiased, for an ellipse in a device box: the fill, then the pen's
// outline, centred on the box's edge or kept inside it (inside-frame and one-pixel pens).
void CairoEllipse(cairo_t* cr, const RECT& box, const EllipseCase& c, COLORREF fill, COLORREF outline)
{
    const auto path = [&](double inset) {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, (box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
        cairo_scale(cr, std::max((box.right - box.left) / 2.0 - inset, 0.01),
                    std::max((box.bottom - box.top) / 2.0 - inset, 0.01));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    };
    const auto source = [cr](COLORREF colour) {
        cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
    };
    if (c.filled) {
        path(0);
        source(fill);
        cairo_fill(cr);
    }
    if ((c.penStyle & PS_STYLE_MASK) != PS_NULL) {
        const int width = std::max(c.penWidth, 1);
        path((c.penStyle & PS_STYLE_MASK) == PS_INSIDEFRAME || width == 1 ? width / 2.0 : 0.0);
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, (c.penStyle & PS_ENDCAP_MASK) == PS_ENDCAP_FLAT ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        source(outline);
        cairo_stroke(cr);
    }
}

}  // namespace

TEST_F(Raster, SmallEllipsesTakeCairosPixelsWhereverTheyAreDrawn)
{
    // Dots and rings are drawn by the thousand, so their pixels are worked out once per shape;
    // every copy must still be what Cairo draws at its own place, then clipped. (The reference is
    // drawn whole, on a larger surface, and clipped after: where a clip cuts a ring, Cairo may
    // paint the pen along the cut, which is no part of the ring.)
    const EllipseCase cases[] = {
        {"dot", 4, 4, PS_INSIDEFRAME, 1, true},
        {"ring", 6, 6, PS_INSIDEFRAME, 1, true},
        {"odd box", 5, 7, PS_SOLID, 1, true},
        {"wide pen on the edge", 9, 6, PS_SOLID, 3, true},
        {"wide inside frame", 11, 11, PS_INSIDEFRAME, 4, false},
        {"flat ends", 8, 5, PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 3, true},
        {"no pen", 7, 4, PS_NULL, 0, true},
        {"printed dot", 40, 40, PS_INSIDEFRAME, 6, true},
    };
    const COLORREF fill = RGB(10, 200, 30), outline = RGB(120, 0, 220);
    constexpr int margin = 16;
    cairo_surface_t* reference = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64 + 2 * margin, 48 + 2 * margin);
    for (const EllipseCase& c : cases) {
        for (bool clipped : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (clipped ? ", clipped" : ""));
            dc.SelectClipRgn(nullptr);
            dc.FillSolidRect(0, 0, 64, 48, kWhite);
            cairo_t* cr = cairo_create(reference);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            cairo_translate(cr, margin, margin);
            if (clipped) {
                dc.IntersectClipRect(4, 4, 60, 44);
                dc.ExcludeClipRect(20, 10, 40, 30);
            }
            CPen pen;
            if (c.penStyle == PS_NULL) {
                dc.SelectStockObject(NULL_PEN);
            } else if (c.penStyle & PS_GEOMETRIC) {
                LOGBRUSH brush{BS_SOLID, outline, 0};
                pen.CreatePen(c.penStyle, c.penWidth, &brush);
                dc.SelectObject(&pen);
            } else {
                pen.CreatePen(c.penStyle, c.penWidth, outline);
                dc.SelectObject(&pen);
            }
            CBrush brush(fill);
            if (c.filled)
                dc.SelectObject(&brush);
            else
                dc.SelectStockObject(NULL_BRUSH);
            // Corners on even and odd pixels, some boxes half off the picture; given bottom up
            // as the graphs give them.
            for (int y = -5; y < 48; y += 7) {
                for (int x = -4 + (y & 1); x < 64; x += 9) {
                    dc.Ellipse(x, y + c.height, x + c.width, y);
                    CairoEllipse(cr, {x, y, x + c.width, y + c.height}, c, fill, outline);
                }
            }
            dc.SelectStockObject(BLACK_PEN);
            dc.SelectStockObject(WHITE_BRUSH);
            cairo_destroy(cr);
            cairo_surface_flush(reference);
            dc.SelectClipRgn(nullptr);
            const auto* data = cairo_image_surface_get_data(reference);
            const int stride = cairo_image_surface_get_stride(reference);
            int wrong = 0;
            for (int y = 0; y < 48; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const uint32_t p = reinterpret_cast<const uint32_t*>(data + (y + margin) * stride)[x + margin];
                    const bool inClip = !clipped || (x >= 4 && x < 60 && y >= 4 && y < 44 &&
                                                     !(x >= 20 && x < 40 && y >= 10 && y < 30));
                    const COLORREF expected = inClip ? RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) : kWhite;
                    if (dc.GetPixel(x, y) != expected && ++wrong <= 5)
                        ADD_FAILURE() << "pixel " << x << "," << y << " " << std::hex << dc.GetPixel(x, y) << " not " << expected;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
    cairo_surface_destroy(reference);
}

TEST(RasterColouredLines, PolylinesInColoursAreThePixelsOfAPenMadeForEach)
{
    // Short lines in changing colours crossing one another, as a trace coloured by a second
    // channel draws them, in and out of a clip of two boxes: drawn together they must leave the
    // picture of drawing each with its own pen, later lines over earlier ones.
    uint32_t state = 7;
    const auto next = [&](int range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(range));
    };
    for (const bool clipped : {false, true}) {
        for (const int width : {3, 5}) {
            SCOPED_TRACE(std::to_string(width) + (clipped ? " clipped" : ""));
            std::vector<POINT> points;
            std::vector<int> counts;
            std::vector<COLORREF> colours;
            for (int line = 0; line < 60; ++line) {
                const int count = 2 + next(4);
                POINT at{next(80) - 8, next(60) - 6};
                for (int i = 0; i < count; ++i) {
                    points.push_back(at);
                    at = {at.x + next(9) - 3, next(60) - 6};
                }
                counts.push_back(count);
                colours.push_back(RGB(next(3) * 100, 40, next(2) * 200));
            }
            CDC together, alone;
            for (CDC* dc : {&together, &alone}) {
                dc->Attach(platform::gdi::CreateImageDC(64, 48));
                dc->FillSolidRect(0, 0, 64, 48, kWhite);
                if (clipped) {
                    dc->IntersectClipRect(4, 4, 60, 44);
                    dc->ExcludeClipRect(20, 10, 40, 30);
                }
            }
            platform::gdi::PolylinesInColours(together.GetSafeHdc(), points.data(), counts.data(), colours.data(),
                                              static_cast<int>(counts.size()), width);
            const POINT* first = points.data();
            for (size_t i = 0; i < counts.size(); ++i) {
                CPen pen(PS_INSIDEFRAME, width, colours[i]);
                CPen* old = alone.SelectObject(&pen);
                alone.Polyline(first, counts[i]);
                alone.SelectObject(old);
                first += counts[i];
            }
            int wrong = 0;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x)
                    if (together.GetPixel(x, y) != alone.GetPixel(x, y) && ++wrong <= 5)
                        ADD_FAILURE() << "pixel " << x << "," << y;
            EXPECT_EQ(wrong, 0);
        }
    }
    CDC::DeleteTempMap();
    platform::gdi::DeleteTemporaryObjects();
}
