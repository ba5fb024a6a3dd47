/*
 * Builds the About box from a control list at construction, runs it modally with a fixed style,
 * makes the web line an underlined link in OnInitDialog and paints the logo file on every paint.
 * The logo frame is a hidden static control: OnPaint only reads its rectangle to place the
 * picture, so moving that control moves the logo.
 */
#include "app/ui/CDlg_AboutRT.h"

#include "app/CQORGestioneUtility.h"
#include "controls/CImmagine.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CPaintDC.h"

namespace {
constexpr DWORD kAboutStyle = 0x90C80800;  // popup, visible, caption, system menu, centred
constexpr DWORD kBitmapFrame = 14;
constexpr int kWebLinePoints = 25;
}  // namespace

BEGIN_MESSAGE_MAP(CDlg_AboutRT, CRuntimeDlg)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDlg_AboutRT::CDlg_AboutRT(LPCTSTR title, LPCTSTR nameLine, LPCTSTR makerLine, LPCTSTR webLine, LPCTSTR logoFile) :
    m_strTitle(title), m_strLogoFile(logoFile)
{
    // Positions and sizes are in dialog units; DoDataExchange binds only the web line and logo
    // frame, by these IDs.
    AddControl("LTEXT", "", nameLine, 0x1280, 0, 157, 8, 178, 12, IDC_NAME_LINE);
    AddControl("LTEXT", "", makerLine, 0x1000, 0, 157, 25, 178, 52, IDC_MAKER_LINE);
    AddControl("CTEXT", "", webLine, 0x1001, 0, 7, 89, 270, 37, IDC_WEB_LINE);
    AddControl("CONTROL", "Static", "", kBitmapFrame, 0, 7, 7, 140, 71, IDC_LOGO_FRAME);
    AddControl("DEFPUSHBUTTON", "", "OK", WS_TABSTOP, 0, 285, 111, 50, 16, IDOK);
}

INT_PTR CDlg_AboutRT::DoModal()
{
    return CRuntimeDlg::DoModal(m_strTitle, kAboutStyle, 0, rectAuto);
}

void CDlg_AboutRT::DoDataExchange(CDataExchange* dx)
{
    CRuntimeDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_WEB_LINE, m_webLine);
    DDX_Control(dx, IDC_LOGO_FRAME, m_logoFrame);
}

BOOL CDlg_AboutRT::OnInitDialog()
{
    CRuntimeDlg::OnInitDialog();
    // The web line's font and link settings need the bound control, so they follow the base
    // OnInitDialog.
    m_webLine.SetFontUnderline(TRUE).SetLink(TRUE, FALSE).SetFontSize(kWebLinePoints);
    // The frame only marks where the logo goes.
    m_logoFrame.ShowWindow(SW_HIDE);
    return TRUE;
}

void CDlg_AboutRT::OnPaint()
{
    CPaintDC dc(this);
    CRect frame;
    m_logoFrame.GetWindowRect(&frame);
    // The frame's rectangle comes back in screen coordinates and is turned into client ones; a
    // logo that fails to load leaves the area blank.
    ScreenToClient(&frame);
    CImmagine logo;
    if (logo.LoadFromFile(GetPathInExeFolder(m_strLogoFile)))
        logo.RenderKeepAspect(&dc, frame);
}
