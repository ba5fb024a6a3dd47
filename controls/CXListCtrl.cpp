// CXListCtrl: construction, the per-row records and every cell operation; the worksheet export and
// the printed grid. Drawing is in CXListCtrlDraw.cpp, the mouse and tooltips in CXListCtrlMouse.cpp.

#include "controls/CXListCtrl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/CMiniExcel.h"

namespace {
// The all-ones value can't come out of RGB(), whose results keep the top byte zero, so it serves
// as "no colour given". The header's default arguments pass the same value, and Or swaps in the
// fallback.
constexpr COLORREF kDefaultColor = static_cast<COLORREF>(-1);
constexpr COLORREF kProgressBarColor = RGB(255, 255, 150);   // pale yellow
constexpr COLORREF kBarBackgroundColor = RGB(224, 224, 224); // light grey

// Resolves a caller's colour: Or(kDefaultColor, m_crWindow) yields the window colour, while
// Or(RGB(255, 0, 0), m_crWindow) keeps the red.
COLORREF Or(COLORREF color, COLORREF fallback) { return color == kDefaultColor ? fallback : color; }
}  // namespace

// m_cCharSet picks the print font's character set, and OnPaint checks it for value 128.
CXListCtrl::CXListCtrl(BYTE charSet) : m_cCharSet(charSet)
{
    // The header image list exists from the start; callers that want header check boxes fill it.
    m_HeaderImageList.Create(15, 15, ILC_COLOR24 | ILC_MASK, 3, 1);
    // Must run before any row is inserted, because InsertItem and SetCellTextAndColors copy
    // m_crWindowText and m_crWindow into the records.
    LoadColors();
}

CXListCtrl::~CXListCtrl()
{
    m_HeaderImageList.DeleteImageList();
    // A null m_hWnd means the window was never created or is already gone; in the latter case
    // OnDestroy has already freed the records.
    if (m_hWnd)
        DestroyWindow();  // frees the records while this class's handlers still run
}

// Caches the system colours; OnSysColorChange calls it again. Colours already copied into cell
// records keep their old values, so only later inserts and setters pick up the new palette.
void CXListCtrl::LoadColors()
{
    m_cr3DFace = ::GetSysColor(COLOR_BTNFACE);
    m_cr3DHighLight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_cr3DShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_crBtnFace = ::GetSysColor(COLOR_BTNFACE);
    m_crBtnShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_crBtnText = ::GetSysColor(COLOR_BTNTEXT);
    m_crGrayText = ::GetSysColor(COLOR_GRAYTEXT);
    m_crHighLight = ::GetSysColor(COLOR_HIGHLIGHT);
    m_crHighLightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_crWindow = ::GetSysColor(COLOR_WINDOW);
    m_crWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
}

int CXListCtrl::OnCreate(LPCREATESTRUCT create)
{
    if (CListCtrl::OnCreate(create) == -1)
        return -1;
    // A list made with Create() arrives here, and one attached to a dialog control arrives through
    // PreSubclassWindow. Both paths call SubclassHeaderControl, whose flag turns the second call
    // into a no-op.
    SubclassHeaderControl();
    return 0;
}

void CXListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    SubclassHeaderControl();
}

void CXListCtrl::SubclassHeaderControl()
{
    if (m_bHeaderIsSubclassed)
        return;
    // LVM_GETHEADER gives the header's handle. The flag is set only when subclassing succeeds, so
    // a failed attempt is retried on the next call.
    HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (header && m_HeaderCtrl.SubclassWindow(header))
        m_bHeaderIsSubclassed = TRUE;
}

void CXListCtrl::OnDestroy()
{
    // Runs before the base handler, while the items still exist, because the records are reached
    // through each row's item data.
    for (int row = 0; row < CListCtrl::GetItemCount(); ++row)
        FreeRecords(row);
    CListCtrl::OnDestroy();
}

void CXListCtrl::OnSysColorChange()
{
    CListCtrl::OnSysColorChange();
    LoadColors();
}

void CXListCtrl::OnSetFocus(CWnd* old) { CListCtrl::OnSetFocus(old); }

int CXListCtrl::GetColumnCount() const
{
    CHeaderCtrl* header = GetHeaderCtrl();
    // With no header there are no columns, so every cell check below fails and no records are
    // allocated.
    return header ? header->GetItemCount() : 0;
}

// ---- records ----

XLISTCTRL_ROW* CXListCtrl::RowRecords(int row) const
{
    // The list view's item data holds the row's records pointer. FreeRecords zeroes it, so a freed
    // row yields null here rather than a dangling pointer.
    if (!m_hWnd || row < 0 || row >= CListCtrl::GetItemCount())
        return nullptr;
    return reinterpret_cast<XLISTCTRL_ROW*>(CListCtrl::GetItemData(row));
}

// Checks the row and the header's column range, then the row's own record count. For example, a
// row inserted with 3 columns, after a 4th column is added, has 3 records, so column 3 fails. A
// row without records passes, and Cell then returns null for it.
bool CXListCtrl::IsValidCell(int row, int column) const
{
    if (!m_hWnd || row < 0 || row >= CListCtrl::GetItemCount() || column < 0 || column >= GetColumnCount())
        return false;
    // A column added after the row was inserted has no record in that row.
    const XLISTCTRL_ROW* records = RowRecords(row);
    return !records || column < static_cast<int>(records->size());
}

XLISTCTRL_CELL* CXListCtrl::Cell(int row, int column) const
{
    XLISTCTRL_ROW* records = RowRecords(row);
    // The records test comes first so a row without records yields null, not an index into
    // nothing.
    return records && IsValidCell(row, column) ? &(*records)[column] : nullptr;
}

void CXListCtrl::FreeRecords(int row)
{
    if (XLISTCTRL_ROW* records = RowRecords(row)) {
        // The item data is cleared before the delete, so a second FreeRecords on the same row
        // finds null and does nothing.
        CListCtrl::SetItemData(row, 0);
        delete records;
    }
}

// ---- rows ----

int CXListCtrl::InsertItem(int row, LPCSTR text)
{
    if (row < 0)
        return -1;
    // Takes the cached system text and window colours as the row's first-cell colours.
    return InsertItemWithColors(row, text, m_crWindowText, m_crWindow);
}

int CXListCtrl::InsertItemWithColors(int row, LPCSTR text, COLORREF textColor, COLORREF backgroundColor)
{
    if (row < 0)
        return -1;
    int index = CListCtrl::InsertItem(row, text);
    if (index < 0)
        return index;
    // One record per column existing at insert time. Columns added later have no record in this
    // row (see IsValidCell).
    auto* records = new XLISTCTRL_ROW(static_cast<size_t>(GetColumnCount()));
    // With zero columns the vector is empty, and the row gets no first record to colour.
    if (!records->empty()) {
        (*records)[0].crText = textColor;
        (*records)[0].crBackground = backgroundColor;
        (*records)[0].nImage = -1;
    }
    // From here the list view's item data belongs to the records. The caller's own value goes
    // through SetItemData into the first record.
    CListCtrl::SetItemData(index, reinterpret_cast<DWORD_PTR>(records));
    return index;
}

int CXListCtrl::InsertItemFromStruct(const LVITEM* item)
{
    if (!item || item->iItem < 0)
        return -1;
    LVITEM copy = *item;
    // The caller's lParam is dropped. It would overwrite the records pointer, and it is not copied
    // into dwItemData either.
    copy.mask &= ~LVIF_PARAM;  // the row's item data is its records
    int index = CListCtrl::InsertItem(&copy);
    if (index < 0)
        return index;
    auto* records = new XLISTCTRL_ROW(static_cast<size_t>(GetColumnCount()));
    if (!records->empty()) {
        (*records)[0].crText = m_crWindowText;
        (*records)[0].crBackground = m_crWindow;
        (*records)[0].nImage = (item->mask & LVIF_IMAGE) ? item->iImage : -1;
    }
    CListCtrl::SetItemData(index, reinterpret_cast<DWORD_PTR>(records));
    return index;
}

int CXListCtrl::InsertWholeRowItem(int row, LPCSTR text, COLORREF textColor, COLORREF backgroundColor)
{
    int index = InsertItemWithColors(row, text, textColor, backgroundColor);
    // When the insert fails, index is -1 and Cell returns null, so nothing is marked and -1 is
    // returned. nWholeRow == 1 makes OnCustomDraw paint the row as one cell and makes the export
    // write only column 0.
    if (XLISTCTRL_CELL* first = Cell(index, 0))
        first->nWholeRow = 1;
    return index;
}

BOOL CXListCtrl::DeleteItem(int row)
{
    if (row < 0 || row >= CListCtrl::GetItemCount())
        return FALSE;
    // Freed first, because once the base deletes the row its item data, and so the records
    // pointer, can no longer be reached.
    FreeRecords(row);
    return CListCtrl::DeleteItem(row);
}

BOOL CXListCtrl::DeleteAllItems()
{
    // Every row's records are freed while the rows still exist; the base call then removes the
    // rows themselves.
    for (int row = 0; row < CListCtrl::GetItemCount(); ++row)
        FreeRecords(row);
    return CListCtrl::DeleteAllItems();
}

DWORD CXListCtrl::GetItemData(int row) const
{
    // Hides the base accessor. It returns the caller's value from the first record, not the
    // records pointer. It returns 0 for a bad row, which looks the same as a stored 0.
    const XLISTCTRL_CELL* first = Cell(row, 0);
    return first ? first->dwItemData : 0;
}

BOOL CXListCtrl::SetItemData(int row, DWORD data)
{
    XLISTCTRL_CELL* first = Cell(row, 0);
    if (!first)
        return FALSE;
    first->dwItemData = data;
    return TRUE;
}

BOOL CXListCtrl::GetEnabled(int row) const
{
    const XLISTCTRL_CELL* first = Cell(row, 0);
    return first ? first->bEnabled : FALSE;
}

// Disabled rows are painted with m_crGrayText by OnCustomDraw, and their check box tick is grey.
BOOL CXListCtrl::SetEnabled(int row, BOOL enabled)
{
    XLISTCTRL_CELL* first = Cell(row, 0);
    if (!first)
        return FALSE;
    first->bEnabled = enabled;
    CRect rect;
    CListCtrl::GetItemRect(row, &rect, LVIR_BOUNDS);
    InvalidateRect(&rect);
    // Repaints the row at once instead of waiting for the next WM_PAINT.
    UpdateWindow();
    return TRUE;
}

// Returns the first selected row, or -1 when none is selected.
int CXListCtrl::GetCurSel() const { return GetNextItem(-1, LVNI_SELECTED); }

BOOL CXListCtrl::SetCurSel(int row)
{
    // Only this row's state changes; rows already selected stay selected.
    return SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// ---- cells ----

BOOL CXListCtrl::SetCellTextAndColors(int row, int column, LPCSTR text, COLORREF textColor, COLORREF backgroundColor,
                                      COLORREF textColor2, COLORREF backgroundColor2)
{
    if (!IsValidCell(row, column))
        return FALSE;
    BOOL result = TRUE;
    // A null text leaves the cell's text alone and changes only its colours.
    if (text)
        result = CListCtrl::SetItemText(row, column, text);
    if (XLISTCTRL_CELL* cell = Cell(row, column)) {
        cell->crText = Or(textColor, m_crWindowText);
        cell->crBackground = Or(backgroundColor, m_crWindow);
        // The second colours fall back to the first colours after those are resolved. For example,
        // textColor RGB(255, 0, 0) with textColor2 left at -1 makes crText2 red too. DrawCheckbox
        // treats equal pairs as "no pressed colour of its own".
        cell->crText2 = Or(textColor2, cell->crText);
        cell->crBackground2 = Or(backgroundColor2, cell->crBackground);
    }
    InvalidateCell(row, column);
    return result;
}

BOOL CXListCtrl::SetItemText(int row, int column, LPCSTR text)
{
    if (!IsValidCell(row, column))
        return FALSE;
    // Overrides the base so that bad cells are refused and the changed cell is repainted.
    BOOL result = CListCtrl::SetItemText(row, column, text);
    InvalidateCell(row, column);
    return result;
}

CString CXListCtrl::GetCellText(int row, int column) const
{
    // Returns an empty string for a bad cell, which looks the same as an empty cell.
    return IsValidCell(row, column) ? CListCtrl::GetItemText(row, column) : CString();
}

CString CXListCtrl::GetCellDisplayText(int row, int column) const
{
    const XLISTCTRL_CELL* cell = Cell(row, column);
    // Only value-bar cells are rewritten; a progress cell still shows its stored text. The export
    // and the printed grid both read cells through here.
    if (!cell || !cell->bFloatBar)
        return GetCellText(row, column);
    CString text;
    // With no format, a value of 0.5 gives "0.500". A caller's format gets the value as a double.
    text.Format(cell->strBarFormat.IsEmpty() ? "%.3f" : cell->strBarFormat.GetString(),
                static_cast<double>(cell->fBarValue));
    return text;
}

COLORREF CXListCtrl::GetItemTextColor(int row, int column) const
{
    const XLISTCTRL_CELL* cell = Cell(row, column);
    // Returns 0 (black) for a bad cell, which looks the same as a stored black.
    return cell ? cell->crText : 0;
}

COLORREF CXListCtrl::GetItemBkColor(int row, int column) const
{
    const XLISTCTRL_CELL* cell = Cell(row, column);
    return cell ? cell->crBackground : 0;
}

COLORREF CXListCtrl::GetItemBarColor(int row, int column) const
{
    const XLISTCTRL_CELL* cell = Cell(row, column);
    return cell ? cell->crBar : 0;
}

BOOL CXListCtrl::GetBold(int row, int column) const
{
    const XLISTCTRL_CELL* cell = Cell(row, column);
    return cell ? cell->bBold : FALSE;
}

BOOL CXListCtrl::SetBold(int row, int column, BOOL bold)
{
    return ChangeCell(row, column, [&](XLISTCTRL_CELL& cell) { cell.bBold = bold; });
}

BOOL CXListCtrl::GetModified(int row, int column) const
{
    const XLISTCTRL_CELL* cell = Cell(row, column);
    return cell ? cell->bModified : FALSE;
}

BOOL CXListCtrl::SetModified(int row, int column, BOOL modified)
{
    return ChangeCell(row, column, [&](XLISTCTRL_CELL& cell) { cell.bModified = modified; });
}

BOOL CXListCtrl::SetItemImage(int row, int column, int image)
{
    // DrawImage reads nImage, and -1 means no image.
    return ChangeCell(row, column, [&](XLISTCTRL_CELL& cell) { cell.nImage = image; });
}

BOOL CXListCtrl::SetItemImageFromStruct(const LVITEM* item)
{
    // Cell validates both the row and the sub-item before the list view is touched.
    if (!item || !Cell(item->iItem, item->iSubItem))
        return FALSE;
    LVITEM copy = *item;
    // LVIF_PARAM is removed so the records pointer survives a SetItem.
    copy.mask &= ~LVIF_PARAM;
    if (!CListCtrl::SetItem(&copy))
        return FALSE;
    // The image is also stored in the record, because drawing reads it from there, not from the
    // list view.
    return (item->mask & LVIF_IMAGE) ? SetItemImage(item->iItem, item->iSubItem, item->iImage) : TRUE;
}

BOOL CXListCtrl::SetButtonCell(int row, int column, BOOL button, BOOL raised)
{
    // DrawButton picks a raised or a sunken edge from bRaised. DrawCell draws progress and value
    // bars ahead of buttons, so a button flag on a bar cell doesn't show.
    return ChangeCell(row, column, [&](XLISTCTRL_CELL& cell) {
        cell.bButton = button;
        cell.bRaised = raised;
    });
}

BOOL CXListCtrl::IsButtonCell(int row, int column) const
{
    const XLISTCTRL_CELL* cell = Cell(row, column);
    return cell ? cell->bButton : FALSE;
}

BOOL CXListCtrl::IsButtonRaised(int row, int column) const
{
    const XLISTCTRL_CELL* cell = Cell(row, column);
    return cell ? cell->bRaised : FALSE;
}

BOOL CXListCtrl::SetCheckbox(int row, int column, int checkState, BOOL buttonStyle, BOOL clickable)
{
    XLISTCTRL_CELL* cell = Cell(row, column);
    if (!cell)
        return FALSE;
    // DrawCell treats -1 as "no check box". 1 draws a tick, 2 a grey fill, and any other value an
    // empty box.
    cell->nCheckedState = checkState;
    cell->bButtonCheck = buttonStyle;
    cell->bClickEnabled = clickable;
    // The header is synced only when it already shows a check state (above 0). With 5 rows, 5
    // ticked gives header state 2 and 4 ticked gives 1. Rows in state 2 count as unticked.
    if (GetHeaderCheckedState(column) > 0)
        SetHeaderCheckedState(column, CountCheckedItems(column) == CListCtrl::GetItemCount() ? 2 : 1);
    InvalidateCell(row, column);
    return TRUE;
}

int CXListCtrl::GetCheckbox(int row, int column) const
{
    const XLISTCTRL_CELL* cell = Cell(row, column);
    return cell ? cell->nCheckedState : -1;
}

int CXListCtrl::CountCheckedItems(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return 0;
    int count = 0;
    // Only state 1 counts. Rows without records, or with too few of them, are skipped.
    for (int row = 0; row < CListCtrl::GetItemCount(); ++row)
        if (const XLISTCTRL_CELL* cell = Cell(row, column); cell && cell->nCheckedState == 1)
            ++count;
    return count;
}

BOOL CXListCtrl::SetProgress(int row, int column, BOOL showText, LPCSTR textFormat, COLORREF barColor,
                             COLORREF backgroundColor, COLORREF textColor)
{
    // Sets up the bar and overwrites the cell's text and background colours. DeleteProgress clears
    // only the flag and the percentage, so these colours stay in place.
    return ChangeCell(row, column, [&](XLISTCTRL_CELL& cell) {
        cell.bProgress = TRUE;
        cell.nProgressPercent = 0;
        cell.bShowProgressText = showText;
        cell.strProgressText = textFormat ? textFormat : "";
        cell.crBar = Or(barColor, kProgressBarColor);
        cell.crBackground = Or(backgroundColor, kBarBackgroundColor);
        cell.crText = Or(textColor, RGB(0, 0, 0));
    });
}

BOOL CXListCtrl::UpdateProgress(int row, int column, int percent)
{
    // The value is stored as given. DrawProgress draws no bar for 0 or less and stops the bar at
    // the frame past 100.
    return ChangeCell(row, column, [&](XLISTCTRL_CELL& cell) { cell.nProgressPercent = percent; });
}

BOOL CXListCtrl::DeleteProgress(int row, int column)
{
    return ChangeCell(row, column, [&](XLISTCTRL_CELL& cell) {
        cell.bProgress = FALSE;
        cell.nProgressPercent = 0;
    });
}

BOOL CXListCtrl::GetProgress(int row, int column, int* percent, BOOL* showText, CString* textFormat,
                             COLORREF* textColor, COLORREF* backgroundColor, BOOL* isProgress) const
{
    const XLISTCTRL_CELL* cell = Cell(row, column);
    if (!cell)
        return FALSE;
    // Every out pointer is optional, and a null one is skipped.
    if (percent)
        *percent = cell->nProgressPercent;
    if (showText)
        *showText = cell->bShowProgressText;
    if (textFormat)
        *textFormat = cell->strProgressText;
    if (textColor)
        *textColor = cell->crText;
    if (backgroundColor)
        *backgroundColor = cell->crBackground;
    if (isProgress)
        *isProgress = cell->bProgress;
    return TRUE;
}

BOOL CXListCtrl::SetFloatBar(int row, int column, float minimum, float maximum, BOOL valueShown, LPCSTR format,
                             COLORREF positiveColor, COLORREF negativeColor, COLORREF barTextColor,
                             COLORREF backgroundColor)
{
    // The bar's positive and negative colours reuse crText and crText2. crBarText is stored raw,
    // and DrawFloatBar resolves -1 to the window text colour.
    return ChangeCell(row, column, [&](XLISTCTRL_CELL& cell) {
        cell.bFloatBar = TRUE;
        cell.fBarValue = 0.0f;
        cell.fBarMin = minimum;
        cell.fBarMax = maximum;
        cell.bBarValueShown = valueShown;
        cell.strBarFormat = format ? format : "";
        cell.crText = Or(positiveColor, m_crHighLight);
        cell.crText2 = Or(negativeColor, m_crHighLight);
        cell.crBarText = barTextColor;
        cell.crBackground = Or(backgroundColor, kBarBackgroundColor);
    });
}

BOOL CXListCtrl::SetFloatValue(int row, int column, float value)
{
    return ChangeCell(row, column, [&](XLISTCTRL_CELL& cell) { cell.fBarValue = value; });
}

BOOL CXListCtrl::DeleteFloatBar(int row, int column)
{
    // Restores the range to -1..1 besides clearing the flag. The colours and format set by
    // SetFloatBar stay.
    return ChangeCell(row, column, [&](XLISTCTRL_CELL& cell) {
        cell.bFloatBar = FALSE;
        cell.fBarValue = 0.0f;
        cell.fBarMin = -1.0f;
        cell.fBarMax = 1.0f;
    });
}

BOOL CXListCtrl::GetFloatBar(int row, int column, float* value, float* minimum, float* maximum, BOOL* valueShown,
                             CString* format, COLORREF* positiveColor, COLORREF* negativeColor,
                             COLORREF* barTextColor, COLORREF* backgroundColor, BOOL* isFloatBar) const
{
    const XLISTCTRL_CELL* cell = Cell(row, column);
    if (!cell)
        return FALSE;
    if (value)
        *value = cell->fBarValue;
    if (minimum)
        *minimum = cell->fBarMin;
    if (maximum)
        *maximum = cell->fBarMax;
    if (valueShown)
        *valueShown = cell->bBarValueShown;
    if (format)
        *format = cell->strBarFormat;
    if (positiveColor)
        *positiveColor = cell->crText;
    if (negativeColor)
        *negativeColor = cell->crText2;
    if (barTextColor)
        *barTextColor = cell->crBarText;
    if (backgroundColor)
        *backgroundColor = cell->crBackground;
    if (isFloatBar)
        *isFloatBar = cell->bFloatBar;
    return TRUE;
}

BOOL CXListCtrl::SetComboBox(int row, int column, BOOL combo, CStringArray* strings, int listHeight,
                             int initialSelection)
{
    XLISTCTRL_CELL* cell = Cell(row, column);
    if (!cell)
        return FALSE;
    // For example, 3 strings with initialSelection 5 store 0 and leave the cell's text unchanged.
    // The array isn't copied; the cell keeps the caller's pointer.
    bool validSelection = strings && initialSelection >= 0 && initialSelection < strings->GetSize();
    cell->bCombo = combo;
    cell->pComboStrings = strings;
    cell->nComboListHeight = listHeight;
    cell->nComboInitialSel = validSelection ? initialSelection : 0;
    if (combo && validSelection)
        SetItemText(row, column, strings->GetAt(initialSelection));
    InvalidateCell(row, column);
    return TRUE;
}

BOOL CXListCtrl::SetItemToolTipText(int row, int column, LPCSTR text)
{
    XLISTCTRL_CELL* cell = Cell(row, column);
    if (!cell)
        return FALSE;
    // A null text clears the tooltip.
    cell->strToolTip = text ? text : "";
    return TRUE;
}

CString CXListCtrl::GetItemToolTipText(int row, int column) const
{
    const XLISTCTRL_CELL* cell = Cell(row, column);
    return cell ? cell->strToolTip : CString();
}

void CXListCtrl::DeleteAllToolTips()
{
    // Only the tooltip strings are emptied; rows without records are skipped.
    for (int row = 0; row < CListCtrl::GetItemCount(); ++row)
        if (XLISTCTRL_ROW* records = RowRecords(row))
            for (XLISTCTRL_CELL& cell : *records)
                cell.strToolTip.Empty();
}

// ---- geometry ----

void CXListCtrl::InvalidateCell(int row, int column)
{
    // Checks only the header's range, not the row's record count, because repainting needs no
    // record.
    if (row < 0 || row >= CListCtrl::GetItemCount() || column < 0 || column >= GetColumnCount())
        return;
    CRect rect;
    // TRUE erases the background, so a cell painted smaller than before leaves no traces.
    if (GetSubItemRect(row, column, LVIR_BOUNDS, rect))
        InvalidateRect(&rect, TRUE);
}

BOOL CXListCtrl::GetSubItemRect(int row, int column, int code, CRect& rect) const
{
    int columns = GetColumnCount();
    if (row < 0 || row >= CListCtrl::GetItemCount() || column < 0 || column >= columns)
        return FALSE;
    BOOL ok = CListCtrl::GetSubItemRect(row, column, code, rect);
    // The list view reports column 0 as the whole row.
    if (ok && column == 0 && columns >= 2) {
        CRect next;
        if (CListCtrl::GetSubItemRect(row, 1, code, next))
            rect.right = next.left;
    }
    return ok;
}

BOOL CXListCtrl::AutoSizeColumn(int column)
{
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    // Redraw is off across the two width changes, so the column is painted once.
    SetRedraw(FALSE);
    SetColumnWidth(column, LVSCW_AUTOSIZE);
    int width = GetColumnWidth(column);
    // Adds 10% to the auto-sized width, so 80 pixels becomes 88.
    SetColumnWidth(column, static_cast<int>(width * 1.1));
    SetRedraw(TRUE);
    Invalidate();
    return TRUE;
}

// ---- header ----

int CXListCtrl::GetHeaderCheckedState(int column) const
{
    CHeaderCtrl* header = GetHeaderCtrl();
    if (!header || column < 0 || column >= header->GetItemCount())
        return -1;
    HDITEM item{};
    item.mask = HDI_IMAGE;
    header->GetItem(column, &item);
    // The header item's image index holds the state; -1 means a bad column.
    return item.iImage;
}

BOOL CXListCtrl::SetHeaderCheckedState(int column, int state)
{
    CHeaderCtrl* header = GetHeaderCtrl();
    if (!header || column < 0 || column >= header->GetItemCount())
        return FALSE;
    HDITEM item{};
    item.mask = HDI_IMAGE;
    item.iImage = state;
    header->SetItem(column, &item);
    return TRUE;
}

BOOL CXListCtrl::SetHeaderVerticalText(BOOL vertical) { return m_HeaderCtrl.SetVerticalText(vertical); }

// ---- export and print ----

BOOL CXListCtrl::ExportToWorksheet(LPCSTR fileName, const XLISTCTRL_HEADER_CELL* headerCells, int headerCount) const
{
    if (!fileName)
        return FALSE;
    CMiniExcel sheet;
    // List rows start one below the deepest header row. Header cells in rows 0 and 1 put list row
    // 0 at sheet row 2. With no header cells this stays -1, and the list starts at row 0.
    int lastHeaderRow = -1;
    for (int i = 0; headerCells && i < headerCount; ++i) {
        const XLISTCTRL_HEADER_CELL& cell = headerCells[i];
        // Header cells with a negative row or column are skipped so the UINT casts can't wrap.
        if (cell.row < 0 || cell.column < 0)
            continue;
        sheet.GetCell(static_cast<UINT>(cell.row), static_cast<UINT>(cell.column)).SetText(cell.text);
        lastHeaderRow = std::max(lastHeaderRow, cell.row);
    }
    int columns = GetColumnCount();
    for (int row = 0; row < CListCtrl::GetItemCount(); ++row) {
        const XLISTCTRL_CELL* first = Cell(row, 0);
        // A whole-row row exports only its first cell, matching how it is painted.
        int lastColumn = (first && first->nWholeRow == 1) ? 1 : columns;
        for (int column = 0; column < lastColumn; ++column) {
            CString text = GetCellDisplayText(row, column);
            // Empty texts create no sheet cell.
            if (!text.IsEmpty())
                sheet.GetCell(static_cast<UINT>(lastHeaderRow + 1 + row), static_cast<UINT>(column)).SetText(text);
        }
    }
    // Returns what CMiniExcel::Write reports.
    return sheet.Write(fileName);
}

BOOL CXListCtrl::PrintGridPage(CDC* dc, CRect rect, int page, int fontHeight, int columnsPerPage,
                               int rowsPerPage) const
{
    if (!dc || page < 1 || columnsPerPage <= 0 || rowsPerPage <= 0)
        return FALSE;
    int columns = GetColumnCount();
    // Pages run across the column pages first, then down. With 10 columns and 4 per page there are
    // 3 column pages, so page 5 starts at column ((5-1) % 3) * 4 = 4 and row ((5-1) / 3) *
    // rowsPerPage.
    int columnPages = std::max(1, (columns + columnsPerPage - 1) / columnsPerPage);
    int firstColumn = ((page - 1) % columnPages) * columnsPerPage;
    int firstRow = ((page - 1) / columnPages) * rowsPerPage;

    CFont font;
    // Under MM_HIMETRIC the height is scaled tenfold before the font is made.
    int height = dc->GetMapMode() == MM_HIMETRIC ? fontHeight * 10 : fontHeight;
    font.CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, m_cCharSet, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    CFont* oldFont = dc->SelectObject(&font);
    // A hollow brush makes Rectangle draw only the cell outlines.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    COLORREF oldText = dc->SetTextColor(RGB(0, 0, 0));
    int oldMode = dc->SetBkMode(TRANSPARENT);

    // Signed steps, so a y-up mapping (bottom below top) lays the rows downwards too.
    int cellWidth = rect.Width() / columnsPerPage;
    int cellHeight = (rect.bottom - rect.top) / rowsPerPage;
    // The last page stops at the final row or column, leaving the rest of the area blank.
    for (int r = 0; r < rowsPerPage && firstRow + r < CListCtrl::GetItemCount(); ++r) {
        for (int c = 0; c < columnsPerPage && firstColumn + c < columns; ++c) {
            CRect cell(rect.left + c * cellWidth, rect.top + r * cellHeight, rect.left + (c + 1) * cellWidth,
                       rect.top + (r + 1) * cellHeight);
            dc->Rectangle(&cell);
            CRect text = cell;
            // The text is inset by 1/20 of the cell width on each side, e.g. 10 units for a
            // 200-unit cell.
            text.DeflateRect(cellWidth / 20, 0);
            dc->DrawText(GetCellDisplayText(firstRow + r, firstColumn + c), &text,
                         DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
    }
    // The device context's state is put back in reverse order of selection.
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldFont);
    // FALSE means the page lies past the rows or columns, so it holds nothing.
    return firstRow < CListCtrl::GetItemCount() && firstColumn < columns;
}
