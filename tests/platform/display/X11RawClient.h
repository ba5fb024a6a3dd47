#pragma once
// Another program on the same X server: reading a window's property as it sees it, sending clicks
// and trying to grab the pointer; and our loop run until the server has nothing more for it.
// Include after the layer's headers (X11Screen.h among them) and Xlib's.

#include <X11/Xlib.h>

#include <vector>

// Another program on the same server: the clipboard's other side, a drag source, a rival for the pointer.
class RawClient {
public:
    explicit RawClient(const char* name) : x(XOpenDisplay(name))
    {
        if (x)
            window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    }
    ~RawClient()
    {
        if (x)
            XCloseDisplay(x);
    }
    Atom Intern(const char* name) const { return XInternAtom(x, name, False); }

    ::Display* x = nullptr;
    Window window = 0;
};

struct Property {
    Atom type = None;
    int format = 0;
    std::vector<unsigned char> bytes;  // format 8
    std::vector<unsigned long> longs;  // format 32, one long each as Xlib hands them
};

inline Property ReadProperty(::Display* x, Window window, Atom name, bool remove = false)
{
    Property p;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, window, name, 0, 1 << 20, remove, AnyPropertyType, &p.type, &p.format, &count, &after,
                           &data) != Success)
        return p;
    if (p.format == 8)
        p.bytes.assign(data, data + count);
    else if (p.format == 32)
        p.longs.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
    if (data)
        XFree(data);
    return p;
}

// A colour as the server's 24-bit pixel.
inline unsigned long XPixelOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// A button press or release another program sends to a window, at a point of it.
inline void SendButton(::Display* x, Window window, int type, POINT at, unsigned int button = Button1)
{
    XEvent e{};
    e.xbutton.type = type;
    e.xbutton.display = x;
    e.xbutton.window = window;
    e.xbutton.root = DefaultRootWindow(x);
    e.xbutton.x = at.x;
    e.xbutton.y = at.y;
    e.xbutton.button = button;
    e.xbutton.same_screen = True;
    if (type == ButtonRelease)
        e.xbutton.state = Button1Mask << (button - Button1);
    XSendEvent(x, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
}

// A click another program sends to a window, at a point of it.
inline void SendClick(::Display* x, Window window, POINT at, unsigned int button = Button1)
{
    SendButton(x, window, ButtonPress, at, button);
    SendButton(x, window, ButtonRelease, at, button);
    XSync(x, False);
}

// A key's press or release another program sends to a window, with the modifier state (as the
// server gives it: the modifiers down before the event).
inline void SendKeyEvent(::Display* x, Window window, KeySym sym, int type, unsigned int state)
{
    XEvent e{};
    e.xkey.type = type;
    e.xkey.display = x;
    e.xkey.window = window;
    e.xkey.root = DefaultRootWindow(x);
    e.xkey.keycode = XKeysymToKeycode(x, sym);
    e.xkey.state = state;
    e.xkey.same_screen = True;
    XSendEvent(x, window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
}

// A key another program sends to a window: pressed and released, with the modifier state.
inline void SendKeySym(::Display* x, Window window, KeySym sym, unsigned int state)
{
    SendKeyEvent(x, window, sym, KeyPress, state);
    SendKeyEvent(x, window, sym, KeyRelease, state);
    XSync(x, False);
}

// Whether another client could grab the pointer now (it lets go at once).
inline int TryGrab(::Display* x)
{
    int status = XGrabPointer(x, DefaultRootWindow(x), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                              CurrentTime);
    XUngrabPointer(x, CurrentTime);
    XSync(x, False);
    return status;
}

// Handles what is queued, presents the damage and takes in what the server sent back.
inline void PumpUntilIdle(platform::x11::X11Display& display)
{
    PumpUntilIdle();
    XSync(static_cast<::Display*>(display.Connection()), False);
    display.ProcessEvents();
}
