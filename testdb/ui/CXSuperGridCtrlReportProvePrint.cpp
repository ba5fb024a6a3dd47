// The run report on paper: pages of 41 lines and two runs, down the lines first and across the
// runs within each band of lines.

#include "testdb/ui/CXSuperGridCtrlReportProve.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int SIDE_MARGIN = 30;
constexpr int THIN = 100;
constexpr int BOLD = 700;
constexpr UINT LINE_FORMAT = DT_LEFT | DT_SINGLELINE | DT_NOPREFIX;
// Lines a page's rectangle holds beyond its lines per page: the empty first line and the fonts'
// external leading.
constexpr int LINE_SPACE_RESERVE = 3;
// The title column holds the widest row title a report can have, "Track driver circumference"
// (ten and a half font heights of Arial), with its indent and the gap before the next column:
// twelve font heights in all.
constexpr int TITLE_COLUMN_FONT_HEIGHTS = 12;

// The report's face at the given cell height, keeping how the DC's font is rendered.
BOOL CreateReportFont(CFont& font, int height, const LOGFONT& current, int weight)
{
    return font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, current.lfOutPrecision,
                           current.lfClipPrecision, current.lfQuality, current.lfPitchAndFamily, "Arial");
}

} // namespace

void CXSuperGridCtrlReportProve::ForEachPrintLine(const std::function<void(CTreeItem* item, bool section)>& visit) const
{
    const std::function<void(CTreeItem*)> rowsBelow = [&](CTreeItem* parent) {
        for (POSITION pos = GetChildHeadPosition(parent); pos;) {
            CTreeItem* child = GetNextChild(parent, pos);
            visit(child, false);
            rowsBelow(child);
        }
    };
    for (POSITION pos = GetRootHeadPosition(); pos;) {
        CTreeItem* section = GetNextRoot(pos);
        visit(section, true);
        rowsBelow(section);
        visit(nullptr, false);
    }
}

int CXSuperGridCtrlReportProve::CountPrintRows(int* runColumns)
{
    int lines = 0;
    ForEachPrintLine([&](CTreeItem*, bool) { ++lines; });
    if (runColumns)
        *runColumns = GetRunCount();
    return lines;
}

void CXSuperGridCtrlReportProve::PrintPage(CDC* dc, const CRect& rect, int page)
{
    int runColumns = 0;
    CountPrintRows(&runColumns);
    if (!dc || runColumns < 1 || page < 1)
        return;

    const int width = rect.Width() - 2 * SIDE_MARGIN;
    const int titleWidth = static_cast<int>(static_cast<float>(width) * 0.2f);
    const int runWidth = static_cast<int>(static_cast<float>(width) * 0.8f / static_cast<float>(m_nRunsPerPage));
    const int titleLeft = rect.left + SIDE_MARGIN;
    const int runsLeft = titleLeft + titleWidth;

    LOGFONT current{};
    if (CFont* font = dc->GetCurrentFont())
        font->GetLogFont(&current);
    // A page's lines fill the rectangle, unless the row titles would then be wider than their
    // column (the device's default height would give text of a couple of points on a printer's
    // page).
    const int height = std::min(std::abs(rect.Height()) / (m_nLinesPerPage + LINE_SPACE_RESERVE),
                                titleWidth / TITLE_COLUMN_FONT_HEIGHTS);
    CFont thin, bold;
    if (!CreateReportFont(thin, height, current, THIN) || !CreateReportFont(bold, height, current, BOLD))
        return;
    CFont* previous = dc->SelectObject(&thin);
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    const int h = metrics.tmHeight + metrics.tmExternalLeading;

    // Pages go across the run pairs of one band of lines before the next band.
    const int pagesAcross = (runColumns + m_nRunsPerPage - 1) / m_nRunsPerPage;
    const int firstLine = (page - 1) / pagesAcross * m_nLinesPerPage;
    const int firstRun = (page - 1) % pagesAcross * m_nRunsPerPage;

    // Down the page is down the y axis, or up it where y grows upward.
    const int down = rect.bottom < rect.top ? -1 : 1;

    int line = 0;
    ForEachPrintLine([&](CTreeItem* item, bool section) {
        const int shown = line++ - firstLine;
        if (shown < 0 || shown >= m_nLinesPerPage || !item)
            return;
        const int y = rect.top + down * h * (shown + 1);
        const CItemInfo* info = GetItemInfo(item);
        if (section) {
            dc->SelectObject(&bold);
            PrintLine(dc, info->GetItemText(), rect.left + h / 2, rect.right, y, down * h);
            dc->SelectObject(&thin);
            return;
        }
        PrintLine(dc, info->GetItemText(), titleLeft + h / 2, runsLeft, y, down * h);
        for (int slot = 0; slot < m_nRunsPerPage; ++slot) {
            const int cell = firstRun + slot;
            if (cell < info->GetSubItemCount()) {
                const int left = runsLeft + slot * runWidth;
                PrintLine(dc, info->GetSubItem(cell), left, left + runWidth, y, down * h);
            }
        }
    });
    dc->SelectObject(previous);
}

void CXSuperGridCtrlReportProve::PrintLine(CDC* dc, const CString& text, int left, int right, int y, int height) const
{
    if (text.IsEmpty())
        return;
    // A text cut at its column stops a quarter of a line before the edge, so that it never runs
    // into the next column's text.
    CRect box(left, y, right - std::abs(height) / 4, y + height);
    dc->DrawText(text, &box, LINE_FORMAT);
}
