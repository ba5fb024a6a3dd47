// The time graph window: settings, the cached picture, the drawing pass with its three layouts
// and the time and value axes. Traces, zones and markers are in CWndTimeGraphTraces.cpp, the
// cursor overlay and the mouse in CWndTimeGraphCursor.cpp.

#include "views/CWndTimeGraph.h"

#include "app/ui/CVelloranDoc.h"
#include "controls/CMemDC.h"
#include "platform/ui/CPaintDC.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "views/GraphPainting.h"
#include "views/PlotGeometry.h"
#include "views/ViewSetProfile.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CWndTimeGraph, CWnd)

BEGIN_MESSAGE_MAP(CWndTimeGraph, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

using GraphPainting::PAPER_WHITE;
using GraphPainting::PRINT_GRID;

constexpr COLORREF SCREEN_DASH = 0x969696;
constexpr COLORREF RED = 0x0000FF;
// The width of an axis column in the units of each mapping mode: pixels on screen, and HIMETRIC
// units on a printer, since Draw sets MM_HIMETRIC when printing.
constexpr int SCREEN_AXIS_WIDTH = 50;
constexpr int PRINT_AXIS_WIDTH = 1200;

// The screen pass's records and geometry, kept across a printed page.
struct ScreenState
{
    CArray<CWndTimeGraph::ProCursore, const CWndTimeGraph::ProCursore&> cursors;
    CRect draw, plot;
    int32_t lineHeight = 0;
    int32_t maxMixedAxes = 0;
    int32_t mixedGroups = 0;
};

} // namespace

CWndTimeGraph::CWndTimeGraph(int view, ViewSetProfile* profile, CVelloranDoc* doc) :
    m_nView(view), m_pProfile(profile), m_pDoc(doc)
{
}

CWndTimeGraph::~CWndTimeGraph()
{
    // Both the cache and any drawing tools still held are released.
    GraphPainting::ReleaseCache(m_dcCache, m_bmpCache);
    DeleteDrawingTools();
}

BOOL CWndTimeGraph::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = WS_CHILD | WS_VISIBLE;
    return CWnd::PreCreateWindow(cs);
}

// ---- settings and cache

void CWndTimeGraph::LoadSettings()
{
    const int v = m_nView;
    m_nLineWidth = m_pProfile->LineWidth[v];
    m_nCursorTags = m_pProfile->CursorWidth[v];
    m_bRateWithDelta = m_pProfile->RateWithDelta[v];
    m_bSegmentBolding = m_pProfile->SegmentBolding[v];
    m_bShiftRpm = m_pProfile->ShiftRPM[v];
    m_bRpmShaft = m_pProfile->RPM_SHAFT[v];
    m_bCarReaction = m_pProfile->CarReaction[v];
    // The ET prediction shows only with exactly one shown run that has one and with the view's
    // flag set.
    m_bShowEt = m_pDoc->GetShownRunCount() == 1 && m_pDoc->GetShownRun(0)->HasEtPrediction() &&
                m_pProfile->ShowET[v] != 0;
    // Dropped so the next paint uses the new settings.
    ResetCache();
}

void CWndTimeGraph::ResetCache()
{
    GraphPainting::DropCache(m_dcCache, m_bmpCache);
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

void CWndTimeGraph::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // The cache has the old client size, so the picture is redrawn at the next paint.
    ResetCache();
}

void CWndTimeGraph::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The full graph is drawn only when a fresh cache was made; otherwise the paint only copies
    // the cache and redraws the cursor.
    if (GraphPainting::MakeCache(m_dcCache, m_bmpCache, &dc, client))
        Draw(&m_dcCache, &client);
    CMemDC memDC(&dc);
    memDC.BitBlt(0, 0, client.Width(), client.Height(), &m_dcCache, 0, 0, SRCCOPY);
    DrawCursor(&memDC);
}

// ---- the drawing pass

void CWndTimeGraph::TakeColours(bool printing)
{
    // A printed page takes the view's print colours, the screen its view colours.
    const PlotColours& c = printing ? m_pProfile->PrintColours[m_nView] : m_pProfile->ViewColours[m_nView];
    m_crBackground = c.Background;
    m_crGrid = c.Grid;
    m_crCursor = c.Cursor;
    m_crExtInfo = c.ExtInfo;
    const COLORREF zones[] = {c.BG_0000_0060, c.BG_0060_0330, c.BG_0330_0660, c.BG_0660_1000, c.BG_1000_1320};
    // The five zone colours are copied in this order into m_crZone, whose size must match the
    // list.
    std::memcpy(m_crZone, zones, sizeof m_crZone);
}

void CWndTimeGraph::Draw(CDC* pDC, CRect* rect)
{
    const bool printing = pDC->IsPrinting() != FALSE;
    ScreenState screen;
    // The layouts overwrite these members, so a print saves the screen pass's values first.
    if (printing) {
        screen.cursors.Copy(m_arrCursors);
        screen.draw = m_rcDraw;
        screen.plot = m_rcPlot;
        screen.lineHeight = m_nLineHeight;
        screen.maxMixedAxes = m_nMaxMixedAxes;
        screen.mixedGroups = m_nMixedGroups;
    }

    m_labelFont.Begin(pDC);
    // The line height comes from the label font on this context, so screen and printer each get
    // their own height.
    m_nLineHeight = m_labelFont.LineHeight(pDC);

    // A colour channel the shown file lacks gives way to the file's first channel.
    if (m_pDoc->GetShownRunCount() > 0) {
        CDRK* file = m_pDoc->GetShownRun(0)->GetOwner();
        const DRK_MEASURE* first = file->GetMeasureRecord(0);
        // This writes the replacement into the profile itself, not just into this pass.
        if (first != nullptr && file->FindMeasure(m_pProfile->Measure3D1[m_nView].nome) < 0)
            m_pProfile->SetMeasure3D(m_nView, GraphPainting::ChannelName(first));
    }

    m_rcDraw = *rect;
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    TakeColours(printing);
    const int oldMapMode = pDC->SetMapMode(printing ? MM_HIMETRIC : MM_TEXT);
    pDC->FillSolidRect(&m_rcDraw, printing ? PAPER_WHITE : m_crBackground);
    // Records are cleared so only the traces of this pass are kept.
    m_arrCursors.RemoveAll();

    // Placement 1 is overlapped and 2 is mixed; any other value is tiled.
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

    // A printed page leaves the screen's cursor records and plot area as they were, so the
    // overlay over the cached picture stays right.
    if (printing) {
        m_arrCursors.Copy(screen.cursors);
        m_rcDraw = screen.draw;
        m_rcPlot = screen.plot;
        m_nLineHeight = screen.lineHeight;
        m_nMaxMixedAxes = screen.maxMixedAxes;
        m_nMixedGroups = screen.mixedGroups;
        // The screen colours are taken again after the page's print colours.
        TakeColours(false);
    }
}

int CWndTimeGraph::AxisWidth(CDC* dc) const
{
    return dc->IsPrinting() ? PRINT_AXIS_WIDTH : SCREEN_AXIS_WIDTH;
}

bool CWndTimeGraph::BeginLayout(CDC* dc, int leftAxes, int rightAxes)
{
    // The tools are created first, because the background and the axes draw with the grid pen.
    CreateDrawingTools(dc);
    m_rcPlot = PlotGeometry::PlotArea(m_rcDraw, AxisWidth(dc), leftAxes, rightAxes, m_nLineHeight);
    DrawBackground(dc, m_rcPlot, m_crBackground);
    // Without shown runs only the empty plot background is drawn.
    if (m_pDoc->GetShownRunCount() == 0)
        return false;
    const int h = m_nLineHeight;
    // The time axis runs from one line height plus 6 below the plot down to the bottom of the
    // drawing area.
    DrawTimeAxis(dc, CRect(m_rcPlot.left, m_rcPlot.bottom + h + 6, m_rcPlot.right, m_rcDraw.bottom - 1));
    return true;
}

void CWndTimeGraph::DrawOverlapped(CDC* dc)
{
    CGdiObject* oldFont = m_labelFont.Select(dc);
    CStoredMeasList axes;
    m_pProfile->GetOverlappedMeasures(m_nView, axes);
    // All measures share one plot, and the column count depends on how many axes there are.
    const PlotGeometry::AxisColumns columns = PlotGeometry::ColumnsForAxes(static_cast<int>(axes.GetCount()));
    if (BeginLayout(dc, columns.left, columns.right)) {
        DrawAxes(dc, axes, m_rcPlot.top, m_rcPlot.bottom);
        CStoredMeasList shown;
        m_pProfile->GetShownMeasures(m_nView, shown);
        for (POSITION at = shown.GetHeadPosition(); at != nullptr;)
            DrawTrace(dc, m_rcPlot, 0, shown.GetNext(at));
        // With one run the predicted speed and markers are added; otherwise run 1's traces go over
        // run 0's in the same plot.
        if (m_pDoc->GetShownRunCount() == 1) {
            DrawPredictedSpeed(dc, m_rcPlot);
            DrawRunMarkers(dc, m_rcPlot);
        } else {
            for (POSITION at = shown.GetHeadPosition(); at != nullptr;)
                DrawTrace(dc, m_rcPlot, 1, shown.GetNext(at));
        }
    }
    dc->SelectObject(oldFont);
    DeleteDrawingTools();
}

void CWndTimeGraph::DrawMixed(CDC* dc)
{
    CGdiObject* oldFont = m_labelFont.Select(dc);
    m_nMixedGroups = m_pProfile->GetMixedGroupCount(m_nView);
    m_nMaxMixedAxes = m_pProfile->GetMaxMixedAxes(m_nView);
    // Every group row gets the same axis columns, sized for the group with the most axes.
    const PlotGeometry::AxisColumns columns = PlotGeometry::ColumnsForAxes(m_nMaxMixedAxes);
    if (BeginLayout(dc, columns.left, columns.right)) {
        CStoredMeasList shown;
        m_pProfile->GetShownMeasures(m_nView, shown);
        const bool twoRuns = m_pDoc->GetShownRunCount() == 2;
        for (int g = 0; g < m_nMixedGroups; ++g) {
            const CRect row = PlotGeometry::Row(m_rcPlot, g, m_nMixedGroups);
            CStoredMeasList axes;
            m_pProfile->GetMixedMeasures(m_nView, g, axes);
            DrawAxes(dc, axes, row.top, row.bottom);
            for (POSITION at = shown.GetHeadPosition(); at != nullptr;) {
                const CStoredMeas* m = shown.GetNext(at);
                if (m->nMixed != g)
                    continue;
                DrawTrace(dc, row, 0, m);
                if (m->nome == "RPM")
                    DrawRunMarkers(dc, row);
                else if (m->nome == "Speed")
                    DrawPredictedSpeed(dc, row);
            }
            // Run 1's traces are drawn after run 0's, only with exactly two shown runs.
            for (POSITION at = shown.GetHeadPosition(); twoRuns && at != nullptr;) {
                const CStoredMeas* m = shown.GetNext(at);
                if (m->nMixed == g)
                    DrawTrace(dc, row, 1, m);
            }
        }
    }
    dc->SelectObject(oldFont);
    DeleteDrawingTools();
}

void CWndTimeGraph::DrawTiled(CDC* dc)
{
    CGdiObject* oldFont = m_labelFont.Select(dc);
    // Each measure gets its own row with its own left axis and grid.
    if (BeginLayout(dc, 1, 0)) {
        CStoredMeasList shown;
        m_pProfile->GetShownMeasures(m_nView, shown);
        const int rows = static_cast<int>(shown.GetCount());
        const int runs = m_pDoc->GetShownRunCount();
        int k = 0;
        for (POSITION at = shown.GetHeadPosition(); at != nullptr; ++k) {
            const CStoredMeas* m = shown.GetNext(at);
            const CRect row = PlotGeometry::Row(m_rcPlot, k, rows);
            DrawValueAxis(dc, CRect(m_rcDraw.left, row.top, m_rcPlot.left, row.bottom), m, true, true);
            DrawTrace(dc, row, 0, m);
            if (runs == 1 && m->nome == "RPM")
                DrawRunMarkers(dc, row);
            else if (runs == 1 && m->nome == "Speed")
                DrawPredictedSpeed(dc, row);
        }
        k = 0;
        // Run 1's trace goes into the same row k as its measure's run-0 trace.
        for (POSITION at = shown.GetHeadPosition(); runs == 2 && at != nullptr; ++k)
            DrawTrace(dc, PlotGeometry::Row(m_rcPlot, k, rows), 1, shown.GetNext(at));
    }
    dc->SelectObject(oldFont);
    DeleteDrawingTools();
}

void CWndTimeGraph::DrawRunMarkers(CDC* dc, const CRect& area)
{
    DrawShiftMarker(dc, area);
    DrawOverMarker(dc, area);
    DrawCarReactionMarker(dc, area);
}

void CWndTimeGraph::CreateDrawingTools(CDC* dc)
{
    // The flag stops a second creation; each layout deletes the tools at its end.
    if (m_bToolsCreated)
        return;
    const bool printing = dc->IsPrinting() != FALSE;
    m_penGrid.CreatePen(PS_SOLID, 0, printing ? PRINT_GRID : m_crGrid);
    m_penDash.CreatePen(PS_DASH, 0, printing ? PRINT_GRID : SCREEN_DASH);
    m_penRedDash.CreatePen(PS_DASH, 0, RED);
    // The font height is a fiftieth of the drawing height. Example: 500 units give 10.
    m_fontMarks.CreateFont((m_rcDraw.bottom - m_rcDraw.top) / 50, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, "Arial");
    m_bToolsCreated = TRUE;
}

void CWndTimeGraph::DeleteDrawingTools()
{
    m_penGrid.DeleteObject();
    m_penDash.DeleteObject();
    m_penRedDash.DeleteObject();
    m_fontMarks.DeleteObject();
    // The flag is reset so the next pass creates the tools again with its own context's colours.
    m_bToolsCreated = FALSE;
}

// ---- axes

void CWndTimeGraph::DrawTimeAxis(CDC* dc, const CRect& axis)
{
    CPen* oldPen = dc->SelectObject(&m_penGrid);
    const COLORREF oldText = dc->SetTextColor(m_crGrid);
    // The plot's left and right borders and the axis baseline are drawn before the ticks.
    dc->MoveTo(axis.left, m_rcPlot.top);
    dc->LineTo(axis.left, m_rcPlot.bottom);
    dc->MoveTo(axis.right, m_rcPlot.top);
    dc->LineTo(axis.right, m_rcPlot.bottom);
    dc->MoveTo(axis.left, axis.top);
    dc->LineTo(axis.right, axis.top);

    const DRK_RUN* record = m_pDoc->GetShownRun(0)->GetRecord();
    const int64_t start = record != nullptr ? static_cast<uint32_t>(record->runStartTime) : 0;
    const int64_t windowStart = m_pDoc->GetRunWindowStart(0);
    const int64_t window = m_pProfile->TimeWindow;
    // Each tick draws a 3-unit mark, its whole-second label 6 below the baseline, and a grid line
    // through the plot.
    for (const PlotGeometry::TimeTick& tick :
         PlotGeometry::TimeAxisTicks(start, windowStart, window, axis.left, axis.right)) {
        dc->MoveTo(tick.x, axis.top);
        dc->LineTo(tick.x, axis.top + 3);
        CString label;
        label.Format("%d", tick.seconds);
        const int width = dc->GetTextExtent(label).cx;
        dc->TextOut(PlotGeometry::CentredLabelLeft(tick.x, width, axis.left, axis.right), axis.top + 6, label);
        dc->MoveTo(tick.x, m_rcPlot.bottom);
        dc->LineTo(tick.x, m_rcPlot.top);
    }
    dc->SetTextColor(oldText);
    dc->SelectObject(oldPen);
}

void CWndTimeGraph::DrawAxes(CDC* dc, const CStoredMeasList& measures, int top, int bottom)
{
    // ForEachOwnAxis picks each axis's rectangle, its side and whether it draws grid lines.
    GraphPainting::ForEachOwnAxis(measures, m_rcDraw, AxisWidth(dc), top, bottom,
                                  [&](const CRect& rect, const CStoredMeas* m, const PlotGeometry::AxisPlace& place) {
                                      DrawValueAxis(dc, rect, m, place.left, place.grid);
                                  });
}

void CWndTimeGraph::DrawValueAxis(CDC* dc, const CRect& axis, const CStoredMeas* m, bool leftSide, bool grid)
{
    // The axis takes the colour of the measure's run-0 trace.
    const COLORREF colour = m_pProfile->GetChannelColour(m_nView, 0, m_pDoc->GetShownRunCount(), m->nome);
    GraphPainting::PaintValueAxis(dc, axis, m_rcPlot, *m, leftSide, grid, m_nLineHeight, &m_penGrid, colour);
}
