#include "platform/core/PendingFiles.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::core {

namespace {

// The records lie in a folder of ours in the program home, one file per pending file, named after
// the kind and a hash of the pending file's path, so that placing or removing a file finds its
// record without a list kept in memory, from any thread.
constexpr const char* RECORDS_FOLDER = ".trov-pending";
constexpr const char* TEMPORARY_PREFIX = "temporary-";
constexpr const char* IMPORT_COPY_PREFIX = "import-copy-";
constexpr size_t PATH_COUNT = 3;
// Longer paths than this are no paths of ours: such a record is damaged.
constexpr uint32_t LONGEST_PATH = 4096;

#pragma pack(push, 1)
struct PENDING_FILE_RECORD
{
    char marker[8];                   // RECORD_MARKER
    uint64_t device;                  // of the file made, once identified
    uint64_t inode;
    uint32_t identified;              // 1 once device and inode are the file's
    uint32_t pathLengths[PATH_COUNT]; // the file, its backup, the folder made for it; the bytes follow
};
#pragma pack(pop)
static_assert(sizeof(PENDING_FILE_RECORD) == 40);

constexpr char RECORD_MARKER[8] = {'T', 'R', 'O', 'V', 'P', 'E', 'N', 'D'};

// What identifies the file made: written in one piece once it exists.
#pragma pack(push, 1)
struct PENDING_FILE_IDENTITY
{
    uint64_t device;
    uint64_t inode;
    uint32_t identified;
};
#pragma pack(pop)
static_assert(sizeof(PENDING_FILE_IDENTITY) == 20);

struct RecordContents
{
    bool identified = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    std::string paths[PATH_COUNT];
};

std::string Absolute(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

std::string RecordsFolder()
{
    return JoinPath(Absolute(ProgramHome()), RECORDS_FOLDER);
}

bool LiesInProgramHome(const std::string& absolutePath)
{
    const std::string home = Absolute(ProgramHome()) + "/";
    return absolutePath.compare(0, home.size(), home) == 0;
}

uint64_t HashOf(const std::string& text)
{
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string RecordName(const char* prefix, const std::string& path)
{
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(HashOf(path)));
    return std::string(prefix) + hex;
}

int CreateRecordFile(const std::string& folder, const std::string& record, bool exclusive)
{
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (exclusive ? O_EXCL : O_TRUNC);
    const int fd = open(record.c_str(), flags, 0600);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    // The folder is made on the first record; a home that is not there is not made here.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return -1;
    return open(record.c_str(), flags, 0600);
}

PendingRecord WriteRecord(const char* prefix, const std::string (&paths)[PATH_COUNT], bool exclusive)
{
    PENDING_FILE_RECORD header{};
    std::memcpy(header.marker, RECORD_MARKER, sizeof header.marker);
    std::string bytes(sizeof header, '\0');
    for (size_t i = 0; i < PATH_COUNT; ++i) {
        header.pathLengths[i] = static_cast<uint32_t>(paths[i].size());
        bytes += paths[i];
    }
    std::memcpy(bytes.data(), &header, sizeof header);
    const std::string folder = RecordsFolder();
    const std::string record = JoinPath(folder, RecordName(prefix, paths[0]));
    // The records' own file calls go around the file-call seam: they are no part of the saves whose
    // calls tests walk, and a record that cannot be written only means a file made without one.
    const int fd = CreateRecordFile(folder, record, exclusive);
    if (fd < 0)
        return exclusive && errno == EEXIST ? PendingRecord::TAKEN : PendingRecord::NOT_RECORDED;
    // A few hundred bytes: a short write is a full disk, and the record is then given up.
    const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (close(fd) != 0 || !written) {
        unlink(record.c_str());
        return PendingRecord::NOT_RECORDED;
    }
    return PendingRecord::RECORDED;
}

void WriteIdentity(const char* prefix, const std::string& path, dev_t device, ino_t inode)
{
    const std::string record = JoinPath(RecordsFolder(), RecordName(prefix, path));
    const int fd = open(record.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    const PENDING_FILE_IDENTITY identity{static_cast<uint64_t>(device), static_cast<uint64_t>(inode), 1};
    // A record left without it keeps its file, unless that file is still empty.
    (void)!pwrite(fd, &identity, sizeof identity, offsetof(PENDING_FILE_RECORD, device));
    close(fd);
}

void DropRecord(const char* prefix, const std::string& path)
{
    unlink(JoinPath(RecordsFolder(), RecordName(prefix, path)).c_str());
}

// A path of a record's that can be acted on: absolute, and the whole of it reaches the system.
bool IsUsablePath(const std::string& path)
{
    return !path.empty() && path[0] == '/' && path.find('\0') == std::string::npos;
}

std::optional<RecordContents> ReadRecord(const std::string& record)
{
    const int fd = open(record.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[4096];
    constexpr size_t LARGEST = sizeof(PENDING_FILE_RECORD) + PATH_COUNT * LONGEST_PATH;
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || bytes.size() + static_cast<size_t>(n) > LARGEST)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    PENDING_FILE_RECORD header;
    if (n != 0 || bytes.size() < sizeof header)
        return std::nullopt;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.marker, RECORD_MARKER, sizeof header.marker) != 0)
        return std::nullopt;
    RecordContents contents;
    contents.identified = header.identified == 1;
    contents.device = header.device;
    contents.inode = header.inode;
    size_t at = sizeof header;
    for (size_t i = 0; i < PATH_COUNT; ++i) {
        const uint32_t length = header.pathLengths[i];
        if (length > LONGEST_PATH || length > bytes.size() - at)
            return std::nullopt;
        contents.paths[i] = bytes.substr(at, length);
        at += length;
    }
    if (at != bytes.size() || !IsUsablePath(contents.paths[0]))
        return std::nullopt;
    return contents;
}

// Settles each record of the kind; settle returns whether its record can go. A damaged record
// names nothing that could be acted on: it goes.
void SettleRecords(const char* prefix, const std::function<bool(const RecordContents&)>& settle)
{
    const std::string folder = RecordsFolder();
    std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
    if (!listing)
        return;
    std::vector<std::string> records;
    while (const dirent* entry = readdir(listing.get()))
        if (std::strncmp(entry->d_name, prefix, std::strlen(prefix)) == 0)
            records.push_back(JoinPath(folder, entry->d_name));
    for (const std::string& record : records) {
        const std::optional<RecordContents> contents = ReadRecord(record);
        if (!contents || settle(*contents))
            unlink(record.c_str());
    }
}

// Whether the status is that of the file we made: a regular file (lstat: a link is never ours),
// the recorded device and inode.
bool IsTheFileMade(const struct stat& status, const RecordContents& contents)
{
    return S_ISREG(status.st_mode) && contents.identified && static_cast<uint64_t>(status.st_dev) == contents.device &&
           static_cast<uint64_t>(status.st_ino) == contents.inode;
}

bool FolderIsThere(const std::string& path)
{
    struct stat status;
    return stat(FolderOfPath(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool SettleTemporary(const RecordContents& contents)
{
    const std::string& path = contents.paths[0];
    if (!IsSaveTemporaryName(NameOfPath(path)))
        return true;
    struct stat status;
    if (lstat(path.c_str(), &status) != 0)
        return errno == ENOENT && FolderIsThere(path);
    // A temporary not identified yet was made an instant before the stop: nothing is in it yet.
    const bool ours = IsTheFileMade(status, contents) ||
                      (!contents.identified && S_ISREG(status.st_mode) && status.st_size == 0);
    return !ours || unlink(path.c_str()) == 0 || errno == ENOENT;
}

void RemoveRegularFile(const std::string& path)
{
    struct stat status;
    if (IsUsablePath(path) && lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        unlink(path.c_str());
}

bool SettleImportCopy(const RecordContents& contents, const std::function<bool(const std::string&)>& isCatalogued)
{
    const std::string& copy = contents.paths[0];
    if (isCatalogued(copy))
        return true;
    struct stat status;
    if (lstat(copy.c_str(), &status) == 0) {
        if (!IsTheFileMade(status, contents))
            return true; // not the copy made: kept
        if (unlink(copy.c_str()) != 0 && errno != ENOENT)
            return false;
    } else if (errno != ENOENT) {
        return false;
    }
    // Once a copy was made, a file at its backup's name (free before) is the one its open took.
    if (contents.identified)
        RemoveRegularFile(contents.paths[1]);
    if (IsUsablePath(contents.paths[2]))
        rmdir(contents.paths[2].c_str()); // only once empty
    return true;
}

} // namespace

PendingRecord RecordTemporary(const std::string& temporary)
{
    const std::string absolute = Absolute(temporary);
    if (LiesInProgramHome(absolute))
        return PendingRecord::NOT_RECORDED;
    return WriteRecord(TEMPORARY_PREFIX, {absolute, std::string(), std::string()}, true);
}

void IdentifyTemporary(const std::string& temporary, dev_t device, ino_t inode)
{
    const std::string absolute = Absolute(temporary);
    if (!LiesInProgramHome(absolute))
        WriteIdentity(TEMPORARY_PREFIX, absolute, device, inode);
}

void ForgetTemporary(const std::string& temporary)
{
    const std::string absolute = Absolute(temporary);
    if (!LiesInProgramHome(absolute))
        DropRecord(TEMPORARY_PREFIX, absolute);
}

void RemoveTemporariesCutShort()
{
    SettleRecords(TEMPORARY_PREFIX, SettleTemporary);
}

// The copy's path is kept as the import spells it, which is how the catalogue names it once it is
// a test: the start asks the catalogue with that very text.
PendingRecord RecordImportCopy(const std::string& copy, const std::string& backup, const std::string& madeFolder)
{
    // A record of this path left by an earlier import names a copy that is no longer there (the
    // name was found free): it is replaced.
    return WriteRecord(IMPORT_COPY_PREFIX, {copy, backup, madeFolder}, false);
}

void IdentifyImportCopy(const std::string& copy, dev_t device, ino_t inode)
{
    WriteIdentity(IMPORT_COPY_PREFIX, copy, device, inode);
}

void ForgetImportCopy(const std::string& copy)
{
    DropRecord(IMPORT_COPY_PREFIX, copy);
}

void RemoveImportCopiesCutShort(const std::function<bool(const std::string& copy)>& isCatalogued)
{
    SettleRecords(IMPORT_COPY_PREFIX,
                  [&](const RecordContents& contents) { return SettleImportCopy(contents, isCatalogued); });
}

} // namespace platform::core
