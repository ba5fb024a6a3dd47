// The message queue and direct sends.

#include <cassert>

#include "platform/core/Clock.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/Painting.h"
#include "platform/ui/Timers.h"
#include "platform/ui/internal/WindowHooks.h"

using namespace platform::ui;

namespace {

// Caps how deeply SendMessage calls may nest. At 256 nested sends a debug build asserts, and any
// build drops the message and returns 0.
constexpr int kMaxSendDepth = 256;

// A null filter accepts any window. Bounds of 0 and 0 accept any message; otherwise the range is
// inclusive, so min 0x100 with max 0x108 accepts 0x102 and 0x108.
bool Matches(const MSG& m, HWND filter, UINT min, UINT max)
{
    if (filter && m.hwnd != filter)
        return false;
    return (min == 0 && max == 0) || (m.message >= min && m.message <= max);
}

DWORD Now() { return static_cast<DWORD>(platform::core::MonotonicMilliseconds()); }

}  // namespace

namespace platform::ui {

// Registry().current is a stack that SendMessage and DispatchMessage push around each window
// procedure call, so the back is the innermost message being handled. Outside any handler the
// result is an all-zero MSG.
const MSG& CurrentMessage()
{
    static const MSG none{};
    const auto& current = Registry().current;
    return current.empty() ? none : current.back();
}

// Paint damage is presented before blocking, so the user sees the latest frame while the loop
// waits. The wait lasts until the earliest due timer, or has no limit when no timer is pending. A
// false result means nothing arrived and no timer fell due.
bool WaitForMessages()
{
    PresentDamage();
    uint64_t deadline = UINT64_MAX;
    NextTimerDue(deadline);
    if (CurrentDisplay().Wait(deadline))
        return true;
    // Nothing came, but the wait may have lasted until a timer is due.
    return deadline != UINT64_MAX && core::MonotonicMilliseconds() >= deadline;
}

}  // namespace platform::ui

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w || !w->proc)
        return 0;  // messages to dead windows are dropped
    WindowRegistry& r = Registry();
    // Recursion is reported in debug builds; the next check still stops it in release builds.
    assert(r.sendDepth < kMaxSendDepth && "message recursion");
    if (r.sendDepth >= kMaxSendDepth)
        return 0;
    ++r.sendDepth;
    // A sent message carries where the pointer is, as GetMessagePos tells a window procedure.
    POINT pointer{0, 0};
    GetCursorPos(&pointer);
    // The message is pushed before the call and popped after it, so CurrentMessage and
    // GetMessageTime inside the procedure see this message and not the outer one.
    r.current.push_back(MSG{hwnd, message, wParam, lParam, Now(), pointer});
    LRESULT result = w->proc(hwnd, message, wParam, lParam);
    r.current.pop_back();
    --r.sendDepth;
    return result;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null hwnd is allowed and is matched by unfiltered peeks. A handle to a destroyed window
    // fails the post.
    if (hwnd && !FindWindow(hwnd))
        return FALSE;
    Registry().posted.push_back(MSG{hwnd, message, wParam, lParam, Now(), {0, 0}});
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    Registry().quitPosted = true;
    Registry().quitCode = exitCode;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove)
{
    if (!msg)
        return FALSE;
    WindowRegistry& r = Registry();
    bool take = remove & PM_REMOVE;
    // The posted queue is served first, in FIFO order. Entries whose window has died are dropped
    // while scanning, even when this peek does not remove messages.
    for (auto it = r.posted.begin(); it != r.posted.end();) {
        if (it->hwnd && !FindWindow(it->hwnd)) {
            it = r.posted.erase(it);  // its window died
            continue;
        }
        if (Matches(*it, hwnd, filterMin, filterMax)) {
            *msg = *it;
            if (take)
                r.posted.erase(it);
            return TRUE;
        }
        ++it;
    }
    // WM_QUIT is only delivered to a peek without a window filter, and only after every posted
    // message. Without PM_REMOVE the flag stays set, so the next peek sees WM_QUIT again.
    if (r.quitPosted && !hwnd) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(r.quitCode), 0, Now(), {0, 0}};
        if (take)
            r.quitPosted = false;
        return TRUE;
    }
    MSG generated{};
    // Generated messages come last: input, paints and due timers.
    if (NextGeneratedMessage(generated, hwnd, take) && Matches(generated, hwnd, filterMin, filterMax)) {
        *msg = generated;
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (!msg)
        return -1;
    // Each call blocks until something matches. A display that reports nothing and has no due
    // timer makes GetMessage return a WM_NULL message.
    while (!PeekMessage(msg, hwnd, filterMin, filterMax, PM_REMOVE)) {
        // With no display that can bring anything, hand back a harmless message instead of
        // waiting forever.
        if (!WaitForMessages()) {
            *msg = MSG{nullptr, WM_NULL, 0, 0, Now(), {0, 0}};
            return TRUE;
        }
    }
    // Every message except WM_QUIT returns TRUE, which ends the caller's message loop exactly
    // once.
    return msg->message != WM_QUIT;
}

// Key text becomes WM_CHAR (one code point each), posted so it comes next.
BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    TranslateKeyText(*msg);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    // A WM_TIMER message whose lParam holds a callback is handed to that callback with the message
    // time and is never sent to a window procedure. Its hwnd may be null.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<void (*)(HWND, UINT, UINT_PTR, DWORD)>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    WindowRecord* w = FindWindow(msg->hwnd);
    if (!w || !w->proc)
        return 0;
    WindowRegistry& r = Registry();
    // The same current-message stack as SendMessage, so nested sends and GetMessageTime see the
    // dispatched message.
    r.current.push_back(*msg);
    LRESULT result = w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    r.current.pop_back();
    return result;
}

DWORD GetMessageTime() { return CurrentMessage().time; }
