/*
 * Draws the logo and keeps it parked at the right end of its parent dock bar. RepositionInDockBar
 * moves the window to the dock bar's top right corner. It then tests the logo against the union of
 * the dock bar's bar windows, hiding it while they meet and showing it again once clear. Each
 * mouse move asks for WM_MOUSELEAVE so DefWindowProc can put the arrow cursor back. A left click
 * reaches the main window as WM_ON_LOGO_CLICK.
 */
#include "controls/CLogo.h"

#include "app/ProgramGlobals.h"
#include "platform/ui/CDockBar.h"
#include "platform/ui/CPaintDC.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Input.h"

BEGIN_MESSAGE_MAP(CLogo, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CLogo::SetPicture(const char* path) { m_picture = std::make_unique<CImmagine>(path); }

CWnd* CLogo::GetDockBar()
{
    // FromHandlePermanent returns only a CWnd object already attached to the handle, so a parent
    // with no such object counts as no dock bar.
    CWnd* parent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    return parent && parent->IsKindOf(RUNTIME_CLASS(CDockBar)) ? parent : nullptr;
}

void CLogo::RepositionInDockBar()
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return;
    auto* dockBar = static_cast<CDockBar*>(GetDockBar());
    if (!dockBar)
        return;
    CRect logo, dock;
    GetWindowRect(&logo);
    dockBar->ScreenToClient(&logo);
    dockBar->GetClientRect(&dock);
    // Right-aligned inside the border: a client right of 800, a 120-wide logo and a 2-pixel edge
    // give x = 678.
    int x = dock.right - logo.Width() - ::GetSystemMetrics(SM_CXEDGE);
    int y = dock.top;
    if (x != logo.left || y != logo.top)
        SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    CRect bars;
    for (INT_PTR i = 0; i < dockBar->m_arrBars.GetSize(); ++i) {
        auto* bar = static_cast<CWnd*>(dockBar->m_arrBars[i]);
        if (!bar || !::IsWindow(bar->m_hWnd))
            continue;
        CRect r;
        bar->GetWindowRect(&r);
        bars.UnionRect(&bars, &r);
    }
    CRect mine, overlap;
    GetWindowRect(&mine);
    if (overlap.IntersectRect(&bars, &mine)) {
        if (IsWindowVisible())
            ShowWindow(SW_HIDE);
    } else if (!IsWindowVisible()) {
        ShowWindow(SW_SHOW);
    }
}

LRESULT CLogo::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSELEAVE)
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::DefWindowProc(message, wParam, lParam);
}

int CLogo::OnCreate(LPCREATESTRUCT cs)
{
    return CWnd::OnCreate(cs) == -1 ? -1 : 0;
}

void CLogo::OnPaint()
{
    CPaintDC dc(this);
    GetClientRect(&m_rectClient);
    if (m_picture)
        m_picture->RenderKeepAspect(&dc, m_rectClient);
    else
        dc.FillSolidRect(&m_rectClient, RGB(0, 0, 0));
}

void CLogo::OnMouseMove(UINT flags, CPoint point)
{
    CWnd::OnMouseMove(flags, point);
    // Leave tracking ends with each WM_MOUSELEAVE, so it is asked for again on every move.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
    if (!(flags & (MK_LBUTTON | MK_RBUTTON)))
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
}

void CLogo::OnLButtonDown(UINT, CPoint)
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
        app->m_pMainWnd->SendMessage(WM_ON_LOGO_CLICK, 0, 0);
}
