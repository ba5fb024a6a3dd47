// CWnd's scroll-bar members, and the scroll-bar wrapper.

#include "platform/ui/controls/CScrollBar.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace {
// The window and bar a scroll member acts on: a control the window names for that bar, else its own.
struct ScrollTarget {
    // The window whose bar is set or read.
    HWND hwnd;
    // A bar constant such as SB_HORZ or SB_VERT, or SB_CTL when hwnd is a scroll-bar control.
    int bar;
};
ScrollTarget TargetOf(const CWnd& wnd, int bar)
{
    // A control that has no window handle yet counts as none, so the window's own bar is used.
    if (CScrollBar* control = wnd.GetScrollBarCtrl(bar); control && control->m_hWnd)
        return {control->m_hWnd, SB_CTL};
    return {wnd.m_hWnd, bar};
}
}  // namespace

// Returning null here makes every scroll member act on the window's own bars.
CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }

BOOL CWnd::SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw)
{
    if (!info)
        return FALSE;
    ScrollTarget t = TargetOf(*this, bar);
    ::SetScrollInfo(t.hwnd, t.bar, info, redraw);
    // Returns TRUE whenever info is given, because ::SetScrollInfo returns the new position rather
    // than a success flag.
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask)
{
    if (!info)
        return FALSE;
    // The caller's mask replaces whatever fMask held, so the caller sets only cbSize.
    info->fMask = mask;
    ScrollTarget t = TargetOf(*this, bar);
    return ::GetScrollInfo(t.hwnd, t.bar, info);
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw)
{
    ScrollTarget t = TargetOf(*this, bar);
    return ::SetScrollPos(t.hwnd, t.bar, pos, redraw);
}

int CWnd::GetScrollPos(int bar) const
{
    ScrollTarget t = TargetOf(*this, bar);
    return ::GetScrollPos(t.hwnd, t.bar);
}

void CWnd::SetScrollRange(int bar, int min, int max, BOOL redraw)
{
    ScrollTarget t = TargetOf(*this, bar);
    ::SetScrollRange(t.hwnd, t.bar, min, max, redraw);
}

void CWnd::GetScrollRange(int bar, int* min, int* max) const
{
    ScrollTarget t = TargetOf(*this, bar);
    ::GetScrollRange(t.hwnd, t.bar, min, max);
}

// Unlike the other members, this acts on the window's own bar even when a control is named for it.
void CWnd::ShowScrollBar(UINT bar, BOOL show) { ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show); }

int CWnd::GetScrollLimit(int bar)
{
    ScrollTarget t = TargetOf(*this, bar);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(t.hwnd, t.bar, &info))
        return 0;
    // Example: range 0..100 with page 10 gives 100 - 10 + 1 = 91, the highest position at which a
    // whole page still fits; with no page it is nMax.
    return info.nPage ? info.nMax - static_cast<int>(info.nPage) + 1 : info.nMax;
}

// Acts on the control's own bar, unless GetScrollBarCtrl names another control.
int CScrollBar::GetScrollLimit() { return CWnd::GetScrollLimit(SB_CTL); }
