/*
 * Decides which window holds the pointer, and tells the display only when that holder changes. An
 * explicit capture wins; otherwise the innermost live menu level holds it. A MenuTracking pushes
 * its popup when it is built and removes it when destroyed, and both steps call
 * PointerHolderChanged.
 */
#include "platform/ui/internal/PointerGrab.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Display.h"
#include "platform/ui/Input.h"

namespace platform::ui {

namespace {

struct GrabState {
    std::vector<HWND> tracking;  // open menu levels, outermost first
    HWND told = nullptr;         // the holder the display knows of
};

GrabState& State()
{
    static GrabState state;
    return state;
}

// Scans from the back, the innermost level, and skips popups already destroyed so the next outer
// level takes over.
HWND Holder()
{
    if (HWND capture = GetCapture())
        return capture;
    const std::vector<HWND>& tracking = State().tracking;
    for (auto it = tracking.rbegin(); it != tracking.rend(); ++it)
        if (IsWindow(*it))
            return *it;
    return nullptr;
}

}  // namespace

MenuTracking::MenuTracking(HWND popup) : m_popup(popup)
{
    State().tracking.push_back(popup);
    PointerHolderChanged();
}

MenuTracking::~MenuTracking()
{
    std::vector<HWND>& tracking = State().tracking;
    tracking.erase(std::remove(tracking.begin(), tracking.end(), m_popup), tracking.end());
    PointerHolderChanged();
}

HWND OutsidePressTarget()
{
    if (GetCapture())
        return nullptr;
    for (HWND popup : State().tracking)
        if (IsWindow(popup))
            return GetWindow(popup, GW_OWNER);
    return nullptr;
}

void PointerHolderChanged()
{
    GrabState& s = State();
    HWND holder = Holder();
    // Comparing with the last reported holder stops a repeat of the same window from notifying the
    // display again.
    if (holder == s.told)
        return;
    s.told = holder;
    CurrentDisplay().CaptureChanged(holder);
}

}  // namespace platform::ui
