/*
 * Shows a resizable gear chart for one run. The tab control is created in OnCreate, given the
 * run's wheel size in inches and its drive and driven counts in OnInitDialog, and laid out again
 * on every size change. The window's position and size are read through the inherited gear
 * settings at start and written back on destroy. After a confirmed settings dialog, the settings
 * are reloaded and the tabs rebuilt.
 */
#include "runinfo/ui/CDlg_GearChartJunior.h"

#include "platform/ui/CDataExchange.h"
#include "resources/ids.h"
#include "runfile/DrkRun.h"
#include "runinfo/ui/CDlg_GearSettings.h"

BEGIN_MESSAGE_MAP(CDlg_GearChartJunior, CDialog)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_GETMINMAXINFO()
ON_BN_CLICKED(IDC_GEAR_SETTINGS, OnSettings)
END_MESSAGE_MAP()

namespace {

// The single-precision value of 1/25.4, applied in double precision.
constexpr float INCHES_PER_MM = 0.03937008f;
constexpr int BUTTON_WIDTH = 71;
constexpr int BUTTON_HEIGHT = 26;

} // namespace

CDlg_GearChartJunior::CDlg_GearChartJunior(const DRK_RUN* run, CWnd* parent)
    : CDialog(IDD_GEAR_CHART, parent), m_pRun(run)
{
}

float CDlg_GearChartJunior::RunWheelInches() const
{
    // For example, a 1524 mm circumference gives 1524 × 0.03937008, about 60.0 inches.
    return static_cast<float>(static_cast<double>(m_pRun->wheelCirc) * static_cast<double>(INCHES_PER_MM));
}

// Only the low 16 bits are kept, so a stored 65554 reads as 18.
WORD CDlg_GearChartJunior::RunDrive() const { return static_cast<WORD>(m_pRun->driveNumber & 0xFFFF); }
WORD CDlg_GearChartJunior::RunDriven() const { return static_cast<WORD>(m_pRun->drivenNumber & 0xFFFF); }

void CDlg_GearChartJunior::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDCANCEL, m_btnCancel);
    DDX_Control(dx, IDOK, m_btnOk);
    DDX_Control(dx, IDC_GEAR_SETTINGS, m_btnSettings);
}

int CDlg_GearChartJunior::OnCreate(LPCREATESTRUCT create)
{
    if (CDialog::OnCreate(create) == -1)
        return -1;
    if (!m_tabs.Create(WS_CHILD | WS_VISIBLE | TCS_FIXEDWIDTH, CRect(0, 0, 0, 0), this, IDC_GEAR_TABS))
        return -1;
    return 0;
}

BOOL CDlg_GearChartJunior::OnInitDialog()
{
    CDialog::OnInitDialog();
    RecalcLayout();
    m_tabs.SetRun(RunWheelInches(), RunDrive(), RunDriven());
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // The stored placement is applied after the first layout; MoveWindow sends a size message, so
    // the layout then follows the stored size.
    LoadDialogPlacement(left, top, width, height);
    MoveWindow(left, top, width, height);
    return TRUE;
}

void CDlg_GearChartJunior::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    RecalcLayout();
}

void CDlg_GearChartJunior::RecalcLayout()
{
    // Size messages can arrive before data exchange attaches the buttons, and until then there is
    // nothing to place.
    if (!m_btnCancel.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    // The tabs leave a 39-pixel strip at the bottom for the buttons, which sit 30 pixels up. OK
    // starts at w − 155 and ends 9 pixels before Cancel at w − 75, which ends 4 pixels from the
    // right edge.
    m_tabs.MoveWindow(4, 4, w - 8, h - 39);
    m_btnSettings.MoveWindow(4, h - 30, BUTTON_WIDTH, BUTTON_HEIGHT);
    m_btnOk.MoveWindow(w - 155, h - 30, BUTTON_WIDTH, BUTTON_HEIGHT);
    m_btnCancel.MoveWindow(w - 75, h - 30, BUTTON_WIDTH, BUTTON_HEIGHT);
    m_btnOk.RedrawWindow();
    m_btnCancel.RedrawWindow();
}

void CDlg_GearChartJunior::OnGetMinMaxInfo(MINMAXINFO* info)
{
    info->ptMinTrackSize = {MIN_WIDTH, MIN_HEIGHT};
    info->ptMaxTrackSize = {MAX_WIDTH, MAX_HEIGHT};
}

void CDlg_GearChartJunior::OnDestroy()
{
    CRect window;
    GetWindowRect(&window);
    SaveDialogPlacement(window.left, window.top, window.Width(), window.Height());
    CDialog::OnDestroy();
}

void CDlg_GearChartJunior::OnSettings()
{
    CDlg_GearSettings settings(nullptr);
    if (settings.DoModal() == IDCANCEL)
        return;
    LoadAll();
    m_tabs.ReloadSettings();
    m_tabs.SetRun(RunWheelInches(), RunDrive(), RunDriven());
}
