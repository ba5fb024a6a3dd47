/*
 * Routes wall-clock and monotonic time through one replaceable ClockSource, which starts as the
 * system clock. FakeClock installs itself when constructed and restores the previous source on
 * destruction only if it is still current, so nested fakes unwind when destroyed in reverse order.
 */
#include "platform/core/Clock.h"

#include <ctime>

namespace platform::core {

namespace {

class SystemClock : public ClockSource
{
public:
    int64_t WallSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }
    uint64_t MonotonicMilliseconds() override
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    }
};

ClockSource* SystemSource()
{
    static SystemClock system;
    return &system;
}

ClockSource*& CurrentSource()
{
    // The function-local static is initialized on first use, independent of static initialization
    // order across files.
    static ClockSource* current = SystemSource();
    return current;
}

} // namespace

void SetClockSource(ClockSource* source)
{
    // Null restores the system clock.
    CurrentSource() = source ? source : SystemSource();
}

int64_t WallClockSeconds()
{
    return CurrentSource()->WallSeconds();
}

uint64_t MonotonicMilliseconds()
{
    return CurrentSource()->MonotonicMilliseconds();
}

FakeClock::FakeClock(int64_t wallSeconds, uint64_t monotonicMs)
    : m_wallSeconds(wallSeconds), m_monotonicMs(monotonicMs), m_previous(CurrentSource())
{
    SetClockSource(this);
}

FakeClock::~FakeClock()
{
    if (CurrentSource() == this)
        CurrentSource() = m_previous;
}

void FakeClock::SetWallSeconds(int64_t seconds)
{
    m_wallSeconds = seconds;
    m_subSecondMs = 0;
}

// Wall time moves in whole seconds carried from the sub-second remainder: Advance(1500) from zero
// adds 1 second and keeps 500, and Advance(600) then adds 1 more, leaving 100.
void FakeClock::Advance(uint64_t milliseconds)
{
    m_monotonicMs += milliseconds;
    m_subSecondMs += milliseconds;
    m_wallSeconds += static_cast<int64_t>(m_subSecondMs / 1000);
    m_subSecondMs %= 1000;
}

} // namespace platform::core

// Truncated to 32 bits, so it wraps after about 49.7 days.
DWORD GetTickCount()
{
    return static_cast<DWORD>(platform::core::MonotonicMilliseconds());
}
