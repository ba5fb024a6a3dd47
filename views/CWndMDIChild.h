#pragma once
// The MDI child frame of every document window: the analysis views, the loaded-test view and the
// run manager. It has no caption or border of its own (the MDI tab workspace shows its title and
// big icon), takes its title and icon from the kind of window it hosts, closes only when the
// document allows it and offers a hook for custom tool-tip texts.

#include "platform/Afx.h"
#include "platform/ui/CMDIChildWnd.h"

class CWndMDIChild : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CWndMDIChild)

public:
    CWndMDIChild() = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // 0..7 the analysis view of that view slot, 8 the loaded-test view, other values the run
    // manager. Set by the document before the window is created.
    int32_t m_nKind = -1;
    // WM_CLOSE closes the frame only when set; the document sets it right before closing.
    BYTE m_bMayClose = 0;

protected:
    // A text for a control's tool tip; false leaves the tip to the frame's own handling.
    virtual bool GetCustomToolTipText(UINT id, CString& text);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnClose();
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};
