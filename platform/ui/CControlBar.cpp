/*
 * Base for bars inside a frame. CreateBar creates the child window, splits the style into bar
 * styles and window styles, and registers the bar with its frame; the destructor and PostNcDestroy
 * undo that registration. At idle time the bar refreshes its items through the frame's command
 * route. Tip texts are asked of the frame, and painting fills the button face and draws optional
 * edge lines.
 */
#include "platform/ui/CControlBar.h"

#include "platform/ui/CDockBar.h"
#include "platform/ui/CPaintDC.h"
#include "platform/ui/controls/CToolTipCtrl.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

namespace {
// The low word and the gripper bit are bar (CBRS_) styles kept in m_dwStyle; every other bit goes
// to the window.
constexpr DWORD kBarStyles = 0x0000FFFF | CBRS_GRIPPER;
}

CControlBar::~CControlBar()
{
    if (m_pDockBar)
        m_pDockBar->RemoveControlBar(this);
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
}

BOOL CControlBar::CreateBar(CWnd* parent, DWORD style, UINT id)
{
    if (!parent || !parent->m_hWnd)
        return FALSE;
    m_dwStyle = style & kBarStyles;
    // The frame is the parent itself when it is a frame, else the parent's frame, which may be
    // none.
    m_pDockSite = parent->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(parent) : parent->GetParentFrame();
    DWORD windowStyle = (style & ~kBarStyles) | WS_CHILD | WS_CLIPSIBLINGS;
    if (!CWnd::CreateEx(0, "AfxControlBar", nullptr, windowStyle, 0, 0, 0, 0, parent->m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<uintptr_t>(id))))
        return FALSE;
    if (m_pDockSite)
        m_pDockSite->AddControlBar(this);
    if (m_dwStyle & CBRS_TOOLTIPS)
        EnableToolTips(TRUE);
    return TRUE;
}

// Returns FALSE without a frame, leaving the notification unhandled; otherwise the frame's reply
// becomes the result.
BOOL CControlBar::OnToolTipText(UINT, NMHDR* notify, LRESULT* result)
{
    if (!m_pDockSite)
        return FALSE;
    *result = m_pDockSite->SendMessage(WM_NOTIFY, notify->idFrom, reinterpret_cast<LPARAM>(notify));
    return TRUE;
}

void CControlBar::PostNcDestroy()
{
    if (m_pDockBar)
        m_pDockBar->RemoveControlBar(this);
    // Cleared so the destructor does not unregister the bar a second time.
    m_pDockBar = nullptr;
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
}

CSize CControlBar::CalcFixedLayout(BOOL, BOOL horizontal)
{
    CRect rect;
    GetWindowRect(&rect);
    // 32767 stands for the whole length of the edge; e.g. a horizontal bar 24 pixels high gives
    // (32767, 24).
    return horizontal ? CSize(32767, rect.Height()) : CSize(rect.Width(), 32767);
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM)
{
    // Hidden bars and bars without a frame skip the update.
    if (IsWindowVisible() && m_pDockSite)
        OnUpdateCmdUI(m_pDockSite, static_cast<BOOL>(disableIfNoHandler));
    return 0;
}

BOOL CControlBar::OnEraseBkgnd(CDC* dc)
{
    CRect rect;
    GetClientRect(&rect);
    dc->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
    // TRUE tells the window that the background is erased.
    return TRUE;
}

void CControlBar::OnPaint()
{
    CPaintDC dc(this);
    DrawBar(dc);
}

void CControlBar::DrawBar(CDC& dc)
{
    CRect rect;
    GetClientRect(&rect);
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        dc.FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, ::GetSysColor(COLOR_BTNSHADOW));
    if (m_dwStyle & CBRS_BORDER_TOP)
        dc.FillSolidRect(rect.left, rect.top, rect.Width(), 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
}
