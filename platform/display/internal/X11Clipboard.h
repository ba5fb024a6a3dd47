#pragma once
// Text copy and paste through the CLIPBOARD selection. A copy makes our helper window the owner,
// which then answers other clients' requests; a paste asks the owner and waits, but not forever.

#include <X11/Xlib.h>

#include <string>

namespace platform::x11 {

class X11Clipboard {
public:
    // window: an unmapped window of ours that owns the selection and receives the answers.
    X11Clipboard(::Display* display, Window window);

    void Copy(const std::string& utf8, Time time);
    // The owner's text as UTF-8 (UTF8_STRING, else STRING); empty when there is no owner, it
    // refuses, sends it in pieces (INCR) or does not answer within timeoutMs.
    std::string Paste(Time time, int timeoutMs);
    // SelectionRequest and SelectionClear for our window; false for any other event.
    bool HandleEvent(const XEvent& e);

private:
    enum class Reply { Text, Refused, TimedOut };
    Reply Convert(Atom target, Time time, int timeoutMs, std::string& text);
    void Answer(const XSelectionRequestEvent& request);

    ::Display* m_display;
    Window m_window;
    Atom m_clipboard, m_targets, m_utf8, m_text, m_incr, m_property;
    std::string m_owned;  // what we offer while we own the selection
    bool m_owner = false;
};

}  // namespace platform::x11
