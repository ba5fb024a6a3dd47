#pragma once
// Mouse, keyboard, focus, capture and cursors. The display queues raw events; they become
// messages when the loop takes them, so capture, focus and enabling are those of that moment.

#include <string>

#include "platform/ui/WindowApi.h"

constexpr UINT MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008, MK_MBUTTON = 0x0010;
constexpr int VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_MBUTTON = 0x04, VK_BACK = 0x08, VK_TAB = 0x09,
              VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_ESCAPE = 0x1B,
              VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25,
              VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70,
              VK_F2 = 0x71, VK_F6 = 0x75, VK_F10 = 0x79;
// The rest of the keyboard, as a display's keysym table maps it (F3-F23 are VK_F1 + n).
constexpr int VK_CANCEL = 0x03, VK_CLEAR = 0x0C, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_SNAPSHOT = 0x2C,
              VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D, VK_NUMPAD0 = 0x60, VK_NUMPAD9 = 0x69,
              VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SEPARATOR = 0x6C, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E,
              VK_DIVIDE = 0x6F, VK_F24 = 0x87, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, VK_LSHIFT = 0xA0,
              VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3, VK_LMENU = 0xA4, VK_RMENU = 0xA5,
              VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE,
              VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE,
              VK_OEM_102 = 0xE2;
constexpr DWORD TME_LEAVE = 0x00000002, TME_CANCEL = 0x80000000;
constexpr int WHEEL_DELTA = 120;

struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};

HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
BOOL GetCursorPos(LPPOINT point);
// The window under a screen point as the mouse finds it (WM_NCHITTEST; HTTRANSPARENT passes on).
HWND WindowFromPoint(POINT screen);
// The immediate child of parent at a point of its client area (parent when no child is there,
// NULL outside it), by rectangles only.
constexpr UINT CWP_ALL = 0x0000, CWP_SKIPINVISIBLE = 0x0001, CWP_SKIPDISABLED = 0x0002, CWP_SKIPTRANSPARENT = 0x0004;
HWND ChildWindowFromPoint(HWND parent, POINT client);
HWND ChildWindowFromPointEx(HWND parent, POINT client, UINT flags);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

#define IDC_ARROW (reinterpret_cast<LPCSTR>(32512))
#define IDC_IBEAM (reinterpret_cast<LPCSTR>(32513))
#define IDC_WAIT (reinterpret_cast<LPCSTR>(32514))
#define IDC_CROSS (reinterpret_cast<LPCSTR>(32515))
#define IDC_SIZEWE (reinterpret_cast<LPCSTR>(32644))
#define IDC_SIZENS (reinterpret_cast<LPCSTR>(32645))
#define IDC_SIZEALL (reinterpret_cast<LPCSTR>(32646))
#define IDC_NO (reinterpret_cast<LPCSTR>(32648))
#define IDC_HAND (reinterpret_cast<LPCSTR>(32649))
// Stock cursors by their documented ids; other names are resource cursors (not built yet).
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);

namespace platform::ui {

enum class MouseButton { Left, Right, Middle };
struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool button = false;  // a mouse button is held: a key event tells of presses another client took
};

// Raw events from a display, in screen coordinates.
void QueueMouseMove(POINT screen, Modifiers mods = {});
void QueueMouseButton(POINT screen, MouseButton button, bool down, Modifiers mods = {});
void QueueWheel(POINT screen, int notches, Modifiers mods = {});
// The pointer went off all of our windows, to a point of the screen: as a move over none of them,
// unless a window holds the capture, which keeps the pointer until it lets go.
void QueuePointerLeft(POINT screen, Modifiers mods = {});
// A key with the text it types (empty for keys that type nothing). A left or right modifier
// (VK_LSHIFT ...) arrives as its shared key (VK_SHIFT), and both states follow it.
void QueueKey(UINT vk, bool down, std::string text = {}, Modifiers mods = {});
// Another client took the keyboard or the pointer for a while (a window manager's Alt+F4, Alt+drag,
// Alt+Tab): an Alt pressed before it selects no menu when it is released.
void QueueGrabElsewhere();
// Which stock cursor a handle is (its id), 0 for none.
UINT_PTR CursorId(HCURSOR cursor);

}  // namespace platform::ui
