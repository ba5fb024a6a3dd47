#pragma once
// The file layer's system calls, in one place, so that a test can make any one of them fail.
// Every save goes through these (CFile, the file-system functions, the private-profile files), so
// a test can walk a save with a failure at each of its calls in turn, or kill the process there.
// Unarmed, each call costs one relaxed atomic load on top of the system call.

#include <cstddef>
#include <vector>
#include <sys/types.h>

namespace platform::core {

// The kinds of call the seam counts; a fault can be restricted to some of them.
enum FileCall : unsigned
{
    FILE_CALL_OPEN = 1u << 0,
    FILE_CALL_READ = 1u << 1,
    FILE_CALL_WRITE = 1u << 2,
    FILE_CALL_FSYNC = 1u << 3,
    FILE_CALL_REPLACING_RENAME = 1u << 4, // rename
    FILE_CALL_LINK = 1u << 5,
    FILE_CALL_FCHMOD = 1u << 6,
    FILE_CALL_COPY = 1u << 7, // copy_file_range
    FILE_CALL_UNLINK = 1u << 8,
    FILE_CALL_NOREPLACE_RENAME = 1u << 9, // renameat2 with RENAME_NOREPLACE
    FILE_CALL_RENAME = FILE_CALL_REPLACING_RENAME | FILE_CALL_NOREPLACE_RENAME,
    FILE_CALL_ANY = (1u << 10) - 1,
};

// The calls themselves: the system call's arguments, result and errno.
namespace fileio {

int Open(const char* path, int flags, mode_t mode = 0);
ssize_t Read(int fd, void* buffer, size_t count);
ssize_t Write(int fd, const void* buffer, size_t count);
int Fsync(int fd);
int Rename(const char* from, const char* to);
int RenameNoReplace(const char* from, const char* to); // renameat2 with RENAME_NOREPLACE
int Link(const char* from, const char* to);
int Fchmod(int fd, mode_t mode);
ssize_t CopyRange(int from, int to, size_t count); // copy_file_range at both files' positions
int Unlink(const char* path);

} // namespace fileio

// For tests. Calls are counted from 1 after arming, only those of the kinds in `calls`.
// Makes call number `callNumber` fail with `osError` (it is not made); the others run normally.
void ArmFileFault(unsigned callNumber, int osError, unsigned calls = FILE_CALL_ANY);
// Raises SIGKILL at call number `callNumber`, before it is made (for a forked child).
void ArmFileKill(unsigned callNumber, unsigned calls = FILE_CALL_ANY);
void DisarmFileFault();
// Whether the armed call was reached, and how many counted calls were made since arming.
bool FileFaultFired();
unsigned FileCallsCounted();

// A file system's refusal, beside the fault above: the calls of the kinds in `calls` fail with
// `osError` (they are not made), every one of them, or only call number `callNumber` of each
// kind, each kind counted on its own from 1. Refusals of other kinds hold side by side; a new
// refusal of a kind replaces the one it had. They hold until ended, whatever is armed above.
constexpr unsigned EVERY_CALL = 0;
struct FileCallRefusal {
    unsigned calls;
    int osError;
    unsigned callNumber = EVERY_CALL;
};
void RefuseFileCalls(const FileCallRefusal& refusal);
void EndFileRefusals();
// How many calls of the kinds in `calls` were tried since the first refusal was made (each
// counted, refused or not).
unsigned FileCallsTried(unsigned calls);

// Arms a fault for its lifetime.
class FileFaultScope
{
public:
    FileFaultScope(unsigned callNumber, int osError, unsigned calls = FILE_CALL_ANY)
    {
        ArmFileFault(callNumber, osError, calls);
    }
    ~FileFaultScope() { DisarmFileFault(); }
    FileFaultScope(const FileFaultScope&) = delete;
    FileFaultScope& operator=(const FileFaultScope&) = delete;
};

// Makes refusals for its lifetime.
class FileRefusalScope
{
public:
    FileRefusalScope(const std::vector<FileCallRefusal>& refusals)
    {
        for (const FileCallRefusal& refusal : refusals)
            RefuseFileCalls(refusal);
    }
    ~FileRefusalScope() { EndFileRefusals(); }
    FileRefusalScope(const FileRefusalScope&) = delete;
    FileRefusalScope& operator=(const FileRefusalScope&) = delete;
};

} // namespace platform::core
