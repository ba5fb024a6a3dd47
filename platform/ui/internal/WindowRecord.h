#pragma once
// What stands behind an HWND, and the registry that holds every window and class.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/HandleTable.h"
#include "platform/ui/WindowApi.h"

class CWnd;

namespace platform::ui {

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
    bool destroying = false;
};

struct WindowRegistry {
    HandleTable<WindowRecord> windows{0x57};
    std::vector<std::shared_ptr<const WindowClass>> classes;
    std::vector<HWND> topLevels;  // z-order, first = top
    std::deque<MSG> posted;
    bool quitPosted = false;
    int quitCode = 0;
    std::vector<MSG> current;     // messages being handled, innermost last
    int sendDepth = 0;
};

WindowRegistry& Registry();
WindowRecord* FindWindow(HWND hwnd);
// Children of a window, or the top-levels for NULL.
std::vector<HWND>& SiblingsOf(HWND parent);

}  // namespace platform::ui
