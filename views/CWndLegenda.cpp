/*
 * Legend panel window: a tool window with a white client area, whose caption strip object draws
 * the non-client caption after the default frame and takes non-client clicks. The strip is built
 * in the constructor, so IsCollapsed works before the window exists; its text is set in OnCreate.
 */
#include "views/CWndLegenda.h"

#include "platform/ui/CPaintDC.h"
#include "views/CInTimeView.h"
#include "views/ViewSetProfile.h"

IMPLEMENT_DYNAMIC(CWndLegenda, CWnd)

BEGIN_MESSAGE_MAP(CWndLegenda, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_NCPAINT()
ON_WM_NCLBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CWndLegenda::CWndLegenda(int view, ViewSetProfile* profile, void* doc) :
    m_pCaption(std::make_unique<CInTimeView>(1, profile->b3D[view] == 0 ? 1 : 0))
{
}

CWndLegenda::~CWndLegenda() = default;

BOOL CWndLegenda::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.dwExStyle |= WS_EX_TOOLWINDOW;
    return CWnd::PreCreateWindow(cs);
}

bool CWndLegenda::IsCollapsed() const { return m_pCaption->IsCollapsed(); }

int CWndLegenda::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_pCaption->SetCaption("Color Channel");
    return 0;
}

void CWndLegenda::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
}

void CWndLegenda::OnNcPaint()
{
    Default();
    m_pCaption->NcPaint(this);
}

void CWndLegenda::OnNcLButtonDown(UINT, CPoint point) { m_pCaption->NcLButtonDown(this, point); }
