/*
 * Runs the print dialog, which picks a PDF file and a page range, and the print setup dialog,
 * which picks paper and orientation, both through the shared common-dialog runner with init,
 * accept and command callbacks. DoPrint's accept step checks the typed or scripted name and
 * completes it to an absolute .pdf path. It then checks the folder, the page range and any
 * overwrite before writing the result into m_pd and m_strPdfFile. The folder of each accepted
 * print is kept in a process-wide static, so later proposals and bare names start there. Print
 * setup edits one process-wide PrinterSetup, which GetPaper and GetOrientation read.
 */
#include "platform/ui/CPrintDialog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/gdi/Printing.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CommonDialogLoop.h"

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

namespace {

constexpr int IDD_LAYER_PRINT = 0x7103, IDD_LAYER_PRINT_SETUP = 0x7104, IDC_LAYER_NAME = 0x7110,
              IDC_LAYER_ALL = 0x7117, IDC_LAYER_RANGE = 0x7118, IDC_LAYER_FROM = 0x7119, IDC_LAYER_TO = 0x711A,
              IDC_LAYER_PAPER = 0x711B, IDC_LAYER_PORTRAIT = 0x711C, IDC_LAYER_LANDSCAPE = 0x711D,
              IDC_LAYER_BROWSE = 0x711E;
constexpr UINT IDS_LAYER_FILE_REPLACE = 0x7121, IDS_LAYER_FOLDER_MISSING = 0x7122, IDS_LAYER_BAD_PAGES = 0x7123,
               IDS_LAYER_NAME_NEEDED = 0x7124;

// Letter only when the platform default is Letter; every other default paper maps to A4.
short DefaultPaper() { return platform::gdi::DefaultPaper() == platform::gdi::Paper::Letter ? DMPAPER_LETTER : DMPAPER_A4; }

bool Exists(const std::string& path, bool folder)
{
    DWORD a = GetFileAttributes(path.c_str());
    // True only when the path exists and its directory bit matches folder, so a plain file never
    // passes a folder check.
    return a != INVALID_FILE_ATTRIBUTES && ((a & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}

// The folder the last print went to in this run of the program ("" before the first).
std::string& LastPrintFolder()
{
    static std::string folder;
    return folder;
}

// Where a name without a folder goes: the folder last printed to, else the user's home.
std::string PrintFolder()
{
    // Rechecked on every call, so if the last folder has been removed since, names fall back to
    // the home folder.
    if (Exists(LastPrintFolder(), true))
        return LastPrintFolder();
    std::string home = platform::core::UserHomeFolder();
    return home.empty() ? "/" : home;
}

std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
    // Strips spaces and tabs at both ends only; all-blank text becomes empty. For "  a b\t", first
    // is 2 and last is 4, giving "a b".
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Browse: the save dialog chooses the file, starting from the one typed.
void BrowseForPdf(HWND dialog)
{
    std::string typed = platform::ui::DialogItemText(dialog, IDC_LAYER_NAME);
    CFileDialog browse(FALSE, "pdf", typed.c_str(), OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, "PDF files (*.pdf)|*.pdf||",
                       CWnd::FromHandle(dialog));
    browse.m_ofn.lpstrTitle = "Print to file";
    // A typed name containing a slash keeps the chooser's own starting folder; a bare name starts
    // in the print folder.
    std::string folder = typed.find('/') == std::string::npos ? PrintFolder() : std::string();
    if (!folder.empty())
        browse.m_ofn.lpstrInitialDir = folder.c_str();
    if (browse.DoModal() == IDOK)
        ::SetDlgItemText(dialog, IDC_LAYER_NAME, browse.GetPathName());
}

bool ParsePage(const std::string& text, int minimum, int maximum, WORD& page)
{
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // Rejects empty or non-numeric text, trailing characters such as "3x", and values outside
    // minimum..maximum; strtol does skip leading whitespace.
    if (end == text.c_str() || *end || v < minimum || v > maximum)
        return false;
    page = static_cast<WORD>(v);
    return true;
}

}  // namespace

namespace platform::ui {
PrinterSetup& CurrentPrinterSetup()
{
    // Built once on first use from the default paper, then shared for the rest of the process by
    // every setup dialog and getter.
    static PrinterSetup setup{DefaultPaper(), DMORIENT_PORTRAIT};
    return setup;
}

std::string ProposedPdfPath(const std::string& title)
{
    std::string name = title.empty() ? std::string("Untitled") : title;
    // A slash in the title would be read as a folder, so "a/b" becomes "a_b.pdf".
    std::replace(name.begin(), name.end(), '/', '_');
    return core::JoinPath(PrintFolder(), name + ".pdf");
}
}  // namespace platform::ui

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) : m_bPrintSetupOnly(printSetupOnly)
{
    m_pParentWnd = parent;
    m_pd.lStructSize = sizeof m_pd;
    m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : 0);
    // Pages start as 1 to 1 within 1..65535; From and To change only when the user accepts a
    // checked range.
    m_pd.nFromPage = m_pd.nToPage = m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nCopies = 1;
}

INT_PTR CPrintDialog::DoModal() { return m_bPrintSetupOnly ? DoSetup() : DoPrint(); }

INT_PTR CPrintDialog::DoPrint()
{
    platform::ui::CommonDialogRun run;
    run.kind = platform::ui::ModalKind::PrintDialog;
    run.templateId = IDD_LAYER_PRINT;
    run.focusId = IDC_LAYER_NAME;  // the proposed name, selected: typing replaces it
    // The range button is checked only if PD_PAGENUMS is already set, and it is greyed out by
    // PD_NOPAGENUMS, which the default flags include.
    run.init = [this](HWND dialog) {
        ::SetDlgItemText(dialog, IDC_LAYER_NAME, m_strPdfFile);
        ::CheckRadioButton(dialog, IDC_LAYER_ALL, IDC_LAYER_RANGE, (m_pd.Flags & PD_PAGENUMS) ? IDC_LAYER_RANGE : IDC_LAYER_ALL);
        ::EnableWindow(::GetDlgItem(dialog, IDC_LAYER_RANGE), !(m_pd.Flags & PD_NOPAGENUMS));
        ::SetDlgItemInt(dialog, IDC_LAYER_FROM, m_pd.nFromPage, FALSE);
        ::SetDlgItemInt(dialog, IDC_LAYER_TO, m_pd.nToPage, FALSE);
    };
    run.accept = [this](HWND dialog, const platform::ui::ShownModal* shown) {
        // A scripted run takes its first chosen path, or empty if it chose none; an interactive
        // run reads the name field.
        std::string path = Trimmed(shown ? (shown->chosenPaths.empty() ? "" : shown->chosenPaths[0])
                                         : platform::ui::DialogItemText(dialog, IDC_LAYER_NAME));
        if (path.empty()) {
            ::MessageBox(dialog, platform::ui::LayerString(IDS_LAYER_NAME_NEEDED).c_str(), nullptr, MB_OK | MB_ICONWARNING);
            return false;
        }
        // Appends .pdf unless the name already ends in it, ignoring case; a bare ".pdf" is shorter
        // than 5 characters, so it becomes ".pdf.pdf".
        if (path.size() < 5 || strcasecmp(path.c_str() + path.size() - 4, ".pdf") != 0)
            path += ".pdf";
        // Relative names, including ones like "sub/x.pdf", are joined to the print folder.
        if (path[0] != '/')
            path = platform::core::JoinPath(PrintFolder(), path);
        size_t slash = path.rfind('/');
        // For a file directly under the root the slash is at 0, so its folder is "/" rather than
        // empty.
        std::string folder = slash == 0 ? "/" : path.substr(0, slash);
        if (!Exists(folder, true)) {
            ::MessageBox(dialog, platform::ui::LayerString(IDS_LAYER_FOLDER_MISSING, folder).c_str(), nullptr,
                       MB_OK | MB_ICONWARNING);
            return false;
        }
        // A scripted run never has a range, so it always ends up printing all pages.
        bool range = !shown && ::IsDlgButtonChecked(dialog, IDC_LAYER_RANGE) == BST_CHECKED;
        if (range) {
            WORD from = 0, to = 0;
            // The end page is bounded below by the start page, so 5 to 3 is refused.
            if (!ParsePage(platform::ui::DialogItemText(dialog, IDC_LAYER_FROM), m_pd.nMinPage, m_pd.nMaxPage, from) ||
                !ParsePage(platform::ui::DialogItemText(dialog, IDC_LAYER_TO), from, m_pd.nMaxPage, to)) {
                ::MessageBox(dialog,
                           platform::ui::LayerString(IDS_LAYER_BAD_PAGES, std::to_string(m_pd.nMinPage),
                                                     std::to_string(m_pd.nMaxPage)).c_str(),
                           nullptr, MB_OK | MB_ICONWARNING);
                return false;
            }
            m_pd.nFromPage = from;
            m_pd.nToPage = to;
        }
        // The overwrite question comes last, only after every other check passes; answering No
        // keeps the dialog open.
        if (Exists(path, false) &&
            ::MessageBox(dialog, platform::ui::LayerString(IDS_LAYER_FILE_REPLACE, path).c_str(), nullptr,
                       MB_YESNO | MB_ICONWARNING) != IDYES)
            return false;
        // PD_ALLPAGES is zero, so "all pages" means neither range nor selection bit is set, which
        // is what PrintAll tests.
        m_pd.Flags = (m_pd.Flags & ~(PD_PAGENUMS | PD_SELECTION)) | (range ? PD_PAGENUMS : PD_ALLPAGES);
        m_strPdfFile = path.c_str();
        // Recorded only after a successful accept, so a refused name leaves the next proposed
        // folder unchanged.
        LastPrintFolder() = folder;
        return true;
    };
    run.command = [](HWND dialog, int id, int code) {
        if (id == IDC_LAYER_BROWSE && code == static_cast<int>(BN_CLICKED))
            BrowseForPdf(dialog);
    };
    return platform::ui::RunCommonDialog(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr, run);
}

INT_PTR CPrintDialog::DoSetup()
{
    platform::ui::PrinterSetup& setup = platform::ui::CurrentPrinterSetup();
    platform::ui::CommonDialogRun run;
    run.kind = platform::ui::ModalKind::PrintDialog;
    run.templateId = IDD_LAYER_PRINT_SETUP;
    // The combo index stands for the paper: index 1 is Letter and anything else is A4, matching
    // the order the strings are added.
    run.init = [&setup](HWND dialog) {
        ::SendDlgItemMessage(dialog, IDC_LAYER_PAPER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("A4"));
        ::SendDlgItemMessage(dialog, IDC_LAYER_PAPER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Letter"));
        ::SendDlgItemMessage(dialog, IDC_LAYER_PAPER, CB_SETCURSEL, setup.paper == DMPAPER_LETTER ? 1 : 0, 0);
        ::CheckRadioButton(dialog, IDC_LAYER_PORTRAIT, IDC_LAYER_LANDSCAPE,
                         setup.orientation == DMORIENT_LANDSCAPE ? IDC_LAYER_LANDSCAPE : IDC_LAYER_PORTRAIT);
    };
    run.accept = [&setup](HWND dialog, const platform::ui::ShownModal* shown) {
        if (shown)
            return true;  // the script confirms the setup as shown
        // Each setting is read only when its control exists in the template; otherwise that
        // setting is kept as it was.
        if (HWND paper = ::GetDlgItem(dialog, IDC_LAYER_PAPER))
            setup.paper = ::SendMessage(paper, CB_GETCURSEL, 0, 0) == 1 ? DMPAPER_LETTER : DMPAPER_A4;
        if (::GetDlgItem(dialog, IDC_LAYER_LANDSCAPE))
            setup.orientation =
                ::IsDlgButtonChecked(dialog, IDC_LAYER_LANDSCAPE) == BST_CHECKED ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        return true;
    };
    return platform::ui::RunCommonDialog(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr, run);
}
