#include "platform/display/internal/X11PointerGrab.h"

namespace platform::x11 {

void X11PointerGrab::Hold(Window window)
{
    XWindowAttributes attributes;
    // Managed windows need no grab: the server's implicit grab covers a press held in them.
    if (window && (!XGetWindowAttributes(m_display, window, &attributes) || !attributes.override_redirect))
        window = 0;
    if (window == m_window)
        return;
    m_window = 0;
    if (window) {
        // owner_events: our own windows still get their events; the rest come to the holder.
        int status = XGrabPointer(m_display, window, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                  GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        if (status == GrabSuccess)
            m_window = window;
        else
            XUngrabPointer(m_display, CurrentTime);  // the earlier holder's grab must not linger
    } else {
        XUngrabPointer(m_display, CurrentTime);
    }
    XFlush(m_display);
}

}  // namespace platform::x11
