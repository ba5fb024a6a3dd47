#include "app/ui/CDlg_AboutRT.h"

#include "app/CQORGestioneUtility.h"
#include "controls/CImmagine.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CPaintDC.h"

namespace {
constexpr DWORD kAboutStyle = 0x90C80800;  // popup, visible, caption, system menu, centred
constexpr int kWebLineFontPoints = 25;
}  // namespace

BEGIN_MESSAGE_MAP(CDlg_AboutRT, CRuntimeDlg)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDlg_AboutRT::CDlg_AboutRT(LPCTSTR title, LPCTSTR nameLine, LPCTSTR makerLine, LPCTSTR webLine, LPCTSTR logoFile) :
    m_strTitle(title), m_strLogoFile(logoFile)
{
    AddControl("LTEXT", "", nameLine, 0x1280, 0, 157, 8, 178, 12, kNameLine);
    AddControl("LTEXT", "", makerLine, 0x1000, 0, 157, 25, 178, 52, kMakerLine);
    AddControl("CTEXT", "", webLine, 0x1001, 0, 7, 89, 270, 37, kWebLine);
    AddControl("CONTROL", "Static", "", 14, 0, 7, 7, 140, 71, kLogoFrame);
    AddControl("DEFPUSHBUTTON", "", "OK", 0x10000, 0, 285, 111, 50, 16, IDOK);
}

int CDlg_AboutRT::DoModal(CWnd* parent)
{
    return CRuntimeDlg::DoModal(m_strTitle, kAboutStyle, 0, CRect(0, 0, 0, 0), parent);
}

void CDlg_AboutRT::DoDataExchange(CDataExchange* dx)
{
    CRuntimeDlg::DoDataExchange(dx);
    DDX_Control(dx, kWebLine, m_webLine);
    DDX_Control(dx, kLogoFrame, m_logoFrame);
}

BOOL CDlg_AboutRT::OnInitDialog()
{
    BOOL result = CRuntimeDlg::OnInitDialog();
    m_webLine.SetFontUnderline(TRUE);
    m_webLine.SetLink(TRUE, FALSE);
    m_webLine.SetFontSize(kWebLineFontPoints);
    m_logoFrame.ShowWindow(SW_HIDE);
    return result;
}

void CDlg_AboutRT::OnPaint()
{
    CPaintDC dc(this);
    CRect frame;
    m_logoFrame.GetWindowRect(&frame);
    ScreenToClient(&frame);
    CImmagine logo;
    if (logo.LoadFromFile(GetPathInExeFolder(m_strLogoFile)))
        logo.RenderKeepAspect(&dc, frame);
}
