#pragma once
// Drawing steps the graph windows share, on top of the numbers of PlotGeometry.

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "views/PlotGeometry.h"
#include "views/ViewSetProfile.h"

#include <vector>

struct DRK_MEASURE;
class CWnd;

namespace GraphPainting {

// A printed graph's background and grid: white paper, grey lines, whatever the screen colours.
constexpr COLORREF PAPER_WHITE = 0xFFFFFF;
constexpr COLORREF PRINT_GRID = 0x808080;

// A channel record's name (a fixed field, not always terminated); empty for no record.
CString ChannelName(const DRK_MEASURE* record);

// A value axis of a measure in its rectangle: the axis line and the horizontal grid across the
// plot in the grid pen, ticks and labels in the channel's colour.
void PaintValueAxis(CDC* dc, const CRect& axis, const CRect& plot, const CStoredMeas& m, bool leftSide, bool grid,
                    int lineHeight, CPen* gridPen, COLORREF colour);

// The four edges of a rectangle in the current pen, without filling it.
void OutlineRect(CDC* dc, const CRect& r);

// A right click at a client point: inside the plot, the graphs' popup menu at the point in screen
// coordinates (for the keyboard's (-1, -1) at the client area's top left plus (5, 5)), owned by
// the window's top-level ancestor so its commands reach the frame and the active view.
void OpenMenuInPlot(CWnd* wnd, const CRect& plot, CPoint pt);

// A polyline in a PS_INSIDEFRAME pen, drawn in pieces that share their end points. A line
// through many points crossing the area at every step meets hundreds of its own edges on every
// scanline when drawn as one path; the pieces draw the same pixels (the pen's ends and joins are
// both round) at a small part of the cost.
void DrawPolyline(CDC* dc, const std::vector<POINT>& points, int width, COLORREF colour);

// Lines of segments in colours: a segment that follows the one before in the same colour
// lengthens its line, any other starts a new one.
struct ColouredLines
{
    std::vector<POINT> points;
    std::vector<int> counts;  // of each line's points
    std::vector<COLORREF> colours;
    // The segment from `from` to `to`; `joined` when the segment before it ended at `from`.
    void Add(POINT from, POINT to, COLORREF colour, bool joined);
};
// The lines one after another, each in a PS_INSIDEFRAME pen of its colour, later lines over
// earlier ones. On screen an odd width is drawn by the platform's exact rasteriser, all lines at
// once (each pixel written once, however often the colour changes); other pens line by line.
void DrawColouredLines(CDC* dc, const ColouredLines& lines, int width);

// One line of the cursor's value boxes: a measure's name and value text in an area, for a run.
struct ValueBoxEntry
{
    const CStoredMeas* meas = nullptr;
    CString name;
    CString value;
    CRect area;
    int run = 0;
};
// The value boxes at the top right of their areas, one per run-0 entry, with the values of the
// run-1 entry of the same measure beside it: stacked by entry position in the overlapped
// placement, by the count already placed in the measure's group in the mixed one, at the area's
// top otherwise. Widths are measured in the context's current font, the texts drawn in the
// stock ANSI_VAR_FONT in the channel's colour; the box outline uses the selected pen.
void DrawValueBoxes(CDC* dc, const std::vector<ValueBoxEntry>& entries, const ViewSetProfile& profile, int view,
                    int runs, int lineHeight, COLORREF background);

// The font of a graph's axis labels: the stock ANSI_VAR_FONT on screen. A page runs in 0.01 mm,
// where the stock font's 11 units would print a tenth of a millimetre tall, so a printed graph
// uses the same face at 8 points. Begin starts a drawing pass into a context; Select then puts
// the label font into it and gives the font selected before.
class LabelFont
{
public:
    void Begin(CDC* dc);
    CGdiObject* Select(CDC* dc);
    // The pass's line height: the label font's, negated, on paper (y runs upwards there); the
    // context's current font's on screen.
    int LineHeight(CDC* dc);

private:
    CFont m_printed;
    bool m_printing = false;
};

// The cached picture of a graph window: a memory context and a bitmap of the client size.
// MakeCache makes them when either is missing and says whether it did (the caller then draws
// into the cache); DropCache deletes them when both exist; ReleaseCache deletes whatever exists.
bool MakeCache(CDC& cacheDC, CBitmap& cacheBitmap, CDC* paintDC, const CRect& client);
void DropCache(CDC& cacheDC, CBitmap& cacheBitmap);
void ReleaseCache(CDC& cacheDC, CBitmap& cacheBitmap);

// Calls draw(rect, measure, place) for each measure of a list of own-axis measures with its axis
// column between top and bottom: dealt to the left and right in list order.
template <class DrawAxis>
void ForEachOwnAxis(const CStoredMeasList& measures, const CRect& drawRect, int axisWidth, int top, int bottom,
                    DrawAxis draw)
{
    const int count = static_cast<int>(measures.GetCount());
    int i = 0;
    for (POSITION at = measures.GetHeadPosition(); at != nullptr; ++i) {
        const CStoredMeas* m = measures.GetNext(at);
        PlotGeometry::AxisPlace place;
        if (!PlotGeometry::PlaceAxis(i, count, place))
            return;
        draw(PlotGeometry::AxisRect(drawRect, place, axisWidth, top, bottom), m, place);
    }
}

} // namespace GraphPainting
