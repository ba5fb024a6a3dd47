// CXListCtrl: the message map, the mouse, what the parent hears, and cell tooltips.

#include "app/ProgramGlobals.h"
#include "controls/CXListCtrl.h"
#include "platform/ui/Input.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CXListCtrl, CListCtrl)
ON_NOTIFY_REFLECT_EX(NM_CLICK, OnClick)
ON_NOTIFY_REFLECT_EX(LVN_COLUMNCLICK, OnColumnClick)
ON_WM_CREATE()
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
ON_WM_SYSCOLORCHANGE()
ON_WM_LBUTTONUP()
ON_WM_SETFOCUS()
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

void CXListCtrl::SendToParent(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The parent comes first and the owner is the fallback. SendMessage is synchronous, so the
    // parent has already handled the message when this returns. Nothing is sent when there is no
    // target or its window is gone.
    CWnd* target = GetParent();
    if (!target)
        target = GetOwner();
    if (target && ::IsWindow(target->m_hWnd))
        ::SendMessage(target->m_hWnd, message, wParam, lParam);
}

void CXListCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    int rows = CListCtrl::GetItemCount();
    if (rows == 0)
        return;
    int row = -1;
    // The scan starts at the first visible row and stops at the first row whose top lies below the
    // click, because later rows lie further down. It also stops when a rectangle cannot be read. A
    // click under the last row leaves row at -1.
    for (int r = std::max(0, GetTopIndex()); r < rows && row < 0; ++r) {
        CRect bounds;
        if (!CListCtrl::GetItemRect(r, &bounds, LVIR_BOUNDS) || bounds.top > point.y)
            break;
        if (bounds.PtInRect(point))
            row = r;
    }
    // This stays -1 when the click hit no row. The column is reset further down only when a row
    // was hit.
    m_nLastClickedRow = row;
    if (row < 0) {
        CListCtrl::OnLButtonDown(flags, point);
        return;
    }
    const XLISTCTRL_CELL* first = Cell(row, 0);
    // A disabled row returns before the base handler runs, so the click neither selects the row
    // nor moves the focus.
    if (!first || !first->bEnabled)
        return;  // swallowed: no selection, no focus
    int column = -1;
    for (int c = 0; c < GetColumnCount() && column < 0; ++c) {
        CRect cell;
        if (GetSubItemRect(row, c, LVIR_BOUNDS, cell) && cell.PtInRect(point))
            column = c;
    }
    m_nLastClickedColumn = column;
    if (column < 0) {
        CListCtrl::OnLButtonDown(flags, point);
        return;
    }
    // The parent hears the button-down before any check box changes. Its handler may add or remove
    // rows.
    SendToParent(WM_XLISTCTRL_BTN_LBUTTONDOWN, static_cast<WPARAM>(row), static_cast<LPARAM>(column));
    // The parent may have changed the rows meanwhile: the cell is looked up again.
    if (XLISTCTRL_CELL* cell = Cell(row, column); cell && cell->nCheckedState >= 0 && cell->bClickEnabled) {
        if (cell->nCheckedState == 0)
            cell->nCheckedState = 1;
        else if (cell->nCheckedState == 1)
            cell->nCheckedState = 0;
        InvalidateCell(row, column);
        SendToParent(WM_XLISTCTRL_CHECKBOX_CLICKED, static_cast<WPARAM>(row), static_cast<LPARAM>(column));
        // A header state of 0 or less means the column has no header check box. Otherwise the
        // header becomes 2 when every row is checked (3 of 3 gives 2) and 1 when any row is
        // unchecked.
        if (GetHeaderCheckedState(column) > 0)
            SetHeaderCheckedState(column, CountCheckedItems(column) == CListCtrl::GetItemCount() ? 2 : 1);
    } else if (cell && cell->bButton) {
        // The cell is invalidated once with bRaised FALSE and once with TRUE, so it ends up raised
        // again.
        cell->bRaised = FALSE;
        InvalidateCell(row, column);
        cell->bRaised = TRUE;
        InvalidateCell(row, column);
        SendToParent(WM_XLISTCTRL_BTN_LBUTTONDOWN, static_cast<WPARAM>(row), static_cast<LPARAM>(column));
    }
    // A parent handler may have destroyed this control, so the base handler runs only on a live
    // window.
    if (::IsWindow(m_hWnd))
        CListCtrl::OnLButtonDown(flags, point);
}

void CXListCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    // With no rows the base handler is skipped, mirroring OnLButtonDown's early return.
    if (CListCtrl::GetItemCount() > 0)
        CListCtrl::OnLButtonUp(flags, point);
}

BOOL CXListCtrl::OnClick(NMHDR* notify, LRESULT* result)
{
    auto* activate = reinterpret_cast<NMITEMACTIVATE*>(notify);
    LVHITTESTINFO hit{};
    hit.pt = activate->ptAction;
    // For a click below all rows SubItemHitTest leaves iItem at -1, and the parent receives that
    // -1 as wParam.
    SubItemHitTest(&hit);
    SendToParent(WM_XLISTCTRL_CLICK_SELECTED, static_cast<WPARAM>(hit.iItem), static_cast<LPARAM>(hit.iSubItem));
    *result = 0;
    return FALSE;  // the parent hears the click too
}

BOOL CXListCtrl::OnColumnClick(NMHDR* notify, LRESULT* result)
{
    auto* view = reinterpret_cast<NMLISTVIEW*>(notify);
    *result = 0;
    int column = view->iSubItem;
    int state = GetHeaderCheckedState(column);
    // A state of 0 or less means this column has no header check box, so the click only reaches
    // the parent.
    if (state <= 0)
        return FALSE;
    // The header swaps between 1 and 2, and the cells take newState - 1. So header 1 becomes 2 and
    // every cell becomes checked (1), while header 2 becomes 1 and every cell becomes clear (0).
    int newState = state == 1 ? 2 : 1;
    SetHeaderCheckedState(column, newState);
    // The header is repainted now, before the row loop.
    if (CHeaderCtrl* header = GetHeaderCtrl())
        header->UpdateWindow();
    for (int row = 0; row < CListCtrl::GetItemCount(); ++row) {
        // Cells without a check box (-1) keep that state.
        if (XLISTCTRL_CELL* cell = Cell(row, column); cell && cell->nCheckedState != -1) {
            cell->nCheckedState = newState - 1;
            InvalidateCell(row, column);
        }
    }
    return FALSE;  // the parent hears the click too
}

INT_PTR CXListCtrl::OnToolHitTest(CPoint point, TOOLINFO* ti) const
{
    LVHITTESTINFO hit{};
    hit.pt = point;
    const_cast<CXListCtrl*>(this)->SubItemHitTest(&hit);
    if (!(hit.flags & LVHT_ONITEMLABEL) || hit.iItem < 0)
        return -1;
    // Each cell gets its own id. Row 3, column 2 gives 3002, and the +1 keeps row 0, column 0
    // above zero, since -1 means no tool. Moving to another cell changes the id, and that change
    // lets the tooltip text be asked for again.
    INT_PTR id = hit.iItem * 1000 + hit.iSubItem + 1;
    if (ti) {
        ti->hwnd = m_hWnd;
        ti->uId = static_cast<UINT_PTR>(id);
        // The tool rectangle is the whole client area. The text is asked for later through the
        // need-text notifications.
        GetClientRect(&ti->rect);
        ti->lpszText = LPSTR_TEXTCALLBACK;
    }
    return id;
}

BOOL CXListCtrl::OnToolTipText(UINT, NMHDR* notify, LRESULT* result)
{
    auto* narrow = reinterpret_cast<TOOLTIPTEXTA*>(notify);
    auto* wide = reinterpret_cast<TOOLTIPTEXTW*>(notify);
    // The flags are read from the structure layout that matches the notification, narrow or wide.
    UINT toolFlags = notify->code == TTN_NEEDTEXTA ? narrow->uFlags : wide->uFlags;
    if ((toolFlags & TTF_IDISHWND) && notify->idFrom == reinterpret_cast<UINT_PTR>(m_hWnd))
        return FALSE;
    *result = 0;
    const MSG* message = GetCurrentMessage();
    // The mouse position of the current message is in screen coordinates and is converted to
    // client coordinates. Without a message the hit test uses the client origin.
    CPoint point = message ? CPoint(message->pt) : CPoint(0, 0);
    ScreenToClient(&point);
    LVHITTESTINFO hit{};
    hit.pt = point;
    SubItemHitTest(&hit);
    if (!(hit.flags & LVHT_ONITEMLABEL) || hit.iItem < 0)
        return FALSE;
    CString text = GetItemToolTipText(hit.iItem, hit.iSubItem);
    // An empty text returns FALSE, so no text is supplied for that cell.
    if (text.IsEmpty())
        return FALSE;
    platform::ui::SetToolTipText(notify, text);
    return TRUE;
}
