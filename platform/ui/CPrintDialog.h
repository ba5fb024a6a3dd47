#pragma once
// The print dialog (the PDF file to print to, all pages or a range) and print setup (paper and
// orientation, kept for the process as the current printer's setup).

#include <string>

#include "platform/ui/CDialog.h"

constexpr DWORD PD_ALLPAGES = 0x0, PD_SELECTION = 0x1, PD_PAGENUMS = 0x2, PD_NOSELECTION = 0x4, PD_NOPAGENUMS = 0x8,
                PD_PRINTSETUP = 0x40, PD_RETURNDC = 0x100, PD_USEDEVMODECOPIES = 0x40000,
                PD_DISABLEPRINTTOFILE = 0x80000, PD_HIDEPRINTTOFILE = 0x100000;
constexpr short DMPAPER_LETTER = 1, DMPAPER_A4 = 9, DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2;

struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
};

namespace platform::ui {
struct PrinterSetup {
    short paper;        // DMPAPER_A4 or DMPAPER_LETTER
    short orientation;  // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE
};
// The process's printer setup: A4 portrait, Letter where LC_PAPER names a Letter country.
PrinterSetup& CurrentPrinterSetup();
// The file a print of a document titled so proposes: its title + ".pdf" in the folder last
// printed to, else the user's home.
std::string ProposedPdfPath(const std::string& title);
}  // namespace platform::ui

class CPrintDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL printSetupOnly,
                          DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                          CWnd* parent = nullptr);
    INT_PTR DoModal() override;

    BOOL PrintAll() const { return !(m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
    int GetCopies() const { return m_pd.nCopies; }
    short GetPaper() const { return platform::ui::CurrentPrinterSetup().paper; }
    short GetOrientation() const { return platform::ui::CurrentPrinterSetup().orientation; }

    PRINTDLG m_pd{};
    CString m_strPdfFile;  // the file printing writes (set beforehand to propose one)

private:
    INT_PTR DoPrint();
    INT_PTR DoSetup();
    BOOL m_bPrintSetupOnly;
};
