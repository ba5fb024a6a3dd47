/*
 * Frame that takes its icon and title from m_nKind at creation, ignores close requests until
 * m_bMayClose is set, and passes both wide and narrow tool-tip text requests through
 * GetCustomToolTipText.
 */
#include "views/CWndMDIChild.h"

#include "platform/ui/ResourceImages.h"
#include "resources/ids.h"

IMPLEMENT_DYNCREATE(CWndMDIChild, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CWndMDIChild, CMDIChildWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

BOOL CWndMDIChild::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CMDIChildWnd::PreCreateWindow(cs))
        return FALSE;
    // The base is run twice: once for its defaults, then again after the style is cut to WS_CHILD,
    // which drops the caption and border bits.
    cs.style = WS_CHILD;
    return CMDIChildWnd::PreCreateWindow(cs);
}

int CWndMDIChild::OnCreate(LPCREATESTRUCT cs)
{
    if (CMDIChildWnd::OnCreate(cs) == -1)
        return -1;
    // The analysis view names its own frame. The title is kept so that title updates keep it.
    UINT icon = IDI_FRAME_RUN_MANAGER;
    // The unsigned cast sends negative kinds, such as the default -1, to the run-manager branch.
    if (static_cast<uint32_t>(m_nKind) < 8) {
        icon = IDI_FRAME_ANALYSIS;
    } else {
        icon = m_nKind == 8 ? IDI_FRAME_TEST_LOADED : IDI_FRAME_RUN_MANAGER;
        SetTitle(m_nKind == 8 ? "Test loaded" : "Run manager");
        SetWindowText(GetTitle());
    }
    // When the icon does not load, no icon message is sent.
    if (HICON big = ::LoadIcon(nullptr, MAKEINTRESOURCE(icon)))
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    return 0;
}

void CWndMDIChild::OnClose()
{
    if (m_bMayClose)
        CMDIChildWnd::OnClose();
}

bool CWndMDIChild::GetCustomToolTipText(UINT, CString& text)
{
    text.Empty();
    return false;
}

BOOL CWndMDIChild::OnToolTipText(UINT id, NMHDR* notify, LRESULT* result)
{
    CString text;
    // FALSE passes the request on to other handlers; the base hook always declines.
    if (!GetCustomToolTipText(id, text))
        return FALSE;
    platform::ui::SetToolTipText(notify, text);
    *result = 0;
    return TRUE;
}
