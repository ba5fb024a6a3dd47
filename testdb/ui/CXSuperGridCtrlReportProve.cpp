/*
 * A report grid with one title column followed by one column for each run the document has open.
 * m_runs holds those runs in column order, so column c maps to entry c-1. Each row's item info
 * carries a focus code in m_value. Refill rebuilds the run columns from the document, builds the
 * report and sizes the columns. A double-click on a run cell hands that cell's run and the row's
 * code to the document editor whose code range holds the code.
 */
#include "testdb/ui/CXSuperGridCtrlReportProve.h"

#include "app/ui/CVelloranDoc.h"
#include "resources/ids.h"
#include "testdb/ui/GridImageLists.h"

namespace {

// These are only starting widths; AutoSizeColumns replaces them.
constexpr int TITLE_COLUMN_WIDTH = 250;
constexpr int RUN_COLUMN_WIDTH = 100;

// The editors' focus-code ranges.
bool IsGeneralInfoCode(int code) { return (code >= 1 && code <= 3) || (code >= 5 && code <= 9); }
// A code in none of the ranges, such as 4 or 150, opens no editor.
bool IsRunPerformanceCode(int code) { return code >= 100 && code <= 120; }
bool IsTachReadingsCode(int code) { return (code >= 200 && code <= 203) || (code >= 300 && code <= 304); }
bool IsWeatherCode(int code) { return code >= 400 && code <= 410; }

} // namespace

BEGIN_MESSAGE_MAP(CXSuperGridCtrlReportProve, CXSuperGridCtrl)
ON_WM_CREATE()
END_MESSAGE_MAP()

CXSuperGridCtrlReportProve::CXSuperGridCtrlReportProve() = default;

// The window is destroyed before its image list is freed.
CXSuperGridCtrlReportProve::~CXSuperGridCtrlReportProve()
{
    if (m_hWnd)
        DestroyWindow();
    m_images.DeleteImageList();
}

int CXSuperGridCtrlReportProve::OnCreate(LPCREATESTRUCT cs)
{
    if (CXSuperGridCtrl::OnCreate(cs) == -1)
        return -1;
    // Creation fails with -1 when the grid images cannot be set up.
    return SetUpGridImages(*this, m_images, m_cellImages, m_cxImage, m_cyImage) ? 0 : -1;
}

// ---- columns

void CXSuperGridCtrlReportProve::InitReportGrid()
{
    SetExtendedStyle(LVS_EX_GRIDLINES);
    ResetColumns();
}

void CXSuperGridCtrlReportProve::ResetColumns()
{
    // Deletes column 0 until none is left, then clears m_runs so that no column maps to a stale
    // run.
    while (DeleteColumn(0)) {
    }
    m_runs.RemoveAll();
    InsertColumn(0, "", LVCFMT_LEFT, TITLE_COLUMN_WIDTH);
}

void CXSuperGridCtrlReportProve::Refill()
{
    // Only the run columns go, and the head of m_runs goes with each one, which keeps the two in
    // step; three run columns mean three deletions and an empty list.
    while (GetColumnCount() > 1 && DeleteColumn(1)) {
        if (!m_runs.IsEmpty())
            m_runs.RemoveHead();
    }
    // Without a document the grid keeps only its title column.
    if (m_pDoc) {
        for (int i = 0; i < m_pDoc->GetOpenRunCount(); ++i)
            AddRunColumn(m_pDoc->GetOpenRun(i));
    }
    BuildReport();
    AutoSizeColumns();
}

void CXSuperGridCtrlReportProve::AddRunColumn(CDRKRun* run)
{
    // Appending both the column and the run at the end keeps column c matched to entry c-1.
    InsertColumn(GetColumnCount(), "", LVCFMT_LEFT, RUN_COLUMN_WIDTH);
    m_runs.AddTail(run);
}

void CXSuperGridCtrlReportProve::AutoSizeColumns()
{
    // The grid draws a run cell's text 6 px in from each side, where the list's own sizing allows
    // 4: without the difference the widest cell loses its last characters.
    constexpr int GRID_CELL_MARGINS_BEYOND_LIST = 2 * (6 - 4);
    // Autosizing sets the title column alone; a run column sized to 120 becomes 124.
    for (int column = 0; column < GetColumnCount(); ++column) {
        SetColumnWidth(column, LVSCW_AUTOSIZE);
        if (column > 0)
            SetColumnWidth(column, GetColumnWidth(column) + GRID_CELL_MARGINS_BEYOND_LIST);
    }
}

// Column 0, the title column, and any column past the list give null; column 3 reads entry 2.
CDRKRun* CXSuperGridCtrlReportProve::GetColumnRun(int column) const
{
    if (column < 1)
        return nullptr;
    POSITION pos = m_runs.FindIndex(column - 1);
    return pos ? m_runs.GetAt(pos) : nullptr;
}

// ---- rows

CXSuperGridCtrl::CItemInfo* CXSuperGridCtrlReportProve::NewReportItemInfo(const CString& title, int image, int code)
{
    // A code of -1 marks a row that a double-click never edits.
    auto* info = new CItemInfo;
    info->SetItemText(title);
    info->SetImage(image);
    info->m_value = code;
    return info;
}

// An image set on the row wins; otherwise a leaf gets 2, a collapsed parent 1 and an expanded
// parent 0.
int CXSuperGridCtrlReportProve::GetItemIcon(CTreeItem* item)
{
    if (!item)
        return 0;
    if (CItemInfo* info = GetItemInfo(item); info && info->GetImage() != -1)
        return info->GetImage();
    if (!ItemHasChildren(item))
        return 2;
    return IsCollapsed(item) ? 1 : 0;
}

CImageList* CXSuperGridCtrlReportProve::CreateTreeDragImage(int row)
{
    return m_bDragImageAllowed ? CXSuperGridCtrl::CreateTreeDragImage(row) : nullptr;
}

// ---- mouse

void CXSuperGridCtrlReportProve::OnCellLButtonDown(UINT, CPoint, LVHITTESTINFO*) {}

void CXSuperGridCtrlReportProve::OnCellLButtonDblClk(UINT, CPoint, LVHITTESTINFO* hit)
{
    // Only run cells respond: sub-item 0 is the title column.
    if (!hit || hit->iItem < 0 || hit->iSubItem <= 0 || !m_pDoc)
        return;
    CItemInfo* info = GetItemInfo(GetTreeItem(hit->iItem));
    if (!info || info->m_value == -1)
        return;
    CItemInfo::CONTROLTYPE control;
    // A cell that reports a control type for its sub-item (shifted by one past the title column)
    // goes to no editor.
    if (info->GetControlType(hit->iSubItem - 1, control))
        return;
    CDRKRun* run = GetColumnRun(hit->iSubItem);
    if (!run)
        return;
    const int code = info->m_value;
    // Exactly one editor can match, because the ranges do not overlap.
    if (IsGeneralInfoCode(code))
        m_pDoc->EditGeneralInfo(run, code);
    else if (IsRunPerformanceCode(code))
        m_pDoc->EditRunPerformance(run, code);
    else if (IsTachReadingsCode(code))
        m_pDoc->EditTachReadings(run, code);
    else if (IsWeatherCode(code))
        m_pDoc->EditWeatherCondition(run, code);
}
