#pragma once
// Lists the entries of one folder that match a wildcard pattern ("folder/*.drk"), without case,
// in name order. "." and ".." are not listed. As in the class library, FindNextFile moves to the
// next entry and returns FALSE when that entry is the last one (which is still valid to read).

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/CTime.h"

#include <vector>

class CFileFind : public CObject
{
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind() = default;

    // Null: "*.*" in the current folder. FALSE when nothing matches.
    virtual BOOL FindFile(LPCTSTR pattern = nullptr, DWORD unused = 0);
    virtual BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetFileTitle() const;
    CString GetRoot() const { return m_root; }
    ULONGLONG GetLength() const;
    BOOL GetLastWriteTime(CTime& time) const;
    BOOL IsDirectory() const;
    BOOL IsReadOnly() const;
    BOOL IsDots() const;

private:
    struct Entry {
        CString name;
        bool directory;
        bool readOnly;
        ULONGLONG length;
        int64_t modified;
    };
    const Entry* Current() const;

    CString m_root;
    std::vector<Entry> m_entries;
    size_t m_next = 0;   // index of the entry FindNextFile moves to
    bool m_found = false; // a FindNextFile made an entry current
};
