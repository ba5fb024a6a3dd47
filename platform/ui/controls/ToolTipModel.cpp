/*
 * Keeps a tooltip's tools in a vector and runs its wait-show-hide machine, reporting through a
 * ControlSink instead of touching a window. Tools are keyed by their window and id pair, while
 * m_current is an index into m_tools, so DelTool has to shift it when an earlier tool is erased.
 * Relay picks the tool under a mouse move and starts kShowTimer. TimerFired then marks that tool
 * shown and sends TTN_SHOW. Pop sends TTN_POP only while shown and always leaves no current tool.
 */
#include "platform/ui/controls/ToolTipModel.h"

namespace platform::ui {

// A linear search on the window and id pair; the result is -1 when no tool matches.
int ToolTipModel::IndexOf(HWND hwnd, UINT_PTR id) const
{
    for (size_t i = 0; i < m_tools.size(); ++i)
        if (m_tools[i].hwnd == hwnd && m_tools[i].id == id)
            return static_cast<int>(i);
    return -1;
}

const ToolTipModel::Tool* ToolTipModel::Find(HWND hwnd, UINT_PTR id) const
{
    int i = IndexOf(hwnd, id);
    return i >= 0 ? &m_tools[i] : nullptr;
}

// A tool whose window and id are already present is replaced in place, so indices and m_current
// stay valid. A callback tool, or one with a null lpszText, keeps empty text.
bool ToolTipModel::AddTool(const TOOLINFO& info)
{
    Tool tool;
    tool.flags = info.uFlags;
    tool.hwnd = info.hwnd;
    tool.id = info.uId;
    tool.rect = info.rect;
    tool.callback = info.lpszText == LPSTR_TEXTCALLBACK;
    if (!tool.callback && info.lpszText)
        tool.text = info.lpszText;
    tool.lParam = info.lParam;
    if (int i = IndexOf(tool.hwnd, tool.id); i >= 0)
        m_tools[i] = tool;
    else
        m_tools.push_back(tool);
    return true;
}

void ToolTipModel::DelTool(HWND hwnd, UINT_PTR id, ControlSink& sink)
{
    int i = IndexOf(hwnd, id);
    if (i < 0)
        return;
    // Pop runs while m_current still names the doomed tool, so TTN_POP carries its index.
    if (i == m_current)
        Pop(sink);
    // A current tool after the erased one moves down with it: current 3 with tool 1 deleted
    // becomes 2.
    if (m_current > i)
        --m_current;
    m_tools.erase(m_tools.begin() + i);
}

bool ToolTipModel::UpdateText(HWND hwnd, UINT_PTR id, LPCSTR text)
{
    int i = IndexOf(hwnd, id);
    if (i < 0)
        return false;
    // Passing LPSTR_TEXTCALLBACK switches the tool to asking its window, and null clears the text.
    m_tools[i].callback = text == LPSTR_TEXTCALLBACK;
    m_tools[i].text = (!m_tools[i].callback && text) ? text : "";
    return true;
}

bool ToolTipModel::NewRect(HWND hwnd, UINT_PTR id, const RECT& rect)
{
    int i = IndexOf(hwnd, id);
    if (i < 0)
        return false;
    m_tools[i].rect = rect;
    return true;
}

void ToolTipModel::Activate(bool active, ControlSink& sink)
{
    m_active = active;
    // Reactivating shows nothing by itself; the next relayed move finds the tool again.
    if (!active)
        Pop(sink);
}

int ToolTipModel::ToolAt(HWND hwnd, POINT pt) const
{
    for (size_t i = 0; i < m_tools.size(); ++i) {
        const Tool& t = m_tools[i];
        // Where rectangles overlap, the earliest added tool wins. A TTF_IDISHWND tool matches
        // anywhere in its window.
        if (t.Window() == hwnd && ((t.flags & TTF_IDISHWND) || PtInRect(&t.rect, pt)))
            return static_cast<int>(i);
    }
    return -1;
}

void ToolTipModel::Relay(UINT message, HWND hwnd, POINT pt, ControlSink& sink)
{
    switch (message) {
    case WM_MOUSEMOVE: {
        int tool = m_active ? ToolAt(hwnd, pt) : -1;
        // A move within the same tool returns here, so the wait already running is not restarted.
        if (tool == m_current)
            return;
        Pop(sink);
        m_current = tool;
        if (tool >= 0)
            sink.Timer(kShowTimer, m_delay);
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSELEAVE:
        // The tool stays current, so resting on it again does not re-show the tip.
        if (m_shown || m_current >= 0) {
            int current = m_current;
            Pop(sink);
            // After WM_MOUSELEAVE no tool is current, so coming back to it starts a fresh wait.
            m_current = message == WM_MOUSELEAVE ? -1 : current;
        }
        return;
    default:
        return;
    }
}

const ToolTipModel::Tool* ToolTipModel::TimerFired(ControlSink& sink)
{
    sink.Timer(kShowTimer, 0);
    // A timer that fires late, after a pop or while already shown, yields nothing, so TTN_SHOW is
    // never sent twice for one rest.
    if (!m_active || m_current < 0 || m_shown)
        return nullptr;
    m_shown = true;
    Notice n;
    n.code = TTN_SHOW;
    n.item = m_current;
    sink.Notify(n);
    return &m_tools[m_current];
}

void ToolTipModel::Pop(ControlSink& sink)
{
    sink.Timer(kShowTimer, 0);
    if (m_shown) {
        m_shown = false;
        Notice n;
        n.code = TTN_POP;
        n.item = m_current;
        sink.Notify(n);
    }
    m_current = -1;
}

void PaintToolTip(HDC dc, const RECT& client, LPCSTR text)
{
    RECT r = client;
    FillRect(dc, &r, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(dc, &r, GetSysColorBrush(COLOR_INFOTEXT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    InflateRect(&r, -3, -2);
    DrawText(dc, text, -1, &r, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_WORDBREAK);
}

}  // namespace platform::ui
