#pragma once
// Keys and clicks made in the server through XTest, as a keyboard and a mouse make them, so that
// another client's grabs take them; and a window manager's move by Alt+button 1 as xfwm4 makes it.
// Include after every other header: Xlib's macros (None, Bool, ...) come last.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace trov::test {

// A key pressed or released in the server, as the keyboard does it.
inline void FakeKey(::Display* x, KeySym sym, bool down)
{
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, sym), down, CurrentTime);
}

inline void FakeTap(::Display* x, KeySym sym)
{
    FakeKey(x, sym, true);
    FakeKey(x, sym, false);
}

// Whether a client got an event of the type since it last looked; the rest it got is dropped.
inline bool Got(::Display* x, int type)
{
    XSync(x, False);
    bool got = false;
    while (XPending(x)) {
        XEvent e;
        XNextEvent(x, &e);
        got = got || e.type == type;
    }
    return got;
}

// A window manager that moves windows by Alt+button 1 as xfwm4 does: a passive grab on the
// client's own window, where the pointer already is, so the press tells that window nothing; at the
// press the grab moves to a window of the manager's own until the button is let go, whose release
// brings the client's window an Enter of mode NotifyUngrab, the only trace of it all.
class AltDragManager {
public:
    AltDragManager(::Display* manager, Window target) : m_x(manager), m_target(target)
    {
        XGrabButton(m_x, Button1, Mod1Mask, m_target, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                    GrabModeAsync, GrabModeAsync, None, None);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        m_mover = XCreateWindow(m_x, DefaultRootWindow(m_x), 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
                                CopyFromParent, CWOverrideRedirect, &attributes);
        XMapWindow(m_x, m_mover);
        XSync(m_x, False);
    }
    ~AltDragManager()
    {
        XUngrabButton(m_x, Button1, Mod1Mask, m_target);
        XDestroyWindow(m_x, m_mover);
        XSync(m_x, False);
    }
    AltDragManager(const AltDragManager&) = delete;
    AltDragManager& operator=(const AltDragManager&) = delete;

    // Alt+button 1 pressed, the window dragged to (x, y) of the screen and the button let go; Alt
    // let go while the button is held when altUpFirst, else left down for the caller to release.
    void Move(int x, int y, bool altUpFirst)
    {
        FakeKey(m_x, XK_Alt_L, true);
        XTestFakeButtonEvent(m_x, Button1, True, CurrentTime);
        EXPECT_TRUE(Got(m_x, ButtonPress)) << "the manager's grab took the press";
        EXPECT_EQ(XGrabPointer(m_x, m_mover, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                               GrabModeAsync, None, None, CurrentTime),
                  GrabSuccess);
        XTestFakeMotionEvent(m_x, -1, x, y, CurrentTime);
        if (altUpFirst)
            FakeKey(m_x, XK_Alt_L, false);
        XTestFakeButtonEvent(m_x, Button1, False, CurrentTime);
        EXPECT_TRUE(Got(m_x, ButtonRelease)) << "the manager's grab took the release";
        XUngrabPointer(m_x, CurrentTime);
        XSync(m_x, False);
    }

private:
    ::Display* m_x;
    Window m_target;
    Window m_mover = 0;
};

}  // namespace trov::test
