#include "platform/display/X11Display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <poll.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/TextEncoding.h"
#include "platform/display/X11Keys.h"
#include "platform/display/internal/X11Clipboard.h"
#include "platform/display/internal/X11Cursors.h"
#include "platform/display/internal/X11DragDrop.h"
#include "platform/display/internal/X11DragImage.h"
#include "platform/display/internal/X11PointerGrab.h"
#include "platform/display/internal/X11WindowProperties.h"
#include "platform/gdi/ImageList.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menus.h"  // MAKEINTRESOURCE
#include "platform/ui/Painting.h"
#include "platform/ui/ResourceImages.h"
#include "platform/ui/ResourceTable.h"
#include "platform/ui/WaitHandles.h"

namespace platform::x11 {

namespace {

constexpr int kPasteTimeoutMs = 1000;

// One top-level's X side.
struct TopLevel {
    Window window = 0;
    Window frame = 0;                    // the root's child that holds it: a window manager's frame, or itself
    cairo_surface_t* surface = nullptr;  // presents into the window; lives and resizes with it
    XIC input = nullptr;                 // text through the input method, when one opened
    RECT placed{};                       // the geometry last given to or heard from the server
    bool managed = false;                // captioned: the window manager frames it
    bool mapped = false;
    std::string title;
    HICON bigIcon = nullptr, smallIcon = nullptr;
    std::vector<Atom> states;            // the _NET_WM_STATE atoms announced
    SIZE minTrack{};                     // from WM_GETMINMAXINFO when it gave one
    SizeLimits limits;                   // as last written
    AllowedFunctions functions;          // as last written
    bool functionsWritten = false;
};

// The dialog manager's windows, and others framed as dialogs (the message box).
bool IsDialog(HWND hwnd)
{
    char name[16] = {};
    return (GetClassName(hwnd, name, sizeof name) && std::string_view(name) == "#32770") ||
           (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
}

// The program's own icon: its first icon resource, the one a file manager shows for the program.
HICON ProgramIcon()
{
    std::vector<int> ids = ui::ResourceTable::FileIds(ui::FileResourceKind::Icon);
    return ids.empty() ? nullptr : LoadIcon(nullptr, MAKEINTRESOURCE(ids.front()));
}

// As the styles say: a thick frame resizes, the boxes minimise and maximise.
AllowedFunctions AllowedFunctionsOf(DWORD style)
{
    return {(style & WS_THICKFRAME) != 0, (style & WS_MINIMIZEBOX) != 0, (style & WS_MAXIMIZEBOX) != 0};
}

}  // namespace

struct X11Display::Impl {
    ::Display* display = nullptr;
    Atom deleteWindow = 0;
    std::unique_ptr<NetAtoms> atoms;
    XIM inputMethod = nullptr;
    Window helper = 0;  // unmapped; owns our clipboard text
    std::unique_ptr<X11Clipboard> clipboard;
    Time lastEventTime = CurrentTime;
    std::map<HWND, TopLevel> windows;
    std::map<Window, HWND> owners;
    bool appActive = false;  // one of our windows has the display's focus
    std::unique_ptr<X11PointerGrab> grab;
    std::unique_ptr<X11DragImage> dragImage;
    std::unique_ptr<X11DragDrop> dragDrop;
    std::unique_ptr<X11Cursors> cursors;
    Cursor cursor = None;  // shown over every top-level; the pointer is over at most one

    void ShowProperties(HWND hwnd);
    void ShowSizeLimits(HWND hwnd);
    void Configured(HWND hwnd, const XConfigureEvent& e);
    void StateHeard(HWND hwnd);
    Window FrameOf(Window window) const;
    void MatchStacking();
    bool PointerOverOurs() const;

    // WM_ACTIVATEAPP to every top-level when the first of our windows gains the focus and when
    // the last loses it.
    void FocusChanged(bool gained)
    {
        if (!gained) {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(display, &focus, &revert);
            if (owners.count(focus))
                return;  // the focus moved between our own windows
        }
        if (gained == appActive)
            return;
        appActive = gained;
        std::vector<HWND> tops;
        for (const auto& [hwnd, top] : windows)
            tops.push_back(hwnd);
        for (HWND hwnd : tops)
            SendMessage(hwnd, WM_ACTIVATEAPP, gained, 0);
    }
};

namespace {

ui::Modifiers ModsOf(unsigned int state)
{
    return {(state & ShiftMask) != 0, (state & ControlMask) != 0, (state & Mod1Mask) != 0};
}

// A key's virtual key and, for a press, its text: through the input method when one opened, else
// Latin-1 from the keysym. Delete types nothing, as the edit controls expect.
std::pair<UINT, std::string> KeyOf(XKeyEvent& e, XIC input)
{
    char buffer[64];
    KeySym lookedUp = 0;
    std::string text;
    if (input && e.type == KeyPress) {
        Status status = 0;
        int n = Xutf8LookupString(input, &e, buffer, sizeof buffer, &lookedUp, &status);
        if (status == XBufferOverflow) {
            std::vector<char> bigger(static_cast<size_t>(n));
            n = Xutf8LookupString(input, &e, bigger.data(), n, &lookedUp, &status);
            text.assign(bigger.data(), static_cast<size_t>(std::max(0, n)));
        } else if (status == XLookupChars || status == XLookupBoth) {
            text.assign(buffer, static_cast<size_t>(std::max(0, n)));
        }
        if (status != XLookupKeySym && status != XLookupBoth)
            lookedUp = 0;
    } else {
        int n = XLookupString(&e, buffer, sizeof buffer, &lookedUp, nullptr);
        if (e.type == KeyPress)
            text = core::Latin1ToUtf8(std::string_view(buffer, static_cast<size_t>(std::max(0, n))));
    }
    UINT vk = VirtualKeyOfKeysym(KeysymForKey(XLookupKeysym(&e, 0), lookedUp));
    if (vk == VK_DELETE)
        text.clear();
    return {vk, std::move(text)};
}

// Cairo's xlib backend (1.16) copies partial presents through shared-memory images and frees the
// record of each copy only when it next makes such an image and finds the server done with it; the
// records still queued when the connection closes are dropped unfreed. So before closing: wait until
// the server has done everything, then make one small shared-memory image, which reaps them all.
void ReapFinishedUploads(::Display* display, Window window)
{
    XSync(display, False);
    Visual* visual = DefaultVisual(display, DefaultScreen(display));
    cairo_surface_t* surface = cairo_xlib_surface_create(display, window, visual, 1, 1);
    cairo_surface_t* image = cairo_surface_create_similar_image(surface, CAIRO_FORMAT_RGB24, 16, 16);
    cairo_surface_destroy(image);
    cairo_surface_destroy(surface);
}

}  // namespace

std::unique_ptr<X11Display> X11Display::Open(const char* name)
{
    ::Display* display = XOpenDisplay(name);
    if (!display)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->display = display;
    impl->deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    impl->atoms = std::make_unique<NetAtoms>(display);
    XSetLocaleModifiers("");
    impl->inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
    impl->helper = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
    // It leads the program's window group too, as a window that never shows: a window manager finds
    // the program's identity on it, whichever of its windows are shown.
    SetIdentity(display, impl->helper, *impl->atoms, impl->helper);
    impl->clipboard = std::make_unique<X11Clipboard>(display, impl->helper);
    impl->grab = std::make_unique<X11PointerGrab>(display);
    impl->dragImage = std::make_unique<X11DragImage>(display);
    impl->dragDrop = std::make_unique<X11DragDrop>(display);
    impl->cursors = std::make_unique<X11Cursors>(display);
    gdi::SetDragImageListener([image = impl->dragImage.get()] { image->Update(); });
    return std::unique_ptr<X11Display>(new X11Display(std::move(impl)));
}

X11Display::X11Display(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

X11Display::~X11Display()
{
    gdi::SetDragImageListener({});
    m_impl->dragImage.reset();
    std::vector<HWND> tops;
    for (const auto& [hwnd, top] : m_impl->windows)
        tops.push_back(hwnd);
    for (HWND hwnd : tops)
        TopLevelDestroyed(hwnd);
    ReapFinishedUploads(m_impl->display, m_impl->helper);
    m_impl->clipboard.reset();
    m_impl->cursors.reset();
    XDestroyWindow(m_impl->display, m_impl->helper);
    if (m_impl->inputMethod)
        XCloseIM(m_impl->inputMethod);
    XCloseDisplay(m_impl->display);
}

void* X11Display::Connection() const { return m_impl->display; }

unsigned long X11Display::XWindowOf(HWND hwnd) const
{
    auto it = m_impl->windows.find(hwnd);
    return it == m_impl->windows.end() ? 0 : it->second.window;
}

SIZE X11Display::ScreenSize() const
{
    Screen* screen = DefaultScreenOfDisplay(m_impl->display);
    return {WidthOfScreen(screen), HeightOfScreen(screen)};
}

void X11Display::TopLevelChanged(HWND hwnd)
{
    ::Display* d = m_impl->display;
    RECT r;
    if (!GetWindowRect(hwnd, &r))
        return;
    int width = std::max(1, static_cast<int>(r.right - r.left)), height = std::max(1, static_cast<int>(r.bottom - r.top));
    auto it = m_impl->windows.find(hwnd);
    bool visible = IsWindowVisible(hwnd);
    if (it == m_impl->windows.end()) {
        if (!visible)
            return;
        XSetWindowAttributes attributes{};
        attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                                StructureNotifyMask | FocusChangeMask | PropertyChangeMask;
        // Popups (no caption) are not managed by the window manager.
        bool managed = (GetWindowLong(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
        attributes.override_redirect = !managed;
        // A window manager maximises a window itself and restores it to the size it was made with:
        // that must be its normal placement. With none, the window covers the screen itself.
        RECT made = r;
        if (managed && IsZoomed(hwnd) && WindowManagerRuns(d, *m_impl->atoms)) {
            WINDOWPLACEMENT placement{};
            placement.length = sizeof placement;
            if (GetWindowPlacement(hwnd, &placement) && !IsRectEmpty(&placement.rcNormalPosition))
                made = placement.rcNormalPosition;
        }
        int madeWidth = made.right - made.left, madeHeight = made.bottom - made.top;
        Window window = XCreateWindow(d, DefaultRootWindow(d), made.left, made.top, madeWidth, madeHeight, 0,
                                      CopyFromParent, InputOutput, CopyFromParent, CWEventMask | CWOverrideRedirect,
                                      &attributes);
        XSetWMProtocols(d, window, &m_impl->deleteWindow, 1);
        // An owned window stays above its owner; the smallest size comes from WM_GETMINMAXINFO.
        if (HWND owner = GetWindow(hwnd, GW_OWNER); owner && m_impl->windows.count(owner))
            XSetTransientForHint(d, window, m_impl->windows[owner].window);
        MINMAXINFO limits{};
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        if (managed) {
            SetWindowType(d, window, *m_impl->atoms, IsDialog(hwnd));
            SetIdentity(d, window, *m_impl->atoms, m_impl->helper);
        }
        TopLevel top;
        top.window = window;
        top.frame = window;
        top.managed = managed;
        if (limits.ptMinTrackSize.x > 0 && limits.ptMinTrackSize.y > 0)
            top.minTrack = {limits.ptMinTrackSize.x, limits.ptMinTrackSize.y};
        // The window's own rectangle, even where the X window was made at another: the window
        // manager's maximised geometry comes back as a configure, and nothing is sent before it.
        top.placed = r;
        top.surface = cairo_xlib_surface_create(d, window, DefaultVisual(d, DefaultScreen(d)), madeWidth, madeHeight);
        if (m_impl->inputMethod)
            top.input = XCreateIC(m_impl->inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                                  XNClientWindow, window, XNFocusWindow, window, nullptr);
        it = m_impl->windows.emplace(hwnd, std::move(top)).first;
        m_impl->owners[window] = hwnd;
        XDefineCursor(d, window, m_impl->cursor);
        if (ui::HasDropTarget(hwnd))
            m_impl->dragDrop->SetAware(window, true);
    }
    TopLevel& top = it->second;
    m_impl->ShowProperties(hwnd);
    if (!EqualRect(&r, &top.placed)) {
        top.placed = r;
        XMoveResizeWindow(d, top.window, r.left, r.top, width, height);
        cairo_xlib_surface_set_size(top.surface, width, height);
    }
    if (visible && !top.mapped)
        XMapRaised(d, top.window);
    else if (!visible && top.mapped)
        XUnmapWindow(d, top.window);
    top.mapped = visible;
    XFlush(d);
}

void X11Display::TopLevelRaised(HWND hwnd)
{
    auto it = m_impl->windows.find(hwnd);
    if (it == m_impl->windows.end() || !it->second.mapped)
        return;
    XRaiseWindow(m_impl->display, it->second.window);
    if (it->second.managed)
        RequestActivation(m_impl->display, it->second.window, *m_impl->atoms, m_impl->lastEventTime);
    XFlush(m_impl->display);
}

// The child of the root that holds a window: the window itself, or the frames a window manager
// put around it.
Window X11Display::Impl::FrameOf(Window window) const
{
    Window root = DefaultRootWindow(display);
    for (int depth = 0; depth < 8; ++depth) {
        Window rootReturned = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &rootReturned, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        window = parent;
    }
    return window;
}

// The server's stacking of our shown windows becomes the registry's order, whoever changed it:
// the pointer's input must go to the window the user sees under it.
void X11Display::Impl::MatchStacking()
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (windows.size() < 2 || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return;
    std::vector<Window> lowestFirst(children, children + count);
    if (children)
        XFree(children);
    std::map<Window, HWND> byFrame;
    for (auto& [hwnd, top] : windows) {
        if (!top.mapped)
            continue;
        // A window manager may have framed it since.
        if (std::find(lowestFirst.begin(), lowestFirst.end(), top.frame) == lowestFirst.end())
            top.frame = FrameOf(top.window);
        byFrame[top.frame] = hwnd;
    }
    std::vector<HWND> topFirst;
    for (auto it = lowestFirst.rbegin(); it != lowestFirst.rend(); ++it)
        if (auto found = byFrame.find(*it); found != byFrame.end())
            topFirst.push_back(found->second);
    ui::MatchTopLevelOrder(topFirst);
}

// Whether the pointer is over one of our windows now: not over a window manager's frame around
// one, the desktop or another program's window. Asked from the root down, as the server sees it.
bool X11Display::Impl::PointerOverOurs() const
{
    Window window = DefaultRootWindow(display);
    for (int depth = 0; depth < 8 && window; ++depth) {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask))
            return false;  // on another screen
        if (owners.count(child))
            return true;
        window = child;
    }
    return false;
}

// Title and icons for every top-level; the program's icon, what may be done to it and its state
// for those the window manager frames.
void X11Display::Impl::ShowProperties(HWND hwnd)
{
    ::Display* d = display;
    TopLevel& top = windows.at(hwnd);
    char title[1024];
    GetWindowText(hwnd, title, sizeof title);
    if (top.title != title) {
        top.title = title;
        SetTitle(d, top.window, *atoms, top.title);
    }
    auto big = reinterpret_cast<HICON>(SendMessage(hwnd, WM_GETICON, ICON_BIG, 0));
    auto small = reinterpret_cast<HICON>(SendMessage(hwnd, WM_GETICON, ICON_SMALL, 0));
    if (top.managed && !big && !small)
        big = small = ProgramIcon();
    if (big != top.bigIcon || small != top.smallIcon) {
        top.bigIcon = big;
        top.smallIcon = small;
        SetIcons(d, top.window, *atoms, big, small);
    }
    if (!top.managed)
        return;
    AllowedFunctions functions = AllowedFunctionsOf(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)));
    if (!top.functionsWritten || functions != top.functions) {
        top.functions = functions;
        top.functionsWritten = true;
        SetAllowedFunctions(d, top.window, *atoms, functions);
    }
    ShowSizeLimits(hwnd);
    std::vector<Atom> states;
    // A dialog is modal while its owner is disabled (a modal loop runs it).
    HWND owner = GetWindow(hwnd, GW_OWNER);
    if (owner && !IsWindowEnabled(owner) && IsDialog(hwnd))
        states.push_back(atoms->modal);
    if (GetWindowLong(hwnd, GWL_STYLE) & WS_MAXIMIZE) {
        states.push_back(atoms->maximizedVert);
        states.push_back(atoms->maximizedHorz);
    }
    if (states != top.states || !top.mapped) {
        SetStates(d, top.window, *atoms, top.states, states, top.mapped);
        top.states = std::move(states);
    }
}

// A resizable window keeps above its smallest size; any other keeps its size: the window manager
// gets its new size as the only one allowed before the program's resize reaches it.
void X11Display::Impl::ShowSizeLimits(HWND hwnd)
{
    TopLevel& top = windows.at(hwnd);
    SizeLimits limits{top.minTrack.cx, top.minTrack.cy, 0, 0};
    RECT r;
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_THICKFRAME) && GetWindowRect(hwnd, &r)) {
        int width = std::max(1, static_cast<int>(r.right - r.left)), height = std::max(1, static_cast<int>(r.bottom - r.top));
        limits = {width, height, width, height};
    }
    if (limits == top.limits)
        return;
    top.limits = limits;
    SetSizeLimits(display, top.window, limits);
}

void X11Display::SetCursor(HCURSOR cursor)
{
    Cursor shown = m_impl->cursors->CursorFor(cursor);
    if (shown == m_impl->cursor)
        return;
    m_impl->cursor = shown;
    for (const auto& [hwnd, top] : m_impl->windows)
        XDefineCursor(m_impl->display, top.window, shown);
    XFlush(m_impl->display);
}

unsigned long X11Display::ShownCursor() const { return m_impl->cursor; }

void X11Display::CaptureChanged(HWND holder)
{
    while (holder && (GetWindowLong(holder, GWL_STYLE) & WS_CHILD))
        holder = GetParent(holder);
    m_impl->grab->Hold(XWindowOf(holder));
}

void X11Display::DropTargetsChanged(HWND top)
{
    if (Window window = XWindowOf(top))
        m_impl->dragDrop->SetAware(window, ui::HasDropTarget(top));
}

unsigned long X11Display::DragImageWindow() const { return m_impl->dragImage->OverlayWindow(); }

void X11Display::TopLevelDestroyed(HWND hwnd)
{
    auto it = m_impl->windows.find(hwnd);
    if (it == m_impl->windows.end())
        return;
    TopLevel& top = it->second;
    cairo_surface_destroy(top.surface);
    if (top.input)
        XDestroyIC(top.input);
    XDestroyWindow(m_impl->display, top.window);
    m_impl->owners.erase(top.window);
    m_impl->windows.erase(it);
    XFlush(m_impl->display);
}

void X11Display::Present(HWND hwnd, const RECT& damage)
{
    auto it = m_impl->windows.find(hwnd);
    auto* backing = static_cast<cairo_surface_t*>(ui::BackingSurface(hwnd));
    if (it == m_impl->windows.end() || !backing)
        return;
    cairo_surface_t* target = it->second.surface;
    cairo_t* cr = cairo_create(target);
    cairo_rectangle(cr, damage.left, damage.top, damage.right - damage.left, damage.bottom - damage.top);
    cairo_clip(cr);
    cairo_set_source_surface(cr, backing, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    XFlush(m_impl->display);
}

void X11Display::SetClipboardText(const std::string& text)
{
    m_impl->clipboard->Copy(text, m_impl->lastEventTime);
}

std::string X11Display::GetClipboardText()
{
    return m_impl->clipboard->Paste(m_impl->lastEventTime, kPasteTimeoutMs);
}

// The window manager or another client moved or sized a top-level: the window learns it as
// WM_MOVE and WM_SIZE. A framed window's event is relative to its frame, so its root position is asked.
void X11Display::Impl::Configured(HWND hwnd, const XConfigureEvent& e)
{
    // A window manager may size a window it maximises or restores before it changes the state
    // property: the state comes first, so that the normal placement kept is the one before.
    StateHeard(hwnd);
    auto it = windows.find(hwnd);
    if (it == windows.end())
        return;  // its handlers destroyed it
    TopLevel& top = it->second;
    int x = e.x, y = e.y;
    if (top.managed && !e.send_event) {
        Window child = 0;
        XTranslateCoordinates(display, top.window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    }
    // The surface takes the server's size even when the window's rectangle already said so: a window
    // manager's maximised size arrives here after the rectangle took the program's.
    cairo_xlib_surface_set_size(top.surface, e.width, e.height);
    RECT now{x, y, x + e.width, y + e.height};
    if (EqualRect(&now, &top.placed))
        return;
    bool sized = now.right - now.left != top.placed.right - top.placed.left ||
                 now.bottom - now.top != top.placed.bottom - top.placed.top;
    top.placed = now;  // already so on the server: no need to send it back
    SetWindowPos(hwnd, nullptr, x, y, e.width, e.height, SWP_NOZORDER | SWP_NOACTIVATE | (sized ? 0 : SWP_NOSIZE));
}

// The window manager maximised or restored a window (the user, through its frame): IsZoomed
// follows, and the state it holds now is the one announced, so nothing asks it back.
void X11Display::Impl::StateHeard(HWND hwnd)
{
    TopLevel& top = windows.at(hwnd);
    // A withdrawn window's state is no window manager's: it drops the property when it lets go.
    if (!top.managed || !top.mapped)
        return;
    bool maximized = HasMaximizedState(display, top.window, *atoms);
    // With no window manager the property stays as the window was shown: no one answers the
    // requests that would change it.
    if (maximized == static_cast<bool>(IsZoomed(hwnd)) || !WindowManagerRuns(display, *atoms))
        return;
    std::erase_if(top.states, [this](Atom a) { return a == atoms->maximizedVert || a == atoms->maximizedHorz; });
    if (maximized) {
        top.states.push_back(atoms->maximizedVert);
        top.states.push_back(atoms->maximizedHorz);
    }
    ui::TopLevelMaximizedByDisplay(hwnd, maximized);
}

void X11Display::ProcessEvents()
{
    ::Display* d = m_impl->display;
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (XFilterEvent(&e, None))
            continue;  // the input method's
        if (m_impl->clipboard->HandleEvent(e))
            continue;
        if (m_impl->dragImage->HandleExpose(e))
            continue;
        auto owner = m_impl->owners.find(e.xany.window);
        if (owner == m_impl->owners.end())
            continue;
        HWND hwnd = owner->second;
        RECT r;
        GetWindowRect(hwnd, &r);
        switch (e.type) {
        case Expose: {
            // Answered from the backing surface, with no WM_PAINT.
            RECT damage{e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width, e.xexpose.y + e.xexpose.height};
            Present(hwnd, damage);
            break;
        }
        case MotionNotify:
            m_impl->lastEventTime = e.xmotion.time;
            ui::QueueMouseMove({r.left + e.xmotion.x, r.top + e.xmotion.y}, ModsOf(e.xmotion.state));
            break;
        case EnterNotify:
        case LeaveNotify:
            // Another client took the pointer or gave it back (a window manager's Alt+drag): told in
            // order with the keys. One that grabs on our own window, where the pointer already is,
            // and moves its grab to a window of its own leaves no trace but the Enter of its release.
            if ((e.xcrossing.mode == NotifyGrab || e.xcrossing.mode == NotifyUngrab) &&
                !m_impl->grab->Ours(e.xcrossing.serial, e.xcrossing.mode))
                ui::QueueGrabElsewhere();
            if (e.type == EnterNotify)
                break;  // the pointer's moves say where it is
            // Only a move of the pointer: a grab taking it (a popup's, another program's) moves
            // nothing, and a window of ours has no X children to leave into. A leave onto another
            // window of ours, such as a tip shown under the pointer, is no leave of the program:
            // that window's own events say where the pointer is, and a tip, transparent to the
            // mouse, hands them to what lies beneath it.
            if (e.xcrossing.mode != NotifyNormal || e.xcrossing.detail == NotifyInferior || m_impl->PointerOverOurs())
                break;
            m_impl->lastEventTime = e.xcrossing.time;
            ui::QueuePointerLeft({e.xcrossing.x_root, e.xcrossing.y_root}, ModsOf(e.xcrossing.state));
            break;
        case ButtonPress:
        case ButtonRelease: {
            m_impl->lastEventTime = e.xbutton.time;
            if (e.type == ButtonPress)
                m_impl->MatchStacking();
            POINT p{r.left + e.xbutton.x, r.top + e.xbutton.y};
            unsigned int b = e.xbutton.button;
            if (b == 4 || b == 5) {
                if (e.type == ButtonPress)
                    ui::QueueWheel(p, b == 4 ? 1 : -1, ModsOf(e.xbutton.state));
                break;
            }
            ui::MouseButton button = b == 3 ? ui::MouseButton::Right : b == 2 ? ui::MouseButton::Middle
                                                                              : ui::MouseButton::Left;
            ui::QueueMouseButton(p, button, e.type == ButtonPress, ModsOf(e.xbutton.state));
            break;
        }
        case KeyPress:
        case KeyRelease: {
            m_impl->lastEventTime = e.xkey.time;
            auto [vk, text] = KeyOf(e.xkey, m_impl->windows.at(hwnd).input);
            ui::Modifiers mods = ModsOf(e.xkey.state);
            // A button held, whose press may have gone to another client (a window manager's Alt+click).
            constexpr unsigned int buttons = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
            mods.button = (e.xkey.state & buttons) != 0;
            ui::QueueKey(vk, e.type == KeyPress, std::move(text), mods);
            break;
        }
        case ConfigureNotify:
            m_impl->MatchStacking();  // it may have been restacked
            m_impl->Configured(hwnd, e.xconfigure);
            break;
        case PropertyNotify:
            if (e.xproperty.atom == m_impl->atoms->state)
                m_impl->StateHeard(hwnd);
            break;

        case FocusIn:
        case FocusOut:
            // Another client took the keyboard (a window manager's Alt+F4, Alt+Tab; we never grab it),
            // whatever the detail: with no window manager the focus follows the pointer.
            if (e.type == FocusOut && e.xfocus.mode == NotifyGrab)
                ui::QueueGrabElsewhere();
            if (XIC input = m_impl->windows.at(hwnd).input)
                (e.type == FocusIn ? XSetICFocus : XUnsetICFocus)(input);
            if (e.xfocus.detail != NotifyPointer)
                m_impl->FocusChanged(e.type == FocusIn);
            if (e.type == FocusIn)
                m_impl->MatchStacking();  // a window manager raises what it activates
            break;
        case ClientMessage:
            if (m_impl->dragDrop->Handle(e.xclient))
                break;
            if (static_cast<Atom>(e.xclient.data.l[0]) == m_impl->deleteWindow)
                PostMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        default:
            break;
        }
    }
}

bool X11Display::Wait(uint64_t deadline)
{
    ::Display* d = m_impl->display;
    XFlush(d);
    if (XPending(d)) {
        ProcessEvents();
        return true;
    }
    uint64_t now = core::MonotonicMilliseconds();
    int timeout = deadline == UINT64_MAX ? -1 : deadline <= now ? 0 : static_cast<int>(std::min<uint64_t>(deadline - now, 60000));
    bool fromServer = false;
    bool anything = ui::PollWaitHandles(timeout, ConnectionNumber(d), &fromServer);
    if (fromServer)
        ProcessEvents();
    return anything;
}

}  // namespace platform::x11
