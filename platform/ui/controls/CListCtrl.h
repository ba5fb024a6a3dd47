/*
 * Wraps a list view control used mainly in report view. Each member is one message with its
 * arguments packed as the control expects. The loose-argument overloads for items, columns and hit
 * tests are defined in the .cpp, where they build the record and fall into the record overload.
 * Rows, columns, selection and colours all live in the control. Owner draw arrives through
 * OnChildNotify, which passes whatever the base class declines to Reflect.
 */
#pragma once
// The list view's wrapper (report view): each member sends the documented message, so a derived
// class that maps the message sees it.

#include "platform/core/Collections.h"
#include "platform/ui/controls/CHeaderCtrl.h"

class CListCtrl : public CWnd, protected platform::ui::OwnerDrawReflection {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(WC_LISTVIEW, nullptr, style, rect, parent, id);
    }
    BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        // WS_CHILD is always added, so this overload creates the list as a child of parent.
        return CWnd::CreateEx(exStyle, WC_LISTVIEW, nullptr, style | WS_CHILD, rect, parent, id);
    }
    using CWnd::CreateEx;

    // Rows
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    // The record's iItem gives the wanted row. The result is the row where the control placed the
    // item, or -1 on failure.
    int InsertItem(const LVITEM* item) { return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item))); }
    int InsertItem(int index, LPCSTR text);
    int InsertItem(int index, LPCSTR text, int image);
    // The simpler overloads pass LVIF_TEXT, or LVIF_TEXT | LVIF_IMAGE, and zeros for the rest.
    int InsertItem(UINT mask, int index, LPCSTR text, UINT state, UINT stateMask, int image, LPARAM lParam);
    BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, index)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    // The caller sets mask, iItem and iSubItem, and for text also pszText and cchTextMax pointing
    // at its own buffer.
    BOOL GetItem(LVITEM* item) const { return static_cast<BOOL>(SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(const LVITEM* item) { return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(int index, int subItem, UINT mask, LPCSTR text, int image, UINT state, UINT stateMask, LPARAM lParam);
    BOOL SetItem(int index, int subItem, UINT mask, LPCSTR text, int image, UINT state, UINT stateMask, LPARAM lParam,
                 int indent);
    BOOL SetItemText(int index, int subItem, LPCSTR text);
    // This overload grows its own buffer; the one below copies at most length - 1 characters.
    CString GetItemText(int index, int subItem) const;
    int GetItemText(int index, int subItem, LPSTR buffer, int length) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemState(int index, UINT state, UINT mask);
    BOOL SetItemState(int index, LVITEM* item) { return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(item))); }
    // Returns only the state bits that mask selects.
    UINT GetItemState(int index, UINT mask) const { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, index, mask)); }
    // An index of -1 starts before the first row; flags such as LVNI_SELECTED choose which
    // following row counts.
    int GetNextItem(int index, int flags) const { return static_cast<int>(SendMessage(LVM_GETNEXTITEM, index, flags)); }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    // Walks the selected rows: the position is the row + 1 (NULL ends).
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    BOOL SetCheck(int index, BOOL check = TRUE);
    // Bits 12 and up hold the state image index. 0x2000 gives 2 - 1 == 1, which is TRUE, and
    // 0x1000 gives 0, which is FALSE. With no state image, 0 - 1 wraps as UINT and is also FALSE.
    BOOL GetCheck(int index) const { return ((GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }

    // Columns
    int InsertColumn(int column, const LVCOLUMN* info)
    {
        return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, column, reinterpret_cast<LPARAM>(info)));
    }
    int InsertColumn(int column, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, column)); }
    BOOL GetColumn(int column, LVCOLUMN* info) const { return static_cast<BOOL>(SendMessage(LVM_GETCOLUMN, column, reinterpret_cast<LPARAM>(info))); }
    BOOL SetColumn(int column, const LVCOLUMN* info) { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMN, column, reinterpret_cast<LPARAM>(info))); }
    int GetColumnWidth(int column) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, column)); }
    BOOL SetColumnWidth(int column, int width)
    {
        // The width travels as a 16-bit value in the low word of lParam, with the high word 0.
        return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, column, MAKELPARAM(static_cast<WORD>(width), 0)));
    }
    // order receives count column indexes, listed in their left-to-right display order.
    BOOL GetColumnOrderArray(int* order, int count = -1) const;
    BOOL SetColumnOrderArray(int count, int* order)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNORDERARRAY, count, reinterpret_cast<LPARAM>(order)));
    }
    CHeaderCtrl* GetHeaderCtrl() const;

    // Geometry and scrolling
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
    // code picks the portion of the cell; rect carries code and sub-item in and the rectangle out.
    BOOL GetSubItemRect(int index, int subItem, int code, CRect& rect) const;
    int HitTest(LVHITTESTINFO* info) const { return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
    int HitTest(CPoint pt, UINT* flags = nullptr) const;
    // Like HitTest, but it also fills iSubItem with the column under the point.
    int SubItemHitTest(LVHITTESTINFO* info) { return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info))); }
    // The pixel width of text in the list's font.
    int GetStringWidth(LPCSTR text) const
    {
        return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(text)));
    }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
    BOOL EnsureVisible(int index, BOOL partialOk) { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, index, partialOk)); }
    // cx goes in wParam and cy in lParam.
    BOOL Scroll(CSize size) { return static_cast<BOOL>(SendMessage(LVM_SCROLL, size.cx, size.cy)); }
    BOOL RedrawItems(int first, int last) { return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, first, last)); }
    BOOL Update(int index) { return static_cast<BOOL>(SendMessage(LVM_UPDATE, index)); }

    // Looks
    CImageList* SetImageList(CImageList* list, int which);
    CImageList* GetImageList(int which) const;
    BOOL SetBkColor(COLORREF color) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, color)); }
    COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
    BOOL SetTextColor(COLORREF color) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, color)); }
    COLORREF GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
    BOOL SetTextBkColor(COLORREF color) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, color)); }
    COLORREF GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }
    // wParam 0 lets style replace every extended style bit, and the previous styles are returned.
    DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style)); }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }

    // Owner-draw hooks reached through Reflect; the defaults only call NotOverridden.
    virtual void DrawItem(LPDRAWITEMSTRUCT) { NotOverridden(); }
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) { NotOverridden(); }

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    friend class platform::ui::OwnerDrawReflection;
};
