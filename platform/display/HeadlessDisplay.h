#pragma once
// The display of tests and of runs without DISPLAY: every top-level paints into memory and
// nothing is shown. In tests nothing comes from outside, so waiting returns at once; a program run
// without DISPLAY sleeps in its waits (on the wait handles, a second at a time) instead of spinning.

#include "platform/ui/Display.h"

namespace platform::headless {

class HeadlessDisplay : public ui::Display {
public:
    void Present(HWND, const RECT&) override { ++m_presents; }
    explicit HeadlessDisplay(bool sleepsWhenIdle = false) : m_sleeps(sleepsWhenIdle) {}
    bool Wait(uint64_t deadline) override;
    int Presents() const { return m_presents; }

private:
    int m_presents = 0;
    bool m_sleeps = false;
};

}  // namespace platform::headless
