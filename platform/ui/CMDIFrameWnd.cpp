/*
 * Implements the MDI client as a window class of its own, plus the MDI frame that hosts it. The
 * class procedure keeps a state per client (active child, whether children are shown maximised,
 * next child id) in a static map keyed by client handle. It creates, activates, maximises,
 * restores, cycles and destroys children in answer to the WM_MDI* messages. The frame only sends
 * those messages: it asks the client for the active child, routes commands to that child first,
 * builds its title from the child's document, and turns Ctrl+F6/Ctrl+Tab into WM_MDINEXT.
 */
#include "platform/ui/CMDIFrameWnd.h"

#include <map>

#include "platform/ui/CDocument.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/Input.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)


namespace {

// ---- the MDI client's class procedure ----

struct ClientState {
    // The last child activated; checked against the client's children before it is trusted, since
    // the window may be gone.
    HWND active = nullptr;
    // Whether the client is in maximised mode; it outlives one child and applies to the next child
    // activated or created.
    bool maximized = false;
    UINT nextId = 0xFF00;  // ids of the children, from CLIENTCREATESTRUCT::idFirstChild
};

std::map<HWND, ClientState>& Clients()
{
    // Entries are created on first use of a client and erased on its WM_NCDESTROY.
    static std::map<HWND, ClientState> clients;
    return clients;
}

// True only for a live window whose direct parent is this client.
bool IsChildOf(HWND client, HWND child) { return child && ::IsWindow(child) && ::GetParent(child) == client; }

void FillClient(HWND client, HWND child)
{
    RECT r;
    ::GetClientRect(client, &r);
    // The child's frame lies outside the client area, so its client area fills it.
    CWnd* wnd = CWnd::FromHandle(child);
    // E.g. a client of 800x600 grows into a window rect wider and taller than that by the child's
    // frame, at negative left and top.
    wnd->CalcWindowRect(&r, CWnd::adjustOutside);
    ::SetWindowPos(child, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Maximize(HWND client, HWND child)
{
    // The flag is set on the client as well, so later activations keep children maximised.
    ClientState& state = Clients()[client];
    state.maximized = true;
    ::SetWindowLongPtr(child, GWL_STYLE, ::GetWindowLongPtr(child, GWL_STYLE) | WS_MAXIMIZE);
    FillClient(client, child);
}

void Restore(HWND client, HWND child)
{
    ClientState& state = Clients()[client];
    state.maximized = false;
    ::SetWindowLongPtr(child, GWL_STYLE, ::GetWindowLongPtr(child, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_MAXIMIZE));
}

void Activate(HWND client, HWND child)
{
    ClientState& state = Clients()[client];
    // A stale active handle counts as no old child.
    HWND old = IsChildOf(client, state.active) ? state.active : nullptr;
    // Activating the current child, or a window that is not a child of this client, does nothing.
    if (child == old || (child && !IsChildOf(client, child)))
        return;
    state.active = child;
    if (child) {
        ::SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The next child activated in a maximised client is maximised too.
        if (state.maximized) {
            // Only one child carries WS_MAXIMIZE: the old one loses it as the new one fills the
            // client.
            if (old)
                ::SetWindowLongPtr(old, GWL_STYLE, ::GetWindowLongPtr(old, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_MAXIMIZE));
            Maximize(client, child);
        }
    }
    // Both get the message: the one losing and the one gaining activation.
    if (old)
        ::SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    // The child may have been destroyed while handling the old child's message.
    if (child && ::IsWindow(child)) {
        ::SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
        // Focus moves only to a visible child.
        if (::IsWindowVisible(child))
            ::SetFocus(child);
    }
}

// The visible child below from in z-order (above it when previous), wrapping around; null when
// from is the only one.
HWND Neighbour(HWND client, HWND from, bool previous)
{
    std::vector<HWND> children;
    for (HWND c = ::GetWindow(client, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (::IsWindowVisible(c) && (::GetWindowLongPtr(c, GWL_EXSTYLE) & WS_EX_MDICHILD))
            children.push_back(c);
    auto it = std::find(children.begin(), children.end(), from);
    // A from that is not in the list (e.g. hidden or null) yields the top visible child.
    if (it == children.end())
        return children.empty() ? nullptr : children.front();
    // E.g. with three children and from at index 0, going on gives index 1 and going back gives
    // (0+3-1)%3 = 2.
    size_t n = children.size(), i = static_cast<size_t>(it - children.begin());
    HWND next = children[previous ? (i + n - 1) % n : (i + 1) % n];
    // With a single child the step comes back to it, which is reported as null.
    return next == from ? nullptr : next;
}

HWND CreateChild(HWND client, const MDICREATESTRUCT& mcs)
{
    ClientState& state = Clients()[client];
    RECT area;
    ::GetClientRect(client, &area);
    // Every child of the client is counted, and the count picks the default cascade position.
    int count = 0;
    for (HWND c = ::GetWindow(client, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        ++count;
    // Default places cascade from the top left.
    int x = mcs.x == CW_USEDEFAULT ? 24 * (count % 8) : mcs.x;
    int y = mcs.y == CW_USEDEFAULT ? 24 * (count % 8) : mcs.y;
    // A default or zero size is three quarters of the client, at least 100x80; e.g. an 800x600
    // client gives 600x450.
    int cx = mcs.cx == CW_USEDEFAULT || mcs.cx == 0 ? std::max(100, static_cast<int>(area.right) * 3 / 4) : mcs.cx;
    int cy = mcs.cy == CW_USEDEFAULT || mcs.cy == 0 ? std::max(80, static_cast<int>(area.bottom) * 3 / 4) : mcs.cy;
    // Children are always child windows clipped against their siblings, never popups.
    DWORD style = (mcs.style | WS_CHILD | WS_CLIPSIBLINGS) & ~static_cast<DWORD>(WS_POPUP);
    // Each child gets the next id, and the MDI record becomes its creation parameter, which
    // CMDIChildWnd::OnCreate reads.
    HWND child = ::CreateWindowEx(WS_EX_MDICHILD, mcs.szClass, mcs.szTitle, style, x, y, cx, cy, client,
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(state.nextId++)), nullptr,
                                  const_cast<MDICREATESTRUCT*>(&mcs));
    if (!child)
        return nullptr;
    // A maximised client, or a child asking for WS_MAXIMIZE, makes the new child fill the client.
    if (Clients()[client].maximized || (style & WS_MAXIMIZE))
        Maximize(client, child);
    // A new child always becomes the active one.
    Activate(client, child);
    return child;
}

void DestroyChild(HWND client, HWND child)
{
    if (!IsChildOf(client, child))
        return;
    ClientState& state = Clients()[client];
    // Activation moves to the next visible child before the window goes.
    if (state.active == child) {
        HWND next = Neighbour(client, child, false);
        if (next)
            Activate(client, next);
        else {
            // With no other child, the last one is told it lost activation (lParam null means no
            // window activated).
            state.active = nullptr;
            ::SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
        }
    }
    if (::IsWindow(child))
        ::DestroyWindow(child);
    // Once the client is empty, the next child starts unmaximised.
    if (!::GetWindow(client, GW_CHILD))
        Clients()[client].maximized = false;
}

LRESULT MdiClientProc(HWND client, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<LPCREATESTRUCT>(lParam);
        ClientState& state = Clients()[client];
        // An idFirstChild of 0 keeps the default first id.
        if (auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams); ccs && ccs->idFirstChild)
            state.nextId = ccs->idFirstChild;
        return 0;
    }
    case WM_MDICREATE:
        // A null record creates nothing and returns 0.
        return lParam ? reinterpret_cast<LRESULT>(CreateChild(client, *reinterpret_cast<MDICREATESTRUCT*>(lParam))) : 0;
    case WM_MDIDESTROY:
        DestroyChild(client, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIACTIVATE:
        Activate(client, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIGETACTIVE: {
        ClientState& state = Clients()[client];
        if (!IsChildOf(client, state.active))
            state.active = nullptr;
        // The flag reports maximised only when there is an active child.
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = state.active && state.maximized;
        return reinterpret_cast<LRESULT>(state.active);
    }
    case WM_MDIMAXIMIZE:
        if (IsChildOf(client, reinterpret_cast<HWND>(wParam)))
            Maximize(client, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIRESTORE:
        if (IsChildOf(client, reinterpret_cast<HWND>(wParam)))
            Restore(client, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDINEXT: {
        // A zero wParam steps from the active child; a nonzero lParam steps back.
        HWND from = wParam ? reinterpret_cast<HWND>(wParam) : Clients()[client].active;
        if (HWND next = Neighbour(client, from, lParam != 0)) {
            // Through the client's own message, so that an object subclassing the client sees it.
            ::SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(next), 0);
            // Going on, the child left goes to the bottom, so that the steps reach every child in
            // turn; going back takes the bottom one.
            if (lParam == 0 && IsChildOf(client, from))
                ::SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return 0;
    }
    case WM_SIZE: {
        ClientState& state = Clients()[client];
        // A maximised active child follows the client's size; the message still reaches
        // DefWindowProc.
        if (state.maximized && IsChildOf(client, state.active))
            FillClient(client, state.active);
        break;
    }
    case WM_NCDESTROY:
        // The state goes with the client, so a new window reusing the handle starts fresh.
        Clients().erase(client);
        break;
    default:
        break;
    }
    return ::DefWindowProc(client, message, wParam, lParam);
}

}  // namespace

BOOL TranslateMDISysAccel(HWND client, LPMSG msg)
{
    if (!msg || !::IsWindow(client) || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    // Control must be down and Alt up; Shift only picks the direction.
    const bool ctrlOnly = ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_MENU) >= 0;
    if ((msg->wParam != VK_F6 && msg->wParam != VK_TAB) || !ctrlOnly)
        return FALSE;
    ::SendMessage(client, WM_MDINEXT, 0, ::GetKeyState(VK_SHIFT) < 0 ? 1 : 0);
    return TRUE;
}

namespace platform::ui {
void RegisterMdiClientClass()
{
    WNDCLASS existing;
    // The class is registered once; later frames find it and return.
    if (::GetClassInfo(nullptr, "MDIClient", &existing))
        return;
    WNDCLASS wc{};
    wc.lpfnWndProc = &MdiClientProc;
    wc.hbrBackground = ::GetSysColorBrush(COLOR_APPWORKSPACE);
    wc.lpszClassName = "MDIClient";
    ::RegisterClass(&wc);
}
}  // namespace platform::ui

BOOL CMDIFrameWnd::LoadFrame(UINT idResource, DWORD style, CWnd* parent, CCreateContext* context)
{
    return CFrameWnd::LoadFrame(idResource, style, parent, context);
}

// The frame's pane is the MDI client; no view is created here, so the context is unused.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT cs, CCreateContext*) { return CreateClient(cs, nullptr); }

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu*)
{
    platform::ui::RegisterMdiClientClass();
    // No window menu, and children's ids start at 0xFF00.
    CLIENTCREATESTRUCT ccs{nullptr, 0xFF00};
    // Created with zero size under the pane id, the frame's layout gives it its place.
    m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, "MDIClient", nullptr,
                                       WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<uintptr_t>(AFX_IDW_PANE_FIRST)), nullptr,
                                       &ccs);
    return m_hWndMDIClient != nullptr;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const
{
    // The flag is cleared first, so it reads FALSE whenever there is no client.
    if (maximized)
        *maximized = FALSE;
    if (!m_hWndMDIClient)
        return nullptr;
    auto active = reinterpret_cast<HWND>(
        ::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    // The result is null when the active window has no permanent CMDIChildWnd object.
    return dynamic_cast<CMDIChildWnd*>(FromHandlePermanent(active));
}

void CMDIFrameWnd::MDIActivate(CWnd* child)
{
    if (child)
        ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

void CMDIFrameWnd::MDIMaximize(CWnd* child)
{
    if (child)
        ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* child)
{
    if (child)
        ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

void CMDIFrameWnd::MDINext() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0); }

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg)
{
    // The frame's accelerators come first, the active child's among them.
    if (CFrameWnd::PreTranslateMessage(msg))
        return TRUE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return FALSE;
    // The keys that go from child to child, after the accelerators; a child showing a print
    // preview keeps its place, as its tab does.
    CMDIChildWnd* active = MDIGetActive();
    // A child showing a print preview leaves the keys to it, so Ctrl+Tab does not leave the
    // preview.
    if (active && dynamic_cast<CPreviewView*>(active->GetActiveView()))
        return FALSE;
    return ::TranslateMDISysAccel(m_hWndMDIClient, msg);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    // Without an active child the frame itself is the active frame.
    return child ? static_cast<CFrameWnd*>(child) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveDocument() : nullptr;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc) {
        CString title = doc->GetTitle();
        // E.g. document "Report" in window 2 and title "App" give "App - Report:2", or "Report:2 -
        // App" with FWS_PREFIXTITLE.
        if (child->m_nWindow > 0)
            title.Format("%s:%d", static_cast<const char*>(doc->GetTitle()), child->m_nWindow);
        CString text = (GetStyle() & FWS_PREFIXTITLE) ? title + " - " + m_strTitle : m_strTitle + " - " + title;
        CString current;
        GetWindowText(current);
        if (current != text)
            SetWindowText(text);
    } else {
        // With no document to show, the frame's plain title is used.
        UpdateFrameTitleForDocument(nullptr);
    }
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The active child's route runs first, so its view and document can take a command before this
    // frame does.
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}
