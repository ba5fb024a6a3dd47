#pragma once
// Another program on the same X server, and reading a window's property as it sees it. Include
// after Xlib's headers.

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

