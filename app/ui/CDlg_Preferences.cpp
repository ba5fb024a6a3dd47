/*
 * Preferences dialog that exchanges its public fields with radio groups, check boxes, edit fields
 * and a picture control. OnInitDialog shows the stored logo, limits both text fields and selects
 * the whole team name; a click on any instrument box rereads all four and disables OK when none is
 * ticked. The picture buttons change m_strLogoPath and the shown picture together, outside data
 * exchange.
 */
#include "app/ui/CDlg_Preferences.h"

#include "platform/ui/CDataExchange.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/controls/CEdit.h"
#include "resources/ids.h"

BEGIN_MESSAGE_MAP(CDlg_Preferences, CDialog)
    ON_BN_CLICKED(IDC_INSTRUMENT_KV1, OnInstrumentClicked)
    ON_BN_CLICKED(IDC_INSTRUMENT_KV2, OnInstrumentClicked)
    ON_BN_CLICKED(IDC_INSTRUMENT_ORX, OnInstrumentClicked)
    ON_BN_CLICKED(IDC_INSTRUMENT_ULM4, OnInstrumentClicked)
    ON_BN_CLICKED(IDC_CHOOSE_PICTURE, OnChoosePicture)
    ON_BN_CLICKED(IDC_NO_PICTURE, OnNoPicture)
END_MESSAGE_MAP()

CDlg_Preferences::CDlg_Preferences(CWnd* parent) : CDialog(IDD_PREFERENCES, parent), m_logo("") {}

void CDlg_Preferences::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // DDX_Radio stores the index counted from the first button of each group, so each group's
    // buttons must follow one another in tab order.
    DDX_Radio(dx, IDC_RUN_LENGTH_1_8, m_nRunLength);
    DDX_Radio(dx, IDC_VEHICLE_JUNIOR, m_nVehicleType);
    DDX_Check(dx, IDC_INSTRUMENT_KV1, m_bInstruments[0]);
    DDX_Check(dx, IDC_INSTRUMENT_KV2, m_bInstruments[1]);
    DDX_Check(dx, IDC_INSTRUMENT_ORX, m_bInstruments[2]);
    DDX_Check(dx, IDC_INSTRUMENT_ULM4, m_bInstruments[3]);
    DDX_Text(dx, IDC_TEAM_NAME, m_strTeamName);
    DDX_Text(dx, IDC_TEAM_INFO, m_strTeamInfo);
    // The picture control is bound here, so SetPicturePath in OnInitDialog must come after the
    // base call that runs this exchange.
    DDX_Control(dx, IDC_TEAM_LOGO, m_logo);
}

BOOL CDlg_Preferences::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_logo.SetPicturePath(m_strLogoPath);
    if (CWnd* info = GetDlgItem(IDC_TEAM_INFO))
        info->SendMessage(EM_LIMITTEXT, kMaxTeamInfo);
    if (CWnd* name = GetDlgItem(IDC_TEAM_NAME)) {
        name->SendMessage(EM_LIMITTEXT, kMaxTeamName);
        GotoDlgCtrl(name);
        name->SendMessage(EM_SETSEL, 0, -1);
    }
    // The focus is set.
    return FALSE;
}

void CDlg_Preferences::OnInstrumentClicked()
{
    // UpdateData(TRUE) pulls every field from the controls, not only the instruments, before the
    // four boxes are checked.
    UpdateData(TRUE);
    BOOL any = m_bInstruments[0] || m_bInstruments[1] || m_bInstruments[2] || m_bInstruments[3];
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(any);
}

void CDlg_Preferences::OnChoosePicture()
{
    CFileDialog dialog(TRUE, nullptr, "*.jpg", OFN_FILEMUSTEXIST, "JPEG Files (*.jpg)|*.jpg|BMP Files (*.bmp)|*.bmp||",
                       this);
    if (dialog.DoModal() != IDOK)
        return;
    // Only the member and the shown picture change; the caller writes the path after OK.
    m_strLogoPath = dialog.GetPathName();
    m_logo.SetPicturePath(m_strLogoPath);
}

void CDlg_Preferences::OnNoPicture()
{
    m_strLogoPath.Empty();
    m_logo.SetPicturePath("");
}
