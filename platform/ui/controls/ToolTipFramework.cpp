// The framework's tooltips: a window that called EnableToolTips has the thread's one tooltip watch
// the mouse during pre-translation; its OnToolHitTest names the tool under the pointer.

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/core/TextEncoding.h"
#include "platform/ui/Input.h"
#include "platform/ui/controls/CToolTipCtrl.h"
#include "platform/ui/internal/WindowHooks.h"

namespace platform::ui {

namespace {

struct Framework {
    HWND tip = nullptr;
    std::vector<HWND> enabled;
    HWND owner = nullptr;       // the enabled window whose hit test named the current tool
    HWND toolWindow = nullptr;  // the current tool, as added to the tip
    UINT_PTR toolId = 0;
    UINT toolFlags = 0;
    bool hasTool = false;
};

Framework& Tips()
{
    static Framework f;
    return f;
}

HWND TipWindow()
{
    Framework& f = Tips();
    if (!IsWindow(f.tip)) {
        f.tip = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        f.hasTool = false;
    }
    return f.tip;
}

void DropTool()
{
    Framework& f = Tips();
    if (!f.hasTool || !IsWindow(f.tip))
        return;
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = f.toolWindow;
    ti.uId = f.toolId;
    SendMessage(f.tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    f.hasTool = false;
}

// Whether the current tool lies in hwnd or is hwnd: its owner, its window or, for a tool that is
// a window itself, that window.
bool ToolWithin(const Framework& f, HWND hwnd)
{
    const HWND parts[] = {f.owner, f.toolWindow,
                          (f.toolFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(f.toolId) : nullptr};
    for (HWND part : parts)
        if (part && (part == hwnd || IsChild(hwnd, part)))
            return true;
    return false;
}

bool IsMouseOrKey(UINT message)
{
    return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) || message == WM_KEYDOWN ||
           message == WM_SYSKEYDOWN;
}

}  // namespace

void FilterToolTipMessage(CWnd* wnd, MSG* msg)
{
    Framework& f = Tips();
    if (!wnd || !msg || !IsMouseOrKey(msg->message) ||
        std::find(f.enabled.begin(), f.enabled.end(), wnd->m_hWnd) == f.enabled.end())
        return;
    HWND tip = TipWindow();
    if (!tip)
        return;
    if (msg->message != WM_MOUSEMOVE) {
        SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
        return;
    }
    POINT client = msg->pt;
    ScreenToClient(wnd->m_hWnd, &client);
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    INT_PTR hit = wnd->OnToolHitTest(CPoint(client.x, client.y), &ti);
    if (hit == -1) {
        DropTool();
        return;
    }
    if (!f.hasTool || ti.hwnd != f.toolWindow || ti.uId != f.toolId) {
        DropTool();
        if (!(ti.uFlags & TTF_IDISHWND) && IsRectEmpty(&ti.rect))
            GetClientRect(ti.hwnd, &ti.rect);
        SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
        f.hasTool = true;
        f.owner = wnd->m_hWnd;
        f.toolWindow = ti.hwnd;
        f.toolId = ti.uId;
        f.toolFlags = ti.uFlags;
    }
    MSG relayed = *msg;
    relayed.hwnd = (ti.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(ti.uId) : ti.hwnd;
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void ToolTipWindowGone(HWND hwnd)
{
    Framework& f = Tips();
    f.enabled.erase(std::remove(f.enabled.begin(), f.enabled.end(), hwnd), f.enabled.end());
    if (hwnd == f.tip)
        f = Framework{.enabled = std::move(f.enabled)};
    else if (f.hasTool && hwnd == f.toolWindow)
        DropTool();
}

// Only the windows in the pre-translation walk of a mouse message relay it, so a move onto a window
// outside the tool's owner would never reach the tip: the input tells it here instead.
void ToolTipPointerOver(HWND target)
{
    const Framework& f = Tips();
    if (f.hasTool && (!target || (target != f.owner && !IsChild(f.owner, target))))
        DropTool();
}

void ToolTipWindowHidden(HWND hwnd)
{
    if (Tips().hasTool && ToolWithin(Tips(), hwnd))
        DropTool();
}

void ResetToolTips() { Tips() = Framework{}; }

HWND FrameworkToolTip() { return IsWindow(Tips().tip) ? Tips().tip : nullptr; }

void SetToolTipText(NMHDR* notify, const CString& text)
{
    constexpr size_t buffer = sizeof(TOOLTIPTEXT::szText);
    const char* bytes = text.GetString();
    const auto total = static_cast<size_t>(text.GetLength());
    size_t length = std::min(total, buffer - 1);
    // Never end inside a UTF-8 sequence.
    while (length > 0 && length < total && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80)
        --length;
    if (notify->code == TTN_NEEDTEXTA) {
        auto* narrow = reinterpret_cast<TOOLTIPTEXTA*>(notify);
        std::memcpy(narrow->szText, bytes, length);
        narrow->szText[length] = '\0';
    } else {
        auto* wide = reinterpret_cast<TOOLTIPTEXTW*>(notify);
        const std::wstring converted = core::Utf8ToWide(std::string_view(bytes, length));
        const size_t count = std::min(converted.size(), buffer - 1);
        std::wmemcpy(wide->szText, converted.data(), count);
        wide->szText[count] = L'\0';
    }
}

}  // namespace platform::ui

BOOL CWnd::EnableToolTips(BOOL enable)
{
    auto& enabled = platform::ui::Tips().enabled;
    enabled.erase(std::remove_if(enabled.begin(), enabled.end(), [](HWND h) { return !::IsWindow(h); }),
                  enabled.end());
    bool was = std::find(enabled.begin(), enabled.end(), m_hWnd) != enabled.end();
    if (enable && !was)
        enabled.push_back(m_hWnd);
    else if (!enable && was)
        enabled.erase(std::remove(enabled.begin(), enabled.end(), m_hWnd), enabled.end());
    return was;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* ti) const
{
    // The visible child control under the point, itself the tool.
    HWND child = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE);
    if (!child || child == m_hWnd)
        return -1;
    if (ti) {
        ti->hwnd = m_hWnd;
        ti->uId = reinterpret_cast<UINT_PTR>(child);
        ti->uFlags |= TTF_IDISHWND;
        ti->lpszText = LPSTR_TEXTCALLBACK;
    }
    return ::GetDlgCtrlID(child);
}
