#pragma once
// The About box, built at run time from a list of controls: the program's name and build, a line
// naming the maker, the web address as a link, and the logo picture drawn to fit.

#include "controls/CLabel.h"
#include "controls/CRuntimeDlg.h"
#include "platform/ui/controls/CStatic.h"

class CDlg_AboutRT : public CRuntimeDlg
{
public:
    CDlg_AboutRT(LPCTSTR title, LPCTSTR nameLine, LPCTSTR makerLine, LPCTSTR webLine, LPCTSTR logoFile);

    // Modal, sized from its controls.
    int DoModal(CWnd* parent = nullptr);

    static constexpr UINT kNameLine = 1002, kMakerLine = 1003, kWebLine = 1004, kLogoFrame = 1007;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();

    CString m_strTitle;
    CString m_strLogoFile;
    CLabel m_webLine;
    CStatic m_logoFrame;

    DECLARE_MESSAGE_MAP()
};
