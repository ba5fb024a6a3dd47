/*
 * Wraps a tab control whose tabs are addressed by zero-based index, with all tab state kept in the
 * window. The loose-argument InsertItem overloads build a TCITEM in the .cpp and fall into the
 * record overload. Owner draw reaches DrawItem through OnChildNotify, which hands only WM_DRAWITEM
 * to Reflect.
 */
#pragma once
// The tab control's wrapper: each member sends the documented message.

#include "platform/ui/CWnd.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/controls/OwnerDraw.h"

class CTabCtrl : public CWnd, protected platform::ui::OwnerDrawReflection {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(WC_TABCONTROL, nullptr, style, rect, parent, id);
    }
    int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
    // Returns the new tab's index, or -1 on failure.
    LONG InsertItem(int index, TCITEM* item) { return static_cast<LONG>(SendMessage(TCM_INSERTITEM, index, reinterpret_cast<LPARAM>(item))); }
    LONG InsertItem(int index, LPCSTR text);
    LONG InsertItem(int index, LPCSTR text, int image);
    LONG InsertItem(UINT mask, int index, LPCSTR text, int image, LPARAM lParam);
    BOOL GetItem(int index, TCITEM* item) const { return static_cast<BOOL>(SendMessage(TCM_GETITEM, index, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(int index, TCITEM* item) { return static_cast<BOOL>(SendMessage(TCM_SETITEM, index, reinterpret_cast<LPARAM>(item))); }
    BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, index)); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
    // Returns -1 when no tab is selected.
    int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(TCM_SETCURSEL, index)); }
    int GetCurFocus() const { return static_cast<int>(SendMessage(TCM_GETCURFOCUS)); }
    void SetCurFocus(int index) { SendMessage(TCM_SETCURFOCUS, index); }
    BOOL GetItemRect(int index, LPRECT rect) const { return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect))); }
    int HitTest(TCHITTESTINFO* info) const { return static_cast<int>(SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
    // With larger TRUE the display area in rect grows to the window rectangle, and with FALSE the
    // window rectangle shrinks to the display area, both in place.
    void AdjustRect(BOOL larger, LPRECT rect) { SendMessage(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(rect)); }
    CSize SetItemSize(CSize size);
    // Passes the new list's handle, or null to detach the list, and returns the previous list
    // wrapped by FromHandle.
    CImageList* SetImageList(CImageList* list)
    {
        return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
            SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
    }
    CImageList* GetImageList() const { return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST))); }

    virtual void DrawItem(LPDRAWITEMSTRUCT) { NotOverridden(); }

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // Only WM_DRAWITEM is passed to Reflect, so tabs take no measure message from here.
        return CWnd::OnChildNotify(message, wParam, lParam, result) ||
               (message == WM_DRAWITEM && Reflect(*this, message, lParam));
    }
    // Protected and not virtual; OnChildNotify never routes a message to it.
    void MeasureItem(LPMEASUREITEMSTRUCT) { NotOverridden(); }
    friend class platform::ui::OwnerDrawReflection;
};
