/*
 * Wraps a stand-alone scroll bar control, passing SB_CTL so that each call addresses the bar
 * window itself rather than a window's built-in bars. The thunks unpack scroll messages for
 * message maps. A parent's handler gets the scroll code, the position and the sending bar as a
 * wrapper, while the reflected form gives the control's own handler only code and position.
 */
#pragma once
// The scroll-bar control's wrapper, and the message-map entries of WM_HSCROLL/WM_VSCROLL, whose
// handlers take the bar's wrapper.

#include "platform/ui/CWnd.h"
#include "platform/ui/controls/ScrollBars.h"

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(WC_SCROLLBAR, nullptr, style, rect, parent, id);
    }
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }
    void GetScrollRange(int* min, int* max) const { ::GetScrollRange(m_hWnd, SB_CTL, min, max); }
    void SetScrollRange(int min, int max, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, min, max, redraw); }
    // The position returned by ::SetScrollInfo is dropped, and TRUE comes back every time.
    BOOL SetScrollInfo(SCROLLINFO* info, BOOL redraw = TRUE) { return ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw), TRUE; }
    BOOL GetScrollInfo(SCROLLINFO* info, UINT mask = SIF_ALL)
    {
        // The mask is written before the call, and the caller must already have set info->cbSize.
        info->fMask = mask;
        return ::GetScrollInfo(m_hWnd, SB_CTL, info);
    }
    int GetScrollLimit();
    void ShowScrollBar(BOOL show = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, show); }
};

// The low word of wParam is the scroll code, the high word the 16-bit thumb position, and lParam
// the bar's handle, turned into its wrapper.
TROV_MSG_THUNK(ThunkScroll, void(UINT, UINT, CScrollBar*),
               (t->*F)(LOWORD(m.wParam), HIWORD(m.wParam),
                       static_cast<CScrollBar*>(WndFromHandle(reinterpret_cast<HWND>(m.lParam))));
               return 0;)
TROV_MSG_THUNK(ThunkScrollReflect, void(UINT, UINT), (t->*F)(LOWORD(m.wParam), HIWORD(m.wParam)); return 0;)

#define ON_WM_VSCROLL() TROV_WM_ENTRY(WM_VSCROLL, ThunkScroll, OnVScroll)
#define ON_WM_HSCROLL() TROV_WM_ENTRY(WM_HSCROLL, ThunkScroll, OnHScroll)
#define ON_WM_VSCROLL_REFLECT() TROV_WM_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, ThunkScrollReflect, VScroll)
#define ON_WM_HSCROLL_REFLECT() TROV_WM_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, ThunkScrollReflect, HScroll)
