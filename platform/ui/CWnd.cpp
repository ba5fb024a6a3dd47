/*
 * Binds window objects to the registry's window records and routes each window's messages to its
 * object. CreateEx marks its object as pending, and BindPendingObject binds the next record to it
 * before the window's first message. SubclassWindow and Attach bind windows that already exist,
 * and FromHandle lends unowned temporary objects for unbound windows. FrameworkWindowProc runs the
 * bound object's WindowProc, hands exceptions to the application and unbinds at WM_NCDESTROY.
 * OnWndMsg reflects control messages to the control's own object first, then tries commands,
 * notifications and the message map, and finally the super procedure or the default processing.
 */
#include "platform/ui/CWnd.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <unordered_map>

#include "platform/core/Exceptions.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/internal/WindowHooks.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

using platform::ui::FindWindow;
using platform::ui::MsgArgs;
using platform::ui::MsgMapEntry;
using platform::ui::WindowRecord;

namespace {

// The object CreateEx is creating: the next window record binds to it before its first message.
CWnd* g_pending = nullptr;

// A temporary object never owns its window.
struct ReleaseTemporary {
    // The handle is cleared before delete, so the destructor finds no window of its own to
    // destroy.
    void operator()(CWnd* wnd) const
    {
        wnd->m_hWnd = nullptr;
        delete wnd;
    }
};

std::unordered_map<HWND, std::unique_ptr<CWnd, ReleaseTemporary>>& TemporaryWindows()
{
    // Holds one temporary per unbound window. UnbindObject, Attach and SubclassWindow drop a
    // window's entry, and DeleteTempMap drops all of them.
    static std::unordered_map<HWND, std::unique_ptr<CWnd, ReleaseTemporary>> map;
    return map;
}

}  // namespace

// Reaches the object's protected binding state for the registry.
struct WndBinding {
    static void Bind(CWnd& wnd, WindowRecord& w)
    {
        // Links object and record both ways. A foreign procedure is kept as m_pfnSuper so
        // DefWindowProc can chain to it. The check stops FrameworkWindowProc from becoming its own
        // super, which would recurse forever.
        wnd.m_hWnd = w.self;
        w.object = &wnd;
        if (w.proc != &FrameworkWindowProc) {
            wnd.m_pfnSuper = w.proc;
            w.proc = &FrameworkWindowProc;
        }
    }
};

namespace platform::ui {

void BindPendingObject(WindowRecord& w)
{
    // Taking and clearing the pointer first means only the first record made after CreateEx binds
    // to the object. Windows created later, even during that window's own messages, stay unbound.
    CWnd* pending = g_pending;
    g_pending = nullptr;
    if (pending)
        WndBinding::Bind(*pending, w);
}

void TakePendingObject() { g_pending = nullptr; }
void SetPendingObject(CWnd* wnd) { g_pending = wnd; }

void UnbindObject(WindowRecord& w)
{
    // The handle is cleared only if the object still refers to this window, so an object already
    // bound elsewhere keeps its handle.
    if (w.object && w.object->m_hWnd == w.self)
        w.object->m_hWnd = nullptr;
    w.object = nullptr;
    TemporaryWindows().erase(w.self);
}

void RegisterFrameworkClasses()
{
    for (LPCSTR name : {"AfxWnd", "AfxFrameOrView", "AfxMDIFrame", "AfxControlBar"}) {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &::DefWindowProc;
        // AfxWnd gets no background brush, so it paints no background of its own. The other three
        // classes erase with the system window colour.
        wc.hbrBackground = name == std::string_view("AfxWnd") ? nullptr : GetSysColorBrush(COLOR_WINDOW);
        wc.lpszClassName = name;
        ::RegisterClass(&wc);
    }
    RegisterControlClasses();
}

CWnd* WndFromHandle(HWND hwnd) { return CWnd::FromHandle(hwnd); }
CDC* DCFromHandle(HDC hdc) { return CDC::FromHandle(hdc); }
CPoint PointOf(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

}  // namespace platform::ui

namespace {
struct FrameworkClasses {
    // Each function-local static of this type registers the classes on its function's first call,
    // in both FrameworkWindowProc and CreateEx.
    FrameworkClasses() { platform::ui::RegisterFrameworkClasses(); }
};
}  // namespace

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    // Names live in separate heap strings, so pointers already returned stay valid as the vector
    // grows.
    static std::vector<std::unique_ptr<std::string>> names;
    char name[96];
    // Equal arguments give equal names and so share one class. For example, style 3 with all
    // handles null gives "Afx:3:0:0:0".
    std::snprintf(name, sizeof name, "Afx:%x:%llx:%llx:%llx", classStyle,
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(cursor)),
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(background)),
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(icon)));
    WNDCLASS existing;
    if (!GetClassInfo(nullptr, name, &existing)) {
        WNDCLASS wc{classStyle, &::DefWindowProc, 0, 0, nullptr, icon, cursor, background, nullptr, name};
        ::RegisterClass(&wc);
    }
    // A repeated name returns the stored copy, so each distinct name is kept once.
    for (const auto& n : names)
        if (*n == name)
            return n->c_str();
    names.push_back(std::make_unique<std::string>(name));
    return names.back()->c_str();
}

LRESULT FrameworkWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    static FrameworkClasses registered;
    WindowRecord* w = FindWindow(hwnd);
    CWnd* wnd = w ? w->object : nullptr;
    // Windows with no record or no bound object get only the system default processing.
    if (!wnd)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    // Exceptions never cross a window procedure: the application decides what they become.
    try {
        result = wnd->WindowProc(message, wParam, lParam);
    } catch (CException* e) {
        MSG msg{hwnd, message, wParam, lParam, 0, {0, 0}};
        // The application's handler chooses the message result; with no application the result is
        // 0.
        result = AfxGetApp() ? AfxGetApp()->ProcessWndProcException(e, &msg) : 0;
        // The framework exception is freed only after the application has handled it.
        e->Delete();
    } catch (const std::exception& e) {
        MSG msg{hwnd, message, wParam, lParam, 0, {0, 0}};
        // A standard exception reaches the handler as null, since it is no CException.
        result = AfxGetApp() ? AfxGetApp()->ProcessWndProcException(nullptr, &msg) : 0;
    }
    // After its last message a window is unbound even if no handler did it; the object may be gone,
    // so only the record is read.
    if (message == WM_NCDESTROY)
        if (WindowRecord* after = FindWindow(hwnd); after && after->object)
            platform::ui::UnbindObject(*after);
    return result;
}

namespace platform::ui {

namespace {
// The innermost live watch; each watch links to the one around it, forming a stack.
DeletionWatch* g_innermostWatch = nullptr;
}  // namespace

DeletionWatch::DeletionWatch(const CWnd* object) : m_object(object), m_outer(g_innermostWatch)
{
    // Pushes this watch; the destructor pops it. Watches must end in reverse order, which stack
    // objects guarantee.
    g_innermostWatch = this;
}

DeletionWatch::~DeletionWatch() { g_innermostWatch = m_outer; }

void DeletionWatch::ObjectDeleted(const CWnd* object)
{
    // Marks every watch on the chain that names this object, so nested watches of the same object
    // all see the deletion.
    for (DeletionWatch* watch = g_innermostWatch; watch; watch = watch->m_outer)
        if (watch->m_object == object)
            watch->m_deleted = true;
}

}  // namespace platform::ui

CWnd::~CWnd()
{
    // Reported before the window is destroyed, so watchers learn of the deletion even if
    // destruction re-enters the framework.
    platform::ui::DeletionWatch::ObjectDeleted(this);
    // A still-bound object destroys its window first; PostNcDestroy then runs as the base version.
    if (m_hWnd && FindWindow(m_hWnd) && FindWindow(m_hWnd)->object == this)
        ::DestroyWindow(m_hWnd);
    // A pending pointer to a deleted object would otherwise be bound by the next record created.
    if (g_pending == this)
        g_pending = nullptr;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = "AfxWnd";
    return TRUE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*)
{
    // Always creates a child window with no extended style.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param)
{
    // Turns the rectangle into position and size. For example, {10,20,110,70} gives x 10, y 20,
    // width 100 and height 50; the id travels as the HMENU, as it does for child windows.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    static FrameworkClasses registered;
    // An object already holding a window refuses a second one.
    if (m_hWnd)
        return FALSE;
    CREATESTRUCT cs{param, nullptr, idOrMenu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                    className, exStyle};
    if (!PreCreateWindow(cs))
        return FALSE;
    // Set just before creation so the new window's record binds to this object before its first
    // message.
    g_pending = this;
    HWND hwnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                 cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // Cleared in case no record took it, so a later window cannot bind to this object.
    if (g_pending == this)
        g_pending = nullptr;
    // Success needs the binding as well as the window. A window destroyed during creation clears
    // m_hWnd at WM_NCDESTROY, so the result is FALSE.
    return hwnd != nullptr && m_hWnd == hwnd;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::Attach(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    // Refuses unknown windows, an object that already holds a window, and windows already bound.
    if (!w || m_hWnd || w->object)
        return FALSE;
    // Deletes any temporary for the window, so earlier FromHandle results for it become invalid.
    TemporaryWindows().erase(hwnd);
    m_hWnd = hwnd;
    // Unlike SubclassWindow, this changes neither the record's procedure nor m_pfnSuper.
    w->object = this;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hwnd = m_hWnd;
    // The record is unbound only if it still points at this object. The handle is always cleared,
    // and m_pfnSuper is left as it was.
    if (WindowRecord* w = FindWindow(hwnd); w && w->object == this)
        w->object = nullptr;
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w || m_hWnd || w->object)
        return FALSE;
    TemporaryWindows().erase(hwnd);
    WndBinding::Bind(*this, *w);
    // Runs after binding, so overrides already see m_hWnd and the saved super procedure.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    // Fails when there is no parent or the parent has no child with that id.
    HWND item = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return item && SubclassWindow(item);
}

HWND CWnd::UnsubclassWindow()
{
    WindowRecord* w = FindWindow(m_hWnd);
    if (!w || w->object != this)
        return nullptr;
    // Gives the record back the procedure saved at subclassing before detaching.
    if (m_pfnSuper)
        w->proc = m_pfnSuper;
    m_pfnSuper = nullptr;
    return Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    // Never creates a temporary; unbound windows give null.
    return w ? w->object : nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return nullptr;
    if (w->object)
        return w->object;
    // The temporary is created on the first request and reused until its record is unbound or
    // DeleteTempMap runs. Callers must neither keep nor delete it.
    auto& temp = TemporaryWindows()[hwnd];
    if (!temp) {
        temp.reset(new CWnd);
        temp->m_hWnd = hwnd;
    }
    return temp.get();
}

void CWnd::DeleteTempMap() { TemporaryWindows().clear(); }

// ---- messages ----

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message map goes first; messages it does not handle fall to DefWindowProc.
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Chains to the procedure saved at subclassing; otherwise uses the system default.
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Repeats the message now being handled, so parameterless handlers can pass it on. This works
    // only while a message is being handled.
    const MSG& m = platform::ui::CurrentMessage();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* CWnd::GetCurrentMessage() { return &platform::ui::CurrentMessage(); }

namespace {

// The child control a notification-like message comes from.
HWND SourceControl(HWND parent, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Menu items (type 1) have no control. WM_MEASUREITEM carries no handle, so the control is
    // found by id. Scroll and colour messages carry it in lParam, which is null for the window's
    // own scroll bars.
    switch (message) {
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        return dis && dis->CtlType != 1 /* ODT_MENU */ ? dis->hwndItem : nullptr;
    }
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        return mis && mis->CtlType != 1 ? ::GetDlgItem(parent, static_cast<int>(mis->CtlID)) : nullptr;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        return reinterpret_cast<HWND>(lParam);
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            return reinterpret_cast<HWND>(lParam);
        return nullptr;
    }
}

// All control-colour messages share the single map entry kCtlColorEntry.
bool IsCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

}  // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT dummy = 0;
    // A null result pointer is replaced by a local, so the code below can always write through it.
    if (!result)
        result = &dummy;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* nmhdr = reinterpret_cast<NMHDR*>(lParam);
        return nmhdr && OnNotify(wParam, lParam, result);
    }
    // The control's own object gets the message first. A window that is its own source is skipped,
    // which stops it from reflecting to itself.
    if (HWND control = SourceControl(m_hWnd, message, wParam, lParam); control && control != m_hWnd) {
        if (ReflectLastMsg(control, result))
            return TRUE;
    }
    const MsgMapEntry* entry = FindMessageEntry(IsCtlColor(message) ? platform::ui::kCtlColorEntry : message);
    if (!entry)
        return FALSE;
    BOOL handled = TRUE;
    *result = CallEntry(*entry, MsgArgs{message, wParam, lParam, 0, nullptr}, handled);
    return handled;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (control) {
        // Reflection comes first. Unreflected notifications with id 0 are not routed.
        if (ReflectLastMsg(control))
            return TRUE;  // the control handled its own notification
        if (id == 0)
            return FALSE;
    } else {
        // Menus and accelerators carry no control handle, so they are routed as CN_COMMAND.
        code = CN_COMMAND;  // menus and accelerators
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* nmhdr = reinterpret_cast<NMHDR*>(lParam);
    if (nmhdr->hwndFrom && ReflectLastMsg(nmhdr->hwndFrom, result))
        return TRUE;
    AFX_NOTIFY notify{result, nmhdr};
    // The low word is the notification code and the high word is WM_NOTIFY, keeping notification
    // entries apart from commands. For example, code 5 gives 0x004E0005.
    return OnCmdMsg(static_cast<UINT>(nmhdr->idFrom), static_cast<int>(MAKELONG(LOWORD(nmhdr->code), WM_NOTIFY)),
                    &notify, nullptr);
}

BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result)
{
    // Only bound objects take reflected messages. The message is re-read from CurrentMessage, so
    // callers must be handling it.
    CWnd* wnd = FromHandlePermanent(child);
    if (!wnd)
        return FALSE;
    const MSG& m = platform::ui::CurrentMessage();
    return wnd->OnChildNotify(m.message, m.wParam, m.lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT dummy = 0;
    if (!result)
        result = &dummy;
    // Commands and notifications route through OnCmdMsg with id 0 and high word WM_REFLECT_BASE
    // plus the message. Other messages use the map key WM_REFLECT_BASE plus the message.
    switch (message) {
    case WM_COMMAND:
        return OnCmdMsg(0, static_cast<int>(MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND)), nullptr, nullptr);
    case WM_NOTIFY: {
        auto* nmhdr = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify{result, nmhdr};
        return OnCmdMsg(0, static_cast<int>(MAKELONG(LOWORD(nmhdr->code), WM_REFLECT_BASE + WM_NOTIFY)), &notify,
                        nullptr);
    }
    default:
        break;
    }
    UINT key = IsCtlColor(message) ? platform::ui::kCtlColorEntry : message;
    const MsgMapEntry* entry = FindMessageEntry(WM_REFLECT_BASE + key);
    if (!entry)
        return FALSE;
    BOOL handled = TRUE;
    *result = CallEntry(*entry, MsgArgs{message, wParam, lParam, 0, nullptr}, handled);
    // A reflected colour handler that gives no brush leaves the parent to answer.
    return IsCtlColor(message) ? *result != 0 : handled;
}

BOOL CWnd::PreTranslateMessage(MSG* msg)
{
    // Feeds tooltips, then never claims the message, so translation continues.
    platform::ui::FilterToolTipMessage(this, msg);
    return FALSE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep)
{
    // Walks the children in Z order. It recurses only when deep and the child survived the
    // message; FromHandle may create temporaries for unbound children.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::SendMessage(child, message, wParam, lParam);
        if (deep && ::IsWindow(child))
            if (CWnd* c = FromHandle(child))
                c->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

void CWnd::OnNcDestroy()
{
    // The super procedure sees the last message while the object is still bound. The handle is
    // cleared before PostNcDestroy, which may delete the object, so no member is touched
    // afterwards.
    Default();
    if (WindowRecord* w = FindWindow(m_hWnd); w && w->object == this)
        platform::ui::UnbindObject(*w);
    m_hWnd = nullptr;
    PostNcDestroy();
}

CWnd* CWnd::GetOwner() const
{
    // Uses the owner set by SetOwner; otherwise the parent.
    if (m_hWndOwner)
        return FromHandle(m_hWndOwner);
    return GetParent();
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND hwnd = m_hWnd;
    // Climbs while the window is a child; a top-level window returns itself.
    while (::GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD)
        hwnd = ::GetParent(hwnd);
    return FromHandle(hwnd);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    DWORD style = GetStyle();
    // For example, style 0x3 with remove 0x1 and add 0x4 gives 0x6.
    DWORD changed = (style & ~remove) | add;
    // Returns FALSE when nothing changes, without calling SetWindowPos.
    if (changed == style)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_STYLE, changed);
    // SetWindowPos runs only when flags are given. It neither moves, sizes, reorders nor activates
    // the window, so only the caller's flags take effect.
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    DWORD style = GetExStyle();
    DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, changed);
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

void CWnd::GetWindowText(CString& text) const
{
    int length = GetWindowTextLength();
    // The buffer has one extra byte for the terminator, which is then cut off by the resize.
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    ::GetWindowText(m_hWnd, buffer.data(), length + 1);
    buffer.resize(static_cast<size_t>(length));
    text = buffer.c_str();
}

void CWnd::ClientToScreen(LPRECT rect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(rect));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(rect) + 1);
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(rect));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(rect) + 1);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags)
{
    // The pointer value 1 selects HWND_BOTTOM, and null selects HWND_TOP.
    HWND after = insertAfter == reinterpret_cast<const CWnd*>(1) ? HWND_BOTTOM
                 : insertAfter                                  ? insertAfter->m_hWnd
                                                                : HWND_TOP;
    return ::SetWindowPos(m_hWnd, after, x, y, width, height, flags);
}

int CWnd::ReleaseDC(CDC* dc)
{
    // A null DC releases nothing and gives 0.
    if (!dc)
        return 0;
    HDC hdc = dc->m_hDC;
    if (CDC::FromHandle(hdc) == dc)
        dc->m_hDC = dc->m_hAttribDC = nullptr;  // the temporary wrapper forgets it; the map frees it at idle
    return ::ReleaseDC(m_hWnd, hdc);
}
