#pragma once
// The About box, built at run time from its list of controls: the program's name and build, a line
// naming the maker, the web address as a link, and the logo picture painted to fit.

#include "controls/CLabel.h"
#include "controls/CRuntimeDlg.h"
#include "platform/ui/controls/CStatic.h"

class CDlg_AboutRT : public CRuntimeDlg
{
public:
    CDlg_AboutRT(LPCTSTR title, LPCTSTR nameLine, LPCTSTR makerLine, LPCTSTR webLine, LPCTSTR logoFile);

    // Runs the box modally, sized to its controls and centred.
    INT_PTR DoModal() override;

    static constexpr UINT IDC_NAME_LINE = 1002, IDC_MAKER_LINE = 1003, IDC_WEB_LINE = 1004, IDC_LOGO_FRAME = 1007;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();

private:
    CString m_strTitle;
    CString m_strLogoFile;
    CLabel m_webLine;
    CStatic m_logoFrame;

    DECLARE_MESSAGE_MAP()
};
