#include "platform/core/FileCalls.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::core {

namespace {

struct ArmedFault {
    std::atomic<bool> armed{false};
    std::atomic<unsigned> calls{FILE_CALL_ANY};
    std::atomic<unsigned> target{0};
    std::atomic<int> osError{0};
    std::atomic<bool> kill{false};
    std::atomic<unsigned> counted{0};
    std::atomic<bool> fired{false};
};

ArmedFault g_fault;

// True when this call is the one to fail (errno is then set); does not return when it is to kill.
bool Trips(FileCall call)
{
    if (!g_fault.armed.load(std::memory_order_acquire) || (g_fault.calls.load() & call) == 0)
        return false;
    if (g_fault.counted.fetch_add(1) + 1 != g_fault.target.load())
        return false;
    g_fault.fired.store(true);
    if (g_fault.kill.load())
        raise(SIGKILL);
    errno = g_fault.osError.load();
    return true;
}

void Arm(unsigned callNumber, int osError, bool kill, unsigned calls)
{
    g_fault.armed.store(false);
    g_fault.calls.store(calls);
    g_fault.target.store(callNumber);
    g_fault.osError.store(osError);
    g_fault.kill.store(kill);
    g_fault.counted.store(0);
    g_fault.fired.store(false);
    g_fault.armed.store(true, std::memory_order_release);
}

} // namespace

namespace fileio {

int Open(const char* path, int flags, mode_t mode)
{
    return Trips(FILE_CALL_OPEN) ? -1 : open(path, flags, mode);
}

int MakeTemporary(char* pattern)
{
    return Trips(FILE_CALL_OPEN) ? -1 : mkostemp(pattern, O_CLOEXEC);
}

ssize_t Read(int fd, void* buffer, size_t count)
{
    return Trips(FILE_CALL_READ) ? -1 : read(fd, buffer, count);
}

ssize_t Write(int fd, const void* buffer, size_t count)
{
    return Trips(FILE_CALL_WRITE) ? -1 : write(fd, buffer, count);
}

int Fsync(int fd)
{
    return Trips(FILE_CALL_FSYNC) ? -1 : fsync(fd);
}

int Rename(const char* from, const char* to)
{
    return Trips(FILE_CALL_RENAME) ? -1 : rename(from, to);
}

int RenameNoReplace(const char* from, const char* to)
{
    return Trips(FILE_CALL_RENAME) ? -1 : renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int Link(const char* from, const char* to)
{
    return Trips(FILE_CALL_LINK) ? -1 : link(from, to);
}

int Fchmod(int fd, mode_t mode)
{
    return Trips(FILE_CALL_FCHMOD) ? -1 : fchmod(fd, mode);
}

ssize_t CopyRange(int from, int to, size_t count)
{
    return Trips(FILE_CALL_COPY) ? -1 : copy_file_range(from, nullptr, to, nullptr, count, 0);
}

int Unlink(const char* path)
{
    return Trips(FILE_CALL_UNLINK) ? -1 : unlink(path);
}

} // namespace fileio

void ArmFileFault(unsigned callNumber, int osError, unsigned calls)
{
    Arm(callNumber, osError, false, calls);
}

void ArmFileKill(unsigned callNumber, unsigned calls)
{
    Arm(callNumber, 0, true, calls);
}

void DisarmFileFault()
{
    g_fault.armed.store(false);
}

bool FileFaultFired()
{
    return g_fault.fired.load();
}

unsigned FileCallsCounted()
{
    return g_fault.counted.load();
}

} // namespace platform::core
