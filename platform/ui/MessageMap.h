/*
 * Builds per-class message-map tables from macros. BEGIN_MESSAGE_MAP opens a function-local static
 * array of MsgMapEntry rows. Each ON_ macro adds one row. END_MESSAGE_MAP closes the array with an
 * all-zero row and wraps it in a MsgMap linked to the base class's GetThisMessageMap. Each row's
 * thunk is a template instantiated on the handler's member pointer: it casts the CCmdTarget back
 * to the handler's class and unpacks MsgArgs into that handler's parameters. DECLARE_MESSAGE_MAP
 * in the class body declares the two functions BEGIN_MESSAGE_MAP defines.
 */
#pragma once
// Message maps: one static table per class, chained to its base class's table. Each ON_ entry
// holds a thunk instantiated on the handler's member pointer, which cracks WPARAM and LPARAM
// into the documented handler signature; a handler of the wrong signature fails to compile.

#include <type_traits>

#include "platform/ui/WindowMessages.h"

// Forward declarations are enough here, because these types appear only in declarations and in
// template bodies. Those templates are instantiated where an ON_ entry is written.
class CCmdTarget;
class CCmdUI;
class CDC;
class CWnd;
class CPoint;

namespace platform::ui {

// The message as handed to a thunk. Each thunk reads only the fields its handler's signature
// needs.
struct MsgArgs {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // The command or control id. ThunkCommandEx, ThunkCommandRange and ThunkNotifyRange pass it to
    // the handler.
    UINT id;      // commands and notifications
    // ThunkUpdateUI casts it to CCmdUI*. The notify thunks cast it to AFX_NOTIFY* and pass on its
    // two pointers.
    void* extra;  // CCmdUI* for CN_UPDATE_COMMAND_UI, AFX_NOTIFY* for notifications
};

using MsgThunk = LRESULT (*)(CCmdTarget* self, const MsgArgs& m, BOOL& handled);

// Window-message rows leave code and both ids at 0. Command and notify rows hold the notification
// code and an id range; single-id macros repeat the id, as in ON_COMMAND(id, fn).
struct MsgMapEntry {
    UINT message, code, idFirst, idLast;
    // Registered-message rows leave message at 0 and point here instead. The variable is read at
    // dispatch, so a value assigned after the table was built is still seen.
    const UINT* registered;  // ON_REGISTERED_MESSAGE: the id, read at dispatch
    MsgThunk thunk;
};

// base is a function, not a pointer to the base's table. Calling it builds the base's
// function-local static on first use, so the order in which files initialise statics never
// matters.
struct MsgMap {
    const MsgMap* (*base)();
    // END_MESSAGE_MAP supplies this row, and it has a null thunk.
    const MsgMapEntry* entries;  // a zero row ends the entries
};

// The primary template is only declared, so ClassOf fails to compile for anything that is not a
// member pointer.
template <typename M>
struct MemberClass;
// Matches any pointer to member, data or function alike. For a member function, T is its function
// type.
template <typename C, typename T>
struct MemberClass<T C::*> {
    using type = C;
};
// The class named in the member pointer's type. For a handler inherited from a base class,
// &ThisClass::fn has the base's member type, so the thunk casts to that base.
template <auto F>
using ClassOf = typename MemberClass<decltype(F)>::type;

// Stands for the old WM_CTLCOLOR: one entry serves every WM_CTLCOLOR* message.
constexpr UINT kCtlColorEntry = 0x0019;

// These turn raw handles and a packed point into the argument types the thunks pass to handlers.
CWnd* WndFromHandle(HWND hwnd);
CDC* DCFromHandle(HDC hdc);
CPoint PointOf(LPARAM lParam);

}  // namespace platform::ui

// The notify thunks reach this through MsgArgs::extra. The handler writes its reply through
// pResult.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
};

#define afx_msg

// Thunks have internal linkage: GCC gives a thunk of a class in an anonymous namespace a weak
// symbol named alike in every file, so same-named local classes would share one handler.
#define TROV_MSG_THUNK(Name, Signature, ...)                                                               \
    namespace platform::ui {                                                                               \
    template <auto F>                                                                                      \
    static LRESULT Name(CCmdTarget* self, const MsgArgs& m, BOOL& handled)                                        \
    {                                                                                                      \
        using C = ClassOf<F>;                                                                              \
        using Handler = Signature;                                                                         \
        static_assert(std::is_same_v<decltype(F), Handler C::*>,                                           \
                      "the handler of this message map entry must be " #Signature);                         \
        C* t = static_cast<C*>(self);                                                                      \
        (void)m;                                                                                           \
        (void)handled;                                                                                     \
        __VA_ARGS__                                                                                        \
    }                                                                                                      \
    }

// override requires a virtual GetMessageMap in a base class. The macro ends on private:, so
// members written after it are private.
#define DECLARE_MESSAGE_MAP()                                                                              \
protected:                                                                                                 \
    static const platform::ui::MsgMap* GetThisMessageMap();                                                \
    const platform::ui::MsgMap* GetMessageMap() const override;                                            \
                                                                                                           \
private:

// ThisClass and TheBaseClass are used by every ON_ macro and by END_MESSAGE_MAP. The brace opened
// here closes only in END_MESSAGE_MAP, so the two must be written as a pair.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                             \
    const platform::ui::MsgMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }           \
    const platform::ui::MsgMap* theClass::GetThisMessageMap()                                              \
    {                                                                                                      \
        using ThisClass = theClass;                                                                        \
        using TheBaseClass = baseClass;                                                                    \
        static const platform::ui::MsgMapEntry entries[] = {

// The base's GetThisMessageMap must be reachable from the derived class, which holds since
// DECLARE_MESSAGE_MAP makes it protected.
#define END_MESSAGE_MAP()                                                                                  \
    {0, 0, 0, 0, nullptr, nullptr}                                                                         \
    }                                                                                                      \
    ;                                                                                                      \
    static const platform::ui::MsgMap map = {&TheBaseClass::GetThisMessageMap, entries};                   \
    return &map;                                                                                           \
    }

// The comma is part of the macro, so map entries are written one after another without separators.
#define TROV_WM_ENTRY(msg, thunk, fn) {msg, 0, 0, 0, nullptr, &platform::ui::thunk<&ThisClass::fn>},

// Window messages
TROV_MSG_THUNK(ThunkVoid, void(), (t->*F)(); return 0;)
TROV_MSG_THUNK(ThunkCreate, int(LPCREATESTRUCT), return (t->*F)(reinterpret_cast<LPCREATESTRUCT>(m.lParam));)
TROV_MSG_THUNK(ThunkNcCreate, BOOL(LPCREATESTRUCT), return (t->*F)(reinterpret_cast<LPCREATESTRUCT>(m.lParam));)
TROV_MSG_THUNK(ThunkSize, void(UINT, int, int),
               (t->*F)(static_cast<UINT>(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam)); return 0;)
TROV_MSG_THUNK(ThunkMove, void(int, int), (t->*F)(GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)); return 0;)
TROV_MSG_THUNK(ThunkTimer, void(UINT_PTR), (t->*F)(static_cast<UINT_PTR>(m.wParam)); return 0;)
TROV_MSG_THUNK(ThunkMouse, void(UINT, CPoint), (t->*F)(static_cast<UINT>(m.wParam), PointOf(m.lParam)); return 0;)
TROV_MSG_THUNK(ThunkWheel, BOOL(UINT, short, CPoint),
               return (t->*F)(LOWORD(m.wParam), static_cast<short>(HIWORD(m.wParam)), PointOf(m.lParam));)
TROV_MSG_THUNK(ThunkKey, void(UINT, UINT, UINT),
               (t->*F)(static_cast<UINT>(m.wParam), LOWORD(m.lParam), HIWORD(m.lParam)); return 0;)
TROV_MSG_THUNK(ThunkFocus, void(CWnd*), (t->*F)(WndFromHandle(reinterpret_cast<HWND>(m.wParam))); return 0;)
TROV_MSG_THUNK(ThunkEraseBkgnd, BOOL(CDC*), return (t->*F)(DCFromHandle(reinterpret_cast<HDC>(m.wParam)));)
TROV_MSG_THUNK(ThunkCtlColor, HBRUSH(CDC*, CWnd*, UINT),
               return reinterpret_cast<LRESULT>((t->*F)(DCFromHandle(reinterpret_cast<HDC>(m.wParam)),
                                                        WndFromHandle(reinterpret_cast<HWND>(m.lParam)),
                                                        m.message - WM_CTLCOLORMSGBOX));)
TROV_MSG_THUNK(ThunkCtlColorReflect, HBRUSH(CDC*, UINT),
               return reinterpret_cast<LRESULT>(
                   (t->*F)(DCFromHandle(reinterpret_cast<HDC>(m.wParam)), m.message - WM_CTLCOLORMSGBOX));)
TROV_MSG_THUNK(ThunkNcHitTest, LRESULT(CPoint), return (t->*F)(PointOf(m.lParam));)
TROV_MSG_THUNK(ThunkNcCalcSize, void(BOOL, NCCALCSIZE_PARAMS*),
               (t->*F)(static_cast<BOOL>(m.wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(m.lParam)); return 0;)
TROV_MSG_THUNK(ThunkNcMouse, void(UINT, CPoint), (t->*F)(static_cast<UINT>(m.wParam), PointOf(m.lParam)); return 0;)
TROV_MSG_THUNK(ThunkSetCursor, BOOL(CWnd*, UINT, UINT),
               return (t->*F)(WndFromHandle(reinterpret_cast<HWND>(m.wParam)), LOWORD(m.lParam), HIWORD(m.lParam));)
TROV_MSG_THUNK(ThunkMinMax, void(MINMAXINFO*), (t->*F)(reinterpret_cast<MINMAXINFO*>(m.lParam)); return 0;)
TROV_MSG_THUNK(ThunkShowWindow, void(BOOL, UINT),
               (t->*F)(static_cast<BOOL>(m.wParam), static_cast<UINT>(m.lParam)); return 0;)
TROV_MSG_THUNK(ThunkWindowPos, void(WINDOWPOS*), (t->*F)(reinterpret_cast<WINDOWPOS*>(m.lParam)); return 0;)
TROV_MSG_THUNK(ThunkActivateApp, void(BOOL, DWORD),
               (t->*F)(static_cast<BOOL>(m.wParam), static_cast<DWORD>(m.lParam)); return 0;)
TROV_MSG_THUNK(ThunkEnable, void(BOOL), (t->*F)(static_cast<BOOL>(m.wParam)); return 0;)
TROV_MSG_THUNK(ThunkDrawItem, void(int, LPDRAWITEMSTRUCT),
               (t->*F)(static_cast<int>(m.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(m.lParam)); return 0;)
TROV_MSG_THUNK(ThunkMeasureItem, void(int, LPMEASUREITEMSTRUCT),
               (t->*F)(static_cast<int>(m.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(m.lParam)); return 0;)
TROV_MSG_THUNK(ThunkMessage, LRESULT(WPARAM, LPARAM), return (t->*F)(m.wParam, m.lParam);)

#define ON_WM_CREATE() TROV_WM_ENTRY(WM_CREATE, ThunkCreate, OnCreate)
#define ON_WM_NCCREATE() TROV_WM_ENTRY(WM_NCCREATE, ThunkNcCreate, OnNcCreate)
#define ON_WM_DESTROY() TROV_WM_ENTRY(WM_DESTROY, ThunkVoid, OnDestroy)
#define ON_WM_NCDESTROY() TROV_WM_ENTRY(WM_NCDESTROY, ThunkVoid, OnNcDestroy)
#define ON_WM_CLOSE() TROV_WM_ENTRY(WM_CLOSE, ThunkVoid, OnClose)
#define ON_WM_PAINT() TROV_WM_ENTRY(WM_PAINT, ThunkVoid, OnPaint)
#define ON_WM_NCPAINT() TROV_WM_ENTRY(WM_NCPAINT, ThunkVoid, OnNcPaint)
#define ON_WM_SYSCOLORCHANGE() TROV_WM_ENTRY(WM_SYSCOLORCHANGE, ThunkVoid, OnSysColorChange)
#define ON_WM_MOUSELEAVE() TROV_WM_ENTRY(WM_MOUSELEAVE, ThunkVoid, OnMouseLeave)
#define ON_WM_SIZE() TROV_WM_ENTRY(WM_SIZE, ThunkSize, OnSize)
#define ON_WM_MOVE() TROV_WM_ENTRY(WM_MOVE, ThunkMove, OnMove)
#define ON_WM_TIMER() TROV_WM_ENTRY(WM_TIMER, ThunkTimer, OnTimer)
#define ON_WM_MOUSEMOVE() TROV_WM_ENTRY(WM_MOUSEMOVE, ThunkMouse, OnMouseMove)
#define ON_WM_LBUTTONDOWN() TROV_WM_ENTRY(WM_LBUTTONDOWN, ThunkMouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() TROV_WM_ENTRY(WM_LBUTTONUP, ThunkMouse, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() TROV_WM_ENTRY(WM_LBUTTONDBLCLK, ThunkMouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() TROV_WM_ENTRY(WM_RBUTTONDOWN, ThunkMouse, OnRButtonDown)
#define ON_WM_RBUTTONUP() TROV_WM_ENTRY(WM_RBUTTONUP, ThunkMouse, OnRButtonUp)
#define ON_WM_MOUSEWHEEL() TROV_WM_ENTRY(WM_MOUSEWHEEL, ThunkWheel, OnMouseWheel)
#define ON_WM_KEYDOWN() TROV_WM_ENTRY(WM_KEYDOWN, ThunkKey, OnKeyDown)
#define ON_WM_KEYUP() TROV_WM_ENTRY(WM_KEYUP, ThunkKey, OnKeyUp)
#define ON_WM_CHAR() TROV_WM_ENTRY(WM_CHAR, ThunkKey, OnChar)
#define ON_WM_SETFOCUS() TROV_WM_ENTRY(WM_SETFOCUS, ThunkFocus, OnSetFocus)
#define ON_WM_KILLFOCUS() TROV_WM_ENTRY(WM_KILLFOCUS, ThunkFocus, OnKillFocus)
#define ON_WM_CAPTURECHANGED() TROV_WM_ENTRY(WM_CAPTURECHANGED, ThunkFocus, OnCaptureChanged)
#define ON_WM_ERASEBKGND() TROV_WM_ENTRY(WM_ERASEBKGND, ThunkEraseBkgnd, OnEraseBkgnd)
#define ON_WM_CTLCOLOR() TROV_WM_ENTRY(platform::ui::kCtlColorEntry, ThunkCtlColor, OnCtlColor)
#define ON_WM_CTLCOLOR_REFLECT()                                                                           \
    TROV_WM_ENTRY(WM_REFLECT_BASE + platform::ui::kCtlColorEntry, ThunkCtlColorReflect, CtlColor)
#define ON_WM_NCHITTEST() TROV_WM_ENTRY(WM_NCHITTEST, ThunkNcHitTest, OnNcHitTest)
#define ON_WM_NCCALCSIZE() TROV_WM_ENTRY(WM_NCCALCSIZE, ThunkNcCalcSize, OnNcCalcSize)
#define ON_WM_NCLBUTTONDOWN() TROV_WM_ENTRY(WM_NCLBUTTONDOWN, ThunkNcMouse, OnNcLButtonDown)
#define ON_WM_SETCURSOR() TROV_WM_ENTRY(WM_SETCURSOR, ThunkSetCursor, OnSetCursor)
#define ON_WM_GETMINMAXINFO() TROV_WM_ENTRY(WM_GETMINMAXINFO, ThunkMinMax, OnGetMinMaxInfo)
#define ON_WM_SHOWWINDOW() TROV_WM_ENTRY(WM_SHOWWINDOW, ThunkShowWindow, OnShowWindow)
#define ON_WM_WINDOWPOSCHANGING() TROV_WM_ENTRY(WM_WINDOWPOSCHANGING, ThunkWindowPos, OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() TROV_WM_ENTRY(WM_WINDOWPOSCHANGED, ThunkWindowPos, OnWindowPosChanged)
#define ON_WM_ACTIVATEAPP() TROV_WM_ENTRY(WM_ACTIVATEAPP, ThunkActivateApp, OnActivateApp)
#define ON_WM_ENABLE() TROV_WM_ENTRY(WM_ENABLE, ThunkEnable, OnEnable)
#define ON_WM_DRAWITEM() TROV_WM_ENTRY(WM_DRAWITEM, ThunkDrawItem, OnDrawItem)
#define ON_WM_MEASUREITEM() TROV_WM_ENTRY(WM_MEASUREITEM, ThunkMeasureItem, OnMeasureItem)
#define ON_MESSAGE(message, fn) {message, 0, 0, 0, nullptr, &platform::ui::ThunkMessage<&ThisClass::fn>},
#define ON_REGISTERED_MESSAGE(variable, fn) {0, 0, 0, 0, &variable, &platform::ui::ThunkMessage<&ThisClass::fn>},

// Commands, control notifications and their reflection
TROV_MSG_THUNK(ThunkCommand, void(), (t->*F)(); return 0;)
TROV_MSG_THUNK(ThunkCommandEx, BOOL(UINT), handled = (t->*F)(m.id); return 0;)
TROV_MSG_THUNK(ThunkCommandRange, void(UINT), (t->*F)(m.id); return 0;)
TROV_MSG_THUNK(ThunkUpdateUI, void(CCmdUI*), (t->*F)(static_cast<CCmdUI*>(m.extra)); return 0;)
TROV_MSG_THUNK(ThunkNotify, void(NMHDR*, LRESULT*), auto* n = static_cast<AFX_NOTIFY*>(m.extra);
               (t->*F)(n->pNMHDR, n->pResult); return 0;)
TROV_MSG_THUNK(ThunkNotifyRange, void(UINT, NMHDR*, LRESULT*), auto* n = static_cast<AFX_NOTIFY*>(m.extra);
               (t->*F)(m.id, n->pNMHDR, n->pResult); return 0;)
TROV_MSG_THUNK(ThunkNotifyEx, BOOL(NMHDR*, LRESULT*), auto* n = static_cast<AFX_NOTIFY*>(m.extra);
               handled = (t->*F)(n->pNMHDR, n->pResult); return 0;)
TROV_MSG_THUNK(ThunkControlEx, BOOL(), handled = (t->*F)(); return 0;)

#define ON_COMMAND(id, fn) {WM_COMMAND, CN_COMMAND, id, id, nullptr, &platform::ui::ThunkCommand<&ThisClass::fn>},
#define ON_COMMAND_EX(id, fn) {WM_COMMAND, CN_COMMAND, id, id, nullptr, &platform::ui::ThunkCommandEx<&ThisClass::fn>},
#define ON_COMMAND_RANGE(first, last, fn)                                                                  \
    {WM_COMMAND, CN_COMMAND, first, last, nullptr, &platform::ui::ThunkCommandRange<&ThisClass::fn>},
#define ON_UPDATE_COMMAND_UI(id, fn)                                                                       \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, nullptr, &platform::ui::ThunkUpdateUI<&ThisClass::fn>},
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn)                                                        \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, first, last, nullptr, &platform::ui::ThunkUpdateUI<&ThisClass::fn>},
#define ON_CONTROL(code, id, fn) {WM_COMMAND, static_cast<UINT>(code), id, id, nullptr, &platform::ui::ThunkCommand<&ThisClass::fn>},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_NOTIFY(code, id, fn)                                                                            \
    {WM_NOTIFY, static_cast<UINT>(code), id, id, nullptr, &platform::ui::ThunkNotify<&ThisClass::fn>},
#define ON_NOTIFY_RANGE(code, first, last, fn)                                                             \
    {WM_NOTIFY, static_cast<UINT>(code), first, last, nullptr, &platform::ui::ThunkNotifyRange<&ThisClass::fn>},
#define ON_NOTIFY_REFLECT(code, fn)                                                                        \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, nullptr, &platform::ui::ThunkNotify<&ThisClass::fn>},
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                                     \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, nullptr, &platform::ui::ThunkNotifyEx<&ThisClass::fn>},
#define ON_CONTROL_REFLECT(code, fn)                                                                       \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, nullptr, &platform::ui::ThunkCommand<&ThisClass::fn>},
#define ON_CONTROL_REFLECT_EX(code, fn)                                                                    \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, nullptr, &platform::ui::ThunkControlEx<&ThisClass::fn>},
