/*
 * Wraps a list box window whose items are strings, each carrying one pointer-sized value and
 * addressed by a zero-based index. Every query and change is a message sent to the window, so the
 * control holds all item state and the wrapper keeps only its handle. Owner draw comes in through
 * the protected OwnerDrawReflection base. The parent's draw and measure messages reach
 * OnChildNotify, which hands them to Reflect together with this object, and DrawItem and
 * MeasureItem are the hooks a derived class overrides for them.
 */
#pragma once
// The list box's wrapper: each member sends the documented message.

#include "platform/core/CString.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/controls/OwnerDraw.h"

class CListBox : public CWnd, protected platform::ui::OwnerDrawReflection {
    DECLARE_DYNAMIC(CListBox)
public:
    // Creates a window of the list box class, passing style, rectangle, parent and id unchanged to
    // CWnd::Create.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(WC_LISTBOX, nullptr, style, rect, parent, id);
    }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int AddString(LPCSTR text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int InsertString(int index, LPCSTR text)
    {
        return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    // The buffer must hold GetTextLen(index) characters plus the terminator; the CString overload
    // sizes its buffer itself.
    int GetText(int index, LPSTR buffer) const { return static_cast<int>(SendMessage(LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer))); }
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, index)); }
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, index)); }
    int SetItemData(int index, DWORD_PTR data) { return static_cast<int>(SendMessage(LB_SETITEMDATA, index, static_cast<LPARAM>(data))); }
    // Reads back the stored value as a pointer, pairing with SetItemDataPtr. The list keeps only
    // the pointer value, and whatever it points to stays owned by the caller.
    void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
    // Matches items whose text begins with text, starting the search after the item at start;
    // FindStringExact needs the whole text to match.
    int FindString(int start, LPCSTR text) const
    {
        return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int start, LPCSTR text) const
    {
        return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    // Like FindString, but the match also becomes the selection.
    int SelectString(int start, LPCSTR text)
    {
        return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, index)); }
    int GetItemHeight(int index) const { return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, index)); }
    int SetItemHeight(int index, UINT height) { return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, index, height)); }
    int GetItemRect(int index, LPRECT rect) const { return static_cast<int>(SendMessage(LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect))); }
    // The item under a point; outside is TRUE when the point lies below the items.
    UINT ItemFromPoint(CPoint pt, BOOL& outside) const;

    // Owner-draw hooks; a derived class overrides them, and the defaults only call NotOverridden.
    virtual void DrawItem(LPDRAWITEMSTRUCT) { NotOverridden(); }
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) { NotOverridden(); }

protected:
    // The base class gets the message first, and only when it declines is the message given to
    // Reflect.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        return CWnd::OnChildNotify(message, wParam, lParam, result) || Reflect(*this, message, lParam);
    }
    friend class platform::ui::OwnerDrawReflection;
};
