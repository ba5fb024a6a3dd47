#pragma once
// Requests about another client's window may fail (it can vanish at any moment): while a trap
// lives, such errors are collected instead of ending the program.

#include <X11/Xlib.h>

namespace platform::x11 {

class ErrorTrap {
public:
    explicit ErrorTrap(::Display* display) : m_display(display)
    {
        XSync(m_display, False);
        Flag() = false;
        m_previous = XSetErrorHandler(&Ignore);
    }
    ~ErrorTrap()
    {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    // Whether a request since the last call failed.
    bool TakeFailure()
    {
        XSync(m_display, False);
        bool failed = Flag();
        Flag() = false;
        return failed;
    }

private:
    static bool& Flag()
    {
        static bool failed = false;
        return failed;
    }
    static int Ignore(::Display*, XErrorEvent*)
    {
        Flag() = true;
        return 0;
    }
    ::Display* m_display;
    XErrorHandler m_previous;
};

}  // namespace platform::x11
