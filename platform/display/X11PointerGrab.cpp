#include "platform/display/internal/X11PointerGrab.h"

#include <climits>

namespace platform::x11 {

void X11PointerGrab::Hold(Window window)
{
    XWindowAttributes attributes;
    // Managed windows need no grab: the server's implicit grab covers a press held in them.
    if (window && (!XGetWindowAttributes(m_display, window, &attributes) || !attributes.override_redirect))
        window = 0;
    if (window == m_window)
        return;
    const bool held = m_window != 0;
    m_window = 0;
    if (window) {
        const unsigned long request = NextRequest(m_display);
        // owner_events: our own windows still get their events; the rest come to the holder.
        int status = XGrabPointer(m_display, window, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                  GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        if (status == GrabSuccess) {
            m_window = window;
            if (!held)
                m_heldFrom = request, m_heldUntil = ULONG_MAX;
            XFlush(m_display);
            return;
        }
    }
    if (held)
        m_heldUntil = NextRequest(m_display);
    XUngrabPointer(m_display, CurrentTime);  // after a failed grab too: the earlier holder's must not linger
    // Until the server handles another request of ours, whatever it sends carries the release's
    // serial, another client's grab too: one more request closes our range.
    if (held)
        XNoOp(m_display);
    XFlush(m_display);
}

}  // namespace platform::x11
