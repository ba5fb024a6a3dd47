#pragma once
// The X cursors that show the layer's cursors: stock cursors from the cursor font, the program's
// own (ARGB icons with a hot spot) as two-colour pixmap cursors. Made once per handle.

#include <X11/Xlib.h>

#include <map>

#include "platform/gdi/GdiDefs.h"

namespace platform::x11 {

class X11Cursors {
public:
    explicit X11Cursors(::Display* display) : m_display(display) {}
    ~X11Cursors();
    X11Cursors(const X11Cursors&) = delete;
    X11Cursors& operator=(const X11Cursors&) = delete;

    // None for a null handle (the window then shows its parent's cursor).
    Cursor CursorFor(HCURSOR cursor);

private:
    Cursor Make(HCURSOR cursor);
    Cursor FromIcon(HCURSOR cursor);

    ::Display* m_display;
    std::map<HCURSOR, Cursor> m_cursors;
};

}  // namespace platform::x11
