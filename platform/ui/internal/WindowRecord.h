#pragma once
// What stands behind an HWND, and the registry that holds every window and class.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/HandleTable.h"
#include "platform/gdi/Recorder.h"
#include "platform/gdi/internal/GdiModel.h"
#include "platform/ui/WindowApi.h"

class CWnd;

namespace platform::ui {

struct ControlState;   // a built-in control's model (controls/)
struct ScrollBars;     // the WS_HSCROLL/WS_VSCROLL bars of a window (controls/)

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
};

struct WindowRecord {
    HWND self = nullptr;
    std::shared_ptr<const WindowClass> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT_PTR id = 0;
    std::string text;
    HWND parent = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> children;  // z-order, first = top
    RECT window{};               // parent-client coordinates (screen for top-levels)
    RECT client{};               // in window coordinates
    LONG_PTR userData = 0;
    CWnd* object = nullptr;      // the permanent object bound to it
    HMENU menu = nullptr;        // a top-level's menu bar
    HICON bigIcon = nullptr;     // WM_SETICON; not owned
    HICON smallIcon = nullptr;
    bool destroying = false;

    // Painting
    gdi::Region update;          // client coordinates
    bool erase = false;
    bool frameDirty = false;
    bool redrawOff = false;      // WM_SETREDRAW FALSE
    std::shared_ptr<gdi::Recorder> recorder;  // tests: what its paints drew
    // Top-levels only: the backing surface, what DCs touched since the last present, live DCs.
    gdi::SurfacePtr surface;
    gdi::Region damage;
    std::vector<HDC> dcs;

    // Built-in controls and non-client scroll bars.
    std::shared_ptr<ControlState> control;
    std::shared_ptr<ScrollBars> scrollBars;
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT period;
    uint64_t due;
    void (*proc)(HWND, UINT, UINT_PTR, DWORD);
};

struct WindowRegistry {
    HandleTable<WindowRecord> windows{0x57};
    std::vector<std::shared_ptr<const WindowClass>> classes;
    std::vector<HWND> topLevels;  // z-order, first = top
    std::deque<MSG> posted;
    bool quitPosted = false;
    int quitCode = 0;
    std::vector<MSG> current;     // messages being handled, innermost last
    std::vector<Timer> timers;
    int sendDepth = 0;
};

WindowRegistry& Registry();
WindowRecord* FindWindow(HWND hwnd);
// Children of a window, or the top-levels for NULL.
std::vector<HWND>& SiblingsOf(HWND parent);

}  // namespace platform::ui
