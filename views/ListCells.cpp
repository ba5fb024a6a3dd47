/*
 * Cell geometry, hit testing and grid lines for list views that paint their own cells, built on
 * the list's sub-item rectangles. The caller passes the number of columns. The hit test builds on
 * the cell rectangles, and the tooltip test builds on the hit test.
 */
#include "views/ListCells.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"

#include <algorithm>

BOOL GetListCellRect(const CListCtrl& list, int row, int column, int columnCount, int area, RECT* rect)
{
    if (row < 0 || row >= list.GetItemCount() || column < 0 || column >= columnCount)
        return FALSE;
    CRect cell;
    if (!list.GetSubItemRect(row, column, area, cell))
        return FALSE;
    // Column 1 must exist for the clipping; its left edge becomes the right edge of column 0.
    if (column == 0) {
        CRect next;
        list.GetSubItemRect(row, 1, area, next);
        cell.right = next.left;
    }
    *rect = cell;
    return TRUE;
}

int HitListCell(const CListCtrl& list, CPoint point, int columnCount, int& column)
{
    column = -1;
    // Rows are laid out top to bottom, so the scan starts at the first visible row and stops at
    // the first row that begins below the point.
    for (int row = std::max(0, list.GetTopIndex()); row < list.GetItemCount(); ++row) {
        CRect item;
        list.GetItemRect(row, &item, LVIR_BOUNDS);
        if (item.top > point.y)
            break;
        if (point.y >= item.bottom)
            continue;
        for (int c = 0; c < columnCount; ++c) {
            CRect cell;
            if (GetListCellRect(list, row, c, columnCount, LVIR_BOUNDS, &cell) && cell.PtInRect(point))
                column = c;
        }
        // The row is returned even when no cell contains the point, for example right of the last
        // column; column stays -1 then.
        return row;
    }
    return -1;
}

INT_PTR ListCellToolHitTest(const CListCtrl& list, CPoint point, int columnCount, TOOLINFO* ti)
{
    int column = -1;
    const int row = HitListCell(list, point, columnCount, column);
    if (row < 0 || column < 0 || ti == nullptr)
        return -1;
    ti->hwnd = list.m_hWnd;
    // Row 3, column 2 gives 3003. The +1 keeps row 0, column 0 off id 0. The rectangle is the
    // whole client area, so a move to another cell is seen by its new id.
    ti->uId = static_cast<UINT_PTR>(row * 1000 + column + 1);
    ti->lpszText = LPSTR_TEXTCALLBACK;
    list.GetClientRect(&ti->rect);
    return static_cast<INT_PTR>(ti->uId);
}

void DrawCellGridLines(CDC* dc, CPen* pen, const CRect& rect)
{
    CGdiObject* old = dc->SelectObject(pen);
    // Both lines lie one pixel inside the cell. The right edge runs up to top - 1, where it meets
    // the bottom line of the row above.
    dc->MoveTo(rect.left, rect.bottom - 1);
    dc->LineTo(rect.right - 1, rect.bottom - 1);
    dc->LineTo(rect.right - 1, rect.top - 1);
    dc->SelectObject(old);
}
