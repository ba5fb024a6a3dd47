#pragma once
// The hand-over lists through which other programs pass run files to this one: small INI files,
// section "GENERAL", NFILES entries numbered from 1 with PATH_%04d (a folder ending with a
// separator, or empty), NAME_%04d (the file name) and NOTE_%04d (an optional note).
// "FileToOpen.kjs" (files to open once the program is active) and "FileToAdd.kjs" (files to import
// on the first run) lie in the program folder; "FileRD.kjs" is kept in a given folder, with a local
// copy in the program's DATA folder.

#include "platform/core/CString.h"
#include "platform/core/Types.h"

class CListaFileKjs
{
public:
    enum List { OpenList, AddList, LocalRdList };

    void BuildPaths();
    // NFILES of the list; 0 when the file or the key is missing.
    int ReadCount(List list);
    // PATH and NAME of entry n (1-based) joined, '\' read as '/'; TRUE when not empty.
    BOOL ReadEntry(int entry, CString& file, List list);
    BOOL ReadNote(int entry, CString& note, List list);
    // Uses the paths of an earlier operation.
    void DeleteOpenList();
    void DeleteAddList();
    void DeleteRdList();
    void AppendToOpenList(LPCTSTR path, LPCTSTR name);
    void AppendToRdList(LPCTSTR folder, LPCTSTR name);
    void CopyRdListIn(LPCTSTR folder);
    void CopyRdListOut(LPCTSTR folder);

    const CString& GetPath(List list) const { return list == OpenList ? m_openList : list == AddList ? m_addList : m_rdList; }

private:
    CString ReadValue(LPCTSTR keyFormat, int entry, List list);
    void AppendEntry(LPCTSTR listPath, int count, LPCTSTR path, LPCTSTR name);

    CString m_openList;
    CString m_addList;
    CString m_rdList;
};
