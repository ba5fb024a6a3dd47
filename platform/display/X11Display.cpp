#include "platform/display/X11Display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <poll.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/display/internal/X11DragDrop.h"
#include "platform/display/internal/X11DragImage.h"
#include "platform/display/internal/X11PointerGrab.h"
#include "platform/gdi/ImageList.h"
#include "platform/ui/Input.h"
#include "platform/ui/Painting.h"
#include "platform/ui/WaitHandles.h"

namespace platform::x11 {

struct X11Display::Impl {
    ::Display* display = nullptr;
    Atom deleteWindow = 0;
    std::map<HWND, Window> windows;
    std::map<Window, HWND> owners;
    bool appActive = false;  // one of our windows has the display's focus
    std::unique_ptr<X11PointerGrab> grab;
    std::unique_ptr<X11DragImage> dragImage;
    std::unique_ptr<X11DragDrop> dragDrop;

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
        for (const auto& [hwnd, window] : windows)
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

UINT VirtualKey(KeySym sym)
{
    if (sym >= XK_a && sym <= XK_z)
        return static_cast<UINT>(sym - XK_a + 'A');
    if ((sym >= XK_A && sym <= XK_Z) || (sym >= XK_0 && sym <= XK_9))
        return static_cast<UINT>(sym);
    if (sym >= XK_F1 && sym <= XK_F12)
        return static_cast<UINT>(VK_F1 + (sym - XK_F1));
    switch (sym) {
    case XK_Return: return VK_RETURN;
    case XK_Escape: return VK_ESCAPE;
    case XK_Tab: return VK_TAB;
    case XK_BackSpace: return VK_BACK;
    case XK_space: return VK_SPACE;
    case XK_Left: return VK_LEFT;
    case XK_Right: return VK_RIGHT;
    case XK_Up: return VK_UP;
    case XK_Down: return VK_DOWN;
    case XK_Home: return VK_HOME;
    case XK_End: return VK_END;
    case XK_Prior: return VK_PRIOR;
    case XK_Next: return VK_NEXT;
    case XK_Delete: return VK_DELETE;
    case XK_Insert: return VK_INSERT;
    case XK_Shift_L: case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L: case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L: case XK_Alt_R: return VK_MENU;
    default: return 0;
    }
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
    impl->grab = std::make_unique<X11PointerGrab>(display);
    impl->dragImage = std::make_unique<X11DragImage>(display);
    impl->dragDrop = std::make_unique<X11DragDrop>(display);
    gdi::SetDragImageListener([image = impl->dragImage.get()] { image->Update(); });
    return std::unique_ptr<X11Display>(new X11Display(std::move(impl)));
}

X11Display::X11Display(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

X11Display::~X11Display()
{
    gdi::SetDragImageListener({});
    m_impl->dragImage.reset();
    for (auto& [hwnd, window] : m_impl->windows)
        XDestroyWindow(m_impl->display, window);
    XCloseDisplay(m_impl->display);
}

void* X11Display::Connection() const { return m_impl->display; }

unsigned long X11Display::XWindowOf(HWND hwnd) const
{
    auto it = m_impl->windows.find(hwnd);
    return it == m_impl->windows.end() ? 0 : it->second;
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
                                KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask;
        // Popups (no caption) are not managed by the window manager.
        attributes.override_redirect = (GetWindowLong(hwnd, GWL_STYLE) & WS_CAPTION) != WS_CAPTION;
        Window window = XCreateWindow(d, DefaultRootWindow(d), r.left, r.top, width, height, 0, CopyFromParent,
                                      InputOutput, CopyFromParent, CWEventMask | CWOverrideRedirect, &attributes);
        XSetWMProtocols(d, window, &m_impl->deleteWindow, 1);
        // An owned window stays above its owner; the smallest size comes from WM_GETMINMAXINFO.
        if (HWND owner = GetWindow(hwnd, GW_OWNER); owner && m_impl->windows.count(owner))
            XSetTransientForHint(d, window, m_impl->windows[owner]);
        MINMAXINFO limits{};
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        if (limits.ptMinTrackSize.x > 0 && limits.ptMinTrackSize.y > 0) {
            XSizeHints* hints = XAllocSizeHints();
            hints->flags = PMinSize;
            hints->min_width = limits.ptMinTrackSize.x;
            hints->min_height = limits.ptMinTrackSize.y;
            XSetWMNormalHints(d, window, hints);
            XFree(hints);
        }
        it = m_impl->windows.emplace(hwnd, window).first;
        m_impl->owners[window] = hwnd;
        if (ui::HasDropTarget(hwnd))
            m_impl->dragDrop->SetAware(window, true);
    }
    char title[256];
    GetWindowText(hwnd, title, sizeof title);
    XStoreName(d, it->second, title);
    XMoveResizeWindow(d, it->second, r.left, r.top, width, height);
    if (visible)
        XMapRaised(d, it->second);
    else
        XUnmapWindow(d, it->second);
    XFlush(d);
}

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
    XDestroyWindow(m_impl->display, it->second);
    m_impl->owners.erase(it->second);
    m_impl->windows.erase(it);
    XFlush(m_impl->display);
}

void X11Display::Present(HWND hwnd, const RECT& damage)
{
    auto it = m_impl->windows.find(hwnd);
    auto* backing = static_cast<cairo_surface_t*>(ui::BackingSurface(hwnd));
    if (it == m_impl->windows.end() || !backing)
        return;
    ::Display* d = m_impl->display;
    XWindowAttributes attributes;
    XGetWindowAttributes(d, it->second, &attributes);
    cairo_surface_t* target =
        cairo_xlib_surface_create(d, it->second, attributes.visual, attributes.width, attributes.height);
    cairo_t* cr = cairo_create(target);
    cairo_rectangle(cr, damage.left, damage.top, damage.right - damage.left, damage.bottom - damage.top);
    cairo_clip(cr);
    cairo_set_source_surface(cr, backing, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    XFlush(d);
}

void X11Display::ProcessEvents()
{
    ::Display* d = m_impl->display;
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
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
            ui::QueueMouseMove({r.left + e.xmotion.x, r.top + e.xmotion.y}, ModsOf(e.xmotion.state));
            break;
        case ButtonPress:
        case ButtonRelease: {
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
            char text[32] = {};
            KeySym sym = 0;
            int n = XLookupString(&e.xkey, text, sizeof text - 1, &sym, nullptr);
            ui::QueueKey(VirtualKey(sym), e.type == KeyPress, e.type == KeyPress ? std::string(text, n) : "",
                         ModsOf(e.xkey.state));
            break;
        }
        case ConfigureNotify:
            if (e.xconfigure.width != r.right - r.left || e.xconfigure.height != r.bottom - r.top)
                SetWindowPos(hwnd, nullptr, 0, 0, e.xconfigure.width, e.xconfigure.height,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        case FocusIn:
        case FocusOut:
            if (e.xfocus.detail != NotifyPointer)
                m_impl->FocusChanged(e.type == FocusIn);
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
