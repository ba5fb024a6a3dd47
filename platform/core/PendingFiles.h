#pragma once
// Files of ours that a kill, crash or power cut can leave where the start's sweep of the program
// home does not look, or under names that are not a temporary's: a temporary beside a file outside
// the home (an import's first backups, an export's copies, a save), and a run file copied into the
// data folder for an import until it becomes a test. Each is recorded in the program home before it
// is made and the record goes once the file is settled, so that the next start removes exactly the
// files of ours that a stop left, and nothing else: a file is removed only when it is still the one
// we made (same device and inode, a regular file, reached without a link).
// Records are written without a flush: one lost in a power cut only leaves its file behind. Where
// the home cannot hold them (read-only, full, its folder of records not searchable), the files are
// made without a record all the same.

#include <functional>
#include <string>
#include <sys/types.h>

namespace platform::core {

enum class PendingRecord
{
    RECORDED,
    TAKEN,        // a record of that path is there already: choose another name
    NOT_RECORDED, // none needed (inside the home) or none possible
};

// A temporary about to be made at this path (of our temporary form, see IsSaveTemporaryName).
// Recorded only outside the program home, whose own sweep finds them.
PendingRecord RecordTemporary(const std::string& temporary);
// Once made: the device and inode by which the start knows it for ours.
void IdentifyTemporary(const std::string& temporary, dev_t device, ino_t inode);
// Once renamed into place or removed.
void ForgetTemporary(const std::string& temporary);
// For the start: removes the recorded temporaries that are still ours and drops their records. A
// record whose folder is not there (a stick not plugged in) waits for a later start.
void RemoveTemporariesCutShort();

// A run file about to be copied into the data folder for an import: the copy's path, the name of
// the first backup its open takes (free now, so a file there later is the import's own), and the
// numbered folder about to be made for it (empty when none).
PendingRecord RecordImportCopy(const std::string& copy, const std::string& backup, const std::string& madeFolder);
void IdentifyImportCopy(const std::string& copy, dev_t device, ino_t inode);
// Once catalogued or removed.
void ForgetImportCopy(const std::string& copy);

// What the start holds a recorded import copy against: a record names a file of the racer's as well
// as one of ours, so only what these rules admit is ever removed.
struct ImportCopyRules
{
    // Copies lie inside it (compared after lexical normalisation of both).
    std::string dataFolder;
    // The first backup that an open of the copy makes beside it, in that exact form.
    std::function<std::string(const std::string& copy)> backupOf;
    // Whether the catalogue names the copy, asked with the path as recorded (the catalogue's own
    // spelling of it).
    std::function<bool(const std::string& copy)> isCatalogued;
    // Whether the file of this device and inode is a catalogued run file, however it is spelt.
    std::function<bool(dev_t device, ino_t inode)> isCataloguedFile;
};
// For the start, once the test database can be asked: removes each recorded copy inside the data
// folder that is still ours and no catalogued file, with its backup when that is the import's own
// (a copy of the copy, at the name the open gives it) and the numbered folder made for it once
// empty; any other record goes without touching a file.
void RemoveImportCopiesCutShort(const ImportCopyRules& rules);

// A file or folder of ours made among the racer's files for the length of one operation (a save's
// copy of the file as it was, an export's dated folder): recorded before it is made, identified
// once made, forgotten once the operation is done with it. The next start removes one that a stop
// left while it is still the one made, a folder only while empty; one never identified is kept.
enum class MadeEntry
{
    FILE,
    FOLDER,
};
PendingRecord RecordMade(MadeEntry entry, const std::string& path);
void IdentifyMade(MadeEntry entry, const std::string& path, dev_t device, ino_t inode);
void ForgetMade(MadeEntry entry, const std::string& path);
// Removes, by the rules of the start, the entry made at the path while it is still the one made
// (whatever its mode), and its record once it is gone; whatever else lies there stays. False while
// an entry of ours stays there: its record then stays too.
bool RemoveMade(MadeEntry entry, const std::string& path);
// For the start, after RemoveTemporariesCutShort (a folder that held only temporaries of ours is
// empty by then). A record whose folder is not there waits for a later start.
void RemoveMadeCutShort();

} // namespace platform::core
