#pragma once
// The frame base of the main window: the logo picture at the end of the top dock bar (a click
// opens the maker's web site) and the answer to a second instance's probe.

#include "platform/ui/CMDIFrameWnd.h"

class CLogo;

class CXMDIFrameWnd : public CMDIFrameWnd
{
    DECLARE_DYNAMIC(CXMDIFrameWnd)
public:
    CXMDIFrameWnd(LPCTSTR webAddress, LPCTSTR logoFile, int logoHeight, int logoWidth);
    ~CXMDIFrameWnd() override;

    const CString& GetLogoFile() const { return m_strLogoFile; }
    const CString& GetWebAddress() const { return m_strWebAddress; }
    CLogo* GetLogo() const { return m_pLogo; }

    static constexpr UINT kLogoId = 3000;

protected:
    // The frame's toolbars; FALSE fails the frame's creation.
    virtual BOOL CreateToolBars() = 0;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnInstanceProbe(WPARAM, LPARAM);
    afx_msg LRESULT OnLogoClick(WPARAM, LPARAM);

    CLogo* m_pLogo = nullptr;  // owned; deleted by the destructor
    int m_nLogoHeight;
    int m_nLogoWidth;
    CString m_strWebAddress;
    CString m_strLogoFile;

    DECLARE_MESSAGE_MAP()
};
