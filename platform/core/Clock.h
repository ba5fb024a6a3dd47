#pragma once
// The clock seams: everything that reads the time goes through here, so a test can fix it.
// Wall time is seconds since 1970 (UTC); the monotonic clock counts milliseconds from an
// arbitrary start and never goes back (timers and message times use it).

#include "platform/core/Types.h"

#include <cstdint>

namespace platform::core {

class ClockSource
{
public:
    virtual ~ClockSource() = default;
    virtual int64_t WallSeconds() = 0;
    virtual uint64_t MonotonicMilliseconds() = 0;
};

// Null puts the system clock back.
void SetClockSource(ClockSource* source);

int64_t WallClockSeconds();
uint64_t MonotonicMilliseconds();

// A clock that moves only when told; it installs itself for its lifetime.
class FakeClock : public ClockSource
{
public:
    explicit FakeClock(int64_t wallSeconds = 1700000000, uint64_t monotonicMs = 1000);
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    int64_t WallSeconds() override { return m_wallSeconds; }
    uint64_t MonotonicMilliseconds() override { return m_monotonicMs; }

    void SetWallSeconds(int64_t seconds);
    // Moves both clocks forward.
    void Advance(uint64_t milliseconds);

private:
    int64_t m_wallSeconds;
    uint64_t m_subSecondMs = 0;
    uint64_t m_monotonicMs;
    ClockSource* m_previous;
};

} // namespace platform::core

// Milliseconds of the monotonic clock, wrapping at 2^32 as the system call does.
DWORD GetTickCount();
