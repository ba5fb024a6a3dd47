#pragma once
// The MDI child frame of the document's windows. It keeps what the frame hosts and closes only
// when the document allows it.

#include "platform/Afx.h"
#include "platform/ui/CMDIChildWnd.h"

class CWndMDIChild : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CWndMDIChild)

public:
    CWndMDIChild() = default;

    // 0..7 the analysis view of that view slot, 8 the loaded-test view, other values the run
    // manager. Set by the document before the window is created.
    int32_t m_nKind = -1;
    // WM_CLOSE closes the frame only when set; the document sets it right before closing.
    BYTE m_bMayClose = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};
