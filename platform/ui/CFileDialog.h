#pragma once
// The file open and save dialog. Filters come as "Name|*.ext;*.ex2|...||"; the chosen file (or,
// with OFN_ALLOWMULTISELECT, "folder\0name\0name\0\0") lands in m_ofn.lpstrFile as the class
// library's callers expect, within m_ofn.nMaxFile.

#include "platform/core/Collections.h"
#include "platform/ui/CDialog.h"

constexpr DWORD OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4, OFN_NOCHANGEDIR = 0x8,
                OFN_NOVALIDATE = 0x100, OFN_ALLOWMULTISELECT = 0x200, OFN_EXTENSIONDIFFERENT = 0x400,
                OFN_PATHMUSTEXIST = 0x800, OFN_FILEMUSTEXIST = 0x1000, OFN_CREATEPROMPT = 0x2000,
                OFN_NOREADONLYRETURN = 0x8000, OFN_NOTESTFILECREATE = 0x10000, OFN_EXPLORER = 0x80000,
                OFN_NODEREFERENCELINKS = 0x100000, OFN_ENABLESIZING = 0x800000;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    LPCSTR lpstrFilter;      // "Name\0*.ext\0...\0\0"
    DWORD nFilterIndex;      // 1-based
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
};

// The reason the last common dialog failed (0 when it was cancelled or succeeded).
DWORD CommDlgExtendedError();

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension = nullptr, LPCSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                         CWnd* parent = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);

    INT_PTR DoModal() override;

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& position) const;

    OPENFILENAME m_ofn{};

private:
    bool Accept(HWND dialog, std::vector<std::string> names);
    void Fill(HWND dialog);
    std::vector<std::string> Patterns() const;

    BOOL m_bOpenFileDialog;
    std::string m_filter;      // with '\0' between parts, as lpstrFilter holds it
    std::string m_defaultExtension;
    std::string m_folder;      // the folder the dialog shows
    std::string m_ownBuffer;   // the file buffer when the caller gives none
    std::vector<std::string> m_chosen;
};
