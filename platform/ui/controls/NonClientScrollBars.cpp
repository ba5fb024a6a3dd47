// The WS_HSCROLL/WS_VSCROLL bars: kept with the window record, drawn with its frame, pressed through
// the non-client mouse messages and tracked under capture by the default processing.

#include <algorithm>

#include "platform/ui/Input.h"
#include "platform/ui/Timers.h"
#include "platform/ui/controls/ScrollBarModel.h"
#include "platform/ui/controls/ScrollBars.h"
#include "platform/ui/internal/WindowHooks.h"

namespace platform::ui {

// One pair of bar models per window, made on first use; tracking points at whichever of the two is
// being dragged or held down, or is null.
struct ScrollBars {
    ScrollBarModel horz{false};
    ScrollBarModel vert{true};
    ScrollBarModel* tracking = nullptr;
};

namespace {

// Creates the pair on first use, so every caller gets a model even for a window that never set
// scroll info.
ScrollBars& BarsOf(WindowRecord& w)
{
    if (!w.scrollBars)
        w.scrollBars = std::make_shared<ScrollBars>();
    return *w.scrollBars;
}

// A bar's rectangle in window coordinates.
RECT BarRect(const WindowRecord& w, bool vertical)
{
    // The vertical bar sits just right of the client area and the horizontal one just below it.
    if (vertical)
        return RECT{w.client.right, w.client.top, w.client.right + GetSystemMetrics(SM_CXVSCROLL), w.client.bottom};
    return RECT{w.client.left, w.client.bottom, w.client.right, w.client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

// Notices of a window's own bars become WM_HSCROLL/WM_VSCROLL to the window, with no control.
class NonClientSink : public ControlSink {
public:
    NonClientSink(HWND hwnd, bool vertical) : m_hwnd(hwnd), m_vertical(vertical) {}
    // The scroll code goes in the low word of wParam and the item, such as a thumb position, in
    // the high word; lParam is 0 because the bar is not a control.
    LRESULT Notify(const Notice& n) override
    {
        return SendMessage(m_hwnd, m_vertical ? WM_VSCROLL : WM_HSCROLL,
                           MAKEWPARAM(static_cast<WORD>(n.code), static_cast<WORD>(n.item)), 0);
    }
    // The bars are non-client, so the frame is redrawn rather than the client area.
    void Invalidate(const RECT*) override { RedrawWindow(m_hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE); }
    void Capture(bool take) override
    {
        if (take)
            SetCapture(m_hwnd);
        else if (GetCapture() == m_hwnd)
            ReleaseCapture();
    }
    // A period of 0 means stop the timer.
    void Timer(UINT_PTR id, UINT ms) override
    {
        if (ms)
            SetTimer(m_hwnd, id, ms, nullptr);
        else
            KillTimer(m_hwnd, id);
    }

private:
    HWND m_hwnd;
    bool m_vertical;
};

// Shows or hides a bar by its style bit; the client area changes with it.
void ShowBar(HWND hwnd, DWORD styleBit, bool show)
{
    WindowRecord* w = FindWindow(hwnd);
    // Does nothing for an unknown window or a bar already in the requested state.
    if (!w || ((w->style & styleBit) != 0) == show)
        return;
    if (show)
        w->style |= styleBit;
    else
        w->style &= ~styleBit;
    // SWP_FRAMECHANGED makes the window recompute its frame, so the client area grows or shrinks
    // by the bar.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// Mouse messages under capture carry client coordinates; adding the client origin turns them into
// the window coordinates BarRect uses.
POINT WindowPointFromClient(const WindowRecord& w, LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam) + w.client.left, GET_Y_LPARAM(lParam) + w.client.top};
}

}  // namespace

void DrawNonClientScrollBars(WindowRecord& w, HDC windowDC)
{
    if (!(w.style & (WS_HSCROLL | WS_VSCROLL)))
        return;
    ScrollBars& bars = BarsOf(w);
    if (w.style & WS_VSCROLL)
        PaintScrollBar(windowDC, bars.vert, BarRect(w, true));
    if (w.style & WS_HSCROLL)
        PaintScrollBar(windowDC, bars.horz, BarRect(w, false));
    // With both bars showing, the square where they meet is filled so it doesn't stay unpainted.
    if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL)) {
        RECT corner{w.client.right, w.client.bottom, w.client.right + GetSystemMetrics(SM_CXVSCROLL),
                    w.client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
        FillRect(windowDC, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
}

// Sets handled when the message belonged to a bar, so the caller skips its own processing; the
// return value is always 0.
LRESULT NonClientScrollInput(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    HWND hwnd = w.self;
    ScrollBars& bars = BarsOf(w);
    if ((message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONDBLCLK) &&
        (wParam == HTVSCROLL || wParam == HTHSCROLL)) {
        bool vertical = wParam == HTVSCROLL;
        RECT window;
        GetWindowRect(hwnd, &window);
        // Non-client mouse messages carry screen coordinates, turned here into window coordinates.
        POINT pt{GET_X_LPARAM(lParam) - window.left, GET_Y_LPARAM(lParam) - window.top};
        ScrollBarModel& model = vertical ? bars.vert : bars.horz;
        // Marked before ButtonDown so that capture and timer messages sent during the press
        // already reach this model.
        bars.tracking = &model;
        NonClientSink sink(hwnd, vertical);
        model.ButtonDown(BarRect(w, vertical), pt, sink);
        // The notices sent during ButtonDown can run other code, so the window is looked up again
        // before tracking is cleared; a press that started no tracking leaves nothing to follow.
        if (WindowRecord* after = FindWindow(hwnd); after && after->scrollBars && !model.Tracking())
            after->scrollBars->tracking = nullptr;
        handled = true;
        return 0;
    }
    // Apart from the presses above, only a window with a bar being tracked takes part.
    ScrollBarModel* model = bars.tracking;
    if (!model)
        return 0;
    bool vertical = model == &bars.vert;
    NonClientSink sink(hwnd, vertical);
    RECT bar = BarRect(w, vertical);
    switch (message) {
    case WM_MOUSEMOVE:
        model->MouseMove(bar, WindowPointFromClient(w, lParam), sink);
        handled = true;
        break;
    case WM_LBUTTONUP:
        // Cleared before ButtonUp so that a capture release inside ButtonUp finds nothing to
        // cancel.
        bars.tracking = nullptr;
        model->ButtonUp(bar, WindowPointFromClient(w, lParam), sink);
        handled = true;
        break;
    case WM_TIMER:
        // Other timers pass on to the window unhandled.
        if (wParam == ScrollBarModel::kRepeatTimer) {
            model->TimerFired(bar, sink);
            handled = true;
        }
        break;
    case WM_CAPTURECHANGED:
        // Not marked handled, so the window's own processing still sees the capture change.
        bars.tracking = nullptr;
        model->Cancel(sink);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace platform::ui

using namespace platform::ui;

namespace {
// The model behind a bar: a window's own, or a scroll-bar control's (through its messages).
ScrollBarModel* WindowBar(HWND hwnd, int bar)
{
    // Only SB_HORZ and SB_VERT name a window's own bars; SB_CTL is handled by the callers.
    WindowRecord* w = FindWindow(hwnd);
    if (!w || (bar != SB_HORZ && bar != SB_VERT))
        return nullptr;
    ScrollBars& bars = BarsOf(*w);
    return bar == SB_VERT ? &bars.vert : &bars.horz;
}
}  // namespace

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw)
{
    if (!info)
        return 0;
    // A scroll-bar control takes the same request as SBM_SETSCROLLINFO, with redraw passed in
    // wParam.
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    ScrollBarModel* model = WindowBar(hwnd, bar);
    if (!model)
        return 0;
    int pos = model->SetInfo(*info);
    DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    // A bar with nothing to scroll hides, unless asked to stay and show itself disabled.
    if (info->fMask & SIF_DISABLENOSCROLL) {
        model->Enable(model->CanScroll());
        ShowBar(hwnd, bit, true);
    } else if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        model->Enable(true);
        ShowBar(hwnd, bit, model->CanScroll());
    }
    if (redraw)
        RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info)
{
    if (!info)
        return FALSE;
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    ScrollBarModel* model = WindowBar(hwnd, bar);
    if (!model)
        return FALSE;
    model->GetInfo(*info);
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    // When the lookup fails old.nPos stays 0, and that is what is returned.
    SCROLLINFO old{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, bar, &old);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return old.nPos;
}

int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    // Gives 0 both for position 0 and for a bar that can't be found.
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, min, max, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    // TRUE is returned even when the window or bar doesn't exist.
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    // Null output pointers fail before anything is read.
    if (!min || !max || !GetScrollInfo(hwnd, bar, &info))
        return FALSE;
    *min = info.nMin;
    *max = info.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    if (bar == SB_CTL)
        return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
    if (!IsWindow(hwnd))
        return FALSE;
    // SB_BOTH falls into both tests and changes both bars.
    if (bar == SB_VERT || bar == SB_BOTH)
        ShowBar(hwnd, WS_VSCROLL, show);
    if (bar == SB_HORZ || bar == SB_BOTH)
        ShowBar(hwnd, WS_HSCROLL, show);
    return TRUE;
}
