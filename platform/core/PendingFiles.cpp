#include "platform/core/PendingFiles.h"

#include "platform/core/FileCalls.h"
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
constexpr const char* MADE_FILE_PREFIX = "made-file-";
constexpr const char* MADE_FOLDER_PREFIX = "made-folder-";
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

// Whether a path lies below a folder, both absolute and lexically normal.
bool LiesIn(const std::string& absolutePath, const std::string& absoluteFolder)
{
    const std::string folder = absoluteFolder.ends_with('/') ? absoluteFolder : absoluteFolder + "/";
    return absolutePath.size() > folder.size() && absolutePath.compare(0, folder.size(), folder) == 0;
}

bool LiesInProgramHome(const std::string& absolutePath)
{
    return LiesIn(absolutePath, Absolute(ProgramHome()));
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
    // Never waiting on a pipe put in a record's place: such a record is not written.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (exclusive ? O_EXCL : O_TRUNC);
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
    // The records' own writes go around the file-call seam: they are no part of the saves whose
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
    const int fd = open(record.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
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

// Reads from the descriptor until its end, at most `largest` bytes; false when it could not be read
// or holds more.
bool ReadAtMost(int fd, size_t largest, std::string& bytes)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (bytes.size() + static_cast<size_t>(n) > largest)
            return false;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

enum class RecordState
{
    READ,
    DAMAGED,    // no record of ours: it goes
    NOT_A_FILE, // a folder, link, pipe or device put among the records: left alone
    NONE,       // none there, or none can be (the home holds no folder of records there, or one
                // that cannot be searched)
    UNREADABLE, // one that could not be opened: it may name a file of ours, so it stays
};

// A folder that cannot be searched (of mode 000 for a user who is not root, a link loop) can have
// no record written into it nor read from it.
bool CanBeSearched(const std::string& folder)
{
    return faccessat(AT_FDCWD, folder.c_str(), X_OK, AT_EACCESS) == 0;
}

RecordState StateOfUnopenedRecord(const std::string& record, int error)
{
    if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG)
        return RecordState::NONE;
    if (error == EISDIR || error == NOT_A_REGULAR_FILE)
        return RecordState::NOT_A_FILE;
    // Judged by its folder, not by the error: a record of mode 000 is refused as its folder is.
    return CanBeSearched(FolderOfPath(record)) ? RecordState::UNREADABLE : RecordState::NONE;
}

RecordState ReadRecord(const std::string& record, RecordContents& contents)
{
    const int fd = OpenRegularFile(record, LinkRule::REFUSE);
    if (fd < 0)
        return StateOfUnopenedRecord(record, errno);
    std::string bytes;
    const bool read = ReadAtMost(fd, sizeof(PENDING_FILE_RECORD) + PATH_COUNT * LONGEST_PATH, bytes);
    close(fd);
    PENDING_FILE_RECORD header;
    if (!read || bytes.size() < sizeof header)
        return RecordState::DAMAGED;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.marker, RECORD_MARKER, sizeof header.marker) != 0)
        return RecordState::DAMAGED;
    contents.identified = header.identified == 1;
    contents.device = header.device;
    contents.inode = header.inode;
    size_t at = sizeof header;
    for (size_t i = 0; i < PATH_COUNT; ++i) {
        const uint32_t length = header.pathLengths[i];
        if (length > LONGEST_PATH || length > bytes.size() - at)
            return RecordState::DAMAGED;
        contents.paths[i] = bytes.substr(at, length);
        at += length;
    }
    return at == bytes.size() && IsUsablePath(contents.paths[0]) ? RecordState::READ : RecordState::DAMAGED;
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
        RecordContents contents;
        const RecordState state = ReadRecord(record, contents);
        if (state == RecordState::DAMAGED || (state == RecordState::READ && settle(contents)))
            unlink(record.c_str());
    }
}

// Whether the status (of lstat: a link is never ours) is that of the entry we made: the recorded
// device and inode.
bool IsTheEntryMade(const struct stat& status, const RecordContents& contents)
{
    return contents.identified && static_cast<uint64_t>(status.st_dev) == contents.device &&
           static_cast<uint64_t>(status.st_ino) == contents.inode;
}

bool IsTheFileMade(const struct stat& status, const RecordContents& contents)
{
    return S_ISREG(status.st_mode) && IsTheEntryMade(status, contents);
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

// The whole of a regular file reached without a link (see OpenRegularFile); false when the path
// holds none or it could not be read.
bool ReadRegularFile(const std::string& path, std::string& bytes)
{
    const int fd = OpenRegularFile(path, LinkRule::REFUSE);
    if (fd < 0)
        return false;
    const bool read = ReadAtMost(fd, bytes.max_size(), bytes);
    close(fd);
    return read;
}

bool HoldSameBytes(const std::string& a, const std::string& b)
{
    std::string first, second;
    return ReadRegularFile(a, first) && ReadRegularFile(b, second) && first == second;
}

// The first backup its open took of the copy, removed when it is the import's own: at the name the
// open gives it, which was free when the copy was recorded, no catalogued file, and a copy of the
// copy (which is ours). Anything else there is kept.
void RemoveBackupOfCopy(const RecordContents& contents, const ImportCopyRules& rules)
{
    const std::string& copy = contents.paths[0];
    const std::string& backup = contents.paths[1];
    struct stat status;
    if (backup.empty() || backup != rules.backupOf(copy) || lstat(backup.c_str(), &status) != 0 ||
        !S_ISREG(status.st_mode) || rules.isCataloguedFile(status.st_dev, status.st_ino) ||
        !HoldSameBytes(copy, backup))
        return;
    unlink(backup.c_str());
}

// The numbered folder made for the copy, removed once empty: only the copy's own folder, itself
// directly in the data folder.
void RemoveFolderMadeForCopy(const RecordContents& contents, const std::string& dataFolder)
{
    const std::string& made = contents.paths[2];
    if (!IsUsablePath(made))
        return;
    const std::string folder = Absolute(made);
    if (folder == FolderOfPath(Absolute(contents.paths[0])) && FolderOfPath(folder) == dataFolder)
        rmdir(folder.c_str()); // only once empty
}

bool SettleImportCopy(const RecordContents& contents, const ImportCopyRules& rules)
{
    const std::string& copy = contents.paths[0];
    std::string dataFolder = Absolute(rules.dataFolder);
    while (dataFolder.size() > 1 && dataFolder.ends_with('/'))
        dataFolder.pop_back();
    if (!LiesIn(Absolute(copy), dataFolder) || rules.isCatalogued(copy))
        return true;
    struct stat status;
    if (lstat(copy.c_str(), &status) == 0) {
        if (!IsTheFileMade(status, contents) || rules.isCataloguedFile(status.st_dev, status.st_ino))
            return true; // not the copy made, or a catalogued file spelt otherwise: kept
        // The backup first: a stop in between leaves the copy, by which the next start knows it.
        RemoveBackupOfCopy(contents, rules);
        if (unlink(copy.c_str()) != 0 && errno != ENOENT)
            return false;
    } else if (errno != ENOENT) {
        return false;
    }
    RemoveFolderMadeForCopy(contents, dataFolder);
    return true;
}

// Whether the folder is there and holds nothing.
bool IsEmptyFolder(const std::string& path)
{
    std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(path.c_str()), closedir);
    if (!listing)
        return false;
    while (const dirent* entry = readdir(listing.get()))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            return false;
    return true;
}

// A made entry left by a stop goes while it is still the one made; a folder only while empty.
bool SettleMade(const RecordContents& contents, MadeEntry entry)
{
    if (!contents.identified)
        return true; // recorded an instant before it was made, or never made: whatever is there stays
    const std::string& path = contents.paths[0];
    struct stat status;
    if (lstat(path.c_str(), &status) != 0)
        return errno == ENOENT && FolderIsThere(path);
    const bool folder = entry == MadeEntry::FOLDER;
    if (!IsTheEntryMade(status, contents) || (folder ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode)))
        return true;
    if (folder)
        return rmdir(path.c_str()) == 0 || !IsEmptyFolder(path); // file systems differ in how they refuse
    // A file call of a save as well as of the start: through the seam, so that tests can fail it.
    return fileio::Unlink(path.c_str()) == 0 || errno == ENOENT;
}

const char* MadePrefix(MadeEntry entry)
{
    return entry == MadeEntry::FOLDER ? MADE_FOLDER_PREFIX : MADE_FILE_PREFIX;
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

void RemoveImportCopiesCutShort(const ImportCopyRules& rules)
{
    SettleRecords(IMPORT_COPY_PREFIX,
                  [&](const RecordContents& contents) { return SettleImportCopy(contents, rules); });
}

PendingRecord RecordMade(MadeEntry entry, const std::string& path)
{
    // A record of this path left by an earlier operation names an entry that this one replaces.
    return WriteRecord(MadePrefix(entry), {Absolute(path), std::string(), std::string()}, false);
}

void IdentifyMade(MadeEntry entry, const std::string& path, dev_t device, ino_t inode)
{
    WriteIdentity(MadePrefix(entry), Absolute(path), device, inode);
}

void ForgetMade(MadeEntry entry, const std::string& path)
{
    DropRecord(MadePrefix(entry), Absolute(path));
}

bool RemoveMade(MadeEntry entry, const std::string& path)
{
    const std::string absolute = Absolute(path);
    const std::string record = JoinPath(RecordsFolder(), RecordName(MadePrefix(entry), absolute));
    RecordContents contents;
    const RecordState state = ReadRecord(record, contents);
    if (state == RecordState::UNREADABLE)
        return false;
    // No record of this path (none, one of another path under the same name, or no record of ours
    // at all, which none could replace): nothing there is known for ours.
    if (state == RecordState::NONE || state == RecordState::NOT_A_FILE ||
        (state == RecordState::READ && contents.paths[0] != absolute))
        return true;
    // A damaged record names nothing that could be acted on: it goes.
    if (state == RecordState::READ && !SettleMade(contents, entry))
        return false;
    unlink(record.c_str());
    return true;
}

void RemoveMadeCutShort()
{
    for (const MadeEntry entry : {MadeEntry::FILE, MadeEntry::FOLDER})
        SettleRecords(MadePrefix(entry),
                      [entry](const RecordContents& contents) { return SettleMade(contents, entry); });
}

} // namespace platform::core
