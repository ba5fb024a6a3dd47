#pragma once
// A window manager as small as a test needs, on a connection of its own and driven by the test
// (Process handles what came), so that nothing depends on another program's timing: it announces
// itself on the root, maps what asks to be mapped (maximised over its work area when the state
// property says so), grants moves and resizes within the window's size limits as managers do, and
// maximises and restores by _NET_WM_STATE messages or by the user's hand on its own frame, giving
// a restored window the geometry it had before; a maximised window's own resize is refused. It
// frames nothing.
// Include after the layer's headers (X11Screen.h among them) and Xlib's.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <map>
#include <vector>

#include "tests/platform/display/X11RawClient.h"

class StandInWindowManager {
public:
    StandInWindowManager(const char* displayName, RECT workArea) : m_x(XOpenDisplay(displayName)), m_work(workArea)
    {
        if (!m_x)
            return;
        m_state = XInternAtom(m_x, "_NET_WM_STATE", False);
        m_vert = XInternAtom(m_x, "_NET_WM_STATE_MAXIMIZED_VERT", False);
        m_horz = XInternAtom(m_x, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
        Window root = DefaultRootWindow(m_x);
        XSelectInput(m_x, root, SubstructureRedirectMask | SubstructureNotifyMask);
        m_check = XCreateSimpleWindow(m_x, root, -1, -1, 1, 1, 0, 0, 0);
        Atom supporting = XInternAtom(m_x, "_NET_SUPPORTING_WM_CHECK", False);
        for (Window w : {root, m_check})
            XChangeProperty(m_x, w, supporting, XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&m_check), 1);
        XSync(m_x, False);
    }
    ~StandInWindowManager()
    {
        if (m_x)
            XCloseDisplay(m_x);  // its root property stays, naming a window that is gone
    }
    bool Running() const { return m_x != nullptr; }

    // Handles every request that reached it so far.
    void Process()
    {
        XSync(m_x, False);
        while (XPending(m_x)) {
            XEvent e;
            XNextEvent(m_x, &e);
            if (e.type == MapRequest)
                Map(e.xmaprequest.window);
            else if (e.type == ConfigureRequest)
                Configure(e.xconfigurerequest);
            else if (e.type == ClientMessage && e.xclient.message_type == m_state)
                StateMessage(e.xclient);
        }
        XSync(m_x, False);
    }

    // The user maximises or restores a window through the manager's frame. Managers differ in what
    // they tell first: the state property or the new geometry.
    void Maximize(Window w, bool stateFirst) { SetMaximized(w, true, stateFirst); }
    void Restore(Window w, bool stateFirst) { SetMaximized(w, false, stateFirst); }

    // The window's geometry and its states when it asked to be mapped.
    RECT MappedAt(Window w) const { return m_mapped.count(w) ? m_mapped.at(w).first : RECT{}; }
    std::vector<Atom> StatesAtMap(Window w) const
    {
        return m_mapped.count(w) ? m_mapped.at(w).second : std::vector<Atom>{};
    }
    // How many _NET_WM_STATE requests came for the window.
    int StateRequests(Window w) const { return m_requests.count(w) ? m_requests.at(w) : 0; }

private:
    RECT Geometry(Window w) const
    {
        Window root = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(m_x, w, &root, &x, &y, &width, &height, &border, &depth);
        return {x, y, x + static_cast<int>(width), y + static_cast<int>(height)};
    }
    std::vector<Atom> States(Window w) const
    {
        Property states = ReadProperty(m_x, w, m_state);
        return states.type == XA_ATOM ? std::vector<Atom>(states.longs.begin(), states.longs.end()) : std::vector<Atom>{};
    }
    bool IsMaximized(Window w) const
    {
        std::vector<Atom> states = States(w);
        return std::count(states.begin(), states.end(), m_vert) && std::count(states.begin(), states.end(), m_horz);
    }
    void WriteStates(Window w, const std::vector<Atom>& states)
    {
        XChangeProperty(m_x, w, m_state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(states.data()),
                        static_cast<int>(states.size()));
    }
    void Place(Window w, const RECT& r)
    {
        XMoveResizeWindow(m_x, w, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }

    void Map(Window w)
    {
        m_mapped[w] = {Geometry(w), States(w)};
        if (IsMaximized(w)) {
            m_normal[w] = Geometry(w);
            Place(w, m_work);
        }
        XMapWindow(m_x, w);
    }

    // Granted within the size limits; a maximised window keeps the manager's geometry, and is told
    // so, as a refused request is.
    void Configure(const XConfigureRequestEvent& request)
    {
        if (IsMaximized(request.window)) {
            RECT r = Geometry(request.window);
            XEvent told{};
            told.xconfigure.type = ConfigureNotify;
            told.xconfigure.event = told.xconfigure.window = request.window;
            told.xconfigure.x = r.left;
            told.xconfigure.y = r.top;
            told.xconfigure.width = r.right - r.left;
            told.xconfigure.height = r.bottom - r.top;
            XSendEvent(m_x, request.window, False, StructureNotifyMask, &told);
            return;
        }
        XWindowChanges changes{};
        changes.x = request.x;
        changes.y = request.y;
        changes.width = request.width;
        changes.height = request.height;
        XSizeHints hints{};
        long supplied = 0;
        if (XGetWMNormalHints(m_x, request.window, &hints, &supplied)) {
            if (hints.flags & PMinSize)
                changes.width = std::max(changes.width, hints.min_width), changes.height = std::max(changes.height, hints.min_height);
            if (hints.flags & PMaxSize)
                changes.width = std::min(changes.width, hints.max_width), changes.height = std::min(changes.height, hints.max_height);
        }
        XConfigureWindow(m_x, request.window, request.value_mask & (CWX | CWY | CWWidth | CWHeight), &changes);
    }

    void StateMessage(const XClientMessageEvent& message)
    {
        ++m_requests[message.window];
        std::vector<Atom> states = States(message.window);
        const bool before = IsMaximized(message.window);
        for (int i = 1; i <= 2; ++i) {
            auto state = static_cast<Atom>(message.data.l[i]);
            bool has = std::count(states.begin(), states.end(), state) > 0;
            bool wanted = message.data.l[0] == 2 ? !has : message.data.l[0] == 1;
            if (state && has != wanted) {
                if (wanted)
                    states.push_back(state);
                else
                    states.erase(std::remove(states.begin(), states.end(), state), states.end());
            }
        }
        const bool after = std::count(states.begin(), states.end(), m_vert) && std::count(states.begin(), states.end(), m_horz);
        WriteStates(message.window, states);
        if (after != before)
            Place(message.window, after ? SaveNormal(message.window) : m_normal[message.window]);
    }

    RECT SaveNormal(Window w)
    {
        m_normal[w] = Geometry(w);
        return m_work;
    }

    void SetMaximized(Window w, bool maximized, bool stateFirst)
    {
        std::vector<Atom> states = States(w);
        states.erase(std::remove_if(states.begin(), states.end(), [this](Atom a) { return a == m_vert || a == m_horz; }),
                     states.end());
        if (maximized)
            states.insert(states.end(), {m_vert, m_horz});
        RECT r = maximized ? SaveNormal(w) : m_normal[w];
        if (stateFirst)
            WriteStates(w, states);
        Place(w, r);
        if (!stateFirst)
            WriteStates(w, states);
        XSync(m_x, False);
    }

    ::Display* m_x;
    RECT m_work;
    Atom m_state = None, m_vert = None, m_horz = None;
    Window m_check = 0;
    std::map<Window, std::pair<RECT, std::vector<Atom>>> m_mapped;
    std::map<Window, RECT> m_normal;
    std::map<Window, int> m_requests;
};
