/*
 * Runs the second side of the instance-lock tests. ProbedMainWindow counts, and may answer, a
 * registered probe message. StartSecondInstance forks a child that takes the same lock and
 * reports, through its exit status, how its probe ended. ServeUntilExit keeps the parent's waits
 * served until that child ends. The parent must call ServeUntilExit right after starting the
 * child, so the child's probe has someone to answer it.
 */
#include "tests/platform/shell/SecondInstance.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/ui/WaitHandles.h"

namespace trov::test {

const char* const kProbe = "TEST_PROBE-{3F2A}";

namespace {
// This is set at static initialisation, before any fork, so the child holds the same number as the
// parent's message map.
UINT g_probeMessage = RegisterWindowMessage(kProbe);
}

BEGIN_MESSAGE_MAP(ProbedMainWindow, CWnd)
ON_REGISTERED_MESSAGE(g_probeMessage, OnProbe)
END_MESSAGE_MAP()

LRESULT ProbedMainWindow::OnProbe(WPARAM, LPARAM)
{
    ++probes;
    // The probe is counted whether or not it is answered.
    return answers ? g_probeMessage : 0;
}

pid_t StartSecondInstance(const std::string& name, const std::string& runtimeFolder, const std::string& whyFile)
{
    // The child leaves only through _exit. This skips atexit handlers and static destructors,
    // including the test framework's, which belong to the parent.
    pid_t child = fork();
    if (child == 0) {
        platform::shell::InstanceLock lock(name, runtimeFolder);
        // If the lock comes out first here, the parent did not hold it, which is reported as
        // kWronglyFirst.
        if (lock.IsFirst())
            _exit(kWronglyFirst);
        std::string why;
        switch (lock.ProbeFirst(kProbe, "/runs/a\tb.drk", &why)) {
        case platform::shell::InstanceLock::Probe::Answered:
            _exit(kReached);
        case platform::shell::InstanceLock::Probe::NotAnswered:
            _exit(kNotAnswered);
        case platform::shell::InstanceLock::Probe::Unreachable:
            // The probe's reason is saved only for the Unreachable case, and only when a file is
            // named.
            if (!whyFile.empty())
                std::ofstream(whyFile, std::ios::binary) << why;
            _exit(kUnreachable);
        }
        // This is reached only if ProbeFirst returns a value outside the three cases above.
        _exit(kNotAnswered);
    }
    return child;
}

POINT NoButton(HWND box)
{
    RECT client;
    GetClientRect(box, &client);
    // For a client area 300 by 100, this gives (190, 76). The 40 is half the 6-pixel gap plus half
    // of a 75-pixel button, rounded down.
    return {client.right / 2 + 40, client.bottom - 24};
}

int ServeUntilExit(pid_t child)
{
    // There are 500 rounds of a 10 ms poll, so the wait lasts about five seconds. Each round
    // serves the parent's waits, then checks without blocking whether the child has ended. A child
    // killed by a signal gives -1.
    for (int i = 0; i < 500; ++i) {
        platform::ui::PollWaitHandles(10);
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // On timeout, the child is killed and reaped so it does not linger, and -1 stands for no
    // result.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

}  // namespace trov::test
