/*
 * Classifies the medium under a path by reading a mount table in mountinfo form, picking the mount
 * that holds the path, and judging that mount by filesystem type, mount point and the device's
 * removable flag. The path is first reduced to its nearest existing ancestor and resolved through
 * symlinks, so that it compares with mount points. Two function pointers hold the table reader and
 * the removable test; SetMountTableSource swaps them, so tests can supply a table and device
 * flags.
 */
#include "platform/core/DriveType.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace {

// An unreadable file yields an empty string, which parses to no mounts, so GetDriveType returns
// DRIVE_UNKNOWN.
std::string ReadSystemMountTable()
{
    std::ifstream in("/proc/self/mountinfo");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// True only when the first non-space character is '1'; a missing file reads as not removable.
bool ReadFlag(const std::string& path)
{
    std::ifstream in(path);
    char flag = '0';
    return in >> flag && flag == '1';
}

// A partition's flag lives on its whole disk, one folder up.
bool IsSystemDeviceRemovable(const std::string& device)
{
    const std::string base = "/sys/dev/block/" + device;
    return ReadFlag(base + "/removable") || ReadFlag(base + "/../removable");
}

// Both start as the system versions until SetMountTableSource replaces them.
platform::core::MountTableReader s_readTable = ReadSystemMountTable;
platform::core::RemovableDeviceTest s_isRemovable = IsSystemDeviceRemovable;

struct Mount
{
    std::string device;  // "major:minor"
    std::string point;
    std::string type;
};

// Mount points escape space, tab, newline and backslash as three octal digits.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash not followed by three octal digits is kept as is; for example "my\040disk"
        // becomes "my disk".
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string digits = text.substr(i + 1, 3);
            if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The search for "-" starts at index 6 because the optional fields begin after the sixth field,
// the mount options. Lines with no field after "-" are skipped. Each kept mount holds field 2, the
// unescaped field 4 and the type after "-".
std::vector<Mount> ParseMounts(const std::string& table)
{
    std::vector<Mount> mounts;
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        // id parent major:minor root point options [optional fields...] - type source options
        size_t separator = 6;
        while (separator < words.size() && words[separator] != "-")
            ++separator;
        if (words.size() < 5 || separator + 1 >= words.size())
            continue;
        mounts.push_back({words[2], Unescape(words[4]), words[separator + 1]});
    }
    return mounts;
}

// Matches whole path components, so /mnt holds /mnt and /mnt/a but not /mntx, while / holds every
// path.
bool HoldsPath(const std::string& point, const std::string& path)
{
    if (point == "/")
        return true;
    return path.compare(0, point.size(), point) == 0 && (path.size() == point.size() || path[point.size()] == '/');
}

// Strictly below the folder: /media/usb counts, /media itself does not.
bool IsUnder(const std::string& path, const char* folder)
{
    return HoldsPath(folder, path) && path.size() > std::string(folder).size();
}

// The path itself when it exists, else its nearest existing ancestor; empty for a relative path.
std::string ExistingPath(std::string path)
{
    if (path.empty() || path[0] != '/')
        return std::string();
    struct stat st;
    // Drops one component at a time until stat succeeds. For example, /home/u/new/file, with only
    // /home/u existing, ends at /home/u.
    while (path.size() > 1 && stat(path.c_str(), &st) != 0) {
        const size_t slash = path.find_last_of('/');
        path = slash == 0 ? "/" : path.substr(0, slash);
    }
    // Strips trailing slashes so "/mnt/" compares like the mount point "/mnt".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Type checks come first, so an NFS mount under /media is still remote; only then do the mount
// point and the device flag decide removable.
UINT TypeOfMount(const Mount& mount)
{
    const std::string& type = mount.type;
    if (type == "iso9660" || type == "udf")
        return DRIVE_CDROM;
    if (type == "ramfs")
        return DRIVE_RAMDISK;
    if (type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" || type == "smbfs" ||
        type == "fuse.sshfs" || type == "sshfs")
        return DRIVE_REMOTE;
    if (IsUnder(mount.point, "/media") || IsUnder(mount.point, "/run/media") || s_isRemovable(mount.device))
        return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

} // namespace

UINT GetDriveType(LPCTSTR path)
{
    // A null path is treated as empty and gives DRIVE_NO_ROOT_DIR.
    const std::string existing = ExistingPath(path ? path : "");
    if (existing.empty())
        return DRIVE_NO_ROOT_DIR;
    std::string resolved = existing;
    // realpath resolves symlinks into a buffer the caller must free. On failure the unresolved
    // existing path is used.
    if (char* real = realpath(existing.c_str(), nullptr)) {
        resolved = real;
        free(real);
    }
    const std::vector<Mount> mounts = ParseMounts(s_readTable());
    const Mount* holder = nullptr;
    // The last matching mount of the longest point is the one on top.
    for (const Mount& mount : mounts)
        if (HoldsPath(mount.point, resolved) && (!holder || mount.point.size() >= holder->point.size()))
            holder = &mount;
    return holder ? TypeOfMount(*holder) : DRIVE_UNKNOWN;
}

namespace platform::core {

// A null argument puts the system version back for that pointer.
void SetMountTableSource(MountTableReader readTable, RemovableDeviceTest isRemovable)
{
    s_readTable = readTable ? readTable : ReadSystemMountTable;
    s_isRemovable = isRemovable ? isRemovable : IsSystemDeviceRemovable;
}

} // namespace platform::core
