/*
 * At construction, each existing file is copied in one batch to a temporary beside its backup's
 * name, and the file's device, inode, size and modification time are remembered. Place later finds
 * the copy by device, inode and the temporary's folder. It moves the temporary to the backup name
 * only when the size and time are unchanged, and otherwise discards it. The destructor removes
 * every temporary that was never placed.
 */
#include "runfile/FirstBackupsAhead.h"

#include "platform/core/CopyFilesTogether.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "runfile/CDRK.h"

#include <algorithm>
#include <sys/stat.h>
#include <utility>

namespace {

// Comparing folders means a second path to the same inode in another folder, whose backup lies
// elsewhere, does not take this temporary.
bool IsBesideBackupOf(const std::string& temporary, const CString& path)
{
    return platform::core::FolderOfPath(temporary) == platform::core::FolderOfPath(CDRK::BackupPathOf(path).str());
}

} // namespace

FirstBackupsAhead::FirstBackupsAhead(const std::vector<CString>& paths)
{
    std::vector<platform::core::FileCopy> copies;
    for (const CString& path : paths) {
        struct stat status;
        if (stat(path.GetString(), &status) != 0)
            continue;
        m_copies.push_back(Copy{status.st_dev, status.st_ino, status.st_size, status.st_mtim, std::string()});
        copies.push_back({path, CDRK::BackupPathOf(path)});
    }
    // Index i of the result matches m_copies[i], because both vectors were filled in step. An
    // empty string marks a copy that was not made.
    std::vector<std::string> temporaries = platform::core::CopyToTemporariesTogether(copies);
    for (size_t i = 0; i < m_copies.size(); ++i) {
        if (!temporaries[i].empty())
            SetFileAttributes(temporaries[i].c_str(), FILE_ATTRIBUTE_NORMAL);
        m_copies[i].temporary = std::move(temporaries[i]);
    }
}

FirstBackupsAhead::~FirstBackupsAhead()
{
    for (const Copy& copy : m_copies)
        if (!copy.temporary.empty())
            platform::core::RemoveTemporary(copy.temporary);
}

void FirstBackupsAhead::Place(const CString& path)
{
    struct stat now;
    if (stat(path.GetString(), &now) != 0)
        return;
    const auto copy = std::find_if(m_copies.begin(), m_copies.end(), [&](const Copy& c) {
        return c.device == now.st_dev && c.inode == now.st_ino && !c.temporary.empty() &&
               IsBesideBackupOf(c.temporary, path);
    });
    if (copy == m_copies.end())
        return;
    // Emptying the entry makes a second Place for the same file find nothing, and it keeps the
    // destructor from removing a placed backup.
    const std::string temporary = std::exchange(copy->temporary, std::string());
    if (now.st_size == copy->size && now.st_mtim.tv_sec == copy->modified.tv_sec &&
        now.st_mtim.tv_nsec == copy->modified.tv_nsec)
        platform::core::PlaceWithoutReplacing(temporary, CDRK::BackupPathOf(path).str());
    else
        platform::core::RemoveTemporary(temporary);
}
