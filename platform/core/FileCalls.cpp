#include "platform/core/FileCalls.h"

#include <atomic>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::core {

namespace {

// What is armed: a numbered fault or kill, refusals, or both.
constexpr unsigned ARMED_FAULT = 1u << 0;
constexpr unsigned ARMED_REFUSALS = 1u << 1;
std::atomic<unsigned> g_armed{0};

struct ArmedFault {
    std::atomic<unsigned> calls{FILE_CALL_ANY};
    std::atomic<unsigned> target{0};
    std::atomic<int> osError{0};
    std::atomic<bool> kill{false};
    std::atomic<unsigned> counted{0};
    std::atomic<bool> fired{false};
};

ArmedFault g_fault;

// One kind of call: its refusal, and the calls of the kind tried while refusals are made.
struct KindRefusal {
    std::atomic<bool> refused{false};
    std::atomic<unsigned> callNumber{EVERY_CALL};
    std::atomic<int> osError{0};
    std::atomic<unsigned> tried{0};
};

constexpr unsigned KIND_COUNT = std::bit_width(static_cast<unsigned>(FILE_CALL_ANY));
KindRefusal g_kinds[KIND_COUNT];

KindRefusal& KindOf(FileCall call)
{
    return g_kinds[std::countr_zero(static_cast<unsigned>(call))];
}

// True when this call is the armed fault's (errno is then set); does not return when it is to kill.
bool TripsArmedFault(FileCall call)
{
    if ((g_fault.calls.load() & call) == 0)
        return false;
    if (g_fault.counted.fetch_add(1) + 1 != g_fault.target.load())
        return false;
    g_fault.fired.store(true);
    if (g_fault.kill.load())
        raise(SIGKILL);
    errno = g_fault.osError.load();
    return true;
}

// True when the call's kind is refused for this call (errno is then set); counts the try.
bool IsRefused(FileCall call)
{
    KindRefusal& kind = KindOf(call);
    const unsigned tried = kind.tried.fetch_add(1) + 1;
    if (!kind.refused.load())
        return false;
    const unsigned number = kind.callNumber.load();
    if (number != EVERY_CALL && number != tried)
        return false;
    errno = kind.osError.load();
    return true;
}

// True when this call is to fail (errno is then set).
bool Trips(FileCall call)
{
    const unsigned armed = g_armed.load(std::memory_order_acquire);
    if (armed == 0)
        return false;
    const bool refused = (armed & ARMED_REFUSALS) != 0 && IsRefused(call);
    // The armed fault's error wins over the refusal's.
    return ((armed & ARMED_FAULT) != 0 && TripsArmedFault(call)) || refused;
}

void Arm(unsigned callNumber, int osError, bool kill, unsigned calls)
{
    g_armed.fetch_and(~ARMED_FAULT);
    g_fault.calls.store(calls);
    g_fault.target.store(callNumber);
    g_fault.osError.store(osError);
    g_fault.kill.store(kill);
    g_fault.counted.store(0);
    g_fault.fired.store(false);
    g_armed.fetch_or(ARMED_FAULT, std::memory_order_release);
}

} // namespace

namespace fileio {

int Open(const char* path, int flags, mode_t mode)
{
    return Trips(FILE_CALL_OPEN) ? -1 : open(path, flags, mode);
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
    return Trips(FILE_CALL_REPLACING_RENAME) ? -1 : rename(from, to);
}

int RenameNoReplace(const char* from, const char* to)
{
    return Trips(FILE_CALL_NOREPLACE_RENAME) ? -1 : renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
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
    g_armed.fetch_and(~ARMED_FAULT);
}

void EndFileRefusals()
{
    g_armed.fetch_and(~ARMED_REFUSALS);
    for (KindRefusal& kind : g_kinds)
        kind.refused.store(false);
}

void RefuseFileCalls(const FileCallRefusal& refusal)
{
    // The first refusal starts the count of tries.
    if ((g_armed.load() & ARMED_REFUSALS) == 0)
        for (KindRefusal& kind : g_kinds)
            kind.tried.store(0);
    for (unsigned i = 0; i < KIND_COUNT; ++i) {
        if ((refusal.calls & (1u << i)) == 0)
            continue;
        g_kinds[i].refused.store(false);
        g_kinds[i].callNumber.store(refusal.callNumber);
        g_kinds[i].osError.store(refusal.osError);
        g_kinds[i].refused.store(true);
    }
    g_armed.fetch_or(ARMED_REFUSALS, std::memory_order_release);
}

unsigned FileCallsTried(unsigned calls)
{
    unsigned tried = 0;
    for (unsigned i = 0; i < KIND_COUNT; ++i)
        if ((calls & (1u << i)) != 0)
            tried += g_kinds[i].tried.load();
    return tried;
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
