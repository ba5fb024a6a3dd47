/*
 * Dialog whose buttons open two web pages in the default handler, report the missing CD-ROM, or
 * install chosen PDF files as manuals. OnInstallManuals gathers the file dialog's multiple
 * selection into an array and hands it to InstallManuals, which checks each file's name as a
 * manual of the expected kind before copying it into the help folder.
 */
#include "app/ui/CDlg_FindManuals.h"

#include "app/CQORGestioneUtility.h"
#include "app/DesktopShell.h"
#include "platform/core/FileSystem.h"
#include "platform/shell/ShellExecute.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Modal.h"
#include "resources/ids.h"

namespace {
// The maker's manuals page and a page about PDF readers.
constexpr const char* kManualsPage = "https://www.trov.example/manuals";
constexpr const char* kPdfReaderPage = "https://www.trov.example/pdf-reader";
constexpr int kAnalysisManual = 7;

// The ShellExecute result is not checked, so a page that fails to open gives no message.
void OpenPage(const char* page)
{
    ShellExecute(nullptr, "open", page, nullptr, nullptr, SW_SHOWNORMAL);
}
}  // namespace

BEGIN_MESSAGE_MAP(CDlg_FindManuals, CDialog)
    ON_BN_CLICKED(IDC_MANUALS_WEBPAGE, OnManualsWebPage)
    ON_BN_CLICKED(IDC_INSTALL_MANUALS, OnInstallManuals)
    ON_BN_CLICKED(IDC_READER_FROM_CDROM, OnReaderFromCdRom)
    ON_BN_CLICKED(IDC_READER_DOWNLOAD, OnReaderDownload)
END_MESSAGE_MAP()

CDlg_FindManuals::CDlg_FindManuals(CWnd* parent) : CDialog(IDD_FIND_MANUALS, parent) {}

void CDlg_FindManuals::OnManualsWebPage()
{
    OpenPage(kManualsPage);
}

void CDlg_FindManuals::OnReaderDownload()
{
    OpenPage(kPdfReaderPage);
}

void CDlg_FindManuals::OnReaderFromCdRom()
{
    // Nothing here runs from removable media: there is no CD-ROM drive to search.
    AfxMessageBox("QOR CD-ROM is not in your CD-ROM drive.", MB_OK);
}

// Static, so it runs without a dialog window; one message per refused file and one summary when
// anything was copied.
BOOL CDlg_FindManuals::InstallManuals(const CStringArray& paths)
{
    CString appName = AfxGetAppName();
    BOOL copied = FALSE;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        const CString& source = paths[i];
        // The name is the text after the last '/': "C:/dl/man.pdf" gives "man.pdf", and a path
        // without '/' keeps the whole string.
        CString name = source.Mid(source.ReverseFind('/') + 1);
        CString target = GetHelpPath() + "/" + name;
        // Only a result of exactly 1 counts as a manual; the help folder is created before each
        // copy.
        if (IsManualOfKind(kAnalysisManual, target) == 1) {
            CreateFolderPath(GetHelpPath());
            // The copy comes before ||, so each accepted file is copied even after an earlier
            // success; an existing file of that name is overwritten.
            copied = CopyFile(source, target, FALSE) || copied;
        } else {
            AfxMessageBox("The file '" + name + "' is not a valid " + appName + " help file.", MB_OK);
        }
    }
    if (copied)
        AfxMessageBox(appName + " help correctly installed." + "Close the 'Find manuals...' dialog window and click again on " +
                          appName + " help menu.",
                      MB_OK);
    return copied;
}

void CDlg_FindManuals::OnInstallManuals()
{
    CFileDialog dialog(TRUE, ".pdf", nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, "PDF Files (.pdf )|*.pdf||", this);
    if (dialog.DoModal() != IDOK)
        return;
    CStringArray paths;
    // With OFN_ALLOWMULTISELECT the selection is walked until the position returns null.
    for (POSITION at = dialog.GetStartPosition(); at;)
        paths.Add(dialog.GetNextPathName(at));
    InstallManuals(paths);
}
