/*
 * Copies and pastes UTF-8 text through the X CLIPBOARD selection, with one window of ours as both
 * owner and requestor. Copy keeps the text in m_owned and claims the selection. From then on, the
 * SelectionRequest events that the event loop passes to HandleEvent are answered by Answer, until
 * a SelectionClear ends ownership. Paste returns m_owned directly when we own the selection;
 * otherwise Convert asks the owner and waits for its SelectionNotify, then reads the answer from a
 * property on our window.
 */
#include "platform/display/internal/X11Clipboard.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <climits>

#include "platform/core/Clock.h"
#include "platform/core/TextEncoding.h"

namespace platform::x11 {

namespace {

// A requestor may vanish between asking and our answer; Xlib's default handler would end the
// program over the BadWindow that follows.
int IgnoreError(::Display*, XErrorEvent*) { return 0; }

// arg points at our window, so only the SelectionNotify addressed to it matches.
Bool IsSelectionNotifyFor(::Display*, XEvent* e, XPointer arg)
{
    return e->type == SelectionNotify && e->xselection.requestor == *reinterpret_cast<Window*>(arg);
}

}  // namespace

X11Clipboard::X11Clipboard(::Display* display, Window window)
    : m_display(display),
      m_window(window),
      m_clipboard(XInternAtom(display, "CLIPBOARD", False)),
      m_targets(XInternAtom(display, "TARGETS", False)),
      m_utf8(XInternAtom(display, "UTF8_STRING", False)),
      m_text(XInternAtom(display, "TEXT", False)),
      m_incr(XInternAtom(display, "INCR", False)),
      m_property(XInternAtom(display, "TROV_CLIPBOARD", False))
{
}

void X11Clipboard::Copy(const std::string& utf8, Time time)
{
    m_owned = utf8;
    XSetSelectionOwner(m_display, m_clipboard, m_window, time);
    // The server ignores a claim whose time is older than the selection's last change, so
    // ownership is read back rather than assumed.
    m_owner = XGetSelectionOwner(m_display, m_clipboard) == m_window;
}

std::string X11Clipboard::Paste(Time time, int timeoutMs)
{
    Window owner = XGetSelectionOwner(m_display, m_clipboard);
    // Answering ourselves needs no round trip; besides, Convert's wait never dispatches our own
    // SelectionRequest, so it would only time out.
    if (owner == m_window)
        return m_owned;
    if (owner == None)
        return {};
    std::string text;
    Reply reply = Convert(m_utf8, time, timeoutMs, text);
    // STRING is tried only after a refusal, not after a timeout, so a silent owner costs one wait
    // at most.
    if (reply == Reply::Refused && Convert(XA_STRING, time, timeoutMs, text) == Reply::Text)
        return core::Latin1ToUtf8(text);
    return reply == Reply::Text ? text : std::string();
}

X11Clipboard::Reply X11Clipboard::Convert(Atom target, Time time, int timeoutMs, std::string& text)
{
    XDeleteProperty(m_display, m_window, m_property);
    XConvertSelection(m_display, m_clipboard, target, m_property, m_window, time);
    XFlush(m_display);
    // A negative timeout counts as 0: the queue is checked once and then the reply is TimedOut.
    uint64_t deadline = core::MonotonicMilliseconds() + static_cast<uint64_t>(std::max(0, timeoutMs));
    XEvent e;
    // Other events stay queued for the loop; only the answer is taken.
    while (!XCheckIfEvent(m_display, &e, IsSelectionNotifyFor, reinterpret_cast<XPointer>(&m_window))) {
        uint64_t now = core::MonotonicMilliseconds();
        if (now >= deadline)
            return Reply::TimedOut;
        pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
        // poll sleeps until the connection has data or the deadline passes, and XCheckIfEvent then
        // reads what arrived; the remaining time never exceeds timeoutMs, so it fits an int.
        poll(&fd, 1, static_cast<int>(deadline - now));
    }
    if (e.xselection.property == None)
        return Reply::Refused;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so LONG_MAX / 4 asks for the whole property; True
    // deletes it once it is read.
    int read = XGetWindowProperty(m_display, m_window, m_property, 0, LONG_MAX / 4, True, AnyPropertyType, &type,
                                  &format, &count, &after, &data);
    // Only 8-bit data whose type is not INCR counts as text; anything else, a failed read
    // included, is a refusal.
    bool whole = read == Success && data && format == 8 && type != m_incr;
    if (whole)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    if (type == m_incr)
        XDeleteProperty(m_display, m_window, m_property);  // tells the owner we want no pieces
    return whole ? Reply::Text : Reply::Refused;
}

bool X11Clipboard::HandleEvent(const XEvent& e)
{
    if (e.type == SelectionClear && e.xselectionclear.window == m_window) {
        if (e.xselectionclear.selection == m_clipboard) {
            m_owner = false;
            m_owned.clear();
        }
        return true;
    }
    if (e.type == SelectionRequest && e.xselectionrequest.owner == m_window) {
        Answer(e.xselectionrequest);
        return true;
    }
    return false;
}

void X11Clipboard::Answer(const XSelectionRequestEvent& request)
{
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = m_display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.property = None;  // refused unless filled below
    reply.time = request.time;
    // Old clients name no property: the target's name stands for it.
    Atom property = request.property == None ? request.target : request.property;
    // The handler stays swapped until the XSync at the end has brought back any error from these
    // requests; restoring it sooner would hand a late BadWindow to the previous handler.
    auto* previous = XSetErrorHandler(IgnoreError);
    // When we no longer own CLIPBOARD, or for another selection, the reply keeps property None,
    // which the requestor reads as a refusal.
    if (m_owner && request.selection == m_clipboard) {
        if (request.target == m_targets) {
            Atom offered[] = {m_targets, m_utf8, XA_STRING, m_text};
            XChangeProperty(m_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(offered), 4);
            reply.property = property;
        } else if (request.target == m_utf8 || request.target == m_text || request.target == XA_STRING) {
            // TEXT gets UTF-8 just like UTF8_STRING; only STRING is converted to Latin-1.
            bool latin1 = request.target == XA_STRING;
            std::string bytes = latin1 ? core::Utf8ToLatin1(m_owned) : m_owned;
            // Larger text would need INCR, which we do not send: refusing beats a request the server rejects.
            long maxRequest = std::max(XExtendedMaxRequestSize(m_display), XMaxRequestSize(m_display));
            if (static_cast<long>(bytes.size()) <= maxRequest * 4 - 1024) {
                XChangeProperty(m_display, request.requestor, property, latin1 ? XA_STRING : m_utf8, 8,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
                reply.property = property;
            }
        }
    }
    // Sent with no event mask, the notification goes to the client that created the requestor
    // window.
    XSendEvent(m_display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XSync(m_display, False);
    XSetErrorHandler(previous);
}

}  // namespace platform::x11
