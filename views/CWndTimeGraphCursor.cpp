// The time graph's cursor overlay, drawn over the cached picture at every paint (the line, a tag
// per trace, the value boxes and the time and distance label), and the mouse: a click or a drag
// in the plot moves the document's cursor, a right click there opens the graph's menu.

#include "views/CWndTimeGraph.h"

#include "app/ui/CVelloranDoc.h"
#include "platform/ui/Input.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKMisura.h"
#include "runfile/CDRKRun.h"
#include "views/GraphPainting.h"
#include "views/PlotGeometry.h"
#include "views/ViewSetProfile.h"

#include <algorithm>
#include <vector>

void CWndTimeGraph::DrawCursor(CDC* dc)
{
    // Printed pages get no cursor, and with no run shown there is no run 0 to read the launch time
    // from below.
    if (dc->IsPrinting() || m_pDoc->GetShownRunCount() == 0)
        return;
    CPen cursorPen(PS_SOLID, 3, m_crCursor);
    CPen boxPen(PS_SOLID, 1, m_crGrid);
    CPen* oldPen = dc->SelectObject(&cursorPen);
    const CRect& plot = m_rcPlot;
    // m_pProfile->Cursor is a fraction of the plot width; the same fraction, scaled by TimeWindow,
    // gives the time offset below.
    const int x = PlotGeometry::CursorX(m_pProfile->Cursor, plot.left, plot.right);
    dc->MoveTo(x, plot.bottom);
    dc->LineTo(x, plot.top);

    std::vector<GraphPainting::ValueBoxEntry> boxes;
    for (const ProCursore& record : m_arrCursors) {
        const CRect area(record.rcArea);
        const int y = PlotGeometry::TagValueToY(record.pCursorChannel->GetCursorValue(), record.pMeas->iniz,
                                                record.pMeas->fine, area.top, area.bottom);
        // Tag style 1 draws a tag 3/200 of the area width to each side of the line, 2 twice that,
        // 3 the full area width, and any other value none. For example, a 400-pixel area gives 6
        // or 12 pixels each side, clamped to the area. Tags use the 3-pixel cursor pen.
        if (m_nCursorTags == 1 || m_nCursorTags == 2) {
            const int half = m_nCursorTags == 1 ? 3 * area.Width() / 200 : 3 * area.Width() / 100;
            dc->MoveTo(std::clamp(x - half, area.left, area.right), y);
            dc->LineTo(std::clamp(x + half, area.left, area.right), y);
        } else if (m_nCursorTags == 3) {
            dc->MoveTo(area.left, y);
            dc->LineTo(area.right, y);
        }
        // One value box for each cursor record, that is, each trace whose first segment held the
        // channel when it was drawn.
        boxes.push_back({record.pMeas, GraphPainting::ChannelName(record.pCursorChannel->GetRecord()), record.pCursorChannel->GetCursorText(), area,
                         record.nRun});
    }

    const COLORREF oldText = dc->SetTextColor(m_crCursor);
    const COLORREF oldBack = dc->SetBkColor(m_crBackground);
    // Selecting the box pen swaps out the cursor pen; oldPen, restored at the end, undoes both
    // selections before the local pens are destroyed.
    dc->SelectObject(&boxPen);
    const int runs = m_pDoc->GetShownRunCount();
    GraphPainting::DrawValueBoxes(dc, boxes, *m_pProfile, m_nView, runs, m_nLineHeight, m_crBackground);
    CGdiObject* oldFont = dc->SelectStockObject(ANSI_VAR_FONT);

    // The cursor's time from the launch, negative before it, and each run's distance there.
    const DRK_RUN* start = m_pDoc->GetShownRun(0)->GetRecord();
    // With no record the launch counts as 0, so the time shown is the window start plus the offset
    // itself.
    const int64_t launch = start != nullptr ? static_cast<uint32_t>(start->runStartTime) : 0;
    // Example: a TimeWindow of 8000 with the cursor at 0.25 gives 2000.5 before TruncToInt. Every
    // run uses this same offset from its own window start.
    const int64_t offset = PlotGeometry::TruncToInt(static_cast<double>(m_pProfile->TimeWindow) * m_pProfile->Cursor + 0.5);
    CString label;
    // Example: window start 12000, offset 2000 and launch 13000 give -1000 / 1000, printed as
    // "-1.0000".
    label.Format("%.4f", static_cast<double>(static_cast<int64_t>(m_pDoc->GetRunWindowStart(0)) + offset - launch) / 1000.0);
    for (int i = 0; i < runs; ++i) {
        const int64_t at = static_cast<int64_t>(m_pDoc->GetRunWindowStart(i)) + offset;
        label.AppendFormat(" [%.1f]", static_cast<double>(
                                          m_pDoc->GetShownRun(i)->GetDistanceAtTime(static_cast<uint32_t>(std::max<int64_t>(at, 0)))));
    }
    // Set again after DrawValueBoxes so the label uses the cursor and background colours whatever
    // that call left selected.
    dc->SetTextColor(m_crCursor);
    dc->SetBkColor(m_crBackground);
    const CSize extent = dc->GetTextExtent(label);
    // The strip under the plot, one text line high, is filled with the background across the
    // plot's width before the label is written on it.
    dc->FillSolidRect(CRect(plot.left, plot.bottom + 3, plot.right, plot.bottom + 3 + extent.cy), m_crBackground);
    dc->TextOut(PlotGeometry::CentredLabelLeft(x, extent.cx, plot.left, plot.right), plot.bottom + 3, label);

    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
}

BOOL CWndTimeGraph::SetCursorFromPoint(CPoint pt)
{
    const CRect& plot = m_rcPlot;
    if (pt.x < plot.left || pt.x >= plot.right || pt.y < plot.top || pt.y >= plot.bottom)
        return FALSE;
    // Example: a plot from 50 to 450 and a click at x 150 set the cursor to 100 / 400 = 0.25. The
    // half-open test above keeps the fraction in [0, 1).
    m_pDoc->SetCursorPosition(static_cast<float>(pt.x - plot.left) / static_cast<float>(plot.right - plot.left), TRUE);
    return TRUE;
}

void CWndTimeGraph::OnLButtonDown(UINT flags, CPoint pt)
{
    SetCursorFromPoint(pt);
}

void CWndTimeGraph::OnMouseMove(UINT flags, CPoint pt)
{
    // A drag with the left button inside the plot moves the cursor and is consumed; any other move
    // goes to CWnd.
    if ((flags & MK_LBUTTON) != 0 && SetCursorFromPoint(pt))
        return;
    CWnd::OnMouseMove(flags, pt);
}

void CWndTimeGraph::OnRButtonDown(UINT flags, CPoint pt)
{
    GraphPainting::OpenMenuInPlot(this, m_rcPlot, pt);
}
