/*
 * Carries out on real windows what control models and class procedures share. It finds a control's
 * state in its window record and turns sink calls into invalidation, capture, timers and
 * WM_COMMAND. It sends WM_NOTIFY and colour questions to the parent, measures text in a control's
 * font on scratch DCs, and handles the messages all controls treat alike. A WindowSink is built
 * per message, so its modal-loop count dates from that message.
 */
#include "platform/ui/controls/ControlSupport.h"

#include <algorithm>

#include "platform/ui/Input.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Timers.h"
#include "platform/ui/internal/WindowHooks.h"

namespace platform::ui {

ControlState* BaseStateOf(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    return w ? w->control.get() : nullptr;
}

void SetState(HWND hwnd, std::shared_ptr<ControlState> state)
{
    if (WindowRecord* w = FindWindow(hwnd))
        w->control = std::move(state);
}

WindowSink::WindowSink(HWND hwnd) : m_hwnd(hwnd), m_modalLoopsBefore(ModalLoopsStarted()) {}

bool WindowSink::PressStillHeld() const
{
    // A press counts as held only if no modal loop has started since this sink was built and the
    // left button is still down (the key state's high bit is set, so it is negative).
    return ModalLoopsStarted() == m_modalLoopsBefore && GetKeyState(VK_LBUTTON) < 0;
}

void WindowSink::Invalidate(const RECT* area) { InvalidateRect(m_hwnd, area, TRUE); }

void WindowSink::Capture(bool take)
{
    // Releasing only when this window holds capture keeps it from taking capture away from another
    // window.
    if (take)
        SetCapture(m_hwnd);
    else if (GetCapture() == m_hwnd)
        ReleaseCapture();
}

void WindowSink::Timer(UINT_PTR id, UINT ms)
{
    // A zero interval kills the timer instead of setting one.
    if (ms)
        SetTimer(m_hwnd, id, ms, nullptr);
    else
        KillTimer(m_hwnd, id);
}

LRESULT CommandSink::Notify(const Notice& notice)
{
    // Only the code reaches the parent; the notice's item, point and state fields are dropped, and
    // the answer is always 0.
    SendCommand(m_hwnd, notice.code);
    return 0;
}

void RegisterBuiltInClass(const char* name, WNDPROC proc, UINT style, LPCSTR cursor)
{
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursor(nullptr, cursor ? cursor : IDC_ARROW);
    wc.lpszClassName = name;
    ::RegisterClass(&wc);
}

LRESULT SendNotify(HWND control, NMHDR& header, UINT code)
{
    header.hwndFrom = control;
    // The id and handle are filled in here, so callers set only the record's own fields. The
    // parent gets the id in wParam and the header's address in lParam.
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header.code = code;
    HWND parent = GetParent(control);
    // With no parent the notification is dropped and 0 returned, which callers read as no veto.
    return parent ? SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

void SendCommand(HWND control, UINT code)
{
    HWND parent = GetParent(control);
    if (parent)
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), static_cast<WORD>(code)),
                    reinterpret_cast<LPARAM>(control));
}

HBRUSH ControlColors(HWND control, HDC dc, UINT message, int defaultBrush)
{
    HWND parent = GetParent(control);
    HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessage(parent, message, reinterpret_cast<WPARAM>(dc),
                                                                 reinterpret_cast<LPARAM>(control)))
                          : nullptr;
    // A null answer, or no parent, falls back to the system colour brush at index defaultBrush.
    return brush ? brush : GetSysColorBrush(defaultBrush);
}

size_t CopyToBuffer(const std::string& text, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Example: 10 bytes of text into a buffer of size 4 copies 3 bytes and writes the zero at
    // buffer[3].
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    text.copy(buffer, n);
    buffer[n] = '\0';
    return n;
}

HFONT ControlFont(HWND control)
{
    ControlState* state = BaseStateOf(control);
    return state && state->font ? state->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

TEXTMETRIC FontMetrics(HFONT font)
{
    TEXTMETRIC tm{};
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    return tm;
}

TextMeasure::TextMeasure(HWND control) : m_dc(CreateCompatibleDC(nullptr))
{
    m_oldFont = SelectObject(m_dc, ControlFont(control));
}

TextMeasure::~TextMeasure()
{
    SelectObject(m_dc, m_oldFont);
    DeleteDC(m_dc);
}

int TextMeasure::operator()(std::string_view text) const
{
    SIZE size{0, 0};
    GetTextExtentPoint32(m_dc, text.data(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
}

bool HandleCommonMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    ControlState* state = BaseStateOf(hwnd);
    result = 0;
    switch (message) {
    case WM_SETFONT:
        if (state)
            state->font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is the redraw flag; the control is repainted only when it is set.
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return true;
    case WM_GETFONT:
        result = reinterpret_cast<LRESULT>(state ? state->font : nullptr);
        return true;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return true;
    case WM_ERASEBKGND:
        result = 1;  // the painters fill their own background
        return true;
    default:
        return false;
    }
}

namespace {
void SendSysColorChange(HWND hwnd)
{
    // Skips a window that an earlier handler in the walk has destroyed.
    if (!IsWindow(hwnd))
        return;
    SendMessage(hwnd, WM_SYSCOLORCHANGE, 0, 0);
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return;
    // The child list is copied because a handler may create or destroy windows, changing the live
    // vector during the walk.
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        SendSysColorChange(child);
}
}  // namespace

void BroadcastSysColorChange()
{
    std::vector<HWND> tops = Registry().topLevels;
    for (HWND top : tops)
        SendSysColorChange(top);
}

int ScrollTarget(UINT code, int pos, int line, int page, int track, int max)
{
    switch (code) {
    case SB_LINEUP: return pos - line;
    case SB_LINEDOWN: return pos + line;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return track;
    case SB_TOP: return 0;
    case SB_BOTTOM: return max;
    default: return pos;
    }
}

}  // namespace platform::ui
