/*
 * Describes a top-level X window to the window manager and reads some of that description back.
 * Property setters write straight onto the window, while SendState and RequestActivation send
 * client messages to the root window for the window manager to act on. Every call takes a NetAtoms
 * built once for the display, so the atoms are interned only once. SetStates picks between the two
 * paths by whether the window is mapped. ReadLongs and ReadWindow do the reading for
 * HasMaximizedState and WindowManagerRuns.
 */
#include "platform/display/internal/X11WindowProperties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "platform/core/TextEncoding.h"
#include "platform/display/internal/X11ErrorTrap.h"
#include "platform/gdi/Icon.h"

namespace platform::x11 {

namespace {

// Format-32 properties travel as longs in Xlib, whatever their width.
void AppendIcon(std::vector<unsigned long>& out, HICON icon)
{
    // A null surface or any format other than ARGB32 appends nothing, so the icon is left out of
    // the property.
    auto* surface = static_cast<cairo_surface_t*>(gdi::IconSurface(icon));
    if (!surface || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return;
    // Flushing makes pending drawing on the surface reach the data pointer before the pixels are
    // read.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || width <= 0 || height <= 0)
        return;
    // Each icon in _NET_WM_ICON is its width, its height, then width*height pixels row by row;
    // several icons simply follow one another in the same list.
    out.push_back(static_cast<unsigned long>(width));
    out.push_back(static_cast<unsigned long>(height));
    for (int y = 0; y < height; ++y) {
        // Rows are stride bytes apart, which may be more than width*4, so each row start is
        // computed from the stride and not from the width.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // Cairo premultiplies by alpha; the window manager expects plain ARGB.
            uint32_t p = row[x], a = p >> 24;
            // Un-premultiplies with rounding: with alpha 128 and a stored channel of 64,
            // (64*255+64)/128 = 128. A fully transparent pixel becomes 0, and min() caps channels
            // that exceed alpha at 255.
            auto plain = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
            out.push_back((a << 24) | (plain((p >> 16) & 0xFF) << 16) | (plain((p >> 8) & 0xFF) << 8) |
                          plain(p & 0xFF));
        }
    }
}

// The event goes to the root window with the substructure masks, which is where a window manager
// listens for _NET_WM_STATE requests; one state changes per message, and data.l[2], a second
// state, stays zero.
void SendState(::Display* display, Window window, const NetAtoms& atoms, long action, Atom state)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = atoms.state;
    e.xclient.format = 32;
    e.xclient.data.l[0] = action;  // 0 remove, 1 add
    e.xclient.data.l[1] = static_cast<long>(state);
    e.xclient.data.l[3] = 1;  // from an application
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

// A format-32 property of the given type, as Xlib hands it (one long each); empty when absent.
std::vector<unsigned long> ReadLongs(::Display* display, Window window, Atom property, Atom type)
{
    // Reads from offset 0 for up to 1024 32-bit units, without deleting the property and asking
    // for the given type only.
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> longs;
    // A failed call, another type or another format all leave the result empty; count is the
    // number of items, each held in a long by Xlib.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        actual == type && format == 32 && data)
        longs.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
    // The buffer is freed whenever Xlib handed one back, whether or not it was copied.
    if (data)
        XFree(data);
    return longs;
}

// The window a window's property names (0: none).
Window ReadWindow(::Display* display, Window window, Atom property)
{
    std::vector<unsigned long> longs = ReadLongs(display, window, property, XA_WINDOW);
    // Takes the first item as the window; an absent or mistyped property gives 0.
    return longs.empty() ? 0 : static_cast<Window>(longs.front());
}

}  // namespace

// Each atom is interned with only_if_exists False, so it exists afterwards even if no client used
// it before; that is one request per name.
NetAtoms::NetAtoms(::Display* d)
    : utf8(XInternAtom(d, "UTF8_STRING", False)),
      name(XInternAtom(d, "_NET_WM_NAME", False)),
      icon(XInternAtom(d, "_NET_WM_ICON", False)),
      type(XInternAtom(d, "_NET_WM_WINDOW_TYPE", False)),
      typeNormal(XInternAtom(d, "_NET_WM_WINDOW_TYPE_NORMAL", False)),
      typeDialog(XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False)),
      state(XInternAtom(d, "_NET_WM_STATE", False)),
      modal(XInternAtom(d, "_NET_WM_STATE_MODAL", False)),
      maximizedVert(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
      maximizedHorz(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False)),
      activeWindow(XInternAtom(d, "_NET_ACTIVE_WINDOW", False)),
      pid(XInternAtom(d, "_NET_WM_PID", False)),
      supportingWmCheck(XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False)),
      motifHints(XInternAtom(d, "_MOTIF_WM_HINTS", False))
{
}

// The current active window in data.l[2] is left zero; the time in data.l[1] lets the window
// manager judge the request against user activity.
void RequestActivation(::Display* display, Window window, const NetAtoms& atoms, Time time)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = atoms.activeWindow;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // from an application
    e.xclient.data.l[1] = static_cast<long>(time);
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

// Writes the title twice: as UTF-8 bytes in _NET_WM_NAME, and converted to Latin-1 in WM_NAME as
// STRING for managers that read only that one.
void SetTitle(::Display* display, Window window, const NetAtoms& atoms, const std::string& utf8)
{
    XChangeProperty(display, window, atoms.name, atoms.utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    std::string latin1 = core::Utf8ToLatin1(utf8);
    XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
}

// With only the small icon given, it alone is sent. The small icon is appended after the big one
// only when both exist and differ. With no usable pixels, the property is deleted, so no stale
// icon remains.
void SetIcons(::Display* display, Window window, const NetAtoms& atoms, HICON big, HICON small)
{
    std::vector<unsigned long> data;
    AppendIcon(data, big ? big : small);
    if (big && small && small != big)
        AppendIcon(data, small);
    if (data.empty())
        XDeleteProperty(display, window, atoms.icon);
    else
        XChangeProperty(display, window, atoms.icon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
}

void SetWindowType(::Display* display, Window window, const NetAtoms& atoms, bool dialog)
{
    // Each call replaces the type list with exactly one atom, dialog or normal.
    Atom type = dialog ? atoms.typeDialog : atoms.typeNormal;
    XChangeProperty(display, window, atoms.type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
}

void SetIdentity(::Display* display, Window window, const NetAtoms& atoms, Window groupLeader)
{
    // Writable arrays are used because XClassHint holds non-const char pointers.
    char instance[] = "trov", windowClass[] = "Trov";
    XClassHint classHint{instance, windowClass};
    XSetClassHint(display, window, &classHint);
    XWMHints hints{};
    // Only the input and group fields are flagged, so the manager ignores the other zeroed fields.
    hints.flags = InputHint | WindowGroupHint;
    hints.input = True;
    hints.window_group = groupLeader;
    XSetWMHints(display, window, &hints);
    // The pid is stored in a long because Xlib passes format-32 data as longs.
    long pid = getpid();
    XChangeProperty(display, window, atoms.pid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    char host[HOST_NAME_MAX + 1] = {};
    // Passing one byte less than the buffer keeps its last byte zero even if the name is cut
    // short; if the call fails, only WM_CLIENT_MACHINE is left unset.
    if (gethostname(host, sizeof host - 1) != 0)
        return;
    char* names[] = {host};
    XTextProperty machine{};
    // XStringListToTextProperty allocates machine.value, which is freed once the property is set.
    if (XStringListToTextProperty(names, 1, &machine)) {
        XSetWMClientMachine(display, window, &machine);
        XFree(machine.value);
    }
}

void SetAllowedFunctions(::Display* display, Window window, const NetAtoms& atoms, const AllowedFunctions& allowed)
{
    // The Motif window manager hints: flags, functions, decorations, input mode, status. Only the
    // functions are given, as a list of what is allowed: its lowest bit ("all") would make it a list
    // of what is refused, so it stays clear.
    constexpr unsigned long kFunctionsGiven = 1;
    constexpr unsigned long kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 16, kClose = 32;
    // Move and close are always allowed. For example, resize alone gives 4|32|2 = 38, and all
    // three options give 62.
    unsigned long functions = kMove | kClose;
    if (allowed.resize)
        functions |= kResize;
    if (allowed.minimize)
        functions |= kMinimize;
    if (allowed.maximize)
        functions |= kMaximize;
    // The five longs are flags, functions, decorations, input mode and status; only the functions
    // flag is set, so the other three fields are ignored.
    unsigned long hints[5] = {kFunctionsGiven, functions, 0, 0, 0};
    XChangeProperty(display, window, atoms.motifHints, atoms.motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

void SetSizeLimits(::Display* display, Window window, const SizeLimits& limits)
{
    // XAllocSizeHints returns zeroed hints; if it fails, nothing is written.
    XSizeHints* hints = XAllocSizeHints();
    if (!hints)
        return;
    // A limit is set only when both of its sides are positive: a minimum of 200 by 0 sets no
    // minimum at all.
    if (limits.minWidth > 0 && limits.minHeight > 0) {
        hints->flags |= PMinSize;
        hints->min_width = limits.minWidth;
        hints->min_height = limits.minHeight;
    }
    if (limits.maxWidth > 0 && limits.maxHeight > 0) {
        hints->flags |= PMaxSize;
        hints->max_width = limits.maxWidth;
        hints->max_height = limits.maxHeight;
    }
    // This replaces all of WM_NORMAL_HINTS, so flags not set here, such as an earlier position
    // hint, are cleared.
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
}

void SetStates(::Display* display, Window window, const NetAtoms& atoms, const std::vector<Atom>& before,
               const std::vector<Atom>& after, bool mapped)
{
    // Before mapping, the after list is written as the whole property, and the window manager
    // reads it when the window is mapped.
    if (!mapped) {
        XChangeProperty(display, window, atoms.state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(after.data()), static_cast<int>(after.size()));
        return;
    }
    // Only the difference is sent, with removals first. For before {modal} and after {maxVert,
    // maxHorz}, this removes modal and then adds each maximised state; equal lists send nothing.
    for (Atom state : before)
        if (std::find(after.begin(), after.end(), state) == after.end())
            SendState(display, window, atoms, 0, state);
    for (Atom state : after)
        if (std::find(before.begin(), before.end(), state) == before.end())
            SendState(display, window, atoms, 1, state);
}

bool HasMaximizedState(::Display* display, Window window, const NetAtoms& atoms)
{
    // Reads the property as it is now, which the window manager may have changed; with only the
    // vertical state present, the answer is false.
    std::vector<unsigned long> states = ReadLongs(display, window, atoms.state, XA_ATOM);
    auto has = [&states](Atom state) { return std::find(states.begin(), states.end(), state) != states.end(); };
    return has(atoms.maximizedVert) && has(atoms.maximizedHorz);
}

bool WindowManagerRuns(::Display* display, const NetAtoms& atoms)
{
    // The root's property names the check window; 0 means that no property or no usable value was
    // found.
    Window check = ReadWindow(display, DefaultRootWindow(display), atoms.supportingWmCheck);
    if (!check)
        return false;
    // A window manager that ended leaves the root's property behind, naming a window that is gone.
    ErrorTrap trap(display);
    // The same property is read again on the check window, inside the trap. Any failure, such as a
    // window that no longer exists, or a window not naming itself, means no manager is running.
    Window named = ReadWindow(display, check, atoms.supportingWmCheck);
    return !trap.TakeFailure() && named == check;
}

}  // namespace platform::x11
