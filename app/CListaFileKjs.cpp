/*
 * Reads and writes the hand-over lists as INI files through the private-profile calls. BuildPaths
 * fills the three member paths from the program folder, and most methods call it first so that
 * GetPath and the appends work on current paths. Appending to FileRD.kjs copies the given folder's
 * list into DATA, adds the entry there, copies the list back and deletes the local copy.
 */
#include "app/CListaFileKjs.h"

#include "app/CQORGestioneUtility.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/core/PrivateProfile.h"

namespace {
constexpr const char* kSection = "GENERAL";
constexpr const char* kRdListName = "FileRD.kjs";

// Entry numbers are zero-padded to four digits: the format "PATH_%04d" with 7 gives "PATH_0007".
CString KeyOf(LPCTSTR format, int entry)
{
    CString key;
    key.Format(format, entry);
    return key;
}

CString InFolder(LPCTSTR folder, LPCTSTR name)
{
    return CString(platform::core::JoinPath(platform::core::NormalizeSeparators(folder), name));
}
}  // namespace

void CListaFileKjs::BuildPaths()
{
    m_openList = GetPathInExeFolder("FileToOpen.kjs");
    m_addList = GetPathInExeFolder("FileToAdd.kjs");
    m_rdList = GetPathInExeFolder(CString("DATA/") + kRdListName);
}

int CListaFileKjs::ReadCount(List list)
{
    BuildPaths();
    return static_cast<int>(GetPrivateProfileInt(kSection, "NFILES", 0, GetPath(list)));
}

CString CListaFileKjs::ReadValue(LPCTSTR keyFormat, int entry, List list)
{
    // A value longer than 254 characters is cut to fit the 255-byte buffer with its terminator.
    char buffer[255] = {};
    GetPrivateProfileString(kSection, KeyOf(keyFormat, entry), "", buffer, sizeof buffer, GetPath(list));
    return CString(buffer);
}

BOOL CListaFileKjs::ReadEntry(int entry, CString& file, List list)
{
    BuildPaths();
    std::string joined = (ReadValue("PATH_%04d", entry, list) + ReadValue("NAME_%04d", entry, list)).str();
    file = CString(platform::core::NormalizeSeparators(joined));
    return !file.IsEmpty();
}

BOOL CListaFileKjs::ReadNote(int entry, CString& note, List list)
{
    BuildPaths();
    note = ReadValue("NOTE_%04d", entry, list);
    return !note.IsEmpty();
}

void CListaFileKjs::DeleteOpenList()
{
    DeleteFile(m_openList);
}

void CListaFileKjs::DeleteAddList()
{
    BuildPaths();
    DeleteFile(m_addList);
}

void CListaFileKjs::DeleteRdList()
{
    BuildPaths();
    DeleteFile(m_rdList);
}

void CListaFileKjs::AppendEntry(LPCTSTR listPath, int count, LPCTSTR path, LPCTSTR name)
{
    CString number;
    number.Format("%d", count);
    // NFILES is written before the entry and set to the new entry's number, so count 3 writes
    // NFILES=3, PATH_0003 and NAME_0003.
    WritePrivateProfileString(kSection, "NFILES", number, listPath);
    WritePrivateProfileString(kSection, KeyOf("PATH_%04d", count), path, listPath);
    WritePrivateProfileString(kSection, KeyOf("NAME_%04d", count), name, listPath);
}

void CListaFileKjs::AppendToOpenList(LPCTSTR path, LPCTSTR name)
{
    // ReadCount runs BuildPaths, so m_openList is set before AppendEntry uses it; a missing file
    // gives 0, and the first entry becomes 1.
    int count = ReadCount(OpenList) + 1;
    AppendEntry(m_openList, count, path, name);
}

void CListaFileKjs::AppendToRdList(LPCTSTR folder, LPCTSTR name)
{
    BuildPaths();
    CopyRdListIn(folder);
    int count = ReadCount(LocalRdList) + 1;
    // RD entries store an empty PATH, so ReadEntry gives back only the name.
    AppendEntry(m_rdList, count, "", name);
    CopyRdListOut(folder);
    DeleteFile(m_rdList);
}

void CListaFileKjs::CopyRdListIn(LPCTSTR folder)
{
    BuildPaths();
    // The DATA folder is made first so that the copy has a place to land; when the given folder
    // holds no list, nothing is copied in.
    CreateFolderPath(GetFolderOfPath(m_rdList));
    CopyFile(InFolder(folder, kRdListName), m_rdList, FALSE);
}

void CListaFileKjs::CopyRdListOut(LPCTSTR folder)
{
    BuildPaths();
    CopyFile(m_rdList, InFolder(folder, kRdListName), FALSE);
}
