/*
 * Keeps one table, for the whole process, from windows to their COleDropTarget objects, and turns
 * a display's reports of a drag from another program into the targets' enter, over, leave and drop
 * calls. RegisterDropTarget and RevokeDropTarget fill the table and tell the display which
 * top-level changed. DragOver finds the innermost registered window under the pointer. It leaves
 * the previous target and then enters the new one or moves over it. Drop first runs one last
 * DragOver, then hands the data to the target. Entries of windows destroyed without revoking are
 * erased when a lookup meets them.
 */
#include "platform/ui/DropTargets.h"

#include <map>

#include "platform/ui/CWnd.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"

namespace platform::ui {

namespace {

// Holds one drag at a time. `data` is rebuilt from the offer's formats on each enter, so
// OnDragOver and OnDrop get the same object the target saw in OnDragEnter.
struct DragState {
    std::map<HWND, COleDropTarget*> targets;
    HWND over = nullptr;  // the target the drag is over now
    COleDataObject data;
};

DragState& State()
{
    static DragState state;
    return state;
}

bool IsChildWindow(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) != 0; }

// The climb stops at the first window without WS_CHILD, whether it is a top-level or a popup.
HWND TopLevelOf(HWND hwnd)
{
    while (hwnd && IsChildWindow(hwnd))
        hwnd = GetParent(hwnd);
    return hwnd;
}

COleDropTarget* TargetOf(HWND hwnd)
{
    DragState& s = State();
    auto it = s.targets.find(hwnd);
    if (it == s.targets.end())
        return nullptr;
    if (!IsWindow(hwnd)) {
        s.targets.erase(it);  // destroyed without revoking
        return nullptr;
    }
    return it->second;
}

// The innermost registered window under the point: the window there or its nearest registered
// ancestor within the same top-level.
HWND TargetWindowAt(POINT screen)
{
    // The walk ends at the first window without WS_CHILD, so a registered owner or a window of
    // another top-level is never chosen.
    for (HWND hwnd = WindowFromPoint(screen); hwnd; hwnd = IsChildWindow(hwnd) ? GetParent(hwnd) : nullptr)
        if (TargetOf(hwnd))
            return hwnd;
    return nullptr;
}

CPoint ClientPoint(HWND hwnd, POINT screen)
{
    CPoint p(screen);
    ScreenToClient(hwnd, &p);
    return p;
}

// `over` is cleared before OnDragLeave runs, so a handler that revokes or starts a new drag sees
// no target in progress.
void LeaveCurrent()
{
    DragState& s = State();
    HWND over = s.over;
    s.over = nullptr;
    if (COleDropTarget* target = over ? TargetOf(over) : nullptr)
        target->OnDragLeave(CWnd::FromHandle(over));
}

}  // namespace

bool RegisterDropTarget(HWND hwnd, COleDropTarget* target)
{
    // A second registration for a live window fails. A destroyed window's entry is erased by
    // TargetOf, so a reused handle can register again.
    if (!IsWindow(hwnd) || TargetOf(hwnd))
        return false;
    State().targets[hwnd] = target;
    CurrentDisplay().DropTargetsChanged(TopLevelOf(hwnd));
    return true;
}

void RevokeDropTarget(HWND hwnd)
{
    DragState& s = State();
    if (s.over == hwnd)
        s.over = nullptr;  // the target is going away: nothing is left to tell
    if (s.targets.erase(hwnd) && IsWindow(hwnd))
        CurrentDisplay().DropTargetsChanged(TopLevelOf(hwnd));
}

bool HasDropTarget(HWND top)
{
    for (auto it = State().targets.begin(); it != State().targets.end(); ++it)
        if (IsWindow(it->first) && TopLevelOf(it->first) == top)
            return true;
    return false;
}

DROPEFFECT DragOver(POINT screen, const DragOffer& offer)
{
    DragState& s = State();
    HWND hwnd = TargetWindowAt(screen);
    // The old target hears OnDragLeave before the new one hears OnDragEnter.
    if (hwnd != s.over)
        LeaveCurrent();
    COleDropTarget* target = hwnd ? TargetOf(hwnd) : nullptr;
    if (!target)
        return DROPEFFECT_NONE;
    CWnd* wnd = CWnd::FromHandle(hwnd);
    DROPEFFECT effect;
    if (hwnd != s.over) {
        s.over = hwnd;
        s.data = COleDataObject(offer.formats);
        effect = target->OnDragEnter(wnd, &s.data, offer.keyState, ClientPoint(hwnd, screen));
    } else {
        effect = target->OnDragOver(wnd, &s.data, offer.keyState, ClientPoint(hwnd, screen));
    }
    // A target cannot do what the source does not allow.
    return effect & offer.allowed;
}

void DragLeave() { LeaveCurrent(); }

DROPEFFECT Drop(POINT screen, const DragOffer& offer)
{
    DragState& s = State();
    // The drop point counts as a last move, so a drop onto a new window enters it first. The
    // effect the target answers there is the one it is asked to carry out.
    DROPEFFECT effect = DragOver(screen, offer);
    HWND hwnd = s.over;
    COleDropTarget* target = hwnd ? TargetOf(hwnd) : nullptr;
    if (!target)
        return DROPEFFECT_NONE;
    // The target refused at the drop point, so it hears a leave instead of a drop.
    if (effect == DROPEFFECT_NONE) {
        LeaveCurrent();
        return DROPEFFECT_NONE;
    }
    // Cleared before dropping, so a later DragLeave does not tell the dropped-on target to leave.
    s.over = nullptr;
    CWnd* wnd = CWnd::FromHandle(hwnd);
    CPoint point = ClientPoint(hwnd, screen);
    DROPEFFECT done = target->OnDropEx(wnd, &s.data, effect, offer.allowed, point);
    // When OnDropEx answers -1, OnDrop decides instead: TRUE carries out the effect that DragOver
    // agreed on.
    if (done == static_cast<DROPEFFECT>(-1))
        done = target->OnDrop(wnd, &s.data, effect, point) ? effect : DROPEFFECT_NONE;
    // For example, allowed COPY and an answer of COPY|MOVE give COPY.
    return done & offer.allowed;
}

}  // namespace platform::ui
