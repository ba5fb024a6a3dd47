/*
 * Waits on the wait handles: in tests it polls without waiting; when sleeping it waits until the
 * deadline, but never longer than a second. Example: a deadline 5000 ms away waits 1000.
 */
#include "platform/display/HeadlessDisplay.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/ui/WaitHandles.h"

namespace platform::headless {

namespace {
constexpr uint64_t kLongestSleep = 1000;
}

bool HeadlessDisplay::Wait(uint64_t deadline)
{
    if (!m_sleeps)
        return ui::PollWaitHandles(0);
    uint64_t now = core::MonotonicMilliseconds();
    uint64_t timeout = deadline <= now ? 0 : std::min(deadline - now, kLongestSleep);
    return ui::PollWaitHandles(static_cast<int>(timeout));
}

}  // namespace platform::headless
