// The XY graph window: settings, the cached picture, the drawing pass with its three layouts and
// the axes. The pairs, the cursor crosses and the mouse readouts are in CWndXYGraphPairs.cpp.

#include "views/CWndXYGraph.h"

#include "app/ui/CVelloranDoc.h"
#include "controls/CMemDC.h"
#include "platform/ui/CPaintDC.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "views/GraphPainting.h"
#include "views/ValueFormat.h"
#include "views/ViewSetProfile.h"

IMPLEMENT_DYNAMIC(CWndXYGraph, CWnd)

BEGIN_MESSAGE_MAP(CWndXYGraph, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

using GraphPainting::PAPER_WHITE;
using GraphPainting::PRINT_GRID;

constexpr int SCREEN_AXIS_WIDTH = 50;
constexpr int PRINT_AXIS_WIDTH = 1200;

// The screen pass's records and geometry, kept across a printed page.
struct ScreenState
{
    // Copies of the screen pass's records and geometry, taken before a printed pass overwrites
    // them.
    CArray<CWndXYGraph::ProCursore, const CWndXYGraph::ProCursore&> cursors;
    CRect draw, plot;
    int32_t lineHeight = 0;
    int32_t maxMixedAxes = 0;
    int32_t mixedGroups = 0;
};

} // namespace

CWndXYGraph::CWndXYGraph(int view, ViewSetProfile* profile, CVelloranDoc* doc) :
    m_nView(view), m_pProfile(profile), m_pDoc(doc)
{
}

CWndXYGraph::~CWndXYGraph()
{
    // Frees the cached picture and the grid pen that the window holds.
    GraphPainting::ReleaseCache(m_dcCache, m_bmpCache);
    DeleteGridPen();
}

BOOL CWndXYGraph::PreCreateWindow(CREATESTRUCT& cs)
{
    // Replaces the creator's style with a visible child window.
    cs.style = WS_CHILD | WS_VISIBLE;
    return CWnd::PreCreateWindow(cs);
}

// ---- settings and cache

void CWndXYGraph::LoadSettings()
{
    // Copies this view's drawing sizes and type from the profile; the cache reset makes the next
    // paint redraw with them.
    const int v = m_nView;
    m_nCirclesDim = m_pProfile->CirclesDim[v];
    m_nLineDim = m_pProfile->LineDim[v];
    m_nDotsDim = m_pProfile->DotsDim[v];
    m_nDrawType = m_pProfile->DrawType[v];
    ResetCache();
}

void CWndXYGraph::ResetCache()
{
    GraphPainting::DropCache(m_dcCache, m_bmpCache);
    // The records point at stored measures and run channels, which may be gone once the view
    // resets; the next pass and mouse move build them anew.
    m_arrCursors.RemoveAll();
    m_arrReadouts.RemoveAll();
    // Invalidates only once the window exists, so LoadSettings may run before creation.
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

void CWndXYGraph::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // The cache matches the old client size, so it is dropped and rebuilt at the next paint.
    ResetCache();
}

void CWndXYGraph::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Draw runs only when MakeCache returns true; otherwise the picture from an earlier pass is
    // blitted as it is.
    if (GraphPainting::MakeCache(m_dcCache, m_bmpCache, &dc, client))
        Draw(&m_dcCache, &client);
    CMemDC memDC(&dc);
    memDC.BitBlt(0, 0, client.Width(), client.Height(), &m_dcCache, 0, 0, SRCCOPY);
    // The cursor and the readouts go onto the copy, not into the cache, so they can change at
    // every paint without a new drawing pass.
    DrawCursor(&memDC);
    DrawReadouts(&memDC);
}

// ---- the drawing pass

void CWndXYGraph::TakeColours(bool printing)
{
    // Printed pages take the profile's print colours for this view, and the screen takes its view
    // colours.
    const PlotColours& c = printing ? m_pProfile->PrintColours[m_nView] : m_pProfile->ViewColours[m_nView];
    m_crBackground = c.Background;
    m_crGrid = c.Grid;
    m_crCursor = c.Cursor;
}

void CWndXYGraph::CheckChannels()
{
    const int runs = m_pDoc->GetShownRunCount();
    if (runs == 0)
        return;
    CDRK* file = m_pDoc->GetShownRun(0)->GetOwner();
    // The fallback is the name of the file's first channel.
    const CString first = GraphPainting::ChannelName(file->GetMeasureRecord(0));
    if (file->GetMeasureCount() > 0) {
        // An X1 or colour measure that the first run's file does not hold is replaced by that
        // file's first channel. X2 is checked against the second run's file, and only when exactly
        // two runs are shown.
        if (file->FindMeasure(m_pProfile->MeasureX1[m_nView].nome) < 0)
            m_pProfile->SetMeasureX1(m_nView, first);
        if (file->FindMeasure(m_pProfile->Measure3D1[m_nView].nome) < 0)
            m_pProfile->SetMeasure3D(m_nView, first);
    }
    if (runs == 2) {
        CDRK* second = m_pDoc->GetShownRun(1)->GetOwner();
        if (second->GetMeasureCount() > 0 && second->FindMeasure(m_pProfile->MeasureX2[m_nView].nome) < 0)
            m_pProfile->SetMeasureX2(m_nView, GraphPainting::ChannelName(second->GetMeasureRecord(0)));
    }
}

void CWndXYGraph::Draw(CDC* pDC, CRect* rect)
{
    const bool printing = pDC->IsPrinting() != FALSE;
    ScreenState screen;
    if (printing) {
        // Saved before the pass, which overwrites all these members while laying out the page.
        screen.cursors.Copy(m_arrCursors);
        screen.draw = m_rcDraw;
        screen.plot = m_rcPlot;
        screen.lineHeight = m_nLineHeight;
        screen.maxMixedAxes = m_nMaxMixedAxes;
        screen.mixedGroups = m_nMixedGroups;
    }

    m_labelFont.Begin(pDC);
    m_nLineHeight = m_labelFont.LineHeight(pDC);
    CheckChannels();

    m_rcDraw = *rect;
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    TakeColours(printing);
    // A printed page is laid out in MM_HIMETRIC units and the screen in pixels.
    const int oldMapMode = pDC->SetMapMode(printing ? MM_HIMETRIC : MM_TEXT);
    pDC->FillSolidRect(&m_rcDraw, printing ? PAPER_WHITE : m_crBackground);
    // Cleared so that the layout pass rebuilds the cursor records for this picture.
    m_arrCursors.RemoveAll();

    // Placement 1 overlaps every measure in one plot, 2 stacks the mixed groups in rows, and any
    // other value tiles one row per shown measure.
    switch (m_pProfile->Placement[m_nView]) {
    case 1:
        DrawOverlapped(pDC);
        break;
    case 2:
        DrawMixed(pDC);
        break;
    default:
        DrawTiled(pDC);
        break;
    }

    pDC->SetMapMode(oldMapMode);
    pDC->SetBkMode(oldBkMode);

    // A printed page leaves the screen's records and geometry as they were, so the cursor and the
    // readouts over the cached picture stay right.
    if (printing) {
        m_arrCursors.Copy(screen.cursors);
        m_rcDraw = screen.draw;
        m_rcPlot = screen.plot;
        m_nLineHeight = screen.lineHeight;
        m_nMaxMixedAxes = screen.maxMixedAxes;
        m_nMixedGroups = screen.mixedGroups;
        // The colours go back to the screen set too, since TakeColours(true) replaced them for the
        // page.
        TakeColours(false);
    }
}

int CWndXYGraph::AxisWidth(CDC* dc) const
{
    // The axis column is 50 pixels on screen and 1200 map units when printing.
    return dc->IsPrinting() ? PRINT_AXIS_WIDTH : SCREEN_AXIS_WIDTH;
}

const CStoredMeas* CWndXYGraph::HorizontalMeasure(int nRun) const
{
    // Run 0 pairs against X1, and any other run pairs against X2.
    return nRun == 0 ? &m_pProfile->MeasureX1[m_nView] : &m_pProfile->MeasureX2[m_nView];
}

bool CWndXYGraph::BeginLayout(CDC* dc, int leftAxes, int rightAxes)
{
    CreateGridPen(dc);
    const int runs = m_pDoc->GetShownRunCount();
    const int a = AxisWidth(dc);
    // The plot leaves leftAxes and rightAxes axis columns at its sides and one band of
    // m_nLineHeight + 6 per run at the bottom for the horizontal axes. For example, a line height
    // of 14 with two runs puts the plot's bottom 40 above the draw area's bottom.
    m_rcPlot = CRect(m_rcDraw.left + a * leftAxes, m_rcDraw.top + 1, m_rcDraw.right - a * rightAxes,
                     m_rcDraw.bottom - runs * (m_nLineHeight + 6));
    FillPlot(dc);
    // The plot is filled and the grid pen created even when no run is shown, so EndLayout must
    // still be called to release the pen.
    return runs > 0;
}

void CWndXYGraph::EndLayout(CDC* dc, CGdiObject* oldFont)
{
    dc->SelectObject(oldFont);
    // Deleting the pen lets the next pass create it again in the grid colour of the screen or the
    // page; CreateGridPen skips creation while m_bToolsCreated is set.
    DeleteGridPen();
}

void CWndXYGraph::FillPlot(CDC* dc)
{
    dc->FillSolidRect(&m_rcPlot, dc->IsPrinting() ? PAPER_WHITE : m_crBackground);
}

void CWndXYGraph::DrawOverlapped(CDC* dc)
{
    CGdiObject* oldFont = m_labelFont.Select(dc);
    CStoredMeasList axes;
    m_pProfile->GetOverlappedMeasures(m_nView, axes);
    // The overlapped axes are split into left and right columns by their count, and all of them
    // span the full plot height.
    const PlotGeometry::AxisColumns columns = PlotGeometry::ColumnsForAxes(static_cast<int>(axes.GetCount()));
    if (BeginLayout(dc, columns.left, columns.right)) {
        const int runs = m_pDoc->GetShownRunCount();
        // Only the last run's horizontal axis draws the vertical grid.
        DrawHorizontalAxes(dc, runs - 1);
        DrawAxes(dc, axes, m_rcPlot.top, m_rcPlot.bottom);
        CStoredMeasList shown;
        m_pProfile->GetShownMeasures(m_nView, shown);
        for (int r = 0; r < runs; ++r) {
            for (POSITION at = shown.GetHeadPosition(); at != nullptr;)
                DrawPairs(dc, m_rcPlot, r, HorizontalMeasure(r), shown.GetNext(at));
        }
    }
    EndLayout(dc, oldFont);
}

void CWndXYGraph::DrawMixed(CDC* dc)
{
    CGdiObject* oldFont = m_labelFont.Select(dc);
    m_nMixedGroups = m_pProfile->GetMixedGroupCount(m_nView);
    m_nMaxMixedAxes = m_pProfile->GetMaxMixedAxes(m_nView);
    // The side columns are sized for the group with the most axes, so all rows line up.
    const PlotGeometry::AxisColumns columns = PlotGeometry::ColumnsForAxes(m_nMaxMixedAxes);
    if (BeginLayout(dc, columns.left, columns.right)) {
        const int runs = m_pDoc->GetShownRunCount();
        // The vertical grid comes from run 0's horizontal axis.
        DrawHorizontalAxes(dc, 0);
        CStoredMeasList shown;
        m_pProfile->GetShownMeasures(m_nView, shown);
        for (int g = 0; g < m_nMixedGroups; ++g) {
            const CRect row = PlotGeometry::Row(m_rcPlot, g, m_nMixedGroups);
            CStoredMeasList axes;
            m_pProfile->GetMixedMeasures(m_nView, g, axes);
            DrawAxes(dc, axes, row.top, row.bottom);
            for (int r = 0; r < runs; ++r) {
                for (POSITION at = shown.GetHeadPosition(); at != nullptr;) {
                    const CStoredMeas* m = shown.GetNext(at);
                    // A measure is drawn only in the row of its own mixed group.
                    if (m->nMixed == g)
                        DrawPairs(dc, row, r, HorizontalMeasure(r), m);
                }
            }
        }
    }
    EndLayout(dc, oldFont);
}

void CWndXYGraph::DrawTiled(CDC* dc)
{
    CGdiObject* oldFont = m_labelFont.Select(dc);
    if (BeginLayout(dc, 1, 0)) {
        const int runs = m_pDoc->GetShownRunCount();
        // One row per shown measure, each with its own left axis.
        const int rows = m_pProfile->GetShownCount(m_nView);
        DrawHorizontalAxes(dc, runs - 1);
        CStoredMeasList shown;
        m_pProfile->GetShownMeasures(m_nView, shown);
        int k = 0;
        for (POSITION at = shown.GetHeadPosition(); at != nullptr; ++k) {
            const CStoredMeas* m = shown.GetNext(at);
            const CRect row = PlotGeometry::Row(m_rcPlot, k, rows);
            // The axis column ends one pixel left of the plot.
            DrawLeftAxis(dc, CRect(m_rcDraw.left, row.top, m_rcPlot.left - 1, row.bottom), m, true);
            DrawPairs(dc, row, 0, HorizontalMeasure(0), m);
        }
        k = 0;
        // A second run is drawn into the same rows only when exactly two runs are shown.
        for (POSITION at = shown.GetHeadPosition(); runs == 2 && at != nullptr; ++k)
            DrawPairs(dc, PlotGeometry::Row(m_rcPlot, k, rows), 1, HorizontalMeasure(1), shown.GetNext(at));
    }
    EndLayout(dc, oldFont);
}

void CWndXYGraph::CreateGridPen(CDC* dc)
{
    if (m_bToolsCreated)
        return;
    // A width of 0 gives a one-pixel pen whatever the mapping mode; printing uses PRINT_GRID.
    m_penGrid.CreatePen(PS_SOLID, 0, dc->IsPrinting() ? PRINT_GRID : m_crGrid);
    m_bToolsCreated = TRUE;
}

void CWndXYGraph::DeleteGridPen()
{
    m_penGrid.DeleteObject();
    m_bToolsCreated = FALSE;
}

// ---- axes

void CWndXYGraph::DrawHorizontalAxes(CDC* dc, int gridRun)
{
    const int runs = m_pDoc->GetShownRunCount();
    const int h = m_nLineHeight;
    for (int i = 0; i < runs; ++i) {
        // Bands are counted up from the bottom, with run 0 lowest. With a line height of 14, run
        // 0's band spans bottom - 19 to bottom - 1, and run 1's band sits 20 higher.
        const CRect band(m_rcPlot.left, m_rcDraw.bottom - i * (h + 6) - h - 5, m_rcPlot.right,
                         m_rcDraw.bottom - i * (h + 6) - 1);
        // Ten divisions per horizontal scale; only the run named by gridRun draws the vertical
        // grid.
        DrawHorizontalAxis(dc, band, HorizontalMeasure(i), 10, i == gridRun);
    }
}

void CWndXYGraph::DrawHorizontalAxis(CDC* dc, const CRect& band, const CStoredMeas* m, int divisions, bool grid)
{
    CPen* oldPen = dc->SelectObject(&m_penGrid);
    dc->MoveTo(band.left, band.top);
    dc->LineTo(band.right, band.top);
    const PlotGeometry::Ticks ticks = ComputeTicks(m->iniz, m->fine, divisions);
    if (ticks.count < 0) {
        dc->SelectObject(oldPen);
        return;  // a scale without span: the axis line alone
    }
    const double span = static_cast<double>(m->fine) - m->iniz;
    const auto x = [&](double v) {
        // Linear map from iniz..fine onto the band: with iniz 0, fine 100 and a band from 100 to
        // 500, the value 25 lands at 100 + 25 × 400 / 100 = 200.
        return band.left + PlotGeometry::TruncToInt((v - m->iniz) * (static_cast<double>(band.right) - band.left) / span);
    };
    if (grid) {
        const auto vertical = [&](int at) {
            dc->MoveTo(at, m_rcPlot.bottom);
            dc->LineTo(at, m_rcPlot.top);
        };
        // Grid lines are drawn at both scale ends as well as at every tick, through the whole plot
        // height.
        vertical(x(m->iniz));
        for (int k = 0; k <= ticks.count; ++k)
            vertical(x(ticks.At(k)));
        vertical(x(m->fine));
    }
    const COLORREF oldText = dc->SetTextColor(m_crGrid);
    for (int k = 0; k <= ticks.count; ++k) {
        const int at = x(ticks.At(k));
        const CString text = FormatMeasureValue(m->fmt, ticks.At(k));
        dc->MoveTo(at, band.top);
        // A 3-pixel tick goes under the axis line, and its label goes 6 pixels below the axis,
        // placed around the tick by CentredLabelLeft within the band's ends.
        dc->LineTo(at, band.top + 3);
        const int width = dc->GetTextExtent(text).cx;
        dc->TextOut(PlotGeometry::CentredLabelLeft(at, width, band.left, band.right), band.top + 6, text);
    }
    dc->SetTextColor(oldText);
    dc->SelectObject(oldPen);
}

void CWndXYGraph::DrawLeftAxis(CDC* dc, const CRect& axis, const CStoredMeas* m, bool grid)
{
    // Axis colours follow run 0's colour for the measure.
    const COLORREF colour = m_pProfile->GetChannelColour(m_nView, 0, m_pDoc->GetShownRunCount(), m->nome);
    GraphPainting::PaintValueAxis(dc, axis, m_rcPlot, *m, true, grid, m_nLineHeight, &m_penGrid, colour);
}

void CWndXYGraph::DrawRightAxis(CDC* dc, const CRect& axis, const CStoredMeas* m)
{
    const COLORREF colour = m_pProfile->GetChannelColour(m_nView, 0, m_pDoc->GetShownRunCount(), m->nome);
    // Right axes never draw the grid.
    GraphPainting::PaintValueAxis(dc, axis, m_rcPlot, *m, false, false, m_nLineHeight, &m_penGrid, colour);
}

void CWndXYGraph::DrawAxes(CDC* dc, const CStoredMeasList& measures, int top, int bottom)
{
    GraphPainting::ForEachOwnAxis(measures, m_rcDraw, AxisWidth(dc), top, bottom,
                                  [&](const CRect& rect, const CStoredMeas* m, const PlotGeometry::AxisPlace& place) {
                                      // ForEachOwnAxis lays the axes out in columns of AxisWidth
                                      // between top and bottom, and tells each one whether it goes
                                      // left and whether it draws the grid.
                                      if (place.left)
                                          DrawLeftAxis(dc, rect, m, place.grid);
                                      else
                                          DrawRightAxis(dc, rect, m);
                                  });
}

// ---- mouse

void CWndXYGraph::OnLButtonDown(UINT flags, CPoint pt)
{
    // A click does not move the cursor in this window.
    CWnd::OnLButtonDown(flags, pt);
}

void CWndXYGraph::OnMouseMove(UINT flags, CPoint pt)
{
    // Each move rebuilds the readouts for the pointer and repaints; the cache is kept, so only the
    // blit and the overlays are redone.
    BuildReadouts(pt);
    Invalidate(TRUE);
    CWnd::OnMouseMove(flags, pt);
}

void CWndXYGraph::OnRButtonDown(UINT flags, CPoint pt)
{
    // A right click opens the graph's menu through OpenMenuInPlot, given the plot rectangle and
    // the point.
    GraphPainting::OpenMenuInPlot(this, m_rcPlot, pt);
}
