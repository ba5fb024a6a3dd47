#pragma once
// File-system functions under their Windows names and results: TRUE/FALSE and attribute bits.
// The read-only attribute is the owner's write permission.

#include "platform/core/Types.h"

#include <cerrno>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <sys/types.h>

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Copies through a temporary file and a rename, so the target is either the old file or the whole
// new one. failIfExists: FALSE when the target exists, placed as PlaceWithoutReplacing does. A
// read-only target is never overwritten.
BOOL CopyFile(LPCTSTR existingPath, LPCTSTR newPath, BOOL failIfExists);
// FALSE when the target exists.
BOOL MoveFile(LPCTSTR existingPath, LPCTSTR newPath);
// FALSE for a folder and for a read-only file.
BOOL DeleteFile(LPCTSTR path);
// FALSE when the folder exists already or its parent is missing.
BOOL CreateDirectory(LPCTSTR path, LPVOID securityAttributes = nullptr);
// FALSE when the folder is not empty.
BOOL RemoveDirectory(LPCTSTR path);
DWORD GetFileAttributes(LPCTSTR path);
// Only FILE_ATTRIBUTE_READONLY has an effect; the others are accepted.
BOOL SetFileAttributes(LPCTSTR path, DWORD attributes);

namespace platform::core {

// Why a file is not read when the path holds something other than a regular file or a folder (a
// named pipe, a device, a socket): its text, "Operation not supported", reads well after the name.
constexpr int NOT_A_REGULAR_FILE = EOPNOTSUPP;

// How OpenRegularFile takes a symbolic link at the path.
enum class LinkRule
{
    FOLLOW,
    REFUSE, // as something other than a regular file
};
// Opens a file for reading only when it is a regular file, and never waits on anything else put in
// its place: the open of a named pipe waits until another program opens its other end, and that
// of a device can act on it. Its descriptor; -1 with errno telling why (EISDIR for a folder,
// NOT_A_REGULAR_FILE for anything else that is no regular file).
int OpenRegularFile(const std::string& path, LinkRule links = LinkRule::FOLLOW);

// Reads a regular file whole (see OpenRegularFile); false with errno telling why (ENOENT: no such
// file).
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Writes a temporary file in the target's folder, flushes it and renames it over the target; on
// failure the old file stays whole and the temporary one is removed.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);
// The same with the content given in parts, written one after the other.
bool WriteFileAtomically(const std::string& path, std::initializer_list<std::string_view> parts);

// A new empty temporary file beside the target, named as the functions above name theirs; its
// path, empty on failure (errno tells why).
std::string MakeTemporaryBeside(const std::string& target);
// A copy of the file in a new temporary beside the target, named so, with the file's permissions,
// flushed; its path, empty on failure.
std::string CopyToTemporaryBeside(const std::string& source, const std::string& target);
// The permissions a copy gets.
enum class CopiedMode
{
    SOURCE,    // the source's, as CopyFile gives them
    DATA_FILE, // a new file's (0666 less the umask), without write bits when the source has none
};
// CopyFile with the copy's permissions chosen; `made`, when given, is told the copy's device and
// inode before the copy takes the target's name, so that a record knows it for ours whatever stops
// the copy after. Records why it failed in the last error, as CopyFile does.
bool CopyFileAs(const std::string& source, const std::string& target, bool failIfExists, CopiedMode mode,
                const std::function<void(dev_t device, ino_t inode)>& made = {});
// Puts a finished temporary (one of ours, beside the target) at the target without replacing a
// file there, where the file system offers a rename that refuses a target, else a hard link,
// else a rename once the target is seen free; never under the target's name before it is whole.
// The temporary is gone afterwards; false with errno telling why (EEXIST: a file is there).
bool PlaceWithoutReplacing(const std::string& temporary, const std::string& target);
// Removes a temporary made by the functions above that is not to be placed, with its record.
bool RemoveTemporary(const std::string& temporary);

// Whether a name is one of our temporaries, which the functions above write beside their target:
// "." + the target's name + ".trov-tmp-" + six letters or digits. Each of them first removes
// those of its own target that earlier saves cut short left behind; those made outside the program
// home are recorded there until placed or removed, for the next start (see PendingFiles.h).
bool IsSaveTemporaryName(std::string_view name);

// Matches a Windows wildcard pattern ('*', '?') against a name, without case; "*.*" matches every
// name, with or without a dot.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

} // namespace platform::core
