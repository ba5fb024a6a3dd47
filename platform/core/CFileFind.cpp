/*
 * FindFile reads the whole folder at once. It splits the pattern into folder and mask, stats each
 * matching name into an entry, then sorts and keeps the entries, so later changes to the folder
 * are not seen. FindNextFile steps an index through that list, and the getters read the entry it
 * made current.
 */
#include "platform/core/CFileFind.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"

#include <algorithm>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

IMPLEMENT_DYNAMIC(CFileFind, CObject)

BOOL CFileFind::FindFile(LPCTSTR pattern, DWORD)
{
    Close();
    std::string text = pattern && *pattern ? pattern : "*.*";
    // "/x*" lists the root folder.
    std::string folder = text[0] == '/' && text.find('/', 1) == std::string::npos
                             ? std::string(1, '/')
                             : platform::core::FolderOfPath(text);
    std::string mask = platform::core::NameOfPath(text);
    m_root = CString(folder);
    // A bare mask gives an empty folder: the current folder is opened, and paths stay bare names.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return FALSE;
    while (dirent* item = readdir(dir)) {
        std::string name = item->d_name;
        if (name == "." || name == ".." || !platform::core::MatchesWildcard(mask, name))
            continue;
        std::string path = folder.empty() ? name : platform::core::JoinPath(folder, name);
        struct stat st;
        // Names that cannot be stat'ed, such as a dangling symbolic link, are left out.
        if (stat(path.c_str(), &st) != 0)
            continue;
        m_entries.push_back(Entry{CString(name), S_ISDIR(st.st_mode), (st.st_mode & S_IWUSR) == 0,
                                  static_cast<ULONGLONG>(st.st_size), static_cast<int64_t>(st.st_mtime)});
    }
    closedir(dir);
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        // Case-insensitive order, with byte order breaking ties, so "A.drk" and "a.drk" always
        // sort the same way.
        int order = strcasecmp(a.name, b.name);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    return m_entries.empty() ? FALSE : TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (m_next >= m_entries.size())
        return FALSE;
    // With two entries, the first call moves m_next to 1 and returns TRUE with entry 0 current.
    // The next moves it to 2 and returns FALSE with entry 1 current, and later calls return FALSE
    // and leave entry 1 current.
    ++m_next;
    m_found = true;
    return m_next < m_entries.size() ? TRUE : FALSE;
}

void CFileFind::Close()
{
    m_entries.clear();
    m_root.Empty();
    m_next = 0;
    m_found = false;
}

const CFileFind::Entry* CFileFind::Current() const
{
    // The current entry sits one before m_next; before the first FindNextFile there is none, and
    // the getters return empty values.
    return m_found && m_next > 0 && m_next <= m_entries.size() ? &m_entries[m_next - 1] : nullptr;
}

CString CFileFind::GetFileName() const
{
    const Entry* entry = Current();
    return entry ? entry->name : CString();
}

CString CFileFind::GetFilePath() const
{
    const Entry* entry = Current();
    if (!entry)
        return CString();
    return m_root.IsEmpty() ? entry->name : CString(platform::core::JoinPath(m_root.str(), entry->name.str()));
}

CString CFileFind::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot > 0 ? name.Left(dot) : name;
}

ULONGLONG CFileFind::GetLength() const
{
    const Entry* entry = Current();
    return entry ? entry->length : 0;
}

BOOL CFileFind::GetLastWriteTime(CTime& time) const
{
    const Entry* entry = Current();
    if (!entry)
        return FALSE;
    time = CTime(entry->modified);
    return TRUE;
}

BOOL CFileFind::IsDirectory() const
{
    const Entry* entry = Current();
    return entry && entry->directory;
}

BOOL CFileFind::IsReadOnly() const
{
    const Entry* entry = Current();
    return entry && entry->readOnly;
}

BOOL CFileFind::IsDots() const
{
    // "." and ".." are never listed, so no entry is a dot entry.
    return FALSE;
}
