#pragma once
// "Find manuals...": where to get the manuals and a PDF reader, and the installer of downloaded
// manual files into the program's HELP folder.

#include "platform/core/Collections.h"
#include "platform/ui/CDialog.h"

class CDlg_FindManuals : public CDialog
{
public:
    explicit CDlg_FindManuals(CWnd* parent = nullptr);

    // Copies each manual of this program among paths into the HELP folder; other files are refused
    // with a message. TRUE when at least one was copied (and says so).
    static BOOL InstallManuals(const CStringArray& paths);

protected:
    afx_msg void OnManualsWebPage();
    afx_msg void OnInstallManuals();
    afx_msg void OnReaderFromCdRom();
    afx_msg void OnReaderDownload();

    DECLARE_MESSAGE_MAP()
};
