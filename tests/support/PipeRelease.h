#pragma once
// A guard for tests that put a named pipe where the program reads a file: a read that waits on the
// pipe is let go (and the guard says so) instead of holding the test for ever.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace trov::test {

// Makes a named pipe at the path, in place of whatever is there; false when it cannot.
bool MakePipeAt(const std::string& path);
// Whether the path is still a named pipe.
bool IsPipe(const std::string& path);

// From its construction on, after a short grace, opens the writing end of each pipe whenever
// something holds its reading end: an open that waits on the pipe then ends, and a read finds the
// pipe empty. A reader that never opens a pipe is never let go.
class PipeRelease
{
public:
    explicit PipeRelease(std::vector<std::string> pipes);
    ~PipeRelease();
    PipeRelease(const PipeRelease&) = delete;
    PipeRelease& operator=(const PipeRelease&) = delete;

    // Whether a reader held one of the pipes and was let go; stops watching.
    bool LetGo();

private:
    std::vector<std::string> m_pipes;
    std::atomic<bool> m_done = false;
    std::atomic<bool> m_letGo = false;
    std::thread m_watch;
};

} // namespace trov::test
