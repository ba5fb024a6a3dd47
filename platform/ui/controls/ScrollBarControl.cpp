// The "ScrollBar" class procedure: a ScrollBarModel over the client area, notifying the parent
// with WM_HSCROLL/WM_VSCROLL and the control's handle.

#include "platform/ui/Input.h"
#include "platform/ui/controls/ScrollBarModel.h"

namespace platform::ui {

namespace {

// The bar's orientation is fixed at creation from SBS_VERT and is not changed later.
struct ScrollBarState : ControlState {
    explicit ScrollBarState(bool vertical) : model(vertical) {}
    ScrollBarModel model;
};

class ScrollBarSink : public WindowSink {
public:
    ScrollBarSink(HWND hwnd, bool vertical) : WindowSink(hwnd), m_vertical(vertical) {}
    // Unlike a window's own bars, lParam carries the control's handle so the parent can tell which
    // bar sent it; with no parent nothing is sent and 0 is returned.
    LRESULT Notify(const Notice& n) override
    {
        HWND parent = GetParent(m_hwnd);
        return parent ? SendMessage(parent, m_vertical ? WM_VSCROLL : WM_HSCROLL,
                                    MAKEWPARAM(static_cast<WORD>(n.code), static_cast<WORD>(n.item)),
                                    reinterpret_cast<LPARAM>(m_hwnd))
                      : 0;
    }

private:
    bool m_vertical;
};

RECT ClientOf(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

// The model works in client coordinates, since the whole client area is the bar.
LRESULT CALLBACK_ScrollBar(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The state is made before any other message can arrive, with the orientation taken from the
    // creation style.
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        SetState(hwnd, std::make_shared<ScrollBarState>((cs->style & SBS_VERT) != 0));
        return TRUE;
    }
    auto* state = StateOf<ScrollBarState>(hwnd);
    // Messages that come with no state attached go to default processing.
    if (!state)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    // Messages that every control handles the same way are answered before the bar-specific ones.
    if (HandleCommonMessage(hwnd, message, wParam, lParam, result))
        return result;
    ScrollBarModel& model = state->model;
    ScrollBarSink sink(hwnd, model.Vertical());
    // Taken for every message but only used by the mouse cases, where lParam holds a client point.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        PaintControl(hwnd, [&](HDC dc, const RECT&) {
            ControlColors(hwnd, dc, WM_CTLCOLORSCROLLBAR, COLOR_SCROLLBAR);
            PaintScrollBar(dc, model, ClientOf(hwnd));
        });
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        model.ButtonDown(ClientOf(hwnd), pt, sink);
        return 0;
    case WM_MOUSEMOVE:
        model.MouseMove(ClientOf(hwnd), pt, sink);
        return 0;
    case WM_LBUTTONUP:
        model.ButtonUp(ClientOf(hwnd), pt, sink);
        return 0;
    case WM_TIMER:
        if (wParam == ScrollBarModel::kRepeatTimer)
            model.TimerFired(ClientOf(hwnd), sink);
        return 0;
    case WM_CAPTURECHANGED:
        model.Cancel(sink);
        return 0;
    case WM_KEYDOWN:
        model.Key(static_cast<UINT>(wParam), sink);
        return 0;
    // Asks a dialog to hand the arrow keys to the bar instead of moving focus.
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case SBM_SETSCROLLINFO: {
        auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
        // A null info pointer changes nothing and returns the current position; wParam is the
        // redraw flag.
        int pos = info ? model.SetInfo(*info) : model.Pos();
        if (wParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return pos;
    }
    case SBM_GETSCROLLINFO:
        if (auto* info = reinterpret_cast<SCROLLINFO*>(lParam)) {
            model.GetInfo(*info);
            return TRUE;
        }
        return FALSE;
    case SBM_SETPOS: {
        // Read before the change, since SBM_SETPOS returns the old position; lParam is the redraw
        // flag here.
        int old = model.Pos();
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
        model.SetInfo(info);
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case SBM_GETPOS:
        return model.Pos();
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        // wParam is the new minimum and lParam the maximum; the position returned is read after
        // the change.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
        model.SetInfo(info);
        if (message == SBM_SETRANGEREDRAW)
            InvalidateRect(hwnd, nullptr, TRUE);
        return model.Pos();
    }
    case SBM_GETRANGE:
        // Each output pointer is written only when it is non-null.
        if (wParam)
            *reinterpret_cast<int*>(wParam) = model.Min();
        if (lParam)
            *reinterpret_cast<int*>(lParam) = model.Max();
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterScrollBarClass() { RegisterBuiltInClass(WC_SCROLLBAR, &CALLBACK_ScrollBar); }

}  // namespace platform::ui
