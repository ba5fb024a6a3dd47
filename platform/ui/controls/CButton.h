/*
 * Wraps a WC_BUTTON window: its members send the BM_* messages, and WM_DRAWITEM that comes back to
 * the control is passed on to DrawItem through OwnerDrawReflection.
 */
#pragma once
// The button's wrapper: each member sends the documented message.

#include "platform/ui/CWnd.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/controls/OwnerDraw.h"

// The protected base provides Reflect, which hands draw messages to this class's DrawItem.
class CButton : public CWnd, protected platform::ui::OwnerDrawReflection {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(WC_BUTTON, caption, style, rect, parent, id);
    }
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, highlight); }
    // The low 16 bits of the window style hold the BS_* type and flags.
    UINT GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon))); }
    HBITMAP SetBitmap(HBITMAP bitmap)
    {
        return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }

    // Owner-drawn buttons must override this method to draw themselves.
    virtual void DrawItem(LPDRAWITEMSTRUCT) { NotOverridden(); }

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // Base handling comes first. Only WM_DRAWITEM is reflected, since buttons are drawn but
        // never measured.
        return CWnd::OnChildNotify(message, wParam, lParam, result) ||
               (message == WM_DRAWITEM && Reflect(*this, message, lParam));
    }
    void MeasureItem(LPMEASUREITEMSTRUCT) { NotOverridden(); }
    friend class platform::ui::OwnerDrawReflection;
};
