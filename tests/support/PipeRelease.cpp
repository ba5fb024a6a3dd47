#include "tests/support/PipeRelease.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace trov::test {

namespace {

// Long enough for a read that returns by itself to have returned on a loaded machine.
constexpr auto GRACE = std::chrono::seconds(2);
constexpr auto TICK = std::chrono::milliseconds(20);

} // namespace

bool MakePipeAt(const std::string& path)
{
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
        return false;
    return mkfifo(path.c_str(), 0600) == 0;
}

bool IsPipe(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

PipeRelease::PipeRelease(std::vector<std::string> pipes) : m_pipes(std::move(pipes))
{
    m_watch = std::thread([this] {
        for (auto waited = std::chrono::milliseconds(0); waited < GRACE && !m_done; waited += TICK)
            std::this_thread::sleep_for(TICK);
        while (!m_done) {
            // Without a reader the open fails at once (ENXIO), so a pipe nobody holds stays closed.
            for (const std::string& pipe : m_pipes)
                if (const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
                    m_letGo = true;
                    close(fd);
                }
            std::this_thread::sleep_for(TICK);
        }
    });
}

PipeRelease::~PipeRelease()
{
    LetGo();
}

bool PipeRelease::LetGo()
{
    m_done = true;
    if (m_watch.joinable())
        m_watch.join();
    return m_letGo;
}

} // namespace trov::test
