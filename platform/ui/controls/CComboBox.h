/*
 * Wraps a WC_COMBOBOX window: each member sends one CB_* message and casts its result. Owner-draw
 * messages that come back to the control are passed to DrawItem or MeasureItem through
 * OwnerDrawReflection, so owner-drawn combo boxes must override both methods.
 */
#pragma once
// The combo box's wrapper: each member sends the documented message.

#include "platform/core/CString.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/controls/OwnerDraw.h"

// The protected base supplies Reflect, which calls this class's DrawItem and MeasureItem.
class CComboBox : public CWnd, protected platform::ui::OwnerDrawReflection {
    DECLARE_DYNAMIC(CComboBox)
public:
    // rect's height is the field and the open list together.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        // A combo box has no caption, so the window text starts out null.
        return CWnd::Create(WC_COMBOBOX, nullptr, style, rect, parent, id);
    }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int AddString(LPCSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int InsertString(int index, LPCSTR text)
    {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    // The buffer must hold GetLBTextLen(index) characters plus a terminator.
    int GetLBText(int index, LPSTR buffer) const
    {
        return static_cast<int>(SendMessage(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer)));
    }
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, index)); }
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, index)); }
    int SetItemData(int index, DWORD_PTR data) { return static_cast<int>(SendMessage(CB_SETITEMDATA, index, static_cast<LPARAM>(data))); }
    // The pointer is stored in the same per-item value that GetItemData and SetItemData use.
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // Returns the CB_SETCURSEL result, which is CB_ERR when the index is -1 or out of range.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    // With start -1 the search covers the whole list. Otherwise it begins after start and wraps
    // around.
    int FindString(int start, LPCSTR text) const
    {
        return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int start, LPCSTR text) const
    {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int SelectString(int start, LPCSTR text)
    {
        return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
    void GetDroppedControlRect(LPRECT rect) const { SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect)); }
    int SetItemHeight(int index, UINT height) { return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height)); }
    int GetItemHeight(int index) const { return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(CB_GETTOPINDEX)); }
    int SetDroppedWidth(UINT width) { return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, width)); }
    int GetDroppedWidth() const { return static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH)); }
    BOOL LimitText(int chars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(chars))); }
    DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
    BOOL SetEditSel(int start, int end)
    {
        // Each end is cut to 16 bits. Example: -1 becomes 0xFFFF in its half of lParam.
        LPARAM ends = MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end));
        return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, ends));
    }

    virtual void DrawItem(LPDRAWITEMSTRUCT) { NotOverridden(); }
    // This is called when a variable-height or owner-drawn item is measured.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) { NotOverridden(); }

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // Unlike CButton, every message is offered to Reflect once base handling declines it.
        return CWnd::OnChildNotify(message, wParam, lParam, result) || Reflect(*this, message, lParam);
    }
    friend class platform::ui::OwnerDrawReflection;
};
