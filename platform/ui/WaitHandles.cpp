#include "platform/ui/WaitHandles.h"

#include <cerrno>
#include <map>
#include <poll.h>
#include <vector>

namespace platform::ui {

namespace {

// Never destroyed: objects of static storage made before it (the application's single-instance
// lock) remove their handles from their destructors, also when the program ends through exit(),
// as Xlib ends it when the X server goes away.
std::map<int, WaitCallback>& Handles()
{
    static auto* handles = new std::map<int, WaitCallback>;
    return *handles;
}

}  // namespace

void AddWaitHandle(int fd, WaitCallback callback)
{
    if (fd >= 0 && callback)
        Handles()[fd] = std::move(callback);
}

void RemoveWaitHandle(int fd) { Handles().erase(fd); }

bool PollWaitHandles(int timeoutMs, int extraFd, bool* extraReady)
{
    if (extraReady)
        *extraReady = false;
    std::vector<pollfd> fds;
    for (const auto& [fd, callback] : Handles())
        fds.push_back(pollfd{fd, POLLIN, 0});
    if (extraFd >= 0)
        fds.push_back(pollfd{extraFd, POLLIN, 0});
    if (fds.empty() && timeoutMs < 0)
        return false;
    int n;
    do
        n = poll(fds.data(), fds.size(), timeoutMs);
    while (n < 0 && errno == EINTR);
    if (n <= 0)
        return false;
    for (const pollfd& p : fds) {
        if (!(p.revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        if (p.fd == extraFd) {
            if (extraReady)
                *extraReady = true;
            continue;
        }
        // A callback may remove handles, its own included: look it up afresh and keep a copy.
        auto it = Handles().find(p.fd);
        if (it != Handles().end()) {
            WaitCallback callback = it->second;
            callback();
        }
    }
    return true;
}

}  // namespace platform::ui
