#pragma once
// The kind of medium a path lies on, judged by the mount that holds it: CD-ROM (iso9660, udf),
// RAM disk (ramfs), remote (nfs, cifs/smb, sshfs), removable (a device with the removable flag,
// or a mount under /media or /run/media) and otherwise fixed. A tmpfs counts as a fixed disk: a
// user's /tmp and runtime folders take files as a disk does.

#include "platform/core/Types.h"

#include <string>

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

// Any path, not only a drive's root: a missing path is judged by its nearest existing folder;
// DRIVE_NO_ROOT_DIR for an empty or relative path, DRIVE_UNKNOWN when the mounts cannot be read.
UINT GetDriveType(LPCTSTR path);

namespace platform::core {
// Test seam: the mount table in /proc/self/mountinfo form, and whether a device ("major:minor")
// is removable. Null restores the system's.
using MountTableReader = std::string (*)();
using RemovableDeviceTest = bool (*)(const std::string& device);
void SetMountTableSource(MountTableReader readTable, RemovableDeviceTest isRemovable);
} // namespace platform::core
