// How the grid answers the mouse: the sign box and check boxes, the focus cell, in-place
// editors and their commit, and moving a subtree by drag and drop.

#include <algorithm>

#include "controls/CXSuperGridCtrl.h"
#include "platform/ui/CWaitCursor.h"
#include "platform/ui/Input.h"

namespace {

void TakeFocus(HWND hwnd)
{
    // Taking the focus ends an open editor, which commits first.
    if (::GetFocus() != hwnd)
        ::SetFocus(hwnd);
}

}  // namespace

// ---- clicks ----

BOOL CXSuperGridCtrl::ClickReachesCell(CPoint point, LVHITTESTINFO& hit)
{
    // Focus comes first, so an open editor commits before the rows are read. The item hook can
    // stop the click. HandleSignClick stops it when it expanded or collapsed an item, and so does
    // a click on no row.
    TakeFocus(m_hWnd);
    hit = LVHITTESTINFO{};
    hit.pt = point;
    SubItemHitTest(&hit);
    if (!OnItemLButtonDown(hit))
        return FALSE;
    if (!HandleSignClick(point.x, point.y, hit) || hit.iItem == -1)
        return FALSE;
    // The current column is kept as the clicked column's display position, not its index, and that
    // column is then scrolled fully into view.
    m_currentColumn = GetColumnDisplayPosition(hit.iSubItem);
    ScrollColumnIntoView(hit.iSubItem);
    return TRUE;
}

void CXSuperGridCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    LVHITTESTINFO hit;
    if (!ClickReachesCell(point, hit))
        return;
    // The list's own button handling runs before the cell hook. The row is repainted afterwards to
    // show the new focus cell.
    Default();
    OnCellLButtonDown(flags, point, &hit);
    InvalidateItem(hit.iItem);
}

void CXSuperGridCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    LVHITTESTINFO hit;
    if (!ClickReachesCell(point, hit))
        return;
    Default();  // sends NM_DBLCLK, which comes back to OnDblClick
    OnCellLButtonDblClk(flags, point, &hit);
    InvalidateItem(hit.iItem);
}

void CXSuperGridCtrl::OnDblClick(NMHDR* notify, LRESULT* result)
{
    *result = 0;
    // The double click is tested again at the notification's point, with the same item hook and
    // sign box check. A double click on the sign box was already handled there and goes no
    // further.
    TakeFocus(m_hWnd);
    auto* activate = reinterpret_cast<NMITEMACTIVATE*>(notify);
    LVHITTESTINFO hit{};
    hit.pt = activate->ptAction;
    SubItemHitTest(&hit);
    if (!OnItemLButtonDown(hit) || !HandleSignClick(hit.pt.x, hit.pt.y, hit) || hit.iItem == -1)
        return;
    // This acts on the selected row, not on the hit row; a node without children does nothing.
    int row = GetSelectedItem();
    CTreeItem* item = row == -1 ? nullptr : GetTreeItem(row);
    if (!item || !ItemHasChildren(item))
        return;
    bool expanded = false, collapsed = false;
    int last = row;
    // Redraw stays off while rows are inserted or removed. If a hook refuses, nothing changes.
    // Only a real change repaints the row and scrolls: to the last shown child after an expand,
    // and to row 0 after a collapse.
    SetRedraw(FALSE);
    if (item->m_collapsed) {
        if (OnItemExpanding(item, row)) {
            last = Expand(item, row);
            OnItemExpanded(item, row);
            expanded = true;
        }
    } else if (OnItemCollapsing(item)) {
        Collapse(item);
        OnItemCollapsed(item);
        collapsed = true;
    }
    RedrawOn();
    if (expanded || collapsed) {
        InvalidateItem(row);
        EnsureVisible(expanded ? last : 0, TRUE);
    }
}

BOOL CXSuperGridCtrl::HandleSignClick(int x, int y, LVHITTESTINFO& hit)
{
    hit.pt = CPoint(x, y);
    SubItemHitTest(&hit);
    // A click on no row is let through.
    if (hit.iItem == -1)
        return TRUE;
    BOOL checkClick = FALSE;
    if (GetExtendedStyle() & LVS_EX_CHECKBOXES) {
        if (hit.flags == LVHT_ONITEM && (GetStyle() & LVS_OWNERDRAWFIXED)) {
            // An owner-drawn row is hit as a whole: the box lies between icon and label.
            CRect icon, label;
            GetItemRect(hit.iItem, &icon, LVIR_ICON);
            GetItemRect(hit.iItem, &label, LVIR_LABEL);
            checkClick = x > icon.left && x < label.left;
        } else {
            // Otherwise the list's own hit flags tell whether the state image was hit.
            checkClick = (hit.flags & LVHT_ONITEMSTATEICON) != 0;
        }
    }
    CTreeItem* item = GetTreeItem(hit.iItem);
    if (!item)
        return TRUE;
    // A check-box click flips both the row's check state and the record's.
    if (checkClick) {
        SetCheck(hit.iItem, !GetCheck(hit.iItem));
        if (item->m_info)
            item->m_info->SetCheck(!item->m_info->GetCheck());
    }
    if (!ItemHasChildren(item))
        return TRUE;
    CRect bounds;
    GetItemRect(hit.iItem, &bounds, LVIR_BOUNDS);
    TreeSignBox box;
    // The box is set up with no DC, only to hit-test the square built from the same values the
    // drawing uses.
    box.SetUp(m_cxImage, m_cyImage, nullptr, item->m_indent, bounds);
    if (!box.HitTest(CPoint(x, y)))
        return TRUE;
    BOOL refused = FALSE;
    // noted is the row to scroll into view: the last shown child after an expand, otherwise the
    // item's own row.
    int noted = item->m_row;
    SetRedraw(FALSE);
    if (item->m_collapsed) {
        if (OnItemExpanding(item, hit.iItem)) {
            noted = Expand(item, hit.iItem);
            OnItemExpanded(item, hit.iItem);
        } else {
            refused = TRUE;
        }
    } else if (OnItemCollapsing(item)) {
        Collapse(item);
        OnItemCollapsed(item);
    } else {
        refused = TRUE;
    }
    RedrawOn();
    // A refused expand or collapse still lets the click through. Only a change that was made
    // repaints, scrolls and stops the click.
    if (refused)
        return TRUE;
    InvalidateItem(hit.iItem);
    EnsureVisible(noted, TRUE);
    return FALSE;
}

int CXSuperGridCtrl::GetColumnDisplayPosition(int column) const
{
    int count = GetColumnCount();
    if (count <= 0)
        return -1;
    std::vector<int> order(static_cast<size_t>(count));
    // The order array lists column indices by display position, so the answer is where the index
    // sits: with order {2, 0, 1}, column 0 gives 1. The result is -1 with no columns, an
    // unreadable array or an index not present.
    if (!GetColumnOrderArray(order.data(), count))
        return -1;
    auto at = std::find(order.begin(), order.end(), column);
    return at == order.end() ? -1 : static_cast<int>(at - order.begin());
}

void CXSuperGridCtrl::ScrollColumnIntoView(int column)
{
    if (column < 0)
        return;
    int count = GetColumnCount();
    CRect row0;
    // Row 0's bounds give the horizontal scroll, since its left edge is negative when the list is
    // scrolled right. With no rows, nothing scrolls.
    if (column >= count || !GetItemRect(0, &row0, LVIR_BOUNDS))
        return;
    std::vector<int> order(static_cast<size_t>(count));
    GetColumnOrderArray(order.data(), count);
    // x is the column's left edge in client coordinates, found by adding the widths of the columns
    // shown before it. With row 0 at -100 and columns 0 and 1 (80 and 120 wide) shown first,
    // column 2 starts at 100.
    int x = row0.left;
    for (int shown : order) {
        if (shown == column)
            break;
        x += GetColumnWidth(shown);
    }
    CRect client;
    GetClientRect(&client);
    // A column cut off at either side is scrolled by x, which brings its left edge to the client's
    // left.
    if (x < 0 || x + GetColumnWidth(column) > client.right) {
        Scroll(CSize(x, 0));
        Invalidate();
    }
}

// ---- editors ----

void CXSuperGridCtrl::OnCellLButtonDown(UINT, CPoint, LVHITTESTINFO* hit)
{
    // Subitem cells get the subitem editor. The first column gets an edit over the label
    // rectangle, with column 0 and the label id.
    if (hit->iSubItem > 0) {
        StartSubItemEdit(hit->iItem, hit->iSubItem);
        return;
    }
    CRect label;
    GetItemRect(hit->iItem, &label, LVIR_LABEL);
    // The edit deletes itself when its window goes, a failed creation included.
    auto* edit = new CListEditCtrl(hit->iItem, 0, GetItemText(hit->iItem, 0));
    edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, label, this, IDC_EDIT_LABEL);
}

CXSuperGridCtrl::CListEditCtrl* CXSuperGridCtrl::StartSubItemEdit(int row, int column)
{
    // The row is brought fully into view first; if that fails, no editor opens.
    if (!EnsureVisible(row, TRUE))
        return nullptr;
    CRect cell, client;
    GetSubItemRect(row, column, LVIR_BOUNDS, cell);
    GetClientRect(&client);
    // A cell starting left of the client area or past its right edge is scrolled to the left edge,
    // and the rectangle is moved to match.
    if (cell.left < 0 || cell.left > client.right) {
        Scroll(CSize(cell.left, 0));
        cell.OffsetRect(-cell.left, 0);
    }
    // The editor ends where the column ends, but never past the client area.
    cell.right = std::min<LONG>(cell.left + GetColumnWidth(column), client.right);
    LVCOLUMN format{};
    format.mask = LVCF_FMT;
    GetColumn(column, &format);
    DWORD align = ES_LEFT;
    // A right-aligned column gives a right-aligned edit. Centre, alone or combined with right,
    // gives a centred one.
    int justify = format.fmt & LVCFMT_JUSTIFYMASK;
    if (justify == LVCFMT_RIGHT)
        align = ES_RIGHT;
    else if (justify == LVCFMT_CENTER || justify == (LVCFMT_RIGHT | LVCFMT_CENTER))
        align = ES_CENTER;
    CTreeItem* item = GetTreeItem(row);
    // For a cell with an image, the editor starts after the image, where the drawing puts the
    // text.
    if (item && item->m_info && item->m_info->GetCellImage(column - 1) != -1)
        cell.left += m_cxImage;
    auto* edit = new CListEditCtrl(row, column, GetItemText(row, column));
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | align, cell, this, IDC_EDIT_SUBITEM))
        return nullptr;  // its window's end deleted it
    return edit;
}

void CXSuperGridCtrl::OnEndLabelEdit(NMHDR* notify, LRESULT* result)
{
    *result = 0;
    LVITEM& lvItem = reinterpret_cast<NMLVDISPINFO*>(notify)->item;
    // A NULL text is the list view's sign of a cancelled edit; a cancelled edit and a row out of
    // range change nothing.
    if (!lvItem.pszText || lvItem.iItem == -1 || lvItem.iItem >= GetItemCount())
        return;
    if (CTreeItem* item = GetTreeItem(lvItem.iItem))
        OnUpdateListViewItem(item, &lvItem);
}

void CXSuperGridCtrl::OnUpdateListViewItem(CTreeItem* item, LVITEM* lvItem)
{
    if (CItemInfo* info = item->m_info) {
        // Subitem n updates the record's subitem n-1, and subitem 0 updates the item text. The
        // record is stored back with refresh off, and the row's text is then set directly; a node
        // without a record only gets the row text.
        if (lvItem->iSubItem > 0)
            info->SetSubItemText(lvItem->iSubItem - 1, lvItem->pszText);
        else
            info->SetItemText(lvItem->pszText);
        SetItemInfo(item, info, FALSE);
    }
    SetItemText(lvItem->iItem, lvItem->iSubItem, lvItem->pszText);
}

void CXSuperGridCtrl::OnHScroll(UINT, UINT, CScrollBar*)
{
    // Focus is taken before the list scrolls, so an open editor commits while its cell is still
    // under it.
    TakeFocus(m_hWnd);
    Default();
}

void CXSuperGridCtrl::OnVScroll(UINT, UINT, CScrollBar*)
{
    TakeFocus(m_hWnd);
    Default();
}

// ---- drag and drop ----

void CXSuperGridCtrl::OnBeginDrag(NMHDR* notify, LRESULT* result)
{
    *result = 0;
    auto* listView = reinterpret_cast<NMLISTVIEW*>(notify);
    if (listView->iItem == -1)
        return;
    // An editor the press opened commits now, while its row still means what it did.
    TakeFocus(m_hWnd);
    // If no image can be made, m_dragRow stays set but m_dragging stays FALSE, so the mouse
    // handlers treat the moves as plain ones.
    m_dragRow = listView->iItem;
    CImageList* image = CreateTreeDragImage(m_dragRow);
    if (!image)
        return;
    // BeginDrag builds its own temporary image list from this one, so the image is deleted once
    // the drag has begun. The hotspot is the image's top-left corner.
    image->BeginDrag(0, CPoint(0, 0));
    // The mouse is captured so that moves and the release keep coming here even outside the list.
    CImageList::DragEnter(this, listView->ptAction);
    ::SetCapture(m_hWnd);
    m_dragging = TRUE;
    delete image;
}

void CXSuperGridCtrl::EndDragImage()
{
    // The drag image leaves the window before the drag ends, and capture is released last.
    CImageList::DragLeave(this);
    CImageList::EndDrag();
    ::ReleaseCapture();
}

void CXSuperGridCtrl::CancelDrag()
{
    // With m_dropRow at -1, the state change applies to every row, so the drop highlight is
    // cleared in both cases.
    SetItemState(m_dropRow, 0, LVIS_DROPHILITED);
    EndDragImage();
    // Cleared, so the button's later release drops nothing.
    m_dragging = FALSE;
    m_dropRow = -1;
    Invalidate();
    UpdateWindow();
}

void CXSuperGridCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_dragging) {
        Default();
        return;
    }
    // The timer is stopped on every move and restarted only when needed, so it fires only after
    // the pointer has rested for DRAG_TIMER_MS.
    KillTimer(DRAG_TIMER);
    // The drag ends if capture was lost, if only the right or the middle button is down, or while
    // Escape is held.
    if (::GetCapture() != m_hWnd || flags == MK_RBUTTON || flags == MK_MBUTTON || (::GetAsyncKeyState(VK_ESCAPE) & 0x8000)) {
        CancelDrag();
        Default();
        return;
    }
    CImageList::DragMove(point);
    // The row under the pointer becomes the drop row and the only highlighted one; over no row it
    // is -1.
    m_dropRow = HitTest(point);
    int highlighted = GetNextItem(-1, LVNI_DROPHILITED);
    if (highlighted != -1 && highlighted != m_dropRow)
        SetItemState(highlighted, 0, LVIS_DROPHILITED);
    if (m_dropRow != -1) {
        SetItemState(m_dropRow, LVIS_DROPHILITED, LVIS_DROPHILITED);
        CRect client;
        GetClientRect(&client);
        CTreeItem* dropItem = GetTreeItem(m_dropRow);
        // The bands are one image height at the top and the bottom of the client area. Resting in
        // a band scrolls, and resting over a collapsed parent opens it.
        bool inBand = (point.y >= 0 && point.y <= m_cyImage) ||
                      (point.y >= client.bottom - m_cyImage && point.y <= client.bottom);
        if (inBand || (dropItem && ItemHasChildren(dropItem) && dropItem->m_collapsed))
            SetTimer(DRAG_TIMER, DRAG_TIMER_MS);
    }
    Default();
}

void CXSuperGridCtrl::OnTimer(UINT_PTR id)
{
    // Default runs first, so other timers keep their usual handling.
    Default();
    if (id != DRAG_TIMER)
        return;
    // Lost capture ends both the drag and its timer.
    if (::GetCapture() != m_hWnd) {
        CancelDrag();
        KillTimer(DRAG_TIMER);
        return;
    }
    // The timer is restarted at once, so scrolling repeats every DRAG_TIMER_MS while the pointer
    // stays in a band.
    SetTimer(DRAG_TIMER, DRAG_TIMER_MS);
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    int top = GetTopIndex();
    WPARAM scroll = static_cast<WPARAM>(-1);
    if (point.y >= 0 && point.y <= m_cyImage)
        scroll = SB_LINEUP;
    else if (point.y >= client.bottom - m_cyImage && point.y <= client.bottom)
        scroll = SB_LINEDOWN;
    if (scroll != static_cast<WPARAM>(-1)) {
        // The drag image is hidden while the list scrolls, then moved to the pointer again because
        // the rows under it have changed.
        CImageList::DragShowNolock(FALSE);
        SendMessage(WM_VSCROLL, scroll);
        CImageList::DragShowNolock(TRUE);
        if (GetTopIndex() != top) {
            CImageList::DragMove(point);
            return;  // the timer runs on while the list still scrolls
        }
    }
    // Outside the bands, or once the list stops scrolling, the timer stops and the row under the
    // pointer is checked.
    KillTimer(DRAG_TIMER);
    CImageList::DragMove(point);
    m_dropRow = HitTest(point);
    CTreeItem* dropItem = m_dropRow == -1 ? nullptr : GetTreeItem(m_dropRow);
    if (dropItem && ItemHasChildren(dropItem) && dropItem->m_collapsed && m_dragRow != -1) {
        CTreeItem* dragged = GetTreeItem(m_dragRow);
        CImageList::DragShowNolock(FALSE);
        SetRedraw(FALSE);
        int last = 0;
        // A refused expand leaves last at 0, so row 0 is brought into view.
        if (OnItemExpanding(dropItem, m_dropRow)) {
            last = Expand(dropItem, m_dropRow);
            OnItemExpanded(dropItem, m_dropRow);
        }
        // Expanding inserts rows below the drop row, so the dragged node's row is looked up again;
        // it is -1 if the node no longer shows.
        m_dragRow = GetItemIndex(dragged);
        RedrawOn();
        EnsureVisible(last, TRUE);
        UpdateWindow();
        CImageList::DragShowNolock(TRUE);
    }
    KillTimer(DRAG_TIMER);
}

void CXSuperGridCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_dragging) {
        Default();
        return;
    }
    (void)flags;
    (void)point;
    KillTimer(DRAG_TIMER);
    EndDragImage();
    m_dragging = FALSE;
    // The drop row is taken and cleared first, and its highlight is removed before any check.
    int dropRow = m_dropRow;
    m_dropRow = -1;
    SetItemState(dropRow, 0, LVIS_DROPHILITED);
    // A release on no row, on the dragged row itself, or with no drag row moves nothing.
    if (dropRow == -1 || dropRow == m_dragRow || m_dragRow == -1)
        return;
    CTreeItem* dragged = GetTreeItem(m_dragRow);
    CTreeItem* dropItem = GetTreeItem(dropRow);
    // Roots are never moved, and a node is never dropped onto its current parent or anywhere
    // inside its own subtree.
    if (!dragged || !dropItem || IsRoot(dragged) || dropItem == dragged->m_parent || IsInSubtree(dragged, dropItem))
        return;
    CWaitCursor wait;
    SetRedraw(FALSE);
    // A move is a copy under the drop item, made while the original subtree is still whole. The
    // original's rows and nodes are then deleted, the remaining rows are renumbered, and the list
    // repaints once.
    CopySubtree(dropItem, dragged);
    SetItemState(dropRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_dragRow = -1;
    DeleteShownRows(dragged);
    DeleteTreeItem(dragged, TRUE);
    RenumberRows();
    RedrawOn();
    UpdateWindow();
}

void CXSuperGridCtrl::CopySubtree(CTreeItem* dropItem, CTreeItem* dragged)
{
    // The copy gets a new record from CopyItemInfo and goes under the drop item. It gets a row
    // only when the drop item is expanded.
    CTreeItem* copy = InsertItem(dropItem, CopyItemInfo(dragged->m_info), !dropItem->m_collapsed);
    if (ItemHasChildren(dragged))
        CopyChildren(copy, dragged);
}

void CXSuperGridCtrl::CopyChildren(CTreeItem* copy, CTreeItem* original)
{
    for (POSITION pos = original->m_children.GetHeadPosition(); pos;) {
        auto* child = static_cast<CTreeItem*>(original->m_children.GetNext(pos));
        // Descendant copies are made without rows, in the original's order from head to tail, one
        // level at a time through recursion.
        CTreeItem* childCopy = InsertItem(copy, CopyItemInfo(child->m_info), FALSE);
        if (ItemHasChildren(child))
            CopyChildren(childCopy, child);
    }
}
