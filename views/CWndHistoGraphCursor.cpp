// The histogram graph's cursor overlay (for each drawn channel area the channel's value at the
// cursor, the bin it falls in with that bar's value, the bar outlined), the tooltip with the value
// of the bar under the mouse, and the menu on a right click in the plot.

#include "views/CWndHistoGraph.h"

#include "app/ui/CVelloranDoc.h"
#include "runfile/CDRKMisura.h"
#include "views/GraphPainting.h"
#include "views/PlotGeometry.h"
#include "views/ValueFormat.h"
#include "views/ViewSetProfile.h"

#include <algorithm>

namespace {

// Seconds get three decimals unless histoType is 1, which gives percent with one decimal; the
// overlay form begins with a space and closes the bracket that OverlayText opens.
CString BarValueText(float value, int histoType, bool overlay)
{
    CString text;
    if (histoType == 1)
        text.Format(overlay ? " %.1f [%%] )" : "%.1f [%%]", static_cast<double>(value));
    else
        text.Format(overlay ? " %.3f [s] )" : "%.3f [s]", static_cast<double>(value));
    return text;
}

} // namespace

// The bar is picked against the scale [iniz, fine): below it bar 0, at or above fine bar bins + 1,
// else the truncated share of the span; for example iniz 0, fine 100, bins 10 and v 37 give 3.7,
// bin 3, text "(30 to 40" and chosen 4.
CString CWndHistoGraph::OverlayText(const CString& name, const CString& valueText, float v, const CStoredMeas& meas,
                                    int bins, const std::vector<Bar>& bars, int histoType, int* chosen)
{
    CString text = name + " " + valueText;
    const auto format = [&](double x) { return FormatMeasureValue(meas.fmt, x); };
    if (v < meas.iniz) {
        text += " ( under " + format(meas.iniz);
        *chosen = 0;
    } else if (v >= meas.fine) {
        text += " ( over " + format(meas.fine);
        *chosen = bins + 1;
    } else {
        const double span = static_cast<double>(meas.fine) - meas.iniz;
        // Rounding can put a value just below the end into bin `bins`: it belongs to the last bin.
        const int b = std::clamp(PlotGeometry::TruncToInt((v - meas.iniz) / span * bins), 0, bins - 1);
        text += " (" + format(meas.iniz + span * b / bins) + " to " + format(meas.iniz + span * (b + 1) / bins);
        *chosen = b + 1;
    }
    // A chosen bar past the record's bars, as when no screen pass has filled them, reports a value
    // of 0.
    const float value = *chosen < static_cast<int>(bars.size()) ? bars[static_cast<size_t>(*chosen)].value : 0.0f;
    return text + BarValueText(value, histoType, true);
}

void CWndHistoGraph::DrawCursor(CDC* dc)
{
    // Only the screen gets the overlay, and only while a run is shown; the records come from the
    // last screen pass, so they describe the cached picture.
    if (dc->IsPrinting() || m_pDoc->GetShownRunCount() == 0)
        return;
    CPen barPen(PS_SOLID, 3, m_crCursor);
    CPen boxPen(PS_SOLID, 1, m_crGrid);
    CPen* oldPen = dc->SelectObject(&barPen);
    CGdiObject* oldFont = dc->SelectStockObject(ANSI_VAR_FONT);
    const COLORREF oldText = dc->GetTextColor();
    const COLORREF oldBack = dc->SetBkColor(m_crBackground);
    const int runs = m_pDoc->GetShownRunCount();
    const int h = m_nLineHeight;
    const int placement = m_pProfile->Placement[m_nView];
    std::vector<int> placedInGroup(static_cast<size_t>(std::max(m_pProfile->GetMixedGroupCount(m_nView), 1)), 0);

    for (int i = 0; i < m_arrCursors.GetSize(); ++i) {
        const ProCursore& record = m_arrCursors[i];
        const CDRKMisura* channel = record.pCursorChannel;
        int chosen = 0;
        const CString text = OverlayText(GraphPainting::ChannelName(channel->GetRecord()), channel->GetCursorText(),
                                         channel->GetCursorValue(), *record.pMeas, m_nBeans, record.bars,
                                         m_nHistoType, &chosen);
        dc->SelectObject(&barPen);
        if (chosen < static_cast<int>(record.bars.size()))
            GraphPainting::OutlineRect(dc, record.bars[static_cast<size_t>(chosen)].rect);

        const CRect area(record.rcArea);
        const int width = dc->GetTextExtent(text).cx + 4;
        int stack = 0;
        if (placement == 1) {
            stack = i;
        } else if (placement == 2) {
            const size_t group =
                static_cast<size_t>(std::clamp(record.pMeas->nMixed, 0, static_cast<int>(placedInGroup.size()) - 1));
            stack = placedInGroup[group]++;
        }
        // Each stacked label moves down h + 2 pixels; with h 14 and stack 2 the box spans area.top
        // + 37 to area.top + 50, right-aligned 5 pixels inside the area.
        const CRect box(area.right - 5 - width, area.top + (h + 2) * stack + 5, area.right - 5,
                        area.top + (h + 2) * stack + h + 4);
        dc->FillSolidRect(&box, m_crBackground);
        dc->SelectObject(&boxPen);
        GraphPainting::OutlineRect(dc, box);
        dc->SetTextColor(m_pProfile->GetChannelColour(m_nView, 0, runs, record.pMeas->nome));
        CRect textRect = box;
        dc->DrawText(text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    // Colours, font and pen are put back so that the paint context leaves as it came in.
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
}

// The first record whose area holds the point and has at least two bars answers; rectangles are
// normalised before the hit test, and an empty string comes back when no bar is hit.
CString CWndHistoGraph::TipTextAt(CPoint pt) const
{
    for (const ProCursore& record : m_arrCursors) {
        CRect area(record.rcArea);
        area.NormalizeRect();
        if (!area.PtInRect(pt) || record.bars.size() < 2)
            continue;
        // Below range, above range, then the bins.
        std::vector<size_t> order{0, record.bars.size() - 1};
        for (size_t b = 1; b + 1 < record.bars.size(); ++b)
            order.push_back(b);
        for (size_t row : order) {
            CRect bar = record.bars[row].rect;
            bar.NormalizeRect();
            if (bar.PtInRect(pt))
                return BarValueText(record.bars[row].value, m_nHistoType, false);
        }
    }
    return CString();
}

void CWndHistoGraph::OnMouseMove(UINT flags, CPoint pt)
{
    // The tip is updated only once its window exists; an empty text comes back when the mouse is
    // over no bar.
    if (m_ToolTip.GetSafeHwnd() != nullptr)
        m_ToolTip.UpdateTipText(TipTextAt(pt), this);
    CWnd::OnMouseMove(flags, pt);
}

void CWndHistoGraph::OnRButtonDown(UINT flags, CPoint pt)
{
    GraphPainting::OpenMenuInPlot(this, m_rcPlot, pt);
}
