#include "platform/core/FileSystem.h"

#include "platform/core/FileCalls.h"
#include "platform/core/Paths.h"
#include "platform/core/PendingFiles.h"
#include "platform/core/SystemErrors.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fileio = platform::core::fileio;

namespace {

bool StatPath(LPCTSTR path, struct stat& st)
{
    return path && *path && stat(path, &st) == 0;
}

bool IsReadOnly(const struct stat& st)
{
    return (st.st_mode & S_IWUSR) == 0;
}

// Why a path of this status is not opened as a regular file.
int NotRegularError(const struct stat& status)
{
    return S_ISDIR(status.st_mode) ? EISDIR : platform::core::NOT_A_REGULAR_FILE;
}

mode_t DefaultFileMode()
{
    static const mode_t mode = [] {
        mode_t mask = umask(0);
        umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

bool WriteAll(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = fileio::Write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Copies one open file of the given size into another inside the kernel, falling back to a buffer.
bool CopyContents(int from, int to, off_t size)
{
    for (off_t left = size; left > 0;) {
        const ssize_t n = fileio::CopyRange(from, to, static_cast<size_t>(std::min<off_t>(left, 1 << 30)));
        if (n == 0)
            break; // the file got shorter: the rest comes by reading
        if (n > 0) {
            left -= n;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        break;
    }
    // Whatever the kernel did not copy (all of it where it cannot), and anything the file gained.
    char buffer[65536];
    for (;;) {
        const ssize_t n = fileio::Read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (!WriteAll(to, std::string_view(buffer, static_cast<size_t>(n))))
            return false;
    }
}

// What our temporaries carry between the target's name and six random letters or digits, so that no
// other program's file is ever taken for one: ".<name>.trov-tmp-XXXXXX".
constexpr std::string_view TEMPORARY_MARKER = ".trov-tmp-";
constexpr size_t TEMPORARY_RANDOM = 6;
// Names tried before a temporary is given up, as mkstemp tries.
constexpr int TEMPORARY_ATTEMPTS = 100;

std::string TemporaryPrefixOf(const std::string& targetName)
{
    return "." + targetName + std::string(TEMPORARY_MARKER);
}

std::string FolderForJoin(const std::string& path)
{
    const std::string folder = platform::core::FolderOfPath(path);
    return folder.empty() ? std::string(".") : folder;
}

// Removes the temporaries of this target that earlier saves cut short left beside it; the
// temporaries of other files stay.
void RemoveLeftoverTemporariesOf(const std::string& target)
{
    const std::string folder = FolderForJoin(target);
    const std::string prefix = TemporaryPrefixOf(platform::core::NameOfPath(target));
    std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
    if (!listing)
        return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (name.size() == prefix.size() + TEMPORARY_RANDOM && name.starts_with(prefix) &&
            platform::core::IsSaveTemporaryName(name))
            leftovers.push_back(platform::core::JoinPath(folder, std::string(name)));
    }
    for (const std::string& path : leftovers) {
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            platform::core::RemoveTemporary(path);
    }
}

// How a file system that keeps no Unix permissions (FAT, exFAT) answers a mode it cannot hold:
// FUSE drivers without chmod ENOSYS, the kernel's EPERM, others EOPNOTSUPP or EINVAL.
bool IsModeNotHeld(int error)
{
    return error == EPERM || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
}

// Gives our new temporary the mode, as far as its file system can hold it, as cp does: where it
// holds none the file keeps what it was made with. A read-only mode still takes away the write
// bits where the file system keeps a read-only flag for them (FAT's read-only attribute) but
// refuses the mode as a whole (the kernel's vfat refuses read and execute bits other than its own).
bool CopyModeOnto(int fd, mode_t mode)
{
    if (fileio::Fchmod(fd, mode) == 0)
        return true;
    if (!IsModeNotHeld(errno))
        return false;
    struct stat st;
    if ((mode & S_IWUSR) == 0 && fstat(fd, &st) == 0)
        fileio::Fchmod(fd, st.st_mode & 07777 & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH));
    return true;
}

// The six random letters or digits, chosen here: the name is recorded before the file is made.
// Not the program's random seam: no test repeats a name, and several threads choose at once.
std::string RandomTemporarySuffix()
{
    static constexpr char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[TEMPORARY_RANDOM];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        thread_local std::mt19937 fallback{std::random_device{}()};
        for (unsigned char& byte : bytes)
            byte = static_cast<unsigned char>(fallback());
    }
    std::string suffix;
    for (const unsigned char byte : bytes)
        suffix += LETTERS[byte % (sizeof LETTERS - 1)];
    return suffix;
}

// Creates a new empty temporary beside the target under a name of our form, recorded first when
// the target lies outside the program home (see PendingFiles.h); its descriptor, -1 on failure.
int CreateTemporaryBeside(const std::string& target, std::string& temporary)
{
    const std::string prefix =
        platform::core::JoinPath(FolderForJoin(target), TemporaryPrefixOf(platform::core::NameOfPath(target)));
    for (int attempt = 0; attempt < TEMPORARY_ATTEMPTS; ++attempt) {
        temporary = prefix + RandomTemporarySuffix();
        const platform::core::PendingRecord record = platform::core::RecordTemporary(temporary);
        if (record == platform::core::PendingRecord::TAKEN)
            continue;
        const int fd = fileio::Open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        const int error = errno;
        if (record == platform::core::PendingRecord::RECORDED) {
            struct stat made;
            if (fd < 0)
                platform::core::ForgetTemporary(temporary);
            else if (fstat(fd, &made) == 0)
                platform::core::IdentifyTemporary(temporary, made.st_dev, made.st_ino);
        }
        errno = error;
        if (fd >= 0 || error != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Creates a temporary file beside target, lets fill write its content and flushes it; returns
// its path, empty on failure (the temporary file is then gone).
std::string WriteTemporaryBeside(const std::string& target, mode_t mode, const std::function<bool(int)>& fill)
{
    RemoveLeftoverTemporariesOf(target);
    std::string temporary;
    int fd = CreateTemporaryBeside(target, temporary);
    if (fd < 0)
        return std::string();
    bool ok = fill(fd) && CopyModeOnto(fd, mode) && fileio::Fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok) {
        platform::core::RemoveTemporary(temporary);
        return std::string();
    }
    return temporary;
}

// The permissions of a copy of a file of the given status. A run file taken from a stick or handed
// out is data whatever mode the stick reports (FAT has none of its own): no execute bits.
mode_t ModeOfCopy(const struct stat& source, platform::core::CopiedMode copied)
{
    if (copied == platform::core::CopiedMode::SOURCE)
        return source.st_mode & 07777;
    const mode_t mode = DefaultFileMode();
    return IsReadOnly(source) ? mode & static_cast<mode_t>(~(S_IWUSR | S_IWGRP | S_IWOTH)) : mode;
}

// Copies the file (of the given status) into a temporary beside the target, with the mode given.
std::string CopyIntoTemporaryBeside(const char* source, const struct stat& status, const std::string& target,
                                    mode_t mode)
{
    const int from = fileio::Open(source, O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return std::string();
    std::string temporary =
        WriteTemporaryBeside(target, mode, [&](int to) { return CopyContents(from, to, status.st_size); });
    close(from);
    return temporary;
}

// Renames a temporary to the target once no file is seen there. Only a file made at the target
// in the instant between the look and the rename could be replaced, and the target's name never
// holds less than the whole file.
bool RenameOntoFreeName(const std::string& temporary, const char* target)
{
    struct stat st;
    if (lstat(target, &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && fileio::Rename(temporary.c_str(), target) == 0;
}

} // namespace

static BOOL CopyFileUnchecked(LPCTSTR existingPath, LPCTSTR newPath, BOOL failIfExists,
                              platform::core::CopiedMode copied = platform::core::CopiedMode::SOURCE,
                              const std::function<void(dev_t, ino_t)>& made = {})
{
    struct stat source, target;
    if (!StatPath(existingPath, source) || S_ISDIR(source.st_mode) || !newPath || !*newPath)
        return FALSE;
    if (StatPath(newPath, target)) {
        errno = failIfExists ? EEXIST : EACCES;
        if (failIfExists || S_ISDIR(target.st_mode) || IsReadOnly(target))
            return FALSE;
        if (target.st_dev == source.st_dev && target.st_ino == source.st_ino)
            return FALSE;
    }
    std::string temporary =
        CopyIntoTemporaryBeside(existingPath, source, newPath, ModeOfCopy(source, copied));
    if (temporary.empty())
        return FALSE;
    struct stat copy;
    if (made && lstat(temporary.c_str(), &copy) == 0)
        made(copy.st_dev, copy.st_ino);
    // A file that appeared at the target meanwhile is not replaced either.
    if (failIfExists)
        return platform::core::PlaceWithoutReplacing(temporary, newPath) ? TRUE : FALSE;
    const int result = fileio::Rename(temporary.c_str(), newPath);
    if (result == 0) {
        platform::core::ForgetTemporary(temporary);
    } else {
        const int error = errno;
        platform::core::RemoveTemporary(temporary);
        errno = error;
    }
    return result == 0 ? TRUE : FALSE;
}

static BOOL MoveFileUnchecked(LPCTSTR existingPath, LPCTSTR newPath)
{
    struct stat st;
    if (!StatPath(existingPath, st) || !newPath || !*newPath)
        return FALSE;
    if (fileio::RenameNoReplace(existingPath, newPath) == 0)
        return TRUE;
    // A file moves to another file system as a copy followed by the removal of the original.
    if (errno != EXDEV || S_ISDIR(st.st_mode) || !CopyFileUnchecked(existingPath, newPath, TRUE))
        return FALSE;
    if (fileio::Unlink(existingPath) != 0) {
        fileio::Unlink(newPath);
        return FALSE;
    }
    return TRUE;
}

static BOOL DeleteFileUnchecked(LPCTSTR path)
{
    struct stat st;
    if (!path || lstat(path, &st) != 0)
        return FALSE;
    if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && IsReadOnly(st))) {
        errno = EACCES;
        return FALSE;
    }
    return fileio::Unlink(path) == 0 ? TRUE : FALSE;
}

static BOOL CreateDirectoryUnchecked(LPCTSTR path, LPVOID)
{
    return path && *path && mkdir(path, 0777) == 0 ? TRUE : FALSE;
}

static BOOL RemoveDirectoryUnchecked(LPCTSTR path)
{
    return path && *path && rmdir(path) == 0 ? TRUE : FALSE;
}

DWORD GetFileAttributes(LPCTSTR path)
{
    struct stat st;
    if (!StatPath(path, st))
        return INVALID_FILE_ATTRIBUTES;
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (IsReadOnly(st))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

static BOOL SetFileAttributesUnchecked(LPCTSTR path, DWORD attributes)
{
    struct stat st;
    if (!StatPath(path, st))
        return FALSE;
    mode_t mode = st.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= static_cast<mode_t>(~(S_IWUSR | S_IWGRP | S_IWOTH));
    else
        mode |= S_IWUSR;
    return chmod(path, mode) == 0 ? TRUE : FALSE;
}

// The public file functions: each records why it failed in the last error.
BOOL CopyFile(LPCTSTR existingPath, LPCTSTR newPath, BOOL failIfExists)
{
    errno = 0;
    return platform::core::KeepLastError(CopyFileUnchecked(existingPath, newPath, failIfExists));
}

BOOL MoveFile(LPCTSTR existingPath, LPCTSTR newPath)
{
    errno = 0;
    return platform::core::KeepLastError(MoveFileUnchecked(existingPath, newPath));
}

BOOL DeleteFile(LPCTSTR path)
{
    errno = 0;
    return platform::core::KeepLastError(DeleteFileUnchecked(path));
}

BOOL CreateDirectory(LPCTSTR path, LPVOID securityAttributes)
{
    errno = 0;
    return platform::core::KeepLastError(CreateDirectoryUnchecked(path, securityAttributes));
}

BOOL RemoveDirectory(LPCTSTR path)
{
    errno = 0;
    return platform::core::KeepLastError(RemoveDirectoryUnchecked(path));
}

BOOL SetFileAttributes(LPCTSTR path, DWORD attributes)
{
    errno = 0;
    return platform::core::KeepLastError(SetFileAttributesUnchecked(path, attributes));
}

namespace platform::core {

int OpenRegularFile(const std::string& path, LinkRule links)
{
    // A look first, so that a device is not even opened; the look at what was opened then holds
    // against one put in the file's place meanwhile, and the open itself never waits.
    const bool follow = links == LinkRule::FOLLOW;
    struct stat status;
    if ((follow ? stat(path.c_str(), &status) : lstat(path.c_str(), &status)) != 0)
        return -1;
    if (!S_ISREG(status.st_mode)) {
        errno = NotRegularError(status);
        return -1;
    }
    const int fd =
        fileio::Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return -1;
    int error = 0;
    if (fstat(fd, &status) != 0)
        error = errno;
    else if (!S_ISREG(status.st_mode))
        error = NotRegularError(status);
    // A regular file is then read as any other, waiting for its data where its file system makes it.
    else if (const int flags = fcntl(fd, F_GETFL); flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        error = errno;
    if (error != 0) {
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return false;
    // One allocation for the whole file instead of a chain of growing copies.
    struct stat st;
    if (fstat(fd, &st) == 0)
        bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = fileio::Read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            close(fd);
            errno = error;
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    return WriteFileAtomically(path, std::initializer_list<std::string_view>{bytes});
}

bool WriteFileAtomically(const std::string& path, std::initializer_list<std::string_view> parts)
{
    struct stat st;
    mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : DefaultFileMode();
    std::string temporary = WriteTemporaryBeside(path, mode, [parts](int fd) {
        return std::all_of(parts.begin(), parts.end(), [fd](std::string_view part) { return WriteAll(fd, part); });
    });
    if (temporary.empty())
        return false;
    if (fileio::Rename(temporary.c_str(), path.c_str()) != 0) {
        RemoveTemporary(temporary);
        return false;
    }
    ForgetTemporary(temporary);
    return true;
}

std::string MakeTemporaryBeside(const std::string& target)
{
    return WriteTemporaryBeside(target, DefaultFileMode(), [](int) { return true; });
}

std::string CopyToTemporaryBeside(const std::string& source, const std::string& target)
{
    struct stat status;
    if (!StatPath(source.c_str(), status) || S_ISDIR(status.st_mode))
        return std::string();
    return CopyIntoTemporaryBeside(source.c_str(), status, target, ModeOfCopy(status, CopiedMode::SOURCE));
}

bool CopyFileAs(const std::string& source, const std::string& target, bool failIfExists, CopiedMode mode,
                const std::function<void(dev_t device, ino_t inode)>& made)
{
    errno = 0;
    return KeepLastError(CopyFileUnchecked(source.c_str(), target.c_str(), failIfExists, mode, made)) !=
           FALSE;
}

// A rename that refuses an existing target puts the file in one step and leaves nothing behind
// whatever fails; where the file system has no such rename, a hard link does; where hard links
// are refused too (FAT and exFAT sticks through FUSE), a rename once the target is seen free.
bool PlaceWithoutReplacing(const std::string& temporary, const std::string& target)
{
    if (fileio::RenameNoReplace(temporary.c_str(), target.c_str()) == 0) {
        ForgetTemporary(temporary);
        return true;
    }
    bool placed = false;
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
        placed = fileio::Link(temporary.c_str(), target.c_str()) == 0;
        if (!placed && (errno == EPERM || errno == EOPNOTSUPP) && RenameOntoFreeName(temporary, target.c_str())) {
            ForgetTemporary(temporary);
            return true;
        }
    }
    const int error = errno;
    RemoveTemporary(temporary);
    errno = error;
    return placed;
}

bool RemoveTemporary(const std::string& temporary)
{
    if (fileio::Unlink(temporary.c_str()) != 0 && errno != ENOENT)
        return false;
    // Only once it is gone: a temporary that stays keeps its record for the next start.
    const int error = errno;
    ForgetTemporary(temporary);
    errno = error;
    return true;
}

bool IsSaveTemporaryName(std::string_view name)
{
    const size_t suffix = TEMPORARY_MARKER.size() + TEMPORARY_RANDOM;
    if (name.size() < 2 + suffix || name[0] != '.' ||
        name.substr(name.size() - suffix, TEMPORARY_MARKER.size()) != TEMPORARY_MARKER)
        return false;
    return std::all_of(name.end() - TEMPORARY_RANDOM, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool MatchesWildcard(std::string_view pattern, std::string_view name)
{
    if (pattern == "*.*" || pattern == "*")
        return true;
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    // Iterative glob with one back-tracking point for the last '*'.
    size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace platform::core
