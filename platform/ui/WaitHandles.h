#pragma once
// Outside events the message loop waits for besides the display: a file descriptor that becomes
// readable runs its callback on the UI thread, inside the wait (so a callback may send or post
// messages). Displays poll them with their own connection.

#include <functional>

namespace platform::ui {

using WaitCallback = std::function<void()>;

// Watches fd until removed; a second registration of the same fd replaces the callback.
void AddWaitHandle(int fd, WaitCallback callback);
void RemoveWaitHandle(int fd);

// Waits until a wait handle or extraFd (-1: none) is readable or timeoutMs passes (-1: no limit),
// then runs the callbacks of the ready handles. True when anything became ready; extraReady tells
// whether extraFd did. With no handle and no extraFd and no limit it returns false at once.
bool PollWaitHandles(int timeoutMs, int extraFd = -1, bool* extraReady = nullptr);

}  // namespace platform::ui
