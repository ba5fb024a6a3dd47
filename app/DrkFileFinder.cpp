/*
 * Walks the trees of its own root folders for run files and copies each, with its companions,
 * under DATA. FindAndCopy drives it: AddRootFolders appends the special folders, then each root
 * gets a fresh map from key to source path. SearchFolder fills that map, and CopyFound turns it
 * into copies that run together. The key fixes where under DATA a file lands.
 */
#include "app/DrkFileFinder.h"

#include "app/CQORGestioneUtility.h"
#include "platform/core/Paths.h"
#include "platform/shell/SystemFacts.h"

DrkFileFinder::DrkFileFinder(LPCTSTR extension, LPCTSTR dataFolderName)
    : m_extension(extension), m_dataFolderName(dataFolderName)
{
}

BOOL DrkFileFinder::IsWindowsMajor6()
{
    OSVERSIONINFO info{};
    info.dwOSVersionInfoSize = sizeof info;
    return GetVersionEx(&info) && info.dwMajorVersion == 6;
}

BOOL DrkFileFinder::GetSpecialFolder(int csidl, CString& path)
{
    char buffer[1024] = {};
    HRESULT answer = SHGetFolderPath(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer);
    // Only these three codes count as failure; on one of them the default path is asked for
    // instead of the current one.
    const auto failed = [](HRESULT r) { return r == S_FALSE || r == E_FAIL || r == E_INVALIDARG; };
    if (failed(answer))
        answer = SHGetFolderPath(nullptr, csidl, nullptr, SHGFP_TYPE_DEFAULT, buffer);
    if (failed(answer) || buffer[0] == '\0')
        return FALSE;
    path = buffer;
    return TRUE;
}

void DrkFileFinder::AddRootFolders()
{
    static const int roots[] = {CSIDL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_LOCAL_APPDATA, CSIDL_PROGRAM_FILES,
                                CSIDL_PROGRAM_FILES_COMMON};
    for (int csidl : roots) {
        CString folder;
        if (GetSpecialFolder(csidl, folder) && DirectoryExists(folder))
            Add(folder);
    }
}

BOOL DrkFileFinder::IsExcluded(const CString& path, const CStringArray& excluded)
{
    // The first character is skipped before the case-sensitive search: with "Temp" excluded,
    // "/Temp/x" matches through "Temp/x", and a one-character path never matches.
    for (INT_PTR i = 0; i < excluded.GetSize(); ++i)
        if (path.GetLength() > 1 && path.Mid(1).Find(excluded[i]) >= 0)
            return TRUE;
    return FALSE;
}

CString DrkFileFinder::KeyOf(const CString& full, const CString& root) const
{
    const int at = full.Find(m_dataFolderName);
    // With "TELMARONE/Data" in ".../TELMARONE/Data/2020/a.drk" the key is "/2020/a.drk".
    if (at >= 0)
        return full.Mid(at + m_dataFolderName.GetLength());
    // Without the data-folder name, the key starts at the index of the root's last '/', counted in
    // the full path: root "C:/ProgramData" and "C:/ProgramData/x/a.drk" give
    // "/ProgramData/x/a.drk".
    return full.Mid(root.ReverseFind('/'));
}

BOOL DrkFileFinder::SearchFolder(const CString& folder, const CString& root, FoundMap& map,
                                 const CStringArray& excluded)
{
    if (!DirectoryExists(folder) || IsSymbolicLink(folder) || IsExcluded(folder, excluded))
        return FALSE;
    // The program's own home lies under a root: what it holds was copied there already.
    CString home = GetExeFolder();
    home.TrimRight('/');
    if (folder == home)
        return FALSE;

    CStringArray subfolders, files;
    bool holdsRunFiles = false;
    CFileFind find;
    for (BOOL more = find.FindFile(folder + "/*"); more;) {
        more = find.FindNextFile();
        if (find.IsDots())
            continue;
        const CString name = find.GetFileName();
        if (find.IsDirectory()) {
            subfolders.Add(find.GetFilePath());
            continue;
        }
        if (name.GetLength() >= m_extension.GetLength() && name.Right(m_extension.GetLength()).CompareNoCase(m_extension) == 0) {
            files.Add(find.GetFilePath());
            // For "run.drk" and "drk", 7 - 3 - 1 = 3 and name[3] is '.', so the folder counts;
            // names that only end in "drk" without the dot record nothing on their own.
            const int dot = name.GetLength() - m_extension.GetLength() - 1;
            holdsRunFiles = holdsRunFiles || (dot >= 0 && name[dot] == '.');
        }
    }
    find.Close();
    // Files are recorded before the subfolders are searched, so a deeper file with the same key
    // replaces one found higher up.
    if (holdsRunFiles)
        for (INT_PTR i = 0; i < files.GetSize(); ++i)
            map.SetAt(KeyOf(files[i], root), files[i]);
    for (INT_PTR i = 0; i < subfolders.GetSize(); ++i)
        SearchFolder(subfolders[i], root, map, excluded);
    return FALSE;
}

void DrkFileFinder::AddCopyIfNewer(const CString& source, const CString& target,
                                   std::vector<platform::core::FileCopy>& copies)
{
    CFileStatus from, to;
    if (!CFile::GetStatus(source, from))
        return;
    // Only a strictly newer source replaces an existing target; equal times leave it as it is.
    if (!CFile::GetStatus(target, to) || from.m_mtime > to.m_mtime)
        copies.push_back({source, target});
}

void DrkFileFinder::CopyFound(FoundMap& map, const CStringArray& companions, CStringList& out)
{
    const CString data = GetDataFolderCreated();
    const int stem = m_extension.GetLength();
    std::vector<platform::core::FileCopy> copies;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key, source;
        map.GetNextAssoc(pos, key, source);
        const CString target = data + key;
        // A file already lying at its target is neither copied onto itself nor listed.
        if (target == source)
            continue;
        CreateFolderPath(target.Left(target.ReverseFind('/')));
        if (!FileExists(source))
            continue;
        AddCopyIfNewer(source, target, copies);
        // The target is listed even when no copy was queued because it was up to date.
        out.AddTail(target);
        for (INT_PTR i = 0; i < companions.GetSize(); ++i) {
            // stem removes only the extension and keeps the dot: "a.drk" with "bak" gives "a.bak".
            const CString companion = source.Left(source.GetLength() - stem) + companions[i];
            if (FileExists(companion))
                AddCopyIfNewer(companion, target.Left(target.GetLength() - stem) + companions[i], copies);
        }
    }
    // Each copy is synced before it takes its name; side by side they take a fraction of the time.
    platform::core::CopyFilesTogether(copies, FALSE);
}

void DrkFileFinder::FindAndCopy(CStringList& out, const CStringArray& excluded)
{
    AddRootFolders();
    out.RemoveAll();
    CStringArray companions;
    for (const char* extension : {"bak", "gpk", "rrk", "dat", "imd"})
        companions.Add(extension);
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        FoundMap map(10);
        SearchFolder(GetAt(i), GetAt(i), map, excluded);
        CopyFound(map, companions, out);
    }
}
