/*
 * Wraps a WC_HEADER window: each member sends one HDM_* message and casts its result. Image lists
 * are passed by handle and wrapped again with CImageList::FromHandle. Owner-draw messages are
 * routed to DrawItem and MeasureItem through OwnerDrawReflection, with the routing in an
 * out-of-line OnChildNotify.
 */
#pragma once
// The header control's wrapper: each member sends the documented message.

#include "platform/ui/CWnd.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/controls/OwnerDraw.h"

class CHeaderCtrl : public CWnd, protected platform::ui::OwnerDrawReflection {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(WC_HEADER, nullptr, style, rect, parent, id);
    }
    int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
    int InsertItem(int index, HDITEM* item) { return static_cast<int>(SendMessage(HDM_INSERTITEM, index, reinterpret_cast<LPARAM>(item))); }
    BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(HDM_DELETEITEM, index)); }
    BOOL GetItem(int index, HDITEM* item) const { return static_cast<BOOL>(SendMessage(HDM_GETITEM, index, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(int index, HDITEM* item) { return static_cast<BOOL>(SendMessage(HDM_SETITEM, index, reinterpret_cast<LPARAM>(item))); }
    BOOL GetItemRect(int index, LPRECT rect) const { return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect))); }
    BOOL Layout(HDLAYOUT* layout) { return static_cast<BOOL>(SendMessage(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(layout))); }
    int HitTest(HDHITTESTINFO* info) { return static_cast<int>(SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
    CImageList* SetImageList(CImageList* list)
    {
        // A null list sends a null handle, which removes the list. The return value wraps the list
        // that was set before.
        return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
            SendMessage(HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
    }
    CImageList* GetImageList() const { return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(HDM_GETIMAGELIST))); }
    int OrderToIndex(int order) const { return static_cast<int>(SendMessage(HDM_ORDERTOINDEX, order)); }
    // The order array must hold at least count entries, one for each item.
    BOOL GetOrderArray(int* order, int count) const { return static_cast<BOOL>(SendMessage(HDM_GETORDERARRAY, count, reinterpret_cast<LPARAM>(order))); }
    BOOL SetOrderArray(int count, int* order) { return static_cast<BOOL>(SendMessage(HDM_SETORDERARRAY, count, reinterpret_cast<LPARAM>(order))); }

    virtual void DrawItem(LPDRAWITEMSTRUCT) { NotOverridden(); }
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) { NotOverridden(); }

protected:
    // Defined out of line, unlike the combo box and button versions.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    friend class platform::ui::OwnerDrawReflection;
};
