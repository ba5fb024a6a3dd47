#pragma once
// Window timers on the monotonic clock seam.

#include "platform/ui/WindowApi.h"

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Keys on (window, id) and replaces an existing timer; returns id, or 0 on failure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

namespace platform::ui {
// The due time (monotonic ms) of the earliest timer; false when there is none.
bool NextTimerDue(uint64_t& due);
}  // namespace platform::ui
