// The time graph's cursor overlay, drawn over the cached picture at every paint (the line, a tag
// per trace, the value boxes and the time and distance label), and the mouse: a click or a drag
// in the plot moves the document's cursor, a right click there opens the graph's menu.

#include "views/CWndTimeGraph.h"

#include "app/ui/CVelloranDoc.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/Input.h"
#include "resources/ids.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKMisura.h"
#include "runfile/CDRKRun.h"
#include "views/PlotGeometry.h"
#include "views/ViewSetProfile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

CString NameOf(const CDRKMisura* channel)
{
    const DRK_MEASURE* record = channel->GetRecord();
    if (record == nullptr)
        return CString();
    return CString(record->name, static_cast<int>(strnlen(record->name, sizeof(record->name))));
}

} // namespace

void CWndTimeGraph::DrawCursor(CDC* dc)
{
    if (dc->IsPrinting() || m_pDoc->GetShownRunCount() == 0)
        return;
    CPen cursorPen(PS_SOLID, 3, m_crCursor);
    CPen boxPen(PS_SOLID, 1, m_crGrid);
    CPen* oldPen = dc->SelectObject(&cursorPen);
    const CRect& plot = m_rcPlot;
    const int x = PlotGeometry::CursorX(m_pProfile->Cursor, plot.left, plot.right);
    dc->MoveTo(x, plot.bottom);
    dc->LineTo(x, plot.top);

    int widestValue = 0;
    int widestName = 0;
    for (const ProCursore& record : m_arrCursors) {
        const CRect area(record.rcArea);
        const int y = PlotGeometry::TagValueToY(record.pCursorChannel->GetCursorValue(), record.pMeas->iniz,
                                                record.pMeas->fine, area.top, area.bottom);
        if (m_nCursorTags == 1 || m_nCursorTags == 2) {
            const int half = m_nCursorTags == 1 ? 3 * area.Width() / 200 : 3 * area.Width() / 100;
            dc->MoveTo(std::clamp(x - half, area.left, area.right), y);
            dc->LineTo(std::clamp(x + half, area.left, area.right), y);
        } else if (m_nCursorTags == 3) {
            dc->MoveTo(area.left, y);
            dc->LineTo(area.right, y);
        }
        widestValue = std::max(widestValue, static_cast<int>(dc->GetTextExtent(record.pCursorChannel->GetCursorText()).cx));
        widestName = std::max(widestName, static_cast<int>(dc->GetTextExtent(NameOf(record.pCursorChannel)).cx));
    }

    CGdiObject* oldFont = dc->SelectStockObject(ANSI_VAR_FONT);
    const COLORREF oldText = dc->SetTextColor(m_crCursor);
    const COLORREF oldBack = dc->SetBkColor(m_crBackground);
    dc->SelectObject(&boxPen);
    const int runs = m_pDoc->GetShownRunCount();
    const int h = m_nLineHeight;
    const int placement = m_pProfile->Placement[m_nView];
    std::vector<int> placedInGroup(static_cast<size_t>(std::max(m_pProfile->GetMixedGroupCount(m_nView), 1)), 0);
    for (int m = 0; m < m_arrCursors.GetSize(); ++m) {
        const ProCursore& record = m_arrCursors[m];
        if (record.nRun != 0)
            continue;
        const CRect area(record.rcArea);
        CRect box(area.right - widestValue * runs - widestName - 5, area.top + 5, area.right - 5, area.top + h + 4);
        int stack = -1;
        if (placement == 1) {
            stack = m;
        } else if (placement == 2) {
            const size_t group = static_cast<size_t>(std::clamp(record.pMeas->nMixed, 0, int(placedInGroup.size()) - 1));
            stack = placedInGroup[group]++;
        }
        if (stack >= 0) {
            box.top = area.top + stack * (h + 2) + 5;
            box.bottom = area.top + (stack + 1) * h + 2 * stack + 4;
        }
        dc->FillSolidRect(&box, m_crBackground);
        dc->MoveTo(box.left, box.top);
        dc->LineTo(box.right, box.top);
        dc->LineTo(box.right, box.bottom);
        dc->LineTo(box.left, box.bottom);
        dc->LineTo(box.left, box.top);

        dc->SetTextColor(m_pProfile->GetChannelColour(m_nView, 0, runs, record.pMeas->nome));
        constexpr UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
        CRect text = box;
        text.left += 2;
        dc->DrawText(NameOf(record.pCursorChannel), &text, format);
        text.left += widestName + 1;
        dc->DrawText(record.pCursorChannel->GetCursorText(), &text, format);
        if (runs > 1) {
            for (const ProCursore& second : m_arrCursors) {
                if (second.nRun == 1 && second.pMeas == record.pMeas) {
                    text.left += widestValue + 1;
                    dc->DrawText(second.pCursorChannel->GetCursorText(), &text, format);
                    break;
                }
            }
        }
    }

    // The cursor's time from the launch, negative before it, and each run's distance there.
    const DRK_RUN* start = m_pDoc->GetShownRun(0)->GetRecord();
    const int64_t launch = start != nullptr ? static_cast<uint32_t>(start->runStartTime) : 0;
    const int64_t offset = PlotGeometry::TruncToInt(static_cast<double>(m_pProfile->TimeWindow) * m_pProfile->Cursor + 0.5);
    CString label;
    label.Format("%.4f", static_cast<double>(static_cast<int64_t>(m_pDoc->GetRunWindowStart(0)) + offset - launch) / 1000.0);
    for (int i = 0; i < runs; ++i) {
        const int64_t at = static_cast<int64_t>(m_pDoc->GetRunWindowStart(i)) + offset;
        label.AppendFormat(" [%.1f]", static_cast<double>(
                                          m_pDoc->GetShownRun(i)->GetDistanceAtTime(static_cast<uint32_t>(std::max<int64_t>(at, 0)))));
    }
    dc->SetTextColor(m_crCursor);
    dc->SetBkColor(m_crBackground);
    const CSize extent = dc->GetTextExtent(label);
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
    m_pDoc->SetCursorPosition(static_cast<float>(pt.x - plot.left) / static_cast<float>(plot.right - plot.left), TRUE);
    return TRUE;
}

void CWndTimeGraph::OnLButtonDown(UINT flags, CPoint pt)
{
    SetCursorFromPoint(pt);
}

void CWndTimeGraph::OnMouseMove(UINT flags, CPoint pt)
{
    if ((flags & MK_LBUTTON) != 0 && SetCursorFromPoint(pt))
        return;
    CWnd::OnMouseMove(flags, pt);
}

void CWndTimeGraph::OnRButtonDown(UINT flags, CPoint pt)
{
    CDC* dc = GetDC();
    CPoint logical = pt;
    dc->DPtoLP(&logical);
    CRect plot = m_rcPlot;
    plot.NormalizeRect();
    if (plot.PtInRect(logical)) {
        CPoint at = pt;
        if (pt.x == -1 && pt.y == -1) {
            at = CPoint(0, 0);
            ClientToScreen(&at);
            at.Offset(5, 5);
        } else {
            ClientToScreen(&at);
        }
        CMenu menu;
        if (menu.LoadMenu(IDR_TIMEVW)) {
            if (CMenu* popup = menu.GetSubMenu(0))
                popup->TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, GetTopLevelParent());
        }
    }
    ReleaseDC(dc);
}
