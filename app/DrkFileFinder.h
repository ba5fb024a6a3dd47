#pragma once
// The first-run search: walks the standard folder trees of the user and the system for run files
// outside excluded folders and copies each, with its companion files, into the program's DATA
// folder. The object is the list of root folders searched.

#include "platform/Afx.h"
#include "platform/core/CopyFilesTogether.h"

#include <vector>

class DrkFileFinder : public CStringArray
{
public:
    // extension: of the run files ("drk"); dataFolderName: the folder whose content is copied
    // below DATA as it lies ("TELMARONE/Data").
    DrkFileFinder(LPCTSTR extension, LPCTSTR dataFolderName);

    using FoundMap = CMap<CString, const char*, CString, const CString&>;

    // TRUE when the operating system's major version is exactly 6.
    static BOOL IsWindowsMajor6();
    // Fills out with the full paths of the run files copied (or already there and not older).
    void FindAndCopy(CStringList& out, const CStringArray& excluded);
    // Appends the special folders that exist: application data of the user and of all users,
    // local application data, program files and common program files.
    void AddRootFolders();
    static BOOL GetSpecialFolder(int csidl, CString& path);
    // TRUE when one of the names occurs in the path after its first character.
    static BOOL IsExcluded(const CString& path, const CStringArray& excluded);
    // Records the run files below folder in map (key: the path under the data folder, or from the
    // root's own name on). Symbolic links and the program's own home are never entered.
    BOOL SearchFolder(const CString& folder, const CString& root, FoundMap& map, const CStringArray& excluded);
    // Copies each found file and its companions under DATA, listing the targets in out.
    void CopyFound(FoundMap& map, const CStringArray& companions, CStringList& out);

private:
    // The key of a found file: after the data-folder name when that occurs, else from the last
    // separator of the root on.
    CString KeyOf(const CString& full, const CString& root) const;
    // Adds the copy to copies when the target is missing or older than the source.
    static void AddCopyIfNewer(const CString& source, const CString& target,
                               std::vector<platform::core::FileCopy>& copies);

    CString m_extension;
    CString m_dataFolderName;
};
