// The histogram graph window: settings, the cached picture, the histograms of a pass, the three
// layouts, the value and bin axes and the bars. The cursor overlay, the tooltip and the menu are in
// CWndHistoGraphCursor.cpp.

#include "views/CWndHistoGraph.h"

#include "app/ui/CVelloranDoc.h"
#include "controls/CMemDC.h"
#include "platform/gdi/CBrush.h"
#include "platform/ui/CPaintDC.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKMisura.h"
#include "runfile/CDRKRun.h"
#include "runfile/CDRKTratti.h"
#include "runfile/CDRKTratto.h"
#include "views/GraphPainting.h"
#include "views/PlotGeometry.h"
#include "views/ViewSetProfile.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CWndHistoGraph, CWnd)

BEGIN_MESSAGE_MAP(CWndHistoGraph, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

using GraphPainting::PAPER_WHITE;
using GraphPainting::PRINT_GRID;

// Width of one axis column. Printing uses MM_HIMETRIC, in which 1200 units are 12 mm.
constexpr int SCREEN_AXIS_WIDTH = 50;
constexpr int PRINT_AXIS_WIDTH = 1200;
constexpr int VALUE_DIVISIONS = 10;

// The first segment of a shown run; null for a run without segments, which draws no bars.
CDRKTratto* FirstSegment(CDRKRun* run)
{
    const CDRKTratti* segments = run->GetSegments();
    return segments != nullptr && segments->GetCount() > 0 ? segments->GetAtWrapped(0) : nullptr;
}

// y of boundary h (0 at the area's bottom) of rows of the given pitch, split into div sub-rows.
int RowBoundary(const CRect& area, double pitch, int row, int slot, int div)
{
    // On screen pitch is negative, because top minus bottom is negative, so boundaries climb from
    // the bottom. With bottom 200, pitch -10, row 3, slot 1 and div 4 the result is 200 +
    // trunc(-32.5 + 0.5) = 168.
    return area.bottom + PlotGeometry::TruncToInt(row * pitch + slot * pitch / div + 0.5);
}

// The screen pass's records and geometry, kept across a printed page.
struct ScreenState
{
    // Saved copies of the members that DrawGraph overwrites while it prints and then writes back.
    CArray<CWndHistoGraph::ProCursore, const CWndHistoGraph::ProCursore&> cursors;
    CRect draw, plot;
    int32_t lineHeight = 0;
    float scaleMax = 0.0f;
};

} // namespace

// m_nBands3D takes the raw profile count here; LoadSettings clamps it later.
CWndHistoGraph::CWndHistoGraph(int view, ViewSetProfile* profile, CVelloranDoc* doc) :
    m_nView(view), m_pProfile(profile), m_pDoc(doc), m_nBands3D(profile->NBands3D[view])
{
}

CWndHistoGraph::~CWndHistoGraph()
{
    GraphPainting::ReleaseCache(m_dcCache, m_bmpCache);
    m_penGrid.DeleteObject();
    if (m_ToolTip.GetSafeHwnd() != nullptr)
        m_ToolTip.DestroyWindow();
}

BOOL CWndHistoGraph::PreCreateWindow(CREATESTRUCT& cs)
{
    // The graph is always created as a visible child window.
    cs.style = WS_CHILD | WS_VISIBLE;
    return CWnd::PreCreateWindow(cs);
}

int CWndHistoGraph::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // A single tool covers the whole window, and its text is replaced while the mouse moves.
    m_ToolTip.Create(this);
    m_ToolTip.AddTool(this, "ToolTip");
    m_ToolTip.Activate(TRUE);
    return 0;
}

BOOL CWndHistoGraph::PreTranslateMessage(MSG* msg)
{
    // Mouse messages reach the tooltip only when they are relayed here.
    if (m_ToolTip.GetSafeHwnd() != nullptr)
        m_ToolTip.RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}

// ---- settings and cache

void CWndHistoGraph::LoadSettings()
{
    const int v = m_nView;
    // A channel's histogram computes nothing for counts it cannot hold (and would keep the bars
    // of an earlier pass): bins and bands stay within what it and the colour bands hold.
    m_nBeans = std::clamp(m_pProfile->NBeans[v], 2, CDRKMisura::HISTOGRAM_BIN_CAPACITY);
    constexpr int maxBands = std::min(CDRKMisura::HISTOGRAM_SUB_BINS, CStoredMeas::BAND_COUNT);
    m_nBands3D = std::clamp(m_pProfile->NBands3D[v], 2, maxBands);
    // 0 selects time in seconds and 1 selects percent for the bars, the value axis and the scale.
    m_nHistoType = m_pProfile->HistoType[v];
    ResetCache();
}

void CWndHistoGraph::ResetCache()
{
    GraphPainting::DropCache(m_dcCache, m_bmpCache);
    // The records point at stored measures and run channels, which may be gone once the view
    // resets; the next pass builds them anew.
    m_arrCursors.RemoveAll();
    // LoadSettings can run before the window exists, and only an existing window can be
    // invalidated.
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

void CWndHistoGraph::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    ResetCache();
}

void CWndHistoGraph::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The graph is drawn into the cached bitmap only when MakeCache reports that the cache needs
    // drawing. Each paint copies the cached picture and lays the cursor overlay on top, so a
    // cursor move never recomputes the histograms.
    if (GraphPainting::MakeCache(m_dcCache, m_bmpCache, &dc, client))
        DrawGraph(&m_dcCache, &client);
    CMemDC memDC(&dc);
    memDC.BitBlt(0, 0, client.Width(), client.Height(), &m_dcCache, 0, 0, SRCCOPY);
    DrawCursor(&memDC);
}

// ---- scales and formats

float CWndHistoGraph::AxisMaxOf(float scaleMax)
{
    // Rounds up to the next multiple of 5 strictly above the value: 12.3 gives 15, 15 gives 20 and
    // 0 gives 5.
    return 5.0f * std::trunc(scaleMax / 5.0f + 1.0f);
}

const char* CWndHistoGraph::SpanFormat(double span)
{
    // More decimals for smaller spans: 150 gives "%.0f", 12 gives "%.1f" and 0.35 gives "%.3f".
    const double size = std::fabs(span);
    if (size >= 100.0)
        return "%.0f";
    if (size >= 10.0)
        return "%.1f";
    if (size >= 1.0)
        return "%.2f";
    return "%.3f";
}

// ---- the drawing pass

void CWndHistoGraph::TakeColours(bool printing)
{
    const PlotColours& c = printing ? m_pProfile->PrintColours[m_nView] : m_pProfile->ViewColours[m_nView];
    m_crBackground = c.Background;
    m_crGrid = c.Grid;
    m_crCursor = c.Cursor;
}

void CWndHistoGraph::CheckColourChannel()
{
    if (m_pDoc->GetShownRunCount() == 0)
        return;
    CDRK* file = m_pDoc->GetShownRun(0)->GetOwner();
    // Only the first shown run's file is checked. When that file lacks the colour channel, the
    // profile switches to the file's first channel so that colouring has a source.
    if (file->GetMeasureCount() > 0 && file->FindMeasure(m_pProfile->Measure3D1[m_nView].nome) < 0)
        m_pProfile->SetMeasure3D(m_nView, GraphPainting::ChannelName(file->GetMeasureRecord(0)));
}

void CWndHistoGraph::DrawGraph(CDC* pDC, CRect* rect)
{
    const bool printing = pDC->IsPrinting() != FALSE;
    ScreenState screen;
    // Printing draws with the same members as the screen, so they are saved first.
    if (printing) {
        screen.cursors.Copy(m_arrCursors);
        screen.draw = m_rcDraw;
        screen.plot = m_rcPlot;
        screen.lineHeight = m_nLineHeight;
        screen.scaleMax = m_fScaleMax;
    }

    // On the page y grows upwards: a negative line height keeps the value axis inside the graph.
    m_labelFont.Begin(pDC);
    m_nLineHeight = m_labelFont.LineHeight(pDC);
    CheckColourChannel();

    m_rcDraw = *rect;
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    TakeColours(printing);
    // MM_HIMETRIC puts y upwards on paper, which is why the bar pitch and the line height become
    // negative there.
    const int oldMapMode = pDC->SetMapMode(printing ? MM_HIMETRIC : MM_TEXT);
    pDC->FillSolidRect(&m_rcDraw, printing ? PAPER_WHITE : m_crBackground);
    // The histograms are computed before the layout because the value scale depends on them. The
    // old records are cleared so that each DrawBars call adds one fresh record.
    ComputeHistograms();
    m_arrCursors.RemoveAll();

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

    pDC->SetBkMode(oldBkMode);
    pDC->SetMapMode(oldMapMode);

    // A printed page leaves the screen's records, bars and geometry as they were, so the overlay
    // and the tooltip over the cached picture stay right.
    if (printing) {
        m_arrCursors.Copy(screen.cursors);
        m_rcDraw = screen.draw;
        m_rcPlot = screen.plot;
        m_nLineHeight = screen.lineHeight;
        m_fScaleMax = screen.scaleMax;
        TakeColours(false);
    }
}

void CWndHistoGraph::ComputeHistograms()
{
    m_fScaleMax = 0.0f;
    float maxTime = 0.0f;
    float maxPercent = 0.0f;
    const bool colourChannel = m_pProfile->b3D[m_nView] != 0;
    const CStoredMeas& colour = m_pProfile->Measure3D1[m_nView];
    CStoredMeasList shown;
    m_pProfile->GetShownMeasures(m_nView, shown);
    for (int r = 0; r < m_pDoc->GetShownRunCount(); ++r) {
        CDRKRun* run = m_pDoc->GetShownRun(r);
        CDRK* file = run->GetOwner();
        CDRKTratto* segment = FirstSegment(run);
        if (segment == nullptr)
            continue;
        // The window is kept as fractions of the segment's duration: duration 8000 with from 0.25
        // and to 0.75 gives start = segment start + 2000 and length = 4000. Negative rounded
        // results become 0.
        const double duration = segment->GetDuration();
        const double from = segment->GetWindowStart();
        const double to = segment->GetWindowEnd();
        const uint32_t start = segment->GetStart() + static_cast<uint32_t>(std::max(std::lround(duration * from), 0L));
        const uint32_t length = static_cast<uint32_t>(std::max(std::lround(duration * (to - from)), 0L));
        const int colourIndex = file->FindMeasure(colour.nome);
        for (POSITION at = shown.GetHeadPosition(); at != nullptr;) {
            const CStoredMeas* m = shown.GetNext(at);
            const int index = file->FindMeasure(m->nome);
            if (index < 0 || index >= segment->GetMeasureCount())
                continue;
            CDRKMisura* channel = segment->GetMeasure(index);
            // maxTime and maxPercent build up over every channel of every run, so all bars share a
            // single scale.
            if (!colourChannel) {
                channel->ComputeHistogram(start, length, m_nBeans, &maxTime, &maxPercent, &m->iniz, &m->fine);
            } else if (colourIndex >= 0 && colourIndex < segment->GetMeasureCount()) {
                channel->ComputeHistogramVs(segment->GetMeasure(colourIndex), start, length, m_nBeans, m_nBands3D,
                                            &maxTime, &maxPercent, &m->iniz, &m->fine, &colour.iniz, &colour.fine);
            }
        }
    }
    // The time total is divided by 1000, matching the division BarValue applies to each bar.
    m_fScaleMax = m_nHistoType == 0 ? maxTime / 1000.0f : maxPercent;
}

int CWndHistoGraph::AxisWidth(CDC* dc) const
{
    return dc->IsPrinting() ? PRINT_AXIS_WIDTH : SCREEN_AXIS_WIDTH;
}

bool CWndHistoGraph::BeginLayout(CDC* dc, int leftAxes, int rightAxes)
{
    // The grid pen exists only between BeginLayout and EndLayout; the printer uses the fixed print
    // grid colour.
    m_penGrid.CreatePen(PS_SOLID, 0, dc->IsPrinting() ? PRINT_GRID : m_crGrid);
    m_bPenCreated = 1;
    const int a = AxisWidth(dc);
    // The plot leaves axis columns at the sides and a line of text plus 7 units below for the
    // value axis labels.
    m_rcPlot = CRect(m_rcDraw.left + a * leftAxes, m_rcDraw.top + 1, m_rcDraw.right - a * rightAxes,
                     m_rcDraw.bottom - m_nLineHeight - 7);
    dc->FillSolidRect(&m_rcPlot, dc->IsPrinting() ? PAPER_WHITE : m_crBackground);
    // Without shown runs only the background is filled, but callers still reach EndLayout, which
    // restores the font and deletes the pen.
    return m_pDoc->GetShownRunCount() > 0;
}

void CWndHistoGraph::EndLayout(CDC* dc, CGdiObject* oldFont)
{
    dc->SelectObject(oldFont);
    m_penGrid.DeleteObject();
    m_bPenCreated = 0;
}

void CWndHistoGraph::DrawTiled(CDC* dc)
{
    CGdiObject* oldFont = m_labelFont.Select(dc);
    if (BeginLayout(dc, 1, 0)) {
        const int runs = m_pDoc->GetShownRunCount();
        const int strips = m_pProfile->GetShownCount(m_nView);
        DrawValueAxis(dc);
        CStoredMeasList shown;
        m_pProfile->GetShownMeasures(m_nView, shown);
        int k = 0;
        for (POSITION at = shown.GetHeadPosition(); at != nullptr; ++k) {
            const CStoredMeas* m = shown.GetNext(at);
            // One strip per shown channel, with that channel's bin axis in the left column.
            const CRect strip = PlotGeometry::Row(m_rcPlot, k, strips);
            DrawBinAxis(dc, CRect(m_rcDraw.left, strip.top, m_rcPlot.left, strip.bottom), m, true, true);
            // Each strip's rows are split into one sub-row per run. Run 0 takes slot 0, nearest
            // the row's bottom edge, and the second loop adds run 1's bars in slot 1.
            DrawBars(dc, strip, 0, m, 0, runs);
        }
        k = 0;
        for (POSITION at = shown.GetHeadPosition(); runs == 2 && at != nullptr; ++k)
            DrawBars(dc, PlotGeometry::Row(m_rcPlot, k, strips), 1, shown.GetNext(at), 1, runs);
    }
    EndLayout(dc, oldFont);
}

void CWndHistoGraph::DrawOverlapped(CDC* dc)
{
    CGdiObject* oldFont = m_labelFont.Select(dc);
    CStoredMeasList axes;
    m_pProfile->GetOverlappedMeasures(m_nView, axes);
    const PlotGeometry::AxisColumns columns = PlotGeometry::ColumnsForAxes(static_cast<int>(axes.GetCount()));
    if (BeginLayout(dc, columns.left, columns.right)) {
        DrawAxes(dc, axes, m_rcPlot.top, m_rcPlot.bottom);
        DrawValueAxis(dc);
        const int runs = m_pDoc->GetShownRunCount();
        // All bars share a single plot, so each row is split run by run and then channel by
        // channel. With 3 channels and 2 runs div is 6, and run 1's second channel gets slot 4.
        const int div = m_pProfile->GetShownCount(m_nView) * runs;
        CStoredMeasList shown;
        m_pProfile->GetShownMeasures(m_nView, shown);
        int slot = 0;
        for (int r = 0; r < runs; ++r) {
            for (POSITION at = shown.GetHeadPosition(); at != nullptr;)
                DrawBars(dc, m_rcPlot, r, shown.GetNext(at), slot++, div);
        }
    }
    EndLayout(dc, oldFont);
}

void CWndHistoGraph::DrawMixed(CDC* dc)
{
    CGdiObject* oldFont = m_labelFont.Select(dc);
    const int groups = m_pProfile->GetMixedGroupCount(m_nView);
    const PlotGeometry::AxisColumns columns = PlotGeometry::ColumnsForAxes(m_pProfile->GetMaxMixedAxes(m_nView));
    if (BeginLayout(dc, columns.left, columns.right)) {
        DrawValueAxis(dc);
        const int runs = m_pDoc->GetShownRunCount();
        CStoredMeasList shown;
        m_pProfile->GetShownMeasures(m_nView, shown);
        for (int g = 0; g < groups; ++g) {
            const CRect strip = PlotGeometry::Row(m_rcPlot, g, groups);
            CStoredMeasList axes;
            m_pProfile->GetMixedMeasures(m_nView, g, axes);
            DrawAxes(dc, axes, strip.top, strip.bottom);
            // Only the channels of group g share its strip. A group with no shown channels gives
            // div 0, which DrawBars turns away.
            const int div = m_pProfile->GetShownCountInGroup(m_nView, g) * runs;
            int slot = 0;
            for (int r = 0; r < runs; ++r) {
                for (POSITION at = shown.GetHeadPosition(); at != nullptr;) {
                    const CStoredMeas* m = shown.GetNext(at);
                    if (m->nMixed == g)
                        DrawBars(dc, strip, r, m, slot++, div);
                }
            }
        }
    }
    EndLayout(dc, oldFont);
}

// ---- axes

void CWndHistoGraph::DrawAxes(CDC* dc, const CStoredMeasList& measures, int top, int bottom)
{
    // ForEachOwnAxis supplies each channel's axis column and whether its labels sit on the left
    // and whether it draws the grid.
    GraphPainting::ForEachOwnAxis(measures, m_rcDraw, AxisWidth(dc), top, bottom,
                                  [&](const CRect& rect, const CStoredMeas* m, const PlotGeometry::AxisPlace& place) {
                                      DrawBinAxis(dc, rect, m, place.left, place.grid);
                                  });
}

void CWndHistoGraph::DrawValueAxis(CDC* dc)
{
    const CRect axis(m_rcPlot.left, m_rcPlot.bottom + 1, m_rcPlot.right, m_rcDraw.bottom - 1);
    // Eleven ticks over ten divisions. A scale of 12.3 gives an axis of 15, labelled 0, 1.5 and so
    // on up to 15 with "%.1f".
    const double step = (static_cast<double>(m_rcPlot.right) - m_rcPlot.left) / VALUE_DIVISIONS;
    const float axisMax = AxisMaxOf(m_fScaleMax);
    CPen* oldPen = dc->SelectObject(&m_penGrid);
    const COLORREF oldText = dc->SetTextColor(m_crGrid);
    dc->MoveTo(axis.left, axis.top);
    dc->LineTo(axis.right, axis.top);
    for (int m = 0; m <= VALUE_DIVISIONS; ++m) {
        const int x = m_rcPlot.left + PlotGeometry::TruncToInt(m * step + 0.5);
        dc->MoveTo(x, m_rcPlot.bottom);
        dc->LineTo(x, m_rcPlot.top);
        dc->MoveTo(x, axis.top);
        dc->LineTo(x, axis.top + 3);
        CString label;
        label.Format(SpanFormat(axisMax), static_cast<double>(axisMax) * m / VALUE_DIVISIONS);
        const int width = dc->GetTextExtent(label).cx;
        dc->TextOut(PlotGeometry::CentredLabelLeft(x, width, axis.left, axis.right), axis.top + 6, label);
    }
    dc->SetTextColor(oldText);
    dc->SelectObject(oldPen);
}

void CWndHistoGraph::DrawBinAxis(CDC* dc, const CRect& column, const CStoredMeas* m, bool leftSide, bool grid)
{
    // One row below the channel's range, one per bin and one above it.
    const int rows = m_nBeans + 2;
    const double pitch = (static_cast<double>(column.top) - column.bottom) / rows;
    const int edge = leftSide ? column.right : column.left;
    CPen* oldPen = dc->SelectObject(&m_penGrid);
    dc->MoveTo(edge, column.top);
    dc->LineTo(edge, column.bottom);
    // Horizontal grid lines come only from left-side axes that own the grid, so stacked axes do
    // not draw them twice.
    if (grid && leftSide) {
        for (int h = 0; h <= rows; ++h) {
            const int y = RowBoundary(column, pitch, h, 0, 1);
            dc->MoveTo(m_rcPlot.left, y);
            dc->LineTo(m_rcPlot.right, y);
        }
    }
    const COLORREF colour = m_pProfile->GetChannelColour(m_nView, 0, m_pDoc->GetShownRunCount(), m->nome);
    CPen pen(PS_SOLID, 0, colour);
    dc->SelectObject(&pen);
    const COLORREF oldText = dc->SetTextColor(colour);
    const double binWidth = (static_cast<double>(m->fine) - m->iniz) / m_nBeans;
    const char* format = SpanFormat(binWidth * rows);
    for (int h = 0; h <= rows; ++h) {
        const int y = RowBoundary(column, pitch, h, 0, 1);
        CString label;
        // Boundary 1 is iniz and boundary bins+1 is fine. With iniz 0, fine 100 and 10 bins the
        // labels run -10, 0, and so on to 110, formatted with "%.0f" because the span 10 × 12 is
        // 120.
        label.Format(format, m->iniz + (h - 1) * binWidth);
        const int width = dc->GetTextExtent(label).cx;
        dc->MoveTo(leftSide ? edge - 5 : edge, y);
        dc->LineTo(leftSide ? edge : edge + 5, y);
        dc->TextOut(leftSide ? edge - width - 10 : edge + 10, PlotGeometry::TickLabelTop(y, h, rows, m_nLineHeight),
                    label);
    }
    dc->SetTextColor(oldText);
    dc->SelectObject(oldPen);
}

// ---- bars

CDRKMisura* CWndHistoGraph::BarChannel(int nRun, const CStoredMeas* m) const
{
    CDRKRun* run = m_pDoc->GetShownRun(nRun);
    CDRK* file = run->GetOwner();
    const CDRKTratto* segment = FirstSegment(run);
    if (segment == nullptr)
        return nullptr;
    const int index = file->FindMeasure(m->nome);
    if (index < 0 || index >= segment->GetMeasureCount())
        return nullptr;
    // Mirrors the skips in ComputeHistograms, so bars are drawn only from histograms computed in
    // this pass.
    if (m_pProfile->b3D[m_nView] != 0 && file->FindMeasure(m_pProfile->Measure3D1[m_nView].nome) < 0)
        return nullptr;
    return segment->GetMeasure(index);
}

float CWndHistoGraph::BarValue(const CIstogramma& histogram, int row) const
{
    const bool percent = m_nHistoType == 1;
    // Row 0 shows time or percent below the range, rows past the bins show what lies above it, and
    // row r shows bin r-1.
    if (row == 0)
        return percent ? histogram.GetPercentBelow() : histogram.GetTimeBelow() / 1000.0f;
    if (row > m_nBeans)
        return percent ? histogram.GetPercentAbove() : histogram.GetTimeAbove() / 1000.0f;
    return percent ? histogram.GetBinPercent(row - 1) : histogram.GetBinTime(row - 1) / 1000.0f;
}

void CWndHistoGraph::DrawBars(CDC* dc, const CRect& area, int nRun, const CStoredMeas* m, int slot, int div)
{
    // Nothing is drawn and no record is added when there are no slots or when every histogram came
    // out empty.
    if (div == 0 || m_fScaleMax == 0.0f)
        return;
    CDRKMisura* channel = BarChannel(nRun, m);
    if (channel == nullptr)
        return;
    CIstogramma& histogram = *channel->GetHistogram();
    const bool split = m_pProfile->b3D[m_nView] != 0;
    const int rows = m_nBeans + 2;
    // u is units per unit of value: a width of 300 over an axis of 15 gives 20, so a value of 2.5
    // draws a bar 50 wide.
    const double u = (static_cast<double>(area.right) - area.left) / AxisMaxOf(m_fScaleMax);
    const double pitch = (static_cast<double>(area.top) - area.bottom) / rows;

    CBrush fill(m_pProfile->GetChannelColour(m_nView, nRun, m_pDoc->GetShownRunCount(), m->nome));
    CPen outline(PS_SOLID, 1, m_crCursor);
    CPen* oldPen = dc->SelectObject(&outline);
    CBrush* oldBrush = dc->SelectObject(&fill);
    ProCursore record;
    record.pMeas = m;
    record.pCursorChannel = channel;
    record.rcArea = area;
    record.nRun = nRun;
    record.bars.resize(static_cast<size_t>(rows));
    RECT* binRects = histogram.GetBinRects();
    for (int r = 0; r < rows; ++r) {
        const float v = BarValue(histogram, r);
        const CRect bar(area.left, RowBoundary(area, pitch, r, slot + 1, div),
                        area.left + PlotGeometry::TruncToInt(v * u + 0.5), RowBoundary(area, pitch, r, slot, div));
        if (split) {
            const CIstogramma* sub = r == 0 ? histogram.GetSubHistogramBelow()
                                     : r > m_nBeans ? histogram.GetSubHistogramAbove()
                                                    : histogram.GetSubHistogram(r - 1);
            DrawSplitBar(dc, bar, sub);
        } else {
            dc->Rectangle(&bar);
        }
        // The bin rectangles are written back into the histogram, and only for real bins, not for
        // the rows below and above the range.
        if (r >= 1 && r <= m_nBeans && binRects != nullptr)
            binRects[r - 1] = bar;
        record.bars[static_cast<size_t>(r)] = {bar, v};
    }
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    // Each record keeps the channel, area, run and every bar with its value for the cursor overlay
    // and the tooltip.
    m_arrCursors.Add(record);
}

void CWndHistoGraph::DrawSplitBar(CDC* dc, const CRect& bar, const CIstogramma* sub)
{
    const CStoredMeas& colour = m_pProfile->Measure3D1[m_nView];
    const int bands = std::max(m_nBands3D, 1);
    std::vector<float> values(static_cast<size_t>(bands), 0.0f);
    double sum = 0.0;
    for (int k = 0; k < bands && sub != nullptr; ++k) {
        values[static_cast<size_t>(k)] = m_nHistoType == 1 ? sub->GetBinPercent(k) : sub->GetBinTime(k) / 1000.0f;
        sum += values[static_cast<size_t>(k)];
    }
    // The bar's width is shared among the bands in proportion to their values: a width of 100 with
    // values 1 and 3 gives bands 25 and 75 wide. A sum of 0 leaves every band with no width.
    const double w = sum != 0.0 ? (static_cast<double>(bar.right) - bar.left) / sum : 0.0;
    const double bandWidth = (static_cast<double>(colour.fine) - colour.iniz) / bands;
    int x = bar.left;
    for (int k = 0; k < bands; ++k) {
        bool used = false;
        // Each band takes the colour the profile gives to the centre of its slice of the colour
        // channel's range.
        const float centre = static_cast<float>(colour.iniz + k * bandWidth + bandWidth / 2);
        CBrush brush(m_pProfile->GetBandColourForValue(m_nView, centre, used));
        CBrush* oldBrush = dc->SelectObject(&brush);
        const int right = x + PlotGeometry::TruncToInt(w * values[static_cast<size_t>(k)] + 0.5);
        dc->Rectangle(x, bar.top, right, bar.bottom);
        dc->SelectObject(oldBrush);
        x = right;
    }
}
