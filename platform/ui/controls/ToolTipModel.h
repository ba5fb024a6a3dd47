#pragma once
// A tooltip's tools and the wait-show-hide state machine, apart from its window. The owner relays
// mouse and key messages; after the pointer rests on a tool for the initial delay the tip shows,
// and it hides on a click, a key or leaving the tool.

#include <string>
#include <vector>

#include "platform/ui/controls/ControlSupport.h"

namespace platform::ui {

class ToolTipModel {
public:
    static constexpr UINT_PTR kShowTimer = 1;

    struct Tool {
        UINT flags = 0;
        HWND hwnd = nullptr;
        UINT_PTR id = 0;
        RECT rect{0, 0, 0, 0};
        std::string text;
        bool callback = false;  // LPSTR_TEXTCALLBACK: ask the tool's window each time
        LPARAM lParam = 0;

        // The window the tool covers: the tool itself with TTF_IDISHWND, else the one holding its
        // rectangle.
        HWND Window() const { return (flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(id) : hwnd; }
    };

    bool AddTool(const TOOLINFO& info);
    void DelTool(HWND hwnd, UINT_PTR id, ControlSink& sink);
    bool UpdateText(HWND hwnd, UINT_PTR id, LPCSTR text);
    bool NewRect(HWND hwnd, UINT_PTR id, const RECT& rect);
    const Tool* Find(HWND hwnd, UINT_PTR id) const;
    int Count() const { return static_cast<int>(m_tools.size()); }
    void Activate(bool active, ControlSink& sink);
    void SetDelay(UINT ms) { m_delay = ms ? ms : 500; }

    // A relayed message: hwnd is the window it went to, pt in that window's client coordinates.
    void Relay(UINT message, HWND hwnd, POINT pt, ControlSink& sink);
    // The wait is over: the tool to show, or null.
    const Tool* TimerFired(ControlSink& sink);
    void Pop(ControlSink& sink);

    const Tool* Current() const { return m_current >= 0 ? &m_tools[m_current] : nullptr; }
    bool Shown() const { return m_shown; }

private:
    int ToolAt(HWND hwnd, POINT pt) const;
    int IndexOf(HWND hwnd, UINT_PTR id) const;

    std::vector<Tool> m_tools;
    bool m_active = true;
    int m_current = -1;
    bool m_shown = false;
    UINT m_delay = 500;
};

void PaintToolTip(HDC dc, const RECT& client, LPCSTR text);

}  // namespace platform::ui
