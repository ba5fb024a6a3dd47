/*
 * Reruns an operation with its n-th file call, counted by the platform seam, armed to fail or to
 * kill, raising n until a run no longer reaches it. Fault walks stay in process and ask
 * FileFaultFired whether call n was reached. Kill walks fork, so SIGKILL ends only the child, and
 * a clean child exit ends the walk. WALK_LIMIT turns an endless retry into an exception.
 */
#include "tests/support/FileFaultWalk.h"

#include "platform/core/FileCalls.h"
#include "platform/core/FileSystem.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace trov::test {

namespace {

// A walk that never ends means an operation that retries a failed call for ever.
constexpr unsigned WALK_LIMIT = 100000;

} // namespace

unsigned WalkFileFaults(int osError, const std::function<bool()>& operation,
                        const std::function<void(unsigned n, bool result)>& check, const std::function<void()>& prepare)
{
    for (unsigned n = 1; n < WALK_LIMIT; ++n) {
        if (prepare)
            prepare();
        platform::core::ArmFileFault(n, osError);
        const bool result = operation();
        const bool fired = platform::core::FileFaultFired();
        // Disarmed before check runs, so the check's own file calls cannot trip the armed fault.
        platform::core::DisarmFileFault();
        // Call n was never reached, so each of the previous n-1 runs injected one failure; for
        // example an operation of three calls returns 3 at n = 4.
        if (!fired)
            return n - 1;
        check(n, result);
    }
    throw std::runtime_error("the file-fault walk did not end");
}

unsigned WalkFileKills(const std::function<void()>& operation, const std::function<void(unsigned n)>& check,
                       const std::function<void()>& finished, const std::function<void()>& prepare, unsigned calls)
{
    for (unsigned n = 1; n < WALK_LIMIT; ++n) {
        if (prepare)
            prepare();
        const pid_t child = fork();
        if (child < 0)
            throw std::runtime_error("cannot fork");
        if (child == 0) {
            platform::core::ArmFileKill(n, calls);
            operation();
            _exit(0);
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            check(n);
            continue;
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("the child of the kill walk failed");
        if (finished)
            finished();
        return n - 1;
    }
    throw std::runtime_error("the kill walk did not end");
}

std::vector<std::string> SaveTemporariesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    // Errors opening the folder are ignored, giving an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        std::string name = entry.path().filename().string();
        if (platform::core::IsSaveTemporaryName(name))
            names.push_back(name);
    }
    return names;
}

} // namespace trov::test
