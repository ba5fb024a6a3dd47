// The "tooltips_class32" procedure: a popup that shows the text of the tool the pointer rests on.

#include <cstring>
#include <utility>
#include <vector>

#include "platform/ui/Input.h"
#include "platform/ui/Timers.h"
#include "platform/ui/controls/ToolTipModel.h"
#include "platform/ui/internal/WindowHooks.h"

namespace platform::ui {

namespace {

// While a tip shows it looks at the pointer this often: a window that comes over its tool (another
// tab brought to the front from the keyboard) moves no pointer, and hides nothing.
constexpr UINT_PTR kWatchTimer = ToolTipModel::kShowTimer + 1;
constexpr UINT kWatchPeriodMs = 100;

struct ToolTipState : ControlState {
    ToolTipModel model;
    std::string shownText;
    int maxWidth = -1;
};

class ToolTipSink : public WindowSink {
public:
    using WindowSink::WindowSink;
    LRESULT Notify(const Notice& n) override
    {
        auto* state = StateOf<ToolTipState>(m_hwnd);
        const ToolTipModel::Tool* tool = state ? state->model.Current() : nullptr;
        if (!tool)
            return 0;
        NMHDR header{m_hwnd, tool->id, n.code};
        return SendMessage(tool->hwnd, WM_NOTIFY, tool->id, reinterpret_cast<LPARAM>(&header));
    }
};

// The tool's text, asking its window when it gives a callback (80 bytes at most, as documented).
std::string TextOf(HWND tooltip, const ToolTipModel::Tool& tool)
{
    if (!tool.callback)
        return tool.text;
    TOOLTIPTEXT ttt{};
    ttt.hdr = NMHDR{tooltip, tool.id, TTN_NEEDTEXTA};
    ttt.uFlags = tool.flags;
    ttt.lParam = tool.lParam;
    ttt.lpszText = ttt.szText;
    SendMessage(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&ttt));
    ttt.szText[sizeof ttt.szText - 1] = '\0';
    if (!ttt.lpszText || ttt.lpszText == LPSTR_TEXTCALLBACK)
        return std::string();
    return ttt.lpszText;
}

// Hides the tip and ends its wait: the next rest on a tool shows it again.
void PopTip(HWND hwnd, ToolTipState& state)
{
    ToolTipSink sink(hwnd);
    state.model.Pop(sink);
    KillTimer(hwnd, kWatchTimer);
    ShowWindow(hwnd, SW_HIDE);
}

// Shows the text below the pointer, sized to fit; an empty text shows nothing.
void ShowText(HWND hwnd, ToolTipState& state, std::string text)
{
    state.shownText = std::move(text);
    if (state.shownText.empty()) {
        PopTip(hwnd, state);
        return;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ControlFont(hwnd));
    RECT bounds{0, 0, state.maxWidth > 0 ? state.maxWidth : 4000, 0};
    DrawText(dc, state.shownText.c_str(), -1, &bounds, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
    SelectObject(dc, old);
    DeleteDC(dc);
    POINT at;
    GetCursorPos(&at);
    SetWindowPos(hwnd, HWND_TOP, at.x, at.y + 20, bounds.right - bounds.left + 8, bounds.bottom - bounds.top + 6,
                 SWP_NOACTIVATE);
    ShowWindow(hwnd, SW_SHOWNA);
    InvalidateRect(hwnd, nullptr, TRUE);
    SetTimer(hwnd, kWatchTimer, kWatchPeriodMs, nullptr);
}

// A window that feeds its tool a new text as the pointer moves over it (a value under the pointer)
// sees it at once: the shown tip never goes on with the text it took when it showed.
void ShowNewText(HWND hwnd, ToolTipState& state, HWND toolWindow, UINT_PTR id)
{
    const ToolTipModel::Tool* tool = state.model.Current();
    if (!state.model.Shown() || tool != state.model.Find(toolWindow, id))
        return;
    std::string text = TextOf(hwnd, *tool);
    if (text != state.shownText)
        ShowText(hwnd, state, std::move(text));
}

bool Within(HWND window, HWND container) { return window && (window == container || IsChild(container, window)); }

// Whether the pointer, over target at the screen point, is on the tool: in the tool's window or
// one inside it, and in its rectangle.
bool PointerOnTool(const ToolTipModel::Tool& tool, HWND target, POINT screen)
{
    const HWND window = tool.Window();
    if (!Within(target, window))
        return false;
    if (tool.flags & TTF_IDISHWND)
        return true;
    ScreenToClient(window, &screen);
    return PtInRect(&tool.rect, screen) != FALSE;
}

// The shown tip goes when the window under the still pointer is no longer its tool's.
void WatchPointer(HWND hwnd, ToolTipState& state)
{
    const ToolTipModel::Tool* tool = state.model.Current();
    if (!state.model.Shown() || !tool) {
        KillTimer(hwnd, kWatchTimer);
        return;
    }
    POINT at;
    GetCursorPos(&at);
    if (!PointerOnTool(*tool, WindowFromPoint(at), at))
        PopTip(hwnd, state);
}

// Calls act for every tip with a current tool (waiting to show or shown). Tips are top-levels; the
// list is a copy, since hiding a tip may reorder it.
template <typename Act>
void ForEachCurrentTool(Act act)
{
    const std::vector<HWND> tops = SiblingsOf(nullptr);
    for (HWND tip : tops)
        if (auto* state = StateOf<ToolTipState>(tip); state && state->model.Current())
            act(tip, *state, *state->model.Current());
}

LRESULT ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        SetState(hwnd, std::make_shared<ToolTipState>());
        return TRUE;
    }
    auto* state = StateOf<ToolTipState>(hwnd);
    if (!state)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (HandleCommonMessage(hwnd, message, wParam, lParam, result))
        return result;
    ToolTipModel& model = state->model;
    ToolTipSink sink(hwnd);
    auto hideIfPopped = [&] {
        if (!model.Shown())
            ShowWindow(hwnd, SW_HIDE);
    };
    switch (message) {
    case WM_PAINT:
        PaintControl(hwnd, [&](HDC dc, const RECT&) {
            RECT r;
            GetClientRect(hwnd, &r);
            PaintToolTip(dc, r, state->shownText.c_str());
        });
        return 0;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return 3;  // MA_NOACTIVATE
    case WM_TIMER:
        if (wParam == ToolTipModel::kShowTimer)
            if (const ToolTipModel::Tool* tool = model.TimerFired(sink))
                ShowText(hwnd, *state, TextOf(hwnd, *tool));
        if (wParam == kWatchTimer)
            WatchPointer(hwnd, *state);
        return 0;
    case TTM_ADDTOOL:
        return lParam && model.AddTool(*reinterpret_cast<const TOOLINFO*>(lParam));
    case TTM_DELTOOL:
        if (auto* ti = reinterpret_cast<const TOOLINFO*>(lParam)) {
            model.DelTool(ti->hwnd, ti->uId, sink);
            hideIfPopped();
        }
        return 0;
    case TTM_UPDATETIPTEXT:
        if (auto* ti = reinterpret_cast<const TOOLINFO*>(lParam)) {
            model.UpdateText(ti->hwnd, ti->uId, ti->lpszText);
            ShowNewText(hwnd, *state, ti->hwnd, ti->uId);
        }
        return 0;
    case TTM_NEWTOOLRECT:
        if (auto* ti = reinterpret_cast<const TOOLINFO*>(lParam))
            model.NewRect(ti->hwnd, ti->uId, ti->rect);
        return 0;
    case TTM_GETTOOLINFO:
        if (auto* ti = reinterpret_cast<TOOLINFO*>(lParam))
            if (const ToolTipModel::Tool* tool = model.Find(ti->hwnd, ti->uId)) {
                ti->uFlags = tool->flags;
                ti->rect = tool->rect;
                ti->lParam = tool->lParam;
                return TRUE;
            }
        return FALSE;
    case TTM_GETTEXT:
        if (auto* ti = reinterpret_cast<TOOLINFO*>(lParam); ti && ti->lpszText)
            if (const ToolTipModel::Tool* tool = model.Find(ti->hwnd, ti->uId)) {
                // The caller's buffer is documented as 80 bytes.
                CopyToBuffer(tool->text, ti->lpszText, 80);
            }
        return 0;
    case TTM_GETTOOLCOUNT:
        return model.Count();
    case TTM_ACTIVATE:
        model.Activate(wParam != 0, sink);
        hideIfPopped();
        return 0;
    case TTM_RELAYEVENT:
        if (auto* msg = reinterpret_cast<const MSG*>(lParam)) {
            POINT pt = msg->pt;
            ScreenToClient(msg->hwnd, &pt);
            model.Relay(msg->message, msg->hwnd, pt, sink);
            hideIfPopped();
        }
        return 0;
    case TTM_POP:
        model.Pop(sink);
        hideIfPopped();
        return 0;
    case TTM_SETDELAYTIME:
        model.SetDelay(LOWORD(lParam));
        return 0;
    case TTM_SETMAXTIPWIDTH: {
        int old = state->maxWidth;
        state->maxWidth = static_cast<int>(lParam);
        return old;
    }
    case TTM_UPDATE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterToolTipClass() { RegisterBuiltInClass(TOOLTIPS_CLASS, &ToolTipProc, 0); }

// A window that feeds its own tip relays only the mouse messages made for it, so the tip would never
// hear the pointer move onto another window, nor a key pressed in the window with the focus, nor its
// tool's window go from under the pointer: the input and the window tree tell every tip here.
void ToolTipControlsPointerOver(HWND target, POINT screen)
{
    ForEachCurrentTool([&](HWND tip, ToolTipState& state, const ToolTipModel::Tool& tool) {
        if (!PointerOnTool(tool, target, screen))
            PopTip(tip, state);
    });
}

void ToolTipControlsWindowHidden(HWND hwnd)
{
    ForEachCurrentTool([&](HWND tip, ToolTipState& state, const ToolTipModel::Tool& tool) {
        if (Within(tool.Window(), hwnd))
            PopTip(tip, state);
    });
}

void ToolTipControlsKeyPressed()
{
    ForEachCurrentTool([](HWND tip, ToolTipState& state, const ToolTipModel::Tool&) { PopTip(tip, state); });
}

}  // namespace platform::ui
