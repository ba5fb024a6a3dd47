// What the XY graph puts on its plot: one pair per measure and run, sampled every 10 ms of the
// run's window (no decimation: every sample is drawn), plain or coloured by the view's colour
// channel; the cursor crosses with their value boxes; and the readouts of the last mouse move.

#include "views/CWndXYGraph.h"

#include "app/ui/CVelloranDoc.h"
#include "platform/gdi/CBrush.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKMisura.h"
#include "runfile/CDRKRun.h"
#include "runfile/CDRKTratti.h"
#include "runfile/CDRKTratto.h"
#include "views/GraphPainting.h"
#include "views/ValueFormat.h"
#include "views/ViewSetProfile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The interval between plotted samples: a 2000 ms window starting at 1000 samples the times 1000,
// 1010, … 2990, so 200 points, with the window end left out.
constexpr int64_t SAMPLE_STEP_MS = 10;
// On a printer context, line and pen widths are multiplied by this: a line size of 1 becomes 6.
constexpr int PRINT_WIDTH_FACTOR = 6;
// On a printer context, the half-size of dots and circles is multiplied by this: a dot size of 2
// becomes 20.
constexpr int PRINT_RADIUS_FACTOR = 10;
// Values of m_nDrawType; DrawPairs and DrawColourChannelPairs draw no marks for any other value,
// but still add the cursor record.
constexpr int DRAW_LINES = 0;
constexpr int DRAW_DOTS = 1;
constexpr int DRAW_CIRCLES = 2;

// A scale counts only when its end lies above its start; PairX, PairY and DrawCursor all fall back
// to an area edge without one.
bool HasSpan(const CStoredMeas& m)
{
    return m.fine > m.iniz;
}

// x of a horizontal value in the area, rounded and kept inside it. A scale whose end is not above
// its start has no span: every value sits on the left edge.
int PairX(double v, const CStoredMeas& m, const CRect& area)
{
    if (!HasSpan(m))
        return area.left;
    if (std::isnan(v))
        v = m.iniz;
    // Pixels per unit of the scale. Example: an area from 100 to 300 with a scale from 0 to 50
    // gives k = 4, and v = 25 gives 25·4 + 0.5 = 100.5, truncated to 100, so x = 200.
    const double k = (static_cast<double>(area.right) - area.left) / (static_cast<double>(m.fine) - m.iniz);
    // Values outside the scale are clamped to the area's left or right edge instead of being drawn
    // outside it.
    return std::clamp(area.left + PlotGeometry::TruncToInt((v - m.iniz) * k + 0.5), area.left, area.right);
}

// y of a vertical value, the same way; no span puts every value on the bottom edge.
int PairY(double v, const CStoredMeas& m, const CRect& area)
{
    if (!HasSpan(m))
        return area.bottom;
    // Unlike PairX, nothing here clamps the result or replaces NaN; both are left to
    // TraceValueToY.
    return PlotGeometry::TraceValueToY(v, m.iniz, m.fine, area.top, area.bottom);
}

uint32_t AsTime(int64_t t)
{
    // Sample times are int64 so the loop cannot wrap; this clamps each one into the file's
    // unsigned range, with negatives going to 0.
    return static_cast<uint32_t>(std::clamp<int64_t>(t, 0, std::numeric_limits<uint32_t>::max()));
}

} // namespace

// The sample times run every 10 ms from the window start while below its end. A window end that
// would pass the largest time starts the window at 0, as an end wrapping round would.
struct CWndXYGraph::PairSource
{
    // The run's owning file, whose channels are looked up by measure name.
    CDRK* file = nullptr;
    // Every sample is read from the run's first lap.
    int lap = 0;
    int64_t first = 0;
    int64_t end = 0;
    // Channel indices of the X and Y measures in the file; -1 when the name is not found.
    int ix = -1;
    int iy = -1;
};

bool CWndXYGraph::FindPair(int nRun, const CStoredMeas* pMeasX, const CStoredMeas* pMeasY, PairSource& pair) const
{
    CDRKRun* run = m_pDoc->GetShownRun(nRun);
    const uint32_t windowStart = m_pDoc->GetRunWindowStart(nRun);
    // A window that starts after the run's duration draws nothing, and the fields of pair are left
    // untouched.
    if (windowStart > run->GetDuration())
        return false;
    pair.file = run->GetOwner();
    pair.lap = run->GetFirstLap();
    pair.iy = pair.file->FindMeasure(pMeasY->nome);
    pair.ix = pair.file->FindMeasure(pMeasX->nome);
    // The sum is unsigned 32-bit. Example: a start of 4294967000 with a window of 1000 wraps to
    // 704, so sampling runs from 0 to 700.
    const uint32_t end = windowStart + m_pProfile->TimeWindow;
    pair.first = end < windowStart ? 0 : static_cast<int64_t>(windowStart);
    pair.end = end;
    // The file, lap and times are filled in even when a channel is missing; callers use pair only
    // when this returns true.
    return pair.ix >= 0 && pair.iy >= 0;
}

void CWndXYGraph::AddCursorRecord(int nRun, int channelX, int channelY, const CRect& area, const CStoredMeas* pMeasX,
                                  const CStoredMeas* pMeasY)
{
    const CDRKTratti* segments = m_pDoc->GetShownRun(nRun)->GetSegments();
    // The cursor channels come from the run's first segment, indexed with the file's channel
    // numbers.
    const CDRKTratto* first = segments != nullptr && segments->GetCount() > 0 ? segments->GetAtWrapped(0) : nullptr;
    // With no segment, or an index past that segment's channels, no record is kept, so the pair
    // gets no cursor cross and no readout.
    if (first == nullptr || channelX >= first->GetMeasureCount() || channelY >= first->GetMeasureCount())
        return;
    ProCursore record;
    record.pMeasX = pMeasX;
    record.pMeasY = pMeasY;
    record.pCursorChannelX = first->GetMeasure(channelX);
    record.pCursorChannelY = first->GetMeasure(channelY);
    record.rcArea = area;
    record.nRun = nRun;
    m_arrCursors.Add(record);
}

void CWndXYGraph::DrawPairs(CDC* dc, const CRect& area, int nRun, const CStoredMeas* pMeasX, const CStoredMeas* pMeasY)
{
    // A nonzero 3D flag for the view sends every pair to the coloured variant instead.
    if (m_pProfile->b3D[m_nView] != 0) {
        DrawColourChannelPairs(dc, area, nRun, pMeasX, pMeasY);
        return;
    }
    PairSource pair;
    if (!FindPair(nRun, pMeasX, pMeasY, pair))
        return;
    CDRK* file = pair.file;
    const int lap = pair.lap;
    const int ix = pair.ix;
    const int iy = pair.iy;

    const bool printing = dc->IsPrinting() != FALSE;
    // The colour follows the run and the vertical measure's name, so two pairs that share a Y
    // measure in one run share a colour.
    const COLORREF colour = m_pProfile->GetChannelColour(m_nView, nRun, m_pDoc->GetShownRunCount(), pMeasY->nome);
    std::vector<POINT> points;
    // Reserves (end − first)/10 + 1 points, floored at 0 when the window is empty or inverted.
    points.reserve(static_cast<size_t>(std::max<int64_t>((pair.end - pair.first) / SAMPLE_STEP_MS + 1, 0)));
    for (int64_t t = pair.first; t < pair.end; t += SAMPLE_STEP_MS) {
        points.push_back({PairX(file->GetValueAtTime(ix, lap, AsTime(t)), *pMeasX, area),
                          PairY(file->GetValueAtTime(iy, lap, AsTime(t)), *pMeasY, area)});
    }

    if (m_nDrawType == DRAW_LINES) {
        GraphPainting::DrawPolyline(dc, points, printing ? PRINT_WIDTH_FACTOR * m_nLineDim : m_nLineDim, colour);
    } else if (m_nDrawType == DRAW_DOTS || m_nDrawType == DRAW_CIRCLES) {
        // Dots are filled with the line colour; circles are filled with the background so that
        // only their ring shows.
        CPen pen(PS_INSIDEFRAME, printing ? PRINT_WIDTH_FACTOR * m_nLineDim : m_nLineDim, colour);
        CBrush brush(m_nDrawType == DRAW_DOTS ? colour : m_crBackground);
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        const int d = (m_nDrawType == DRAW_DOTS ? m_nDotsDim : m_nCirclesDim) * (printing ? PRINT_RADIUS_FACTOR : 1);
        for (const POINT& p : points)
            dc->Ellipse(p.x - d, p.y + d, p.x + d, p.y - d);
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    }
    // The record is added after any drawing and only when FindPair succeeded, so DrawCursor and
    // BuildReadouts see exactly the pairs that had data.
    AddCursorRecord(nRun, ix, iy, area, pMeasX, pMeasY);
}

void CWndXYGraph::DrawColourChannelPairs(CDC* dc, const CRect& area, int nRun, const CStoredMeas* pMeasX,
                                         const CStoredMeas* pMeasY)
{
    PairSource pair;
    if (!FindPair(nRun, pMeasX, pMeasY, pair))
        return;
    CDRK* file = pair.file;
    const int lap = pair.lap;
    const int ix = pair.ix;
    const int iy = pair.iy;
    // The colour channel is found by the name of the view's 3D measure; when the file lacks it,
    // the pair draws nothing and gets no cursor record.
    const int ic = file->FindMeasure(m_pProfile->Measure3D1[m_nView].nome);
    if (ic < 0)
        return;

    // Stock objects are selected first so the originals can be restored at the end, and so the
    // point pen and brush can later be deleted while they are not selected.
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    CGdiObject* oldBrush = dc->SelectStockObject(BLACK_BRUSH);
    // Consecutive segments of one band colour are drawn as one line; an unused band is a gap.
    GraphPainting::ColouredLines lines;
    bool joined = false;  // the segment before was drawn
    // Dots and circles keep their pen and brush while the band colour stays.
    CPen pointPen;
    CBrush pointBrush;
    COLORREF pointColour = 0;
    const int d = m_nDrawType == DRAW_DOTS ? m_nDotsDim : m_nCirclesDim;
    bool first = true;
    POINT previous{};
    // first is cleared by the loop step, so only the first sample lacks a previous point.
    for (int64_t t = pair.first; t < pair.end; t += SAMPLE_STEP_MS, first = false) {
        const POINT p{PairX(file->GetValueAtTime(ix, lap, AsTime(t)), *pMeasX, area),
                      PairY(file->GetValueAtTime(iy, lap, AsTime(t)), *pMeasY, area)};
        bool used = false;
        // The colour is taken from the colour channel at the same time as the pair. used comes
        // back false when that value's band is switched off.
        const COLORREF band = m_pProfile->GetBandColourForValue(m_nView, file->GetValueAtTime(ic, lap, AsTime(t)), used);
        if (m_nDrawType == DRAW_LINES) {
            // Each segment runs from the previous sample to this one, in this sample's band
            // colour; joined tells Add whether the segment continues the last one drawn.
            if (used && !first)
                lines.Add(previous, p, band, joined);
            joined = used && !first;
        } else if ((m_nDrawType == DRAW_DOTS || m_nDrawType == DRAW_CIRCLES) && used) {
            // The pen and brush are rebuilt only on first use or when the band changes. The stock
            // objects go back into the context before the old ones are deleted.
            if (pointPen.GetSafeHandle() == nullptr || band != pointColour) {
                dc->SelectStockObject(BLACK_PEN);
                dc->SelectStockObject(BLACK_BRUSH);
                pointPen.DeleteObject();
                pointBrush.DeleteObject();
                pointPen.CreatePen(PS_INSIDEFRAME, m_nLineDim, band);
                pointBrush.CreateSolidBrush(m_nDrawType == DRAW_DOTS ? band : m_crBackground);
                dc->SelectObject(&pointPen);
                dc->SelectObject(&pointBrush);
                pointColour = band;
            }
            dc->Ellipse(p.x - d, p.y + d, p.x + d, p.y - d);
        }
        // previous moves on even for unused samples, so after a gap the next segment starts at the
        // last sample, not at the last one drawn.
        previous = p;
    }
    // The lines are drawn only after the loop, once every band run has been collected.
    GraphPainting::DrawColouredLines(dc, lines, m_nLineDim);
    // Restoring the originals also deselects pointPen and pointBrush before they are destroyed.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    AddCursorRecord(nRun, ix, iy, area, pMeasX, pMeasY);
}

// ---- the cursor

void CWndXYGraph::DrawCursor(CDC* dc)
{
    // The cursor and its value boxes are drawn only on the screen.
    if (dc->IsPrinting() || m_pDoc->GetShownRunCount() == 0)
        return;
    CPen cursorPen(PS_SOLID, 3, m_crCursor);
    CPen boxPen(PS_SOLID, 1, m_crGrid);
    CPen* oldPen = dc->SelectObject(&cursorPen);
    // The cross arms are twice the current mark size: a line size of 1 gives a cross reaching 2
    // pixels each way.
    const int arm = 2 * (m_nDrawType == DRAW_LINES ? m_nLineDim : m_nDrawType == DRAW_DOTS ? m_nDotsDim : m_nCirclesDim);

    std::vector<GraphPainting::ValueBoxEntry> boxes;
    for (const ProCursore& record : m_arrCursors) {
        const CRect area(record.rcArea);
        const int x = PairX(record.pCursorChannelX->GetCursorValue(), *record.pMeasX, area);
        // The cursor's y uses TagValueToY, while the traces use TraceValueToY.
        const int y = HasSpan(*record.pMeasY) ? PlotGeometry::TagValueToY(record.pCursorChannelY->GetCursorValue(),
                                                                          record.pMeasY->iniz, record.pMeasY->fine,
                                                                          area.top, area.bottom)
                                              : area.bottom;
        dc->MoveTo(x - arm, y);
        dc->LineTo(x + arm, y);
        dc->MoveTo(x, y - arm);
        dc->LineTo(x, y + arm);
        // Each record gives one value box: the Y channel's name and its cursor text, placed by its
        // area and run.
        boxes.push_back({record.pMeasY, GraphPainting::ChannelName(record.pCursorChannelY->GetRecord()),
                         record.pCursorChannelY->GetCursorText(), area, record.nRun});
    }

    const COLORREF oldText = dc->SetTextColor(m_crCursor);
    dc->SelectObject(&boxPen);
    GraphPainting::DrawValueBoxes(dc, boxes, *m_pProfile, m_nView, m_pDoc->GetShownRunCount(), m_nLineHeight,
                                  m_crBackground);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldPen);
}

// ---- the readouts

void CWndXYGraph::BuildReadouts(CPoint pt)
{
    // Cleared on every call, so a pointer outside the plot leaves no readouts.
    m_arrReadouts.RemoveAll();
    if (!m_rcPlot.PtInRect(pt))
        return;
    // Where areas overlap, as in the overlapped layout with several runs, one point yields a
    // readout for each pair under it.
    for (const ProCursore& record : m_arrCursors) {
        const CRect area(record.rcArea);
        if (!area.PtInRect(pt))
            continue;
        const CStoredMeas& x = *record.pMeasX;
        const CStoredMeas& y = *record.pMeasY;
        CANALE_XY readout;
        readout.pMeasX = record.pMeasX;
        readout.pMeasY = record.pMeasY;
        readout.pCursorChannelX = record.pCursorChannelX;
        readout.pCursorChannelY = record.pCursorChannelY;
        const double width = static_cast<double>(area.right) - area.left;
        // The height is negative (top − bottom), so the pointer's offset from the bottom becomes a
        // positive fraction. Example: top 0, bottom 200, scale 0 to 100 and pt.y = 50 give (50 −
        // 200)/(−200) = 0.75, so 75.
        const double height = static_cast<double>(area.top) - area.bottom;
        // Linear in x. Example: an area from 0 to 400 with a scale from 0 to 200 and pt.x = 100
        // gives 50.
        readout.fValueX = static_cast<float>(x.iniz + (static_cast<double>(x.fine) - x.iniz) * (pt.x - area.left) / width);
        readout.fValueY = static_cast<float>(y.iniz + (static_cast<double>(y.fine) - y.iniz) * (pt.y - area.bottom) / height);
        readout.rcArea = record.rcArea;
        readout.nRun = record.nRun;
        m_arrReadouts.Add(readout);
    }
}

void CWndXYGraph::DrawReadouts(CDC* dc)
{
    if (m_arrReadouts.IsEmpty() || dc->IsPrinting())
        return;
    CGdiObject* oldFont = dc->SelectStockObject(ANSI_VAR_FONT);
    const COLORREF oldText = dc->SetTextColor(m_crCursor);
    const COLORREF oldBack = dc->SetBkColor(m_crBackground);
    CPen pen(PS_SOLID, 1, m_crGrid);
    CPen* oldPen = dc->SelectObject(&pen);

    struct Texts
    {
        CString xValue, yValue;
    };
    std::vector<Texts> texts;
    // These hold the widest X name (a), X value (b), Y name (c) and Y value (d) over all readouts,
    // so every box shares one column layout.
    int a = 0, b = 0, c = 0, d = 0;
    const auto width = [dc](const CString& s) { return static_cast<int>(dc->GetTextExtent(s).cx); };
    for (const CANALE_XY& readout : m_arrReadouts) {
        texts.push_back({FormatMeasureValue(readout.pMeasX->fmt, readout.fValueX),
                         FormatMeasureValue(readout.pMeasY->fmt, readout.fValueY)});
        a = std::max(a, width(readout.pMeasX->nome));
        b = std::max(b, width(texts.back().xValue));
        c = std::max(c, width(readout.pMeasY->nome));
        d = std::max(d, width(texts.back().yValue));
    }
    const CString separator = " ; ";
    const int s = width(separator);
    // Five columns given as left and right pairs: X name [2, a+2], X value [a+4, a+b+4], separator
    // [a+b+4, a+b+s+4], Y name [a+b+s+4, a+b+c+s+4], Y value [a+b+c+s+6, a+b+c+d+s+6].
    const int32_t columns[10] = {2,         a + 2,         a + 4,         a + b + 4,         a + b + 4,
                                 a + b + s + 4, a + b + s + 4, a + b + c + s + 4, a + b + c + s + 6, a + b + c + d + s + 6};
    std::copy(std::begin(columns), std::end(columns), m_anReadoutCols);

    const int h = m_nLineHeight;
    const int runs = m_pDoc->GetShownRunCount();
    for (int i = 0; i < m_arrReadouts.GetSize(); ++i) {
        const CANALE_XY& readout = m_arrReadouts[i];
        const CRect area(readout.rcArea);
        // Boxes stack by their index in the whole readout list, h + 2 apart with a height of h −
        // 1, even when they belong to different areas.
        const CRect box(area.left + 5, area.top + i * (h + 2) + 5, area.left + a + b + c + d + s + 13,
                        area.top + (i + 1) * h + 2 * i + 4);
        dc->FillSolidRect(&box, m_crBackground);
        GraphPainting::OutlineRect(dc, box);
        // Column k spans the offsets at 2k and 2k+1 in m_anReadoutCols.
        const auto column = [&](int k, const CString& text, UINT align) {
            CRect r(box.left + m_anReadoutCols[2 * k], box.top, box.left + m_anReadoutCols[2 * k + 1], box.bottom);
            dc->DrawText(text, &r, align | DT_SINGLELINE | DT_VCENTER);
        };
        // Names and values take the colour of their channel's trace; the separator uses the cursor
        // colour.
        dc->SetTextColor(m_pProfile->GetChannelColour(m_nView, readout.nRun, runs, readout.pMeasX->nome));
        column(0, readout.pMeasX->nome, DT_LEFT);
        column(1, texts[static_cast<size_t>(i)].xValue, DT_CENTER);
        dc->SetTextColor(m_crCursor);
        column(2, separator, DT_CENTER);
        dc->SetTextColor(m_pProfile->GetChannelColour(m_nView, readout.nRun, runs, readout.pMeasY->nome));
        column(3, readout.pMeasY->nome, DT_LEFT);
        column(4, texts[static_cast<size_t>(i)].yValue, DT_CENTER);
    }

    dc->SelectObject(oldPen);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
}
