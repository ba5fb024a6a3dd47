#pragma once
// The pointer grab of an open popup: while one of our override-redirect popups holds capture or
// a menu's tracking, the pointer stays with us, so a press outside every window of ours still
// reaches the popup's loop (and closes it), as it would on a desktop where popups own the mouse.

#include <X11/Xlib.h>

namespace platform::x11 {

class X11PointerGrab {
public:
    explicit X11PointerGrab(::Display* display) : m_display(display) {}
    // Grabs the pointer for window when it is an override-redirect window (0: releases).
    void Hold(Window window);
    Window Holder() const { return m_window; }
    // Whether a crossing event of the given serial and mode (NotifyGrab, NotifyUngrab) came from
    // our grab: the server made it while handling our requests from the grab up to the release,
    // or it is the release's own (of mode NotifyUngrab, with the release's serial). Another
    // client's grab cannot take the pointer meanwhile, and its events may be read only after ours
    // has ended: the request that follows the release gives them a later serial.
    bool Ours(unsigned long serial, int mode) const
    {
        return (serial >= m_heldFrom && serial < m_heldUntil) ||
               (m_heldUntil != 0 && serial == m_heldUntil && mode == NotifyUngrab);
    }

private:
    ::Display* m_display;
    Window m_window = 0;
    unsigned long m_heldFrom = 0, m_heldUntil = 0;  // the serials of the grab and of its release
};

}  // namespace platform::x11
