#pragma once
// The display of tests and of runs without DISPLAY: every top-level paints into memory and
// nothing is shown. Nothing ever comes from outside, so waiting returns at once.

#include "platform/ui/Display.h"

namespace platform::headless {

class HeadlessDisplay : public ui::Display {
public:
    void Present(HWND, const RECT&) override { ++m_presents; }
    bool Wait(uint64_t) override { return false; }
    int Presents() const { return m_presents; }

private:
    int m_presents = 0;
};

}  // namespace platform::headless
