/*
 * Keeps window timers in the window registry's timer list. Each timer is keyed by window and id
 * and holds an absolute due time on the monotonic clock. NextTimerDue answers the earliest of
 * these times.
 */
#include "platform/ui/Timers.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/ui/internal/WindowRecord.h"

using namespace platform::ui;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (hwnd && !FindWindow(hwnd))
        return 0;
    // A windowless timer with id 0 gets id 1, because a returned 0 would mean failure.
    if (!hwnd && id == 0)
        id = 1;
    // Windows clamps tiny periods; a zero period would fire on every pass of the loop.
    elapse = std::max<UINT>(elapse, 10);
    // The due time is absolute, and resetting an existing timer restarts its period from now: an
    // elapse of 0 becomes 10, so it is due at now + 10 ms.
    uint64_t due = platform::core::MonotonicMilliseconds() + elapse;
    auto& timers = Registry().timers;
    for (Timer& t : timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t = Timer{hwnd, id, elapse, due, proc};
            return id;
        }
    }
    timers.push_back(Timer{hwnd, id, elapse, due, proc});
    return id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    auto& timers = Registry().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end())
        return FALSE;
    timers.erase(it);
    return TRUE;
}

namespace platform::ui {

bool NextTimerDue(uint64_t& due)
{
    const auto& timers = Registry().timers;
    if (timers.empty())
        return false;
    due = std::min_element(timers.begin(), timers.end(), [](const Timer& a, const Timer& b) {
              return a.due < b.due;
          })->due;
    return true;
}

}  // namespace platform::ui
