// Input: raw events become messages when retrieved; capture, focus, double clicks, cursors.

#include "platform/ui/Input.h"
#include "platform/ui/ResourceImages.h"

#include <cstdlib>
#include <deque>
#include <utility>

#include "platform/core/Clock.h"
#include "platform/ui/Display.h"
#include "platform/ui/internal/PointerGrab.h"
#include "platform/ui/internal/WindowHooks.h"

namespace platform::ui {

namespace {

struct InputEvent {
    enum Kind { Move, Button, Wheel, Key, Left, GrabElsewhere } kind;
    POINT pt{};
    MouseButton button = MouseButton::Left;
    bool down = false;
    int notches = 0;
    UINT vk = 0;
    std::string text;
    Modifiers mods;
};

struct InputState {
    std::deque<InputEvent> queue;
    HWND capture = nullptr, focus = nullptr, active = nullptr, tracked = nullptr;
    POINT cursorPos{0, 0};
    BYTE keys[256] = {};   // as of the last retrieved message
    BYTE async[256] = {};  // as of the last event
    HWND lastDownWnd = nullptr;
    MouseButton lastButton = MouseButton::Left;
    uint64_t lastDownTime = 0;
    POINT lastDownPt{0, 0};
    bool lastWasDouble = false;
    std::string pendingText;
    HCURSOR cursor = nullptr;
    // Alt is down and no other key or button was pressed since it went down; and whether the
    // message just made is the release of such an Alt (the menu bar's key).
    bool altAlone = false;
    bool altReleasedAlone = false;
};

InputState& State()
{
    static InputState state;
    return state;
}

int ButtonVk(MouseButton b) { return b == MouseButton::Left ? VK_LBUTTON : b == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON; }
UINT DownMessage(MouseButton b)
{
    return b == MouseButton::Left ? WM_LBUTTONDOWN : b == MouseButton::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
}

void SetKey(BYTE* keys, int vk, bool down)
{
    if (down && !(keys[vk] & 0x80))
        keys[vk] ^= 0x01;  // toggle state
    keys[vk] = static_cast<BYTE>(down ? (keys[vk] | 0x80) : (keys[vk] & ~0x80));
}

// The key a left or right modifier shares with its twin (VK_LSHIFT: VK_SHIFT); any other key is its own.
int SharedKey(int vk)
{
    switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return vk;
    }
}

// A shared modifier stays down while either of its two keys is.
void SetKeyAndShared(BYTE* keys, int vk, bool down)
{
    SetKey(keys, vk, down);
    if (int shared = SharedKey(vk); shared != vk)
        SetKey(keys, shared, down || (keys[vk ^ 1] & 0x80));  // the twins are neighbours: A0/A1, A2/A3, A4/A5
}

void ApplyMods(BYTE* keys, const Modifiers& m)
{
    SetKey(keys, VK_SHIFT, m.shift);
    SetKey(keys, VK_CONTROL, m.control);
    SetKey(keys, VK_MENU, m.alt);
}

WPARAM MouseFlags(const BYTE* keys)
{
    WPARAM flags = 0;
    if (keys[VK_LBUTTON] & 0x80) flags |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80) flags |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80) flags |= MK_MBUTTON;
    if (keys[VK_SHIFT] & 0x80) flags |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80) flags |= MK_CONTROL;
    return flags;
}

LPARAM PointParam(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

enum class Search { Found, Blocked, Missed };

// The window for a screen point, searching siblings top first and, within each, its children
// before itself: so the deepest visible, enabled window under the point answers first, and one
// that answers WM_NCHITTEST with HTTRANSPARENT hands the point on to the siblings beneath it,
// then to its parent. Hidden and disabled children are skipped, so their parent gets the input;
// a disabled top-level (a modal loop's owner) blocks the search: it gets nothing.
Search HitSearch(const std::vector<HWND>& siblings, POINT screen, bool topLevel, HWND& found)
{
    const std::vector<HWND> order = siblings;  // a hit-test answer may change the tree
    for (HWND hwnd : order) {
        WindowRecord* w = FindWindow(hwnd);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        RECT r;
        GetWindowRect(hwnd, &r);
        if (!PtInRect(&r, screen))
            continue;
        if (w->style & WS_DISABLED) {
            if (topLevel)
                return Search::Blocked;
            continue;
        }
        POINT client = screen;
        ScreenToClient(hwnd, &client);
        RECT clientRect;
        GetClientRect(hwnd, &clientRect);
        if (PtInRect(&clientRect, client)) {
            std::vector<HWND> children = w->children;
            if (Search inner = HitSearch(children, screen, false, found); inner != Search::Missed)
                return inner;
        }
        if (!IsWindow(hwnd))
            continue;
        LRESULT hit = SendMessage(hwnd, WM_NCHITTEST, 0, PointParam(screen));
        if (hit != HTTRANSPARENT && IsWindow(hwnd)) {
            found = hwnd;
            return Search::Found;
        }
    }
    return Search::Missed;
}

void LeaveTracked(HWND now, bool inClient)
{
    InputState& s = State();
    if (s.tracked && (s.tracked != now || !inClient)) {
        // Before the message that left it, as a posted leave would be.
        HWND left = s.tracked;
        s.tracked = nullptr;
        SendMessage(left, WM_MOUSELEAVE, 0, 0);
    }
}

bool MouseMessage(const InputEvent& e, MSG& msg)
{
    InputState& s = State();
    s.cursorPos = e.pt;
    const bool captured = s.capture && IsWindow(s.capture);
    if (e.kind == InputEvent::Left && captured)
        return false;  // the capture keeps the pointer, wherever it went
    HWND target = captured ? s.capture : e.kind == InputEvent::Left ? nullptr : WindowFromPoint(e.pt);
    if (!target && e.kind == InputEvent::Button && e.down)
        target = OutsidePressTarget();
    ToolTipPointerOver(target);
    ToolTipControlsPointerOver(target, e.pt);
    if (!target) {
        LeaveTracked(nullptr, false);
        return false;
    }
    LRESULT hit = s.capture ? HTCLIENT : SendMessage(target, WM_NCHITTEST, 0, PointParam(e.pt));
    UINT base = WM_MOUSEMOVE;
    if (e.kind == InputEvent::Button) {
        UINT down = DownMessage(e.button);
        base = e.down ? down : down + 1;
        SetKey(s.keys, ButtonVk(e.button), e.down);
        if (e.down) {
            // A second press of the same button, soon and near, in a window that asks for it.
            WindowRecord* w = FindWindow(target);
            uint64_t now = core::MonotonicMilliseconds();
            bool dbl = w && (w->windowClass->style & CS_DBLCLKS) && !s.lastWasDouble && s.lastDownWnd == target &&
                       s.lastButton == e.button && now - s.lastDownTime <= 500 &&
                       std::abs(e.pt.x - s.lastDownPt.x) <= 2 && std::abs(e.pt.y - s.lastDownPt.y) <= 2;
            if (dbl)
                base = down + 2;
            s.lastWasDouble = dbl;
            s.lastDownWnd = target;
            s.lastButton = e.button;
            s.lastDownTime = now;
            s.lastDownPt = e.pt;
            s.altAlone = false;  // Alt+click is no menu key
            // A click in an inactive top-level activates it.
            HWND top = target;
            while (GetWindowLongPtr(top, GWL_STYLE) & WS_CHILD)
                top = GetParent(top);
            // Unless it answers WM_MOUSEACTIVATE with MA_NOACTIVATE (3) or MA_NOACTIVATEANDEAT (4),
            // as drop lists and tips do.
            if (top != s.active) {
                LRESULT answer = SendMessage(top, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                             MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(base)));
                if (answer != 3 && answer != 4)
                    SetActiveWindow(top);
            }
            if (!IsWindow(target))
                return false;
        }
    }
    ApplyMods(s.keys, e.mods);
    LeaveTracked(target, hit == HTCLIENT);
    SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(base)));
    if (!IsWindow(target))
        return false;
    DWORD time = static_cast<DWORD>(core::MonotonicMilliseconds());
    if (hit == HTCLIENT) {
        POINT client = e.pt;
        ScreenToClient(target, &client);
        msg = MSG{target, base, MouseFlags(s.keys), PointParam(client), time, e.pt};
    } else {
        msg = MSG{target, base - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), PointParam(e.pt), time, e.pt};
    }
    return true;
}

// Alt pressed with neither Ctrl nor Shift and released with nothing pressed between is the menu
// bar's key. before: the modifiers the event carries, held before it; so a held Alt's repeated
// presses change nothing, and an Alt pressed while Ctrl or Shift is held (a chord, a keyboard
// layout switch) is no menu key, whichever is let go first. Nor is an Alt let go while a mouse
// button is held: an Alt+click, even one whose press another client took (a window manager's move).
void NoteAltAlone(int key, bool down, const Modifiers& before)
{
    InputState& s = State();
    s.altReleasedAlone = key == VK_MENU && !down && s.altAlone && !before.button;
    if (key == VK_MENU)
        s.altAlone = down && (before.alt ? s.altAlone : !before.control && !before.shift);
    else if (down)
        s.altAlone = false;
}

bool KeyOrWheelMessage(const InputEvent& e, MSG& msg)
{
    InputState& s = State();
    HWND target = s.focus && IsWindow(s.focus) ? s.focus : s.active;
    ApplyMods(s.keys, e.mods);
    DWORD time = static_cast<DWORD>(core::MonotonicMilliseconds());
    if (e.kind == InputEvent::Wheel) {
        if (!target)
            return false;
        WPARAM w = MAKEWPARAM(static_cast<WORD>(MouseFlags(s.keys)), static_cast<WORD>(e.notches * WHEEL_DELTA));
        msg = MSG{target, WM_MOUSEWHEEL, w, PointParam(e.pt), time, e.pt};
        return true;
    }
    SetKeyAndShared(s.keys, static_cast<int>(e.vk & 0xFF), e.down);
    if (e.down)
        ToolTipControlsKeyPressed();
    const int key = SharedKey(static_cast<int>(e.vk & 0xFF));
    NoteAltAlone(key, e.down, e.mods);
    if (!target)
        return false;
    // The modifiers an event carries are those from before it, so Alt's own press comes without
    // Alt: Alt itself is a system key all the same, and so is F10, the menu bar's key.
    const bool system = e.mods.alt || key == VK_MENU || key == VK_F10;
    UINT message = system ? (e.down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (e.down ? WM_KEYDOWN : WM_KEYUP);
    const LPARAM flags = e.down ? 1 : static_cast<LPARAM>(0xC0000001);
    msg = MSG{target, message, static_cast<WPARAM>(key), flags, time, s.cursorPos};
    s.pendingText = e.down ? e.text : std::string();
    return true;
}

void Queue(InputEvent e)
{
    InputState& s = State();
    if (e.kind == InputEvent::Button)
        SetKey(s.async, ButtonVk(e.button), e.down);
    // The modifiers an event carries are those before it, so a modifier key's own change comes after.
    if (e.kind != InputEvent::GrabElsewhere)  // a grab's notice tells no modifiers
        ApplyMods(s.async, e.mods);
    if (e.kind == InputEvent::Key)
        SetKeyAndShared(s.async, static_cast<int>(e.vk & 0xFF), e.down);
    s.queue.push_back(std::move(e));
}

}  // namespace

void QueueMouseMove(POINT screen, Modifiers mods) { Queue({InputEvent::Move, screen, {}, false, 0, 0, {}, mods}); }
void QueueMouseButton(POINT screen, MouseButton button, bool down, Modifiers mods)
{
    Queue({InputEvent::Button, screen, button, down, 0, 0, {}, mods});
}
void QueueWheel(POINT screen, int notches, Modifiers mods) { Queue({InputEvent::Wheel, screen, {}, false, notches, 0, {}, mods}); }
void QueuePointerLeft(POINT screen, Modifiers mods) { Queue({InputEvent::Left, screen, {}, false, 0, 0, {}, mods}); }
void QueueKey(UINT vk, bool down, std::string text, Modifiers mods)
{
    Queue({InputEvent::Key, {}, {}, down, 0, vk, std::move(text), mods});
}
void QueueGrabElsewhere() { Queue({InputEvent::GrabElsewhere, {}, {}, false, 0, 0, {}, {}}); }

bool NextInputMessage(MSG& msg, HWND filter, bool remove)
{
    InputState& s = State();
    // Input is taken only by a loop that removes it: capture and focus are those of that moment.
    while (remove && !s.queue.empty()) {
        InputEvent e = std::move(s.queue.front());
        s.queue.pop_front();
        if (e.kind == InputEvent::GrabElsewhere) {
            // The keys or the pointer went to another client: the Alt was part of its combination.
            ForgetAltPress();
            continue;
        }
        bool made = e.kind == InputEvent::Wheel || e.kind == InputEvent::Key ? KeyOrWheelMessage(e, msg)
                                                                             : MouseMessage(e, msg);
        if (made && (!filter || msg.hwnd == filter))
            return true;
    }
    return false;
}

bool HasQueuedInput() { return !State().queue.empty(); }

void ResetInput() { State() = InputState{}; }

// A hidden, disabled or destroyed window loses focus (to its nearest visible, enabled
// ancestor) and capture.
void InputWindowGone(HWND hwnd)
{
    InputState& s = State();
    if (s.capture && (s.capture == hwnd || IsChild(hwnd, s.capture)))
        ReleaseCapture();
    if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus))) {
        HWND next = GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD ? GetParent(hwnd) : nullptr;
        while (next && (!IsWindowVisible(next) || !IsWindowEnabled(next)))
            next = GetWindowLongPtr(next, GWL_STYLE) & WS_CHILD ? GetParent(next) : nullptr;
        SetFocus(next);
    }
    if (s.tracked == hwnd)
        s.tracked = nullptr;
    if (s.active == hwnd)
        s.active = nullptr;
}

void InputWindowHidden(HWND hwnd)
{
    InputState& s = State();
    if (s.tracked && (s.tracked == hwnd || IsChild(hwnd, s.tracked))) {
        // The pointer is no longer over it: it may ask again when it comes back.
        HWND left = s.tracked;
        s.tracked = nullptr;
        const WindowRecord* w = FindWindow(hwnd);
        if (w && !w->destroying)
            SendMessage(left, WM_MOUSELEAVE, 0, 0);
    }
    InputWindowGone(hwnd);
}

bool TakeAltReleasedAlone() { return std::exchange(State().altReleasedAlone, false); }

void ForgetAltPress() { State().altAlone = State().altReleasedAlone = false; }

void TranslateKeyText(const MSG& msg)
{
    InputState& s = State();
    if ((msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) || s.pendingText.empty())
        return;
    const std::string& t = s.pendingText;
    for (size_t i = 0; i < t.size();) {
        unsigned char c = static_cast<unsigned char>(t[i]);
        int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = length == 1 ? c : c & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < t.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
        PostMessage(msg.hwnd, msg.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, cp, msg.lParam);
        i += length;
    }
    s.pendingText.clear();
}

UINT_PTR CursorId(HCURSOR cursor) { return reinterpret_cast<UINT_PTR>(cursor) >> 4; }

}  // namespace platform::ui

using namespace platform::ui;

HWND SetCapture(HWND hwnd)
{
    InputState& s = State();
    HWND old = s.capture;
    if (!IsWindow(hwnd))
        return old;
    s.capture = hwnd;
    PointerHolderChanged();
    if (old && old != hwnd)
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture()
{
    InputState& s = State();
    HWND old = s.capture;
    s.capture = nullptr;
    PointerHolderChanged();
    if (old)
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return IsWindow(State().capture) ? State().capture : nullptr; }

HWND SetFocus(HWND hwnd)
{
    InputState& s = State();
    HWND old = IsWindow(s.focus) ? s.focus : nullptr;
    if (hwnd && (!IsWindow(hwnd) || !IsWindowEnabled(hwnd)))
        return nullptr;
    if (hwnd == old)
        return old;
    s.focus = hwnd;
    if (old)
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && s.focus == hwnd)
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() { return IsWindow(State().focus) ? State().focus : nullptr; }
HWND GetActiveWindow() { return IsWindow(State().active) ? State().active : nullptr; }

HWND SetActiveWindow(HWND hwnd)
{
    InputState& s = State();
    HWND old = GetActiveWindow();
    if (!IsWindow(hwnd) || hwnd == old)
        return old;
    s.active = hwnd;
    if (old)
        SendMessage(old, WM_ACTIVATE, 0 /* WA_INACTIVE */, reinterpret_cast<LPARAM>(hwnd));
    SendMessage(hwnd, WM_ACTIVATE, 1 /* WA_ACTIVE */, reinterpret_cast<LPARAM>(old));
    HWND focus = GetFocus();
    if (!focus || (focus != hwnd && !IsChild(hwnd, focus)))
        SetFocus(hwnd);
    return old;
}

SHORT GetKeyState(int vk) { return static_cast<SHORT>(vk >= 0 && vk < 256 ? (State().keys[vk] & 0x80 ? 0xFF80 : 0) | (State().keys[vk] & 1) : 0); }
SHORT GetAsyncKeyState(int vk) { return static_cast<SHORT>(vk >= 0 && vk < 256 && (State().async[vk] & 0x80) ? 0x8000 : 0); }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track)
{
    if (!track || !(track->dwFlags & TME_LEAVE))
        return FALSE;
    if (track->dwFlags & TME_CANCEL) {
        if (State().tracked == track->hwndTrack)
            State().tracked = nullptr;
        return TRUE;
    }
    if (!IsWindow(track->hwndTrack))
        return FALSE;
    State().tracked = track->hwndTrack;
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    *point = State().cursorPos;
    return TRUE;
}

HWND WindowFromPoint(POINT screen)
{
    HWND found = nullptr;
    std::vector<HWND> tops = Registry().topLevels;
    return HitSearch(tops, screen, true, found) == Search::Found ? found : nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT client) { return ChildWindowFromPointEx(parent, client, CWP_ALL); }

// Only the immediate children, by their rectangles and the flags: no WM_NCHITTEST is sent.
HWND ChildWindowFromPointEx(HWND parent, POINT client, UINT flags)
{
    WindowRecord* p = FindWindow(parent);
    RECT clientRect;
    if (!p || !GetClientRect(parent, &clientRect) || !PtInRect(&clientRect, client))
        return nullptr;
    for (HWND child : p->children) {
        WindowRecord* c = FindWindow(child);
        if (!c || ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) ||
            ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) ||
            ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)))
            continue;
        if (PtInRect(&c->window, client))
            return child;
    }
    return parent;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = State().cursor;
    State().cursor = cursor;
    CurrentDisplay().SetCursor(cursor);
    return old;
}

HCURSOR GetCursor() { return State().cursor; }

HCURSOR LoadCursor(HINSTANCE, LPCSTR name)
{
    uintptr_t id = reinterpret_cast<uintptr_t>(name);
    if (id <= 0xFFFF && (id < 32512 || id > 32650))
        return platform::ui::LoadResourceCursor(static_cast<int>(id));  // the program's own cursors
    if (id < 32512 || id > 32650)
        return nullptr;
    // Stock cursors are fixed handles made from their ids.
    return reinterpret_cast<HCURSOR>(id << 4);
}
