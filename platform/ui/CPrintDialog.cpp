#include "platform/ui/CPrintDialog.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/FileSystem.h"
#include "platform/gdi/Printing.h"
#include "platform/ui/CommonDialogLoop.h"

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

namespace {

constexpr int IDD_LAYER_PRINT = 0x7103, IDD_LAYER_PRINT_SETUP = 0x7104, IDC_LAYER_NAME = 0x7110,
              IDC_LAYER_ALL = 0x7117, IDC_LAYER_RANGE = 0x7118, IDC_LAYER_FROM = 0x7119, IDC_LAYER_TO = 0x711A,
              IDC_LAYER_PAPER = 0x711B, IDC_LAYER_PORTRAIT = 0x711C, IDC_LAYER_LANDSCAPE = 0x711D;
constexpr UINT IDS_LAYER_FILE_REPLACE = 0x7121, IDS_LAYER_FOLDER_MISSING = 0x7122, IDS_LAYER_BAD_PAGES = 0x7123;

short DefaultPaper() { return platform::gdi::DefaultPaper() == platform::gdi::Paper::Letter ? DMPAPER_LETTER : DMPAPER_A4; }

bool Exists(const std::string& path, bool folder)
{
    DWORD a = GetFileAttributes(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && ((a & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}

bool ParsePage(const std::string& text, int minimum, int maximum, WORD& page)
{
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end || v < minimum || v > maximum)
        return false;
    page = static_cast<WORD>(v);
    return true;
}

}  // namespace

namespace platform::ui {
PrinterSetup& CurrentPrinterSetup()
{
    static PrinterSetup setup{DefaultPaper(), DMORIENT_PORTRAIT};
    return setup;
}
}  // namespace platform::ui

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) : m_bPrintSetupOnly(printSetupOnly)
{
    m_pParentWnd = parent;
    m_pd.lStructSize = sizeof m_pd;
    m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : 0);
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
    run.init = [this](HWND dialog) {
        ::SetDlgItemText(dialog, IDC_LAYER_NAME, m_strPdfFile);
        ::CheckRadioButton(dialog, IDC_LAYER_ALL, IDC_LAYER_RANGE, (m_pd.Flags & PD_PAGENUMS) ? IDC_LAYER_RANGE : IDC_LAYER_ALL);
        ::EnableWindow(::GetDlgItem(dialog, IDC_LAYER_RANGE), !(m_pd.Flags & PD_NOPAGENUMS));
        ::SetDlgItemInt(dialog, IDC_LAYER_FROM, m_pd.nFromPage, FALSE);
        ::SetDlgItemInt(dialog, IDC_LAYER_TO, m_pd.nToPage, FALSE);
    };
    run.accept = [this](HWND dialog, const platform::ui::ShownModal* shown) {
        std::string path = shown ? (shown->chosenPaths.empty() ? "" : shown->chosenPaths[0])
                                 : platform::ui::DialogItemText(dialog, IDC_LAYER_NAME);
        if (path.size() < 5 || strcasecmp(path.c_str() + path.size() - 4, ".pdf") != 0)
            path += ".pdf";
        size_t slash = path.rfind('/');
        std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        if (!Exists(folder, true)) {
            ::MessageBox(dialog, platform::ui::LayerString(IDS_LAYER_FOLDER_MISSING, folder).c_str(), nullptr,
                       MB_OK | MB_ICONWARNING);
            return false;
        }
        bool range = !shown && ::IsDlgButtonChecked(dialog, IDC_LAYER_RANGE) == BST_CHECKED;
        if (range) {
            WORD from = 0, to = 0;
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
        if (Exists(path, false) &&
            ::MessageBox(dialog, platform::ui::LayerString(IDS_LAYER_FILE_REPLACE, path).c_str(), nullptr,
                       MB_YESNO | MB_ICONWARNING) != IDYES)
            return false;
        m_pd.Flags = (m_pd.Flags & ~(PD_PAGENUMS | PD_SELECTION)) | (range ? PD_PAGENUMS : PD_ALLPAGES);
        m_strPdfFile = path.c_str();
        return true;
    };
    return platform::ui::RunCommonDialog(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr, run);
}

INT_PTR CPrintDialog::DoSetup()
{
    platform::ui::PrinterSetup& setup = platform::ui::CurrentPrinterSetup();
    platform::ui::CommonDialogRun run;
    run.kind = platform::ui::ModalKind::PrintDialog;
    run.templateId = IDD_LAYER_PRINT_SETUP;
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
        if (HWND paper = ::GetDlgItem(dialog, IDC_LAYER_PAPER))
            setup.paper = ::SendMessage(paper, CB_GETCURSEL, 0, 0) == 1 ? DMPAPER_LETTER : DMPAPER_A4;
        if (::GetDlgItem(dialog, IDC_LAYER_LANDSCAPE))
            setup.orientation =
                ::IsDlgButtonChecked(dialog, IDC_LAYER_LANDSCAPE) == BST_CHECKED ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        return true;
    };
    return platform::ui::RunCommonDialog(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr, run);
}
