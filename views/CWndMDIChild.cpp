#include "views/CWndMDIChild.h"

IMPLEMENT_DYNCREATE(CWndMDIChild, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CWndMDIChild, CMDIChildWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

int CWndMDIChild::OnCreate(LPCREATESTRUCT cs)
{
    if (CMDIChildWnd::OnCreate(cs) == -1)
        return -1;
    // The analysis view names its own frame.
    if (static_cast<uint32_t>(m_nKind) == 8)
        SetWindowText("Test loaded");
    else if (static_cast<uint32_t>(m_nKind) > 8)
        SetWindowText("Run manager");
    return 0;
}

void CWndMDIChild::OnClose()
{
    if (m_bMayClose)
        CMDIChildWnd::OnClose();
}
