#pragma once
// A thread kept for the program's life that takes one piece of work while the caller does
// another: the raster splits its longest drawings in two with it, so that a redraw on a machine
// of two processors waits for half of them.

#include <functional>

namespace platform::gdi {

class SideThread {
public:
    // Runs `side` on the kept thread and `own` on the caller, and returns when both have ended.
    // Both run on the caller, one after the other, where this process may use only one
    // processor, where the thread cannot start, and while another caller has it.
    static void RunBeside(const std::function<void()>& own, const std::function<void()>& side);
};

}  // namespace platform::gdi
