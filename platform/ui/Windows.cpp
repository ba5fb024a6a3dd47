// The window registry: classes, creation and destruction order, tree and geometry.

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/gdi/Gdi.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/Painting.h"
#include "platform/ui/internal/WindowRecord.h"
#include "platform/ui/internal/WindowHooks.h"

namespace platform::ui {

// Every function below reaches windows, classes, the top-level order, posted messages and timers
// through this one registry, which is built on the first call.
WindowRegistry& Registry()
{
    static WindowRegistry* registry = new WindowRegistry;  // windows may outlive static destruction
    return *registry;
}

// A handle is the key the handle table gave out when the record was added, so a plain cast turns
// it back into that key. Callers below treat a null result as "no such window".
WindowRecord* FindWindow(HWND hwnd) { return Registry().windows.Get(reinterpret_cast<uintptr_t>(hwnd)); }

// Gives the list a window is kept in: the parent's children, or the top-level list when the parent
// is null or not a live window. In both lists the front is the top of the z-order, as GW_CHILD and
// HWND_BOTTOM show.
std::vector<HWND>& SiblingsOf(HWND parent)
{
    WindowRecord* p = FindWindow(parent);
    return p ? p->children : Registry().topLevels;
}

namespace {
// A default Display stands in whenever none is set, so CurrentDisplay never yields null and
// callers need no check.
Display g_nullDisplay;
Display* g_display = &g_nullDisplay;
}  // namespace

Display& CurrentDisplay() { return *g_display; }
// Passing null puts the default display back rather than storing null.
void SetDisplay(Display* display) { g_display = display ? display : &g_nullDisplay; }

// Reorders the registry's top-levels to agree with an order reported by the display, leaving
// unlisted windows where they are. For example, with tops {A,B,C,D} and topFirst {C,X,A,C}, X is
// not a registry top-level and the second C is a repeat, so order is {C,A}. The slots that held A
// and C (0 and 2) then get C and A in turn, giving {C,B,A,D}.
void MatchTopLevelOrder(const std::vector<HWND>& topFirst)
{
    std::vector<HWND>& tops = Registry().topLevels;
    // Drops handles the registry does not hold as top-levels, such as destroyed windows or
    // children.
    auto inRegistry = [&tops](HWND hwnd) { return std::find(tops.begin(), tops.end(), hwnd) != tops.end(); };
    std::vector<HWND> order;
    for (HWND hwnd : topFirst)
        if (inRegistry(hwnd) && std::find(order.begin(), order.end(), hwnd) == order.end())
            order.push_back(hwnd);
    // The listed windows take the places they held among themselves, in the display's order.
    auto next = order.begin();
    // Each slot holding a listed window is overwritten with the next window from order, so the
    // listed windows swap places only among themselves.
    for (HWND& place : tops)
        if (std::find(order.begin(), order.end(), place) != order.end())
            place = *next++;
}

// Puts the registry back in its starting state. Bound objects are unbound while their records
// still exist, then every table is emptied, input and tool-tip state are reset, and the
// framework's classes are registered again.
void ResetWindowRegistry()
{
    WindowRegistry& r = Registry();
    r.windows.ForEach([](uint64_t, WindowRecord& w) {
        if (w.object)
            UnbindObject(w);
    });
    // Records are dropped by replacing the whole table, so no window receives WM_DESTROY or
    // WM_NCDESTROY here and the display is not told.
    r.windows = HandleTable<WindowRecord>(0x57);
    r.classes.clear();
    r.topLevels.clear();
    r.posted.clear();
    r.quitPosted = false;
    r.current.clear();
    r.sendDepth = 0;
    r.timers.clear();
    ResetInput();
    ResetToolTips();
    // Runs after classes.clear(), so the framework classes are registered afresh into an empty
    // list.
    RegisterFrameworkClasses();
}

namespace {

// The first matching style decides the width of one side. A sizing frame (4) beats a dialog frame
// or modal-frame extended style (3), which beats a thin border or static edge (1). For example,
// WS_THICKFRAME|WS_BORDER gives 4.
int FrameWidth(DWORD style, DWORD exStyle)
{
    if (style & WS_THICKFRAME)
        return 4;
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        return 3;
    if ((style & WS_BORDER) || (exStyle & WS_EX_STATICEDGE))
        return 1;
    return 0;
}

}  // namespace

// Frame and border widths by style: what the non-client area takes from each side. A captioned
// top-level is framed by the window manager outside its window, so its caption and frame take
// nothing inside it.
RECT NonClientInsets(DWORD style, DWORD exStyle)
{
    // The equality test needs every bit of WS_CAPTION, not just one of them. A child with
    // WS_CAPTION, WS_THICKFRAME and WS_EX_CLIENTEDGE gets 4+2=6 on each side plus a caption height
    // at the top. A captioned top-level with WS_EX_CLIENTEDGE gets only 2 on each side.
    const bool framedOutside = !(style & WS_CHILD) && (style & WS_CAPTION) == WS_CAPTION;
    int border = framedOutside ? 0 : FrameWidth(style, exStyle);
    if (exStyle & WS_EX_CLIENTEDGE)
        border += 2;
    RECT insets{border, border, border, border};
    // A tool window takes the small caption height.
    if ((style & WS_CAPTION) == WS_CAPTION && !framedOutside)
        insets.top += (exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    // Scroll bars take their width from the right and their height from the bottom, inside any
    // border, so they narrow the client area that WM_NCCALCSIZE reports.
    if (style & WS_VSCROLL)
        insets.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return insets;
}

// Starts from defaults that cover the whole screen at the origin and the system minimum tracking
// size, then lets the window procedure change them through WM_GETMINMAXINFO. The procedure may run
// any code, so callers look the record up again afterwards.
MINMAXINFO QueryMinMaxInfo(HWND hwnd)
{
    MINMAXINFO mmi{};
    SIZE screen = CurrentDisplay().ScreenSize();
    mmi.ptMaxSize = {screen.cx, screen.cy};
    mmi.ptMaxPosition = {0, 0};
    mmi.ptMaxTrackSize = {screen.cx, screen.cy};
    mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    ::SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return mmi;
}

}  // namespace platform::ui

using namespace platform::ui;

namespace {

// Names compare case-insensitively, so "Button" and "BUTTON" are the same class, and a null name
// matches none. The shared pointer lets each window record keep its class alive.
std::shared_ptr<const WindowClass> FindClass(LPCSTR name)
{
    if (!name)
        return nullptr;
    for (const auto& c : Registry().classes)
        if (strcasecmp(c->name.c_str(), name) == 0)
            return c;
    return nullptr;
}

// Whether a top-level is owned by owner, directly or through windows owned by it.
bool IsOwnedBy(HWND hwnd, HWND owner)
{
    // Walks up the owner chain and stops at a window with no owner or at a handle that no longer
    // exists. If C is owned by B and B by A, IsOwnedBy(C, A) is true after two steps, while
    // IsOwnedBy(A, A) is false.
    for (WindowRecord* w = FindWindow(hwnd); w && w->owner; w = FindWindow(w->owner))
        if (w->owner == owner)
            return true;
    return false;
}

// Owned windows stay above their owner: the top-levels an owner just moved in the order owns go
// right above it, in their own order (a message box over its frame, whatever raised the frame).
// Gives them, top first.
std::vector<HWND> PlaceOwnedAbove(HWND owner)
{
    // Call this after the owner has taken its new place in tops. Everything it owns, directly or
    // not, is pulled out and put back just above it.
    std::vector<HWND>& tops = Registry().topLevels;
    auto owned = [owner](HWND hwnd) { return IsOwnedBy(hwnd, owner); };
    std::vector<HWND> moved;
    // The copy keeps the owned windows' present order among themselves, and that is the order
    // returned.
    std::copy_if(tops.begin(), tops.end(), std::back_inserter(moved), owned);
    if (!moved.empty()) {
        tops.erase(std::remove_if(tops.begin(), tops.end(), owned), tops.end());
        // Inserting before the owner puts them directly above it, because the front is the top.
        // For example, with tops {O,X,M,Y}, O just raised and M owned by O, M is moved out to give
        // {O,X,Y}, then put back before O to give {M,O,X,Y}.
        tops.insert(std::find(tops.begin(), tops.end(), owner), moved.begin(), moved.end());
    }
    return moved;
}

// Asks the window for its client area, given its window rectangle in parent coordinates.
void RecalcClient(HWND hwnd)
{
    // All three rectangles are seeded with the window rectangle, in parent coordinates. Only
    // rgrc[0] is read back, as the proposed client rectangle, and it is stored relative to the
    // window's top-left corner.
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return;
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = w->window;
    params.rgrc[1] = w->window;
    params.rgrc[2] = w->window;
    ::SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    // The procedure may destroy the window while handling WM_NCCALCSIZE, so the earlier pointer
    // must not be used.
    if (!(w = FindWindow(hwnd)))
        return;
    RECT c = params.rgrc[0];
    // Insets larger than the window would invert the rectangle; clamping gives an empty client
    // area instead. For example, window {10,10,20,20} with 6 on each side gives {16,16,14,14},
    // which becomes {16,16,16,16} and is stored as client {6,6,6,6}.
    c.right = std::max(c.left, c.right);
    c.bottom = std::max(c.top, c.bottom);
    // For example, window {100,50,300,250} with rgrc[0] {104,73,296,246} gives client
    // {4,23,196,196}.
    w->client = {c.left - w->window.left, c.top - w->window.top, c.right - w->window.left, c.bottom - w->window.top};
}

// A resizable top-level keeps between its smallest and largest tracking size, whoever sizes it
// (the program, or the user through the display).
SIZE ClampToTrackSize(const MINMAXINFO& mmi, int width, int height)
{
    // std::clamp needs the low bound to be no more than the high bound, so a maximum below the
    // minimum is raised to it and the minimum wins. With min 100x50, max 80x600 and a request of
    // 90x700, the result is 100x600.
    return {std::clamp(width, static_cast<int>(mmi.ptMinTrackSize.x), std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x)),
            std::clamp(height, static_cast<int>(mmi.ptMinTrackSize.y), std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y))};
}

RECT MaximizedRect(const MINMAXINFO& mmi)
{
    return {mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
            mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
}

// The restore rectangle is saved only when the window is not yet maximised, so calling this twice
// keeps the original size. The style bit is set before the move, which makes DefWindowProc skip
// track-size clamping and makes WM_SIZE report SIZE_MAXIMIZED.
void Maximize(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return;
    if (!(w->style & WS_MAXIMIZE))
        w->restored = w->window;
    w->style |= WS_MAXIMIZE;
    MINMAXINFO mmi = QueryMinMaxInfo(hwnd);
    RECT r = MaximizedRect(mmi);
    // FRAMECHANGED: WM_SIZE tells SIZE_MAXIMIZED even when the size happens to be the same.
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Does nothing unless the window is maximised. The bit is cleared before the move, so WM_SIZE
// reports SIZE_RESTORED and a resizable window is clamped to its track sizes again.
void Restore(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w || !(w->style & WS_MAXIMIZE))
        return;
    w->style &= ~WS_MAXIMIZE;
    RECT r = w->restored;
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

// Records a maximise or restore done by the display's window manager: only the style and the
// restore rectangle change here. Children, unknown handles and calls that change nothing return
// early. The move-less, size-less frame change recomputes the client area, and through
// WM_WINDOWPOSCHANGED it sends WM_SIZE and WM_MOVE.
void platform::ui::TopLevelMaximizedByDisplay(HWND hwnd, bool maximized)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w || (w->style & WS_CHILD) || static_cast<bool>(w->style & WS_MAXIMIZE) == maximized)
        return;
    if (maximized) {
        w->restored = w->window;
        w->style |= WS_MAXIMIZE;
    } else {
        w->style &= ~WS_MAXIMIZE;
    }
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

namespace {

// WM_SIZE goes first, then WM_MOVE. The client origin is the window position in parent coordinates
// plus the client offset. The WORD casts keep only the low 16 bits, so a position of -5 arrives as
// 0xFFFB.
void SendMoveAndSize(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return;
    RECT client = w->client;
    POINT origin{w->window.left + client.left, w->window.top + client.top};
    ::SendMessage(hwnd, WM_SIZE, (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                  MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
    ::SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
}

// SiblingsOf falls back to the top-level list when w.parent is not a live window, so the same call
// unlinks children and top-levels.
void Unlink(WindowRecord& w)
{
    std::vector<HWND>& siblings = SiblingsOf(w.parent);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w.self), siblings.end());
}

// The window and its descendants, parent first.
void CollectTree(HWND hwnd, std::vector<HWND>& out)
{
    // Depth-first, parent before its children, each list taken in z-order. For A with children B
    // (which holds C) and D, the result is A, B, C, D. An unknown handle is skipped along with its
    // subtree.
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return;
    out.push_back(hwnd);
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        CollectTree(child, out);
}

// The steps run in a set order. The object is unbound while the record exists, the window leaves
// its sibling list, and its queued posted messages are dropped so none reaches a dead handle.
// topLevel is read before Remove, because w dangles after it, and the display is told last.
void FreeRecord(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return;
    if (w->object)
        UnbindObject(*w);
    Unlink(*w);
    bool topLevel = !(w->style & WS_CHILD);
    auto& posted = Registry().posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                 posted.end());
    WindowDestroyed(hwnd);
    Registry().windows.Remove(reinterpret_cast<uintptr_t>(hwnd));
    if (topLevel)
        CurrentDisplay().TopLevelDestroyed(hwnd);
}

}  // namespace

// Refuses a null or empty name, a missing procedure, or a name already registered (compared
// ignoring case). Only the fields copied here are kept.
BOOL RegisterClass(const WNDCLASS* wc)
{
    if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc)
        return FALSE;
    if (FindClass(wc->lpszClassName))
        return FALSE;  // already registered, as documented
    auto c = std::make_shared<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    Registry().classes.push_back(std::move(c));
    return TRUE;
}

// The instance is ignored, and the lookup is by name alone. lpszClassName points into the
// registered class's string, so it stays valid only while that class object lives.
BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wc)
{
    auto c = FindClass(className);
    if (!c || !wc)
        return FALSE;
    *wc = WNDCLASS{c->style, c->proc, 0, 0, nullptr, c->icon, c->cursor, c->background, nullptr, c->name.c_str()};
    return TRUE;
}

// Validates the class and parent, applies defaults and adds the record hidden. It links the record
// into the z-order, binds any pending object and tells the display. Next it fixes a top-level's
// size, then sends WM_NCCREATE, recomputes the client area, and sends WM_CREATE, WM_SIZE and
// WM_MOVE. It shows the window last if asked. Any step may destroy the window, so each is followed
// by a check.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    auto cls = FindClass(className);
    bool child = style & WS_CHILD;
    // A child needs a live parent. A top-level may pass a parent handle as its owner, but that
    // handle must exist.
    if (!cls || (child && !FindWindow(parent)) || (parent && !FindWindow(parent))) {
        TakePendingObject();  // a failed creation binds nothing
        return nullptr;
    }
    // CW_USEDEFAULT in x places the window at 0,0 and y is ignored. In width it gives 640x480, and
    // height is ignored.
    if (x == CW_USEDEFAULT) {
        x = y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = 640;
        height = 480;
    }
    auto record = std::make_unique<WindowRecord>();
    record->windowClass = cls;
    record->proc = cls->proc;
    // WS_VISIBLE stays off through the creation messages. The ShowWindow at the end sends
    // WM_SHOWWINDOW and activates a top-level.
    record->style = style & ~WS_VISIBLE;  // shown last, once created
    record->exStyle = exStyle;
    // The same argument is an id for a child and a menu for a top-level.
    record->id = child ? reinterpret_cast<UINT_PTR>(menuOrId) : 0;
    record->menu = child ? nullptr : menuOrId;
    record->text = windowName ? windowName : "";
    record->window = {x, y, x + width, y + height};
    // The client area starts as the whole window until RecalcClient, after WM_NCCREATE, replaces
    // it.
    record->client = {0, 0, width, height};
    if (child) {
        record->parent = parent;
    } else if (parent) {
        // A top-level's owner is always a top-level window.
        HWND owner = parent;
        // Climbs from the given parent through child windows to the first top-level. Passing an
        // edit control inside dialog D makes D the owner.
        while (WindowRecord* o = FindWindow(owner)) {
            if (!(o->style & WS_CHILD))
                break;
            owner = o->parent;
        }
        record->owner = owner;
    }
    WindowRecord* w = record.get();
    // The table's key becomes the handle, and a zero key is returned as null. The record itself is
    // reached through w, since record was moved from.
    HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(Registry().windows.Add(std::move(record))));
    if (!hwnd)
        return nullptr;
    w->self = hwnd;
    // A new child goes to the bottom (creation order is tab order); a new top-level on top.
    if (child)
        SiblingsOf(parent).push_back(hwnd);
    else
        Registry().topLevels.insert(Registry().topLevels.begin(), hwnd);
    BindPendingObject(*w);
    // The display learns of a top-level before any message is sent to it.
    if (!child)
        CurrentDisplay().TopLevelCreated(hwnd);

    // CREATESTRUCT takes the position and size after the CW_USEDEFAULT defaults but before any
    // clamping or maximising below.
    CREATESTRUCT cs{param, instance, menuOrId, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                    className, exStyle};
    // The track-size clamp and the maximised rectangle are applied before WM_NCCREATE, so the
    // first client calculation sees the final size. With WS_THICKFRAME, a width of 50 and a
    // minimum track width of 100, the window is made 100 wide.
    if (!child) {
        MINMAXINFO mmi = QueryMinMaxInfo(hwnd);
        if (!(w = FindWindow(hwnd)))
            return nullptr;
        if (style & WS_THICKFRAME) {
            SIZE size = ClampToTrackSize(mmi, width, height);
            w->window = {x, y, x + size.cx, y + size.cy};
            w->client = {0, 0, size.cx, size.cy};
        }
        if (style & WS_MAXIMIZE) {
            w->restored = w->window;
            w->window = MaximizedRect(mmi);
            w->client = {0, 0, w->window.right - w->window.left, w->window.bottom - w->window.top};
        }
    }
    // A FALSE from WM_NCCREATE, or -1 from WM_CREATE, abandons the creation. The half-made window
    // is destroyed, which sends it WM_DESTROY and WM_NCDESTROY, and null is returned.
    if (!IsWindow(hwnd) || !::SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    RecalcClient(hwnd);
    if (!IsWindow(hwnd) || ::SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    SendMoveAndSize(hwnd);
    if (!IsWindow(hwnd))
        return nullptr;
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// Returns FALSE for an unknown window or one already being destroyed, which stops re-entry. Owned
// windows go first, then the window is hidden. Next the whole tree is marked, WM_DESTROY is sent
// parent first, and each record is freed after its WM_NCDESTROY, children first.
BOOL DestroyWindow(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w || w->destroying)
        return FALSE;
    w->destroying = true;
    // First the windows it owns.
    std::vector<HWND> owned;
    // The handles are collected first, because destroying removes records from the table being
    // walked.
    Registry().windows.ForEach([&](uint64_t, WindowRecord& r) {
        if (r.owner == hwnd && !r.destroying)
            owned.push_back(r.self);
    });
    for (HWND o : owned)
        DestroyWindow(o);
    // Messages sent while the owned windows were destroyed may have run any code, so the record is
    // fetched again.
    if ((w = FindWindow(hwnd)) && (w->style & WS_VISIBLE)) {
        w->style &= ~WS_VISIBLE;
        WindowHidden(hwnd);
        if (!(w->style & WS_CHILD))
            CurrentDisplay().TopLevelChanged(hwnd);
    }
    std::vector<HWND> tree;
    CollectTree(hwnd, tree);
    // Every window in the tree is marked before any WM_DESTROY, so a procedure that calls
    // DestroyWindow on any of them gets FALSE.
    for (HWND h : tree)
        if (WindowRecord* r = FindWindow(h))
            r->destroying = true;
    // WM_DESTROY parent first; WM_NCDESTROY children first, the window itself last.
    for (HWND h : tree)
        ::SendMessage(h, WM_DESTROY, 0, 0);
    // This is the reverse of the parent-first order: for A(B(C),D) it runs D, C, B, A, freeing
    // each record right after its WM_NCDESTROY.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        ::SendMessage(*it, WM_NCDESTROY, 0, 0);
        FreeRecord(*it);
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FindWindow(hwnd) != nullptr; }

// Follows parent links only while the window is a child, so an owned top-level is never a child of
// its owner, and a window is never its own child.
BOOL IsChild(HWND parent, HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent)
            return TRUE;
        w = FindWindow(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return nullptr;
    // A child reports its parent and a top-level its owner, so a top-level with no owner gives
    // null.
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    WindowRecord* w = FindWindow(hwnd);
    // Refuses top-levels, an unknown new parent, the window itself, and any of its descendants,
    // which would make a loop.
    if (!w || !(w->style & WS_CHILD) || !FindWindow(newParent) || hwnd == newParent || IsChild(hwnd, newParent))
        return nullptr;
    HWND old = w->parent;
    Unlink(*w);
    w->parent = newParent;
    // The window goes to the bottom of its new siblings. No message is sent, and its rectangle,
    // held in parent coordinates, keeps the same offset inside the new parent.
    SiblingsOf(newParent).push_back(hwnd);
    return old;
}

// GW_CHILD gives the topmost child. The sibling commands read the z-order list, front on top, so
// GW_HWNDNEXT is the window just below. Unknown commands give null.
HWND GetWindow(HWND hwnd, UINT cmd)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return nullptr;
    if (cmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER)
        return w->owner;
    const std::vector<HWND>& siblings = SiblingsOf((w->style & WS_CHILD) ? w->parent : nullptr);
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (cmd) {
    case GW_HWNDFIRST: return siblings.empty() ? nullptr : siblings.front();
    case GW_HWNDLAST: return siblings.empty() ? nullptr : siblings.back();
    case GW_HWNDNEXT: return it == siblings.end() || it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings.begin() || it == siblings.end() ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    // A null handle asks for the topmost top-level.
    if (!hwnd)
        return Registry().topLevels.empty() ? nullptr : Registry().topLevels.front();
    return GetWindow(hwnd, GW_CHILD);
}

// Searches direct children only. When ids repeat, the topmost match in z-order wins.
HWND GetDlgItem(HWND dialog, int id)
{
    WindowRecord* w = FindWindow(dialog);
    if (!w)
        return nullptr;
    for (HWND child : w->children)
        if (WindowRecord* c = FindWindow(child); c && c->id == static_cast<UINT_PTR>(id))
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    return w ? static_cast<int>(w->id) : 0;
}

// Copies at most size-1 characters and a terminator, and returns the count copied. A class named
// "Button" with size 4 gives "But" and 3.
int GetClassName(HWND hwnd, LPSTR name, int size)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w || !name || size <= 0)
        return 0;
    int n = std::min(static_cast<int>(w->windowClass->name.size()), size - 1);
    std::memcpy(name, w->windowClass->name.data(), n);
    name[n] = '\0';
    return n;
}

// An unknown window or index gives 0, which looks the same as a stored 0.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default: return 0;
    }
}

// The old value is read first, through GetWindowLongPtr. A style set here changes only the bits:
// nothing is shown, hidden or reframed, and the display is not told. A zero procedure is ignored,
// though the old one is still returned. GWLP_HWNDPARENT falls to the default case and returns 0.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC:
        if (value)
            w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_ID: w->id = static_cast<UINT_PTR>(value); break;
    case GWL_STYLE: w->style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWLP_USERDATA: w->userData = value; break;
    default: return 0;
    }
    return old;
}

LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    // For the style indices, the LONG goes through DWORD first, so a value with the high bit set
    // becomes 0x80000000 rather than sign-extending into a wider LONG_PTR.
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, index == GWL_STYLE || index == GWL_EXSTYLE
                                                                ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                                                                : value));
}

int GetWindowText(HWND hwnd, LPSTR text, int size)
{
    if (!text || size <= 0 || !IsWindow(hwnd))
        return 0;
    // The buffer is emptied first, so a procedure that writes nothing leaves an empty string. The
    // text comes through WM_GETTEXT, so a procedure can supply its own.
    text[0] = '\0';
    return static_cast<int>(::SendMessage(hwnd, WM_GETTEXT, size, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(::SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    if (!IsWindow(hwnd))
        return FALSE;
    // Null text is sent as an empty string.
    return static_cast<BOOL>(::SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

// ---- geometry ----

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    // A child's stored rectangle is relative to its parent's client area, so the parent's client
    // origin in screen terms is added. A top-level's rectangle is used as it stands.
    WindowRecord* w = FindWindow(hwnd);
    if (!w || !rect)
        return FALSE;
    POINT origin{0, 0};
    if (w->style & WS_CHILD)
        ClientToScreen(w->parent, &origin);
    *rect = w->window;
    OffsetRect(rect, origin.x, origin.y);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    if (!point)
        return FALSE;
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return FALSE;
    // Adds each level's window origin and client offset, up to and including the first top-level.
    // For a top-level at (100,50) with client offset (4,23) and a child at (10,10) with client
    // offset (0,0), the child's point (1,2) becomes (115,85).
    for (; w; w = (w->style & WS_CHILD) ? FindWindow(w->parent) : nullptr) {
        point->x += w->window.left + w->client.left;
        point->y += w->window.top + w->client.top;
    }
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    POINT origin{0, 0};
    if (!point || !ClientToScreen(hwnd, &origin))
        return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// A null handle means the screen. The offset is returned packed as two 16-bit words. Mapping from
// an origin of (115,85) to one of (104,73) gives dx 11 and dy 12.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    POINT a{0, 0}, b{0, 0};
    if (from)
        ClientToScreen(from, &a);
    if (to)
        ClientToScreen(to, &b);
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return FALSE;
    WINDOWPOS pos{hwnd, insertAfter, x, y, width, height, flags};
    // Current values fill the ignored fields before WM_WINDOWPOSCHANGING, so the procedure always
    // sees a full rectangle it may change.
    if (flags & SWP_NOMOVE) {
        pos.x = w->window.left;
        pos.y = w->window.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = w->window.right - w->window.left;
        pos.cy = w->window.bottom - w->window.top;
    }
    ::SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(w = FindWindow(hwnd)))
        return FALSE;
    RECT before = w->window;
    // Negative sizes become zero.
    RECT after{pos.x, pos.y, pos.x + std::max(0, pos.cx), pos.y + std::max(0, pos.cy)};
    bool moved = before.left != after.left || before.top != after.top;
    bool sized = (before.right - before.left) != (after.right - after.left) ||
                 (before.bottom - before.top) != (after.bottom - after.top);
    bool raisedTopLevel = false;
    bool raisedChild = false;
    std::vector<HWND> ownedAbove;  // top first
    if (!(pos.flags & SWP_NOZORDER)) {
        std::vector<HWND>& siblings = SiblingsOf((w->style & WS_CHILD) ? w->parent : nullptr);
        // The old index is kept so that raisedChild can tell whether the window moved up.
        const auto placeBefore = std::find(siblings.begin(), siblings.end(), hwnd) - siblings.begin();
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
        // HWND_BOTTOM sends the window to the back, and a sibling handle places it just below that
        // sibling. Anything else, such as null or an unknown handle, puts it on top.
        if (pos.hwndInsertAfter == HWND_BOTTOM)
            siblings.push_back(hwnd);
        else if (auto it = std::find(siblings.begin(), siblings.end(), pos.hwndInsertAfter); it != siblings.end())
            siblings.insert(it + 1, hwnd);
        else
            siblings.insert(siblings.begin(), hwnd);
        if (!(w->style & WS_CHILD)) {
            ownedAbove = PlaceOwnedAbove(hwnd);
            // A top-level counts as raised when it, or the topmost window it owns, ends up at the
            // front.
            raisedTopLevel = siblings.front() == (ownedAbove.empty() ? hwnd : ownedAbove.front());
        }
        raisedChild = (w->style & WS_CHILD) &&
                      std::find(siblings.begin(), siblings.end(), hwnd) - siblings.begin() < placeBefore;
    }
    if (moved || sized)
        WindowMoving(hwnd, pos.flags);
    w->window = after;
    if (sized || (pos.flags & SWP_FRAMECHANGED))
        RecalcClient(hwnd);
    if (!(w = FindWindow(hwnd)))
        return FALSE;
    // Flags for parts that did not change are added, so DefWindowProc sends WM_SIZE and WM_MOVE
    // only for a real change or a frame change.
    if (!moved)
        pos.flags |= SWP_NOMOVE;
    if (!sized)
        pos.flags |= SWP_NOSIZE;
    if ((moved || sized) && (w->style & WS_VISIBLE))
        WindowMoved(hwnd, pos.flags);
    if (pos.flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, SW_SHOWNA);
    if (pos.flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    if (raisedTopLevel) {
        // The display stacks them as the registry does: the window, then what it owns, upwards.
        if (IsWindowVisible(hwnd))
            CurrentDisplay().TopLevelRaised(hwnd);
        // Raised bottom to top, so the topmost owned window is raised last and ends up on top.
        for (auto it = ownedAbove.rbegin(); it != ownedAbove.rend(); ++it)
            if (IsWindowVisible(*it))
                CurrentDisplay().TopLevelRaised(*it);
    }
    // A child raised above its siblings shows what they covered: it is painted again whole, as
    // an MDI child brought to the front over the others must be.
    if (raisedChild && !(pos.flags & SWP_NOREDRAW) && IsWindowVisible(hwnd))
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    ::SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if ((w = FindWindow(hwnd)) && !(w->style & WS_CHILD))
        CurrentDisplay().TopLevelChanged(hwnd);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    // A FALSE repaint adds SWP_NOREDRAW, which here only stops the redraw of a raised child.
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Returns the earlier visibility. SW_RESTORE and SW_SHOWNORMAL on a top-level that is not
// maximised leave its place alone, since Restore returns early.
BOOL ShowWindow(HWND hwnd, int cmd)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return FALSE;
    // A top-level takes its maximised or restored place before it shows; the move tells the
    // display, which shows the maximised state (WS_MAXIMIZE) as its window manager's.
    if (!(w->style & WS_CHILD) && (cmd == SW_MAXIMIZE || cmd == SW_RESTORE || cmd == SW_SHOWNORMAL)) {
        if (cmd == SW_MAXIMIZE)
            Maximize(hwnd);
        else
            Restore(hwnd);
        if (!(w = FindWindow(hwnd)))
            return FALSE;
    }
    // An MDI child maximises inside its MDI client, as WM_MDIMAXIMIZE does.
    if ((w->exStyle & WS_EX_MDICHILD) && cmd == SW_MAXIMIZE) {
        ::SendMessage(w->parent, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hwnd), 0);
        if (!(w = FindWindow(hwnd)))
            return FALSE;
    }
    bool wasVisible = w->style & WS_VISIBLE;
    // Every command except SW_HIDE shows the window; SW_MINIMIZE shows it too, and IsIconic is
    // always FALSE.
    bool show = cmd != SW_HIDE;
    if (show != wasVisible) {
        ::SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
        if (!(w = FindWindow(hwnd)))
            return wasVisible;
        // The hooks see the window visible in both cases: WS_VISIBLE is set before WindowShown and
        // cleared after WindowHidden.
        if (show) {
            w->style |= WS_VISIBLE;
            WindowShown(hwnd);
        } else {
            WindowHidden(hwnd);
            w->style &= ~WS_VISIBLE;
        }
        if (!(w->style & WS_CHILD))
            CurrentDisplay().TopLevelChanged(hwnd);
        // Showing a top-level activates it, unless asked not to.
        if (show && !(w->style & WS_CHILD) && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINIMIZED)
            SetActiveWindow(hwnd);
    }
    return wasVisible;
}

BOOL IsZoomed(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

BOOL IsIconic(HWND) { return FALSE; }

// Minimised and maximised positions are not tracked and read as -1. The normal position is the
// restore rectangle while maximised.
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w || !placement)
        return FALSE;
    bool maximized = w->style & WS_MAXIMIZE;
    *placement = WINDOWPLACEMENT{};
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->showCmd = maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    placement->rcNormalPosition = maximized ? w->restored : w->window;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w || !placement)
        return FALSE;
    // While maximised, only the restore rectangle changes. Then SW_SHOWNORMAL restores the window
    // to that new rectangle through Restore.
    const RECT& normal = placement->rcNormalPosition;
    if (w->style & WS_MAXIMIZE)
        w->restored = normal;
    else
        MoveWindow(hwnd, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top, TRUE);
    UINT cmd = placement->showCmd;
    // Minimise commands become SW_SHOWNORMAL.
    if (cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE)
        cmd = SW_SHOWNORMAL;
    ShowWindow(hwnd, static_cast<int>(cmd));
    return TRUE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return FALSE;
    // Visible only when the window and each ancestor up to its top-level carry WS_VISIBLE.
    for (; w; w = (w->style & WS_CHILD) ? FindWindow(w->parent) : nullptr)
        if (!(w->style & WS_VISIBLE))
            return FALSE;
    return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return FALSE;
    bool wasDisabled = w->style & WS_DISABLED;
    // Returns the earlier disabled state. Asking for the current state changes nothing and sends
    // no WM_ENABLE.
    if (wasDisabled == !enable)
        return wasDisabled;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // The hooks hear of a disable before WM_ENABLE goes out; an enable tells them nothing.
    if (!enable)
        WindowDisabled(hwnd);
    ::SendMessage(hwnd, WM_ENABLE, enable, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    return w && !(w->style & WS_DISABLED);
}

// ---- default processing ----

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return 0;
    // A top-level's menu bar: its part of the frame, its clicks and its menu loop.
    if (LRESULT result = 0; MenuBarDefault(*w, message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_NCCALCSIZE: {
        // wParam does not matter: the RECT comes first in NCCALCSIZE_PARAMS, so the same pointer
        // works for both forms.
        RECT* r = reinterpret_cast<RECT*>(lParam);  // rgrc[0] either way
        if (!r)
            return 0;
        RECT in = NonClientInsets(w->style, w->exStyle);
        r->left += in.left;
        r->top += in.top;
        r->right -= in.right;
        r->bottom -= in.bottom;
        return 0;
    }
    case WM_WINDOWPOSCHANGING: {
        WINDOWPOS* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // A maximised window's size is ptMaxSize; a resizable one stays within its track sizes.
        if (pos && !(pos->flags & SWP_NOSIZE) && !(w->style & (WS_CHILD | WS_MAXIMIZE)) && (w->style & WS_THICKFRAME)) {
            SIZE size = ClampToTrackSize(QueryMinMaxInfo(hwnd), pos->cx, pos->cy);
            pos->cx = size.cx;
            pos->cy = size.cy;
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        // WM_SIZE and WM_MOVE come only from here, so a procedure that handles WM_WINDOWPOSCHANGED
        // without passing it on gets neither.
        if (pos && (!(pos->flags & SWP_NOSIZE) || !(pos->flags & SWP_NOMOVE) || (pos->flags & SWP_FRAMECHANGED)))
            SendMoveAndSize(hwnd);
        return 0;
    }
    case WM_SETTEXT: {
        std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        // Setting the same text again tells no one, but still returns TRUE.
        if (text != w->text) {
            w->text = std::move(text);
            if (!(w->style & WS_CHILD))
                CurrentDisplay().TopLevelChanged(hwnd);
            else
                FrameChanged(hwnd);
        }
        return TRUE;
    }
    case WM_GETTEXT: {
        LPSTR buffer = reinterpret_cast<LPSTR>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // wParam is the buffer size including the terminator. "Hello" with 4 gives "Hel" and 3.
        size_t n = std::min(w->text.size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(buffer, w->text.data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_SETICON: {
        // Any wParam other than ICON_BIG picks the small icon. The display is told only when a
        // top-level's icon actually changes.
        HICON& slot = wParam == ICON_BIG ? w->bigIcon : w->smallIcon;
        HICON previous = std::exchange(slot, reinterpret_cast<HICON>(lParam));
        if (previous != slot && !(w->style & WS_CHILD))
            CurrentDisplay().TopLevelChanged(hwnd);
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->bigIcon : w->smallIcon);
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel passes from child to parent until it reaches a top-level, which returns 0.
        return (w->style & WS_CHILD) ? ::SendMessage(w->parent, message, wParam, lParam) : 0;
    // The menu bar's keys, wherever the focus is: F10, Alt pressed and released alone, and
    // Alt+letter ask for the bar, and a child passes the request up to the window that holds it.
    case WM_SYSKEYDOWN:
        // GetKeyState is negative while a key is down, so Shift+F10 and Ctrl+F10 do not ask for
        // the menu.
        if (wParam == VK_F10 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0)
            ::SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_SYSKEYUP:
        if (wParam == VK_MENU && TakeAltReleasedAlone())
            ::SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_SYSCHAR:
        ::SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of the command are masked off before the comparison. A child forwards
        // the request, so it climbs to its top-level.
        if ((wParam & 0xFFF0) == SC_KEYMENU && (w->style & WS_CHILD))
            return ::SendMessage(w->parent, message, wParam, lParam);
        return 0;
    case WM_ACTIVATEAPP:
        // Losing activation clears the remembered Alt press.
        if (!wParam)
            ForgetAltPress();  // the release may come to the window the user switched to
        return 0;
    default:
        // Painting, input and any other message go to the shared default handling.
        return DefaultPaintAndInput(*w, message, wParam, lParam);
    }
}
