#pragma once
// The first backup copies that an import's opens take, made together before the import: a synced
// copy mostly waits for the disk, and several such waits take about the time of one.

#include "platform/core/CString.h"

#include <ctime>
#include <string>
#include <sys/types.h>
#include <vector>

// Each copy waits in a temporary of ours beside its backup's name; a file is not touched before its
// turn, when its copy takes the backup's name; the copies whose turn never comes are removed.
class FirstBackupsAhead
{
public:
    explicit FirstBackupsAhead(const std::vector<CString>& paths);
    ~FirstBackupsAhead();
    FirstBackupsAhead(const FirstBackupsAhead&) = delete;
    FirstBackupsAhead& operator=(const FirstBackupsAhead&) = delete;

    // Puts the file's copy at its backup's name (writable, as the open's own copy of the file made
    // writable is), unless a file is there already or the file changed since it was copied; its
    // open then finds the backup there, or takes it itself.
    void Place(const CString& path);

private:
    // A copy waiting, known by the file it was made of as that file was then.
    struct Copy {
        dev_t device;
        ino_t inode;
        off_t size;
        timespec modified;
        std::string temporary;
    };
    std::vector<Copy> m_copies;
};
