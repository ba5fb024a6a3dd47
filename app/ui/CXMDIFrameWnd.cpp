/*
 * Builds the frame's toolbars on creation, then hangs a logo window on the top dock bar, sized
 * from the constructor's figures and showing the picture beside the executable; each resize moves
 * it back into place. A registered probe is answered with its own message id, and a logo click
 * asks the application to open the web address.
 */
#include "app/ui/CXMDIFrameWnd.h"

#include "app/CQORGestioneUtility.h"
#include "app/CXWinApp.h"
#include "app/ProgramGlobals.h"
#include "controls/CLogo.h"
#include "platform/ui/CDockBar.h"
#include "platform/ui/Modal.h"

IMPLEMENT_DYNAMIC(CXMDIFrameWnd, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CXMDIFrameWnd, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_REGISTERED_MESSAGE(WM_ALTRA_ISTANZA, OnInstanceProbe)
    ON_REGISTERED_MESSAGE(WM_ON_LOGO_CLICK, OnLogoClick)
END_MESSAGE_MAP()

CXMDIFrameWnd::CXMDIFrameWnd(LPCTSTR webAddress, LPCTSTR logoFile, int logoHeight, int logoWidth) :
    m_nLogoHeight(logoHeight), m_nLogoWidth(logoWidth), m_strWebAddress(webAddress), m_strLogoFile(logoFile)
{}

CXMDIFrameWnd::~CXMDIFrameWnd()
{
    delete m_pLogo;
}

int CXMDIFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CMDIFrameWnd::OnCreate(cs) == -1)
        return -1;
    if (!CreateToolBars())
        return -1;
    CDockBar* top = GetDockBar(AFX_IDW_DOCKBAR_TOP);
    // With no top dock bar, or when the logo cannot be created, the frame still opens, just
    // without a logo, and m_pLogo stays null.
    if (!top)
        return 0;
    m_pLogo = new CLogo;
    if (!m_pLogo->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), top, kLogoId)) {
        delete m_pLogo;
        m_pLogo = nullptr;
        return 0;
    }
    m_pLogo->SetWindowPos(nullptr, 0, 0, m_nLogoWidth, m_nLogoHeight,
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    m_pLogo->SetPicture(GetPathInExeFolder(m_strLogoFile));
    return 0;
}

void CXMDIFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CMDIFrameWnd::OnSize(type, cx, cy);
    // Sizing can arrive before OnCreate has made the logo, or after its creation failed; both
    // leave m_pLogo null.
    if (m_pLogo && m_pLogo->GetSafeHwnd())
        m_pLogo->RepositionInDockBar();
}

LRESULT CXMDIFrameWnd::OnInstanceProbe(WPARAM, LPARAM)
{
    return WM_ALTRA_ISTANZA;
}

LRESULT CXMDIFrameWnd::OnLogoClick(WPARAM, LPARAM)
{
    auto* app = dynamic_cast<CXWinApp*>(AfxGetApp());
    // Without a CXWinApp the result counts as 1, the browser-not-found case. Results 1 and 2 both
    // show the address so it can be visited by hand.
    int result = app ? app->OpenWebAddress() : 1;
    if (result == 1)
        AfxMessageBox("The system is unable to locate your default internet browser.\nPlease visit website '" +
                          m_strWebAddress + "'",
                      MB_OK);
    else if (result == 2)
        AfxMessageBox("Your default internet browser is unable to open the QOR website.\nPlease visit website '" +
                          m_strWebAddress + "'",
                      MB_OK);
    return 0;
}
