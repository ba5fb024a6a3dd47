/*
 * Builds the gear chart's table from the gear settings. Fill reloads the settings, rebuilds the
 * columns, writes one row per driven sprocket and one cell per drive sprocket, and reports where
 * the run's pair stands. PaintPair later recolours one pair cell by drive and driven index. Column
 * 0 has zero width and column 1 holds the driven teeth as button cells.
 */
#include "runinfo/ui/CXListCtrlGearChart.h"

BEGIN_MESSAGE_MAP(CXListCtrlGearChart, CXListCtrl)
ON_WM_CREATE()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

constexpr int COLUMN_WIDTH = 50;

CString Teeth(WORD teeth)
{
    CString text;
    text.Format("%d", teeth);
    return text;
}

} // namespace

CXListCtrlGearChart::CXListCtrlGearChart()
{
    m_font.CreateFont(18, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Shell Dlg 2");
}

BOOL CXListCtrlGearChart::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = WS_CHILD | WS_VISIBLE | LVS_REPORT;
    cs.dwExStyle = WS_EX_DLGMODALFRAME;
    return CXListCtrl::PreCreateWindow(cs);
}

int CXListCtrlGearChart::OnCreate(LPCREATESTRUCT create)
{
    if (CXListCtrl::OnCreate(create) == -1)
        return -1;
    SetFont(&m_font);
    return 0;
}

// A double click must not start what a single click of the base would.
void CXListCtrlGearChart::OnLButtonDblClk(UINT, CPoint) {}

void CXListCtrlGearChart::BuildColumns()
{
    // Columns are deleted from the front until none remain, so drive columns from an earlier fill
    // never linger.
    while (GetColumnCount() > 0)
        DeleteColumn(0);
    // The zero-wide first column never shows text, so the visible table starts at column 1.
    InsertColumn(0, "", LVCFMT_LEFT, 0);
    InsertColumn(1, "", LVCFMT_CENTER, COLUMN_WIDTH);
    for (INT_PTR c = 0; c < driveGears.GetSize(); ++c)
        InsertColumn(static_cast<int>(c) + FIRST_DRIVE_COLUMN, Teeth(driveGears[c]), LVCFMT_CENTER, COLUMN_WIDTH);
}

void CXListCtrlGearChart::Fill(WORD drive, WORD driven, int* column, int* row)
{
    *column = -1;
    *row = -1;
    LoadAll();
    // The rows go before the columns: each row keeps one record per column.
    DeleteAllItems();
    BuildColumns();
    SetBkColor(WHITE);
    // Ends as the last row holding a cell that is not the run's pair; if no rows are inserted it
    // stays 0.
    int lastUnmarkedRow = 0;
    for (INT_PTR r = 0; r < drivenGears.GetSize(); ++r) {
        const int rowIndex = InsertItem(static_cast<int>(r), "");
        if (rowIndex < 0)
            continue;
        SetCellTextAndColors(rowIndex, 1, Teeth(drivenGears[r]), BLUE, GetSysColor(COLOR_BTNFACE));
        SetButtonCell(rowIndex, 1, TRUE, FALSE);
        for (INT_PTR c = 0; c < driveGears.GetSize(); ++c) {
            CString pair;
            pair.Format("%d/%d", driveGears[c], drivenGears[r]);
            // A cell is red only when both teeth counts equal the run's: for drive 12 and driven
            // 60, only the "12/60" cell is marked.
            const bool used = driveGears[c] == drive && drivenGears[r] == driven;
            SetCellTextAndColors(rowIndex, static_cast<int>(c) + FIRST_DRIVE_COLUMN, pair, BLACK, used ? RED : WHITE);
            if (used) {
                *column = static_cast<int>(c);
                *row = static_cast<int>(r);
            } else {
                lastUnmarkedRow = rowIndex;
            }
        }
    }
    EnsureVisible(lastUnmarkedRow, FALSE);
}

BOOL CXListCtrlGearChart::PaintPair(int column, int row, COLORREF background)
{
    // The drive index is checked against the drive list, the row against the rows actually
    // inserted.
    if (column < 0 || row < 0 || column >= driveGears.GetSize() || row >= GetItemCount())
        return FALSE;
    // Drive index 0 is list column 2; the cell text is read back so only the colours change.
    const int listColumn = column + FIRST_DRIVE_COLUMN;
    return SetCellTextAndColors(row, listColumn, GetCellText(row, listColumn), BLACK, background);
}
