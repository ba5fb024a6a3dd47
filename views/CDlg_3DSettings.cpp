/*
 * Edits one view slot's colour-channel settings in a ViewSetProfile: whether the channel is used,
 * which channel it is, the band count, whether outside values get bands, and the band colours.
 * OnInitDialog copies the slot into member flags and fills the three lists. Each control handler
 * reads its control, sets m_bModified and refills the band legend. The legend list also sets
 * m_bModified through the pointer it gets in OnInitDialog. Apply writes the flags back only when
 * something changed, and then redraws the view.
 */
#include "views/CDlg_3DSettings.h"

#include "app/ui/CVelloranDoc.h"
#include "platform/ui/CDataExchange.h"
#include "resources/ids.h"
#include "runfile/CDRKRun.h"
#include "views/CStoredMeas.h"
#include "views/CView_Time.h"
#include "views/NumberChoices.h"
#include "views/StoredChannelList.h"
#include "views/ViewSetProfile.h"

IMPLEMENT_DYNAMIC(CDlg_3DSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlg_3DSettings, CDialog)
ON_BN_CLICKED(IDC_CC_APPLY, OnApply)
ON_BN_CLICKED(IDC_USE_COLOR_CHANNEL, OnUseColourChannel)
ON_BN_CLICKED(IDC_USE_LOWER_THAN_MIN, OnUseLowerOrGreater)
ON_BN_CLICKED(IDC_USE_GREATER_THAN_MAX, OnUseLowerOrGreater)
ON_BN_CLICKED(IDC_DEFAULT_BAND_COLORS, OnDefaultColours)
ON_CONTROL(LBN_SELCHANGE, IDC_COLOR_CHANNEL_LIST, OnChannelChange)
ON_CONTROL(CBN_SELCHANGE, IDC_BAND_NUMBER, OnBandCountChange)
END_MESSAGE_MAP()

namespace {

constexpr int FEWEST_BANDS = 2;

} // namespace

// The legend list starts with no owner; SetOwner in OnInitDialog gives it the doc, the view slot
// and the profile once the dialog exists.
CDlg_3DSettings::CDlg_3DSettings(CVelloranDoc* doc, CView_Time* view, int viewIndex, ViewSetProfile* profile,
                                 CWnd* parent) :
    CDialog(IDD_COLOR_CHANNEL_SETTINGS, parent),
    m_lstLegend(0, nullptr, nullptr),
    m_pDoc(doc),
    m_pView(view),
    m_pProfile(profile),
    m_nView(viewIndex)
{
}

void CDlg_3DSettings::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_USE_COLOR_CHANNEL, m_nUse3D);
    DDX_Control(dx, IDC_COLOR_CHANNEL_LIST, m_lstChannels);
    DDX_Control(dx, IDC_BAND_NUMBER, m_cmbBands);
    DDX_Control(dx, IDC_BAND_LIST, m_lstLegend);
    DDX_Check(dx, IDC_USE_LOWER_THAN_MIN, m_nUseLower);
    DDX_Check(dx, IDC_USE_GREATER_THAN_MAX, m_nUseGreater);
}

BOOL CDlg_3DSettings::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The owner and the pointer to m_bModified are set before RefreshLegend below fills the list,
    // so edits made in the list mark this dialog as changed.
    m_lstLegend.SetOwner(this, &m_bModified, m_pDoc, m_nView, m_pProfile);
    m_nBands = m_pProfile->NBands3D[m_nView];
    FillChannelList();
    FillBandCounts();
    // Only a stored 1 counts as checked; any other value opens the box unchecked.
    m_nUse3D = m_pProfile->b3D[m_nView] == 1 ? 1 : 0;
    m_nUseLower = m_pProfile->b3DUseLower[m_nView] == 1 ? 1 : 0;
    m_nUseGreater = m_pProfile->b3DUseGreater[m_nView] == 1 ? 1 : 0;
    // This runs after FillChannelList, because it reads the selected channel. UpdateData(FALSE)
    // then pushes the three check flags to their boxes last.
    RefreshLegend();
    EnableControls();
    UpdateData(FALSE);
    return TRUE;
}

void CDlg_3DSettings::FillChannelList()
{
    m_lstChannels.ResetContent();
    // The channels come from the first shown run's file; with no run shown there is none to list.
    CDRKRun* run = m_pDoc->GetShownRunCount() > 0 ? m_pDoc->GetShownRun(0) : nullptr;
    // With no run shown, the channel list stays empty.
    if (run == nullptr)
        return;
    FillStoredChannelList(m_lstChannels, *m_pProfile, m_nView, {run}, m_pProfile->GetMeasure3D(m_nView)->nome);
}

void CDlg_3DSettings::FillBandCounts()
{
    m_cmbBands.ResetContent();
    // The choices run from FEWEST_BANDS (2) to CStoredMeas::BAND_COUNT, and the profile's stored
    // count is selected among them.
    AddNumberChoices(m_cmbBands, FEWEST_BANDS, CStoredMeas::BAND_COUNT);
    SelectNumberChoice(m_cmbBands, m_nBands);
}

CString CDlg_3DSettings::SelectedChannel() const { return SelectedText(m_lstChannels); }

void CDlg_3DSettings::RefreshLegend()
{
    m_lstLegend.Fill(SelectedChannel(), m_nBands, m_nUseLower, m_nUseGreater);
}

void CDlg_3DSettings::EnableControls()
{
    // The six colour-channel controls follow the Use box and are enabled only when its flag is
    // exactly 1.
    const BOOL on = m_nUse3D == 1;
    for (int id : {IDC_COLOR_CHANNEL_LIST, IDC_BAND_NUMBER, IDC_BAND_LIST, IDC_USE_LOWER_THAN_MIN,
                   IDC_USE_GREATER_THAN_MAX, IDC_DEFAULT_BAND_COLORS})
        GetDlgItem(id)->EnableWindow(on);
}

// ---- changes

void CDlg_3DSettings::OnUseColourChannel()
{
    // The check is read into m_nUse3D first, because EnableControls tests that flag and not the
    // box.
    UpdateData(TRUE);
    EnableControls();
    RefreshLegend();
    m_bModified = 1;
}

void CDlg_3DSettings::OnUseLowerOrGreater()
{
    UpdateData(TRUE);
    m_bModified = 1;
    RefreshLegend();
}

void CDlg_3DSettings::OnChannelChange()
{
    m_bModified = 1;
    RefreshLegend();
}

void CDlg_3DSettings::OnBandCountChange()
{
    // GetCurSel gives a negative index when nothing is selected. The count itself comes from the
    // item's data, not from its index.
    const int item = m_cmbBands.GetCurSel();
    if (item < 0)
        return;
    m_nBands = static_cast<int>(m_cmbBands.GetItemData(item));
    m_bModified = 1;
    RefreshLegend();
}

void CDlg_3DSettings::OnDefaultColours()
{
    // Only the list's colours change here; they reach the profile through StoreBands in Apply.
    m_lstLegend.SetDefaultColours();
    m_bModified = 1;
}

// ---- storing

void CDlg_3DSettings::Apply()
{
    // Nothing is written and the view is not redrawn when nothing changed since the last Apply.
    if (!m_bModified)
        return;
    const int v = m_nView;
    m_pProfile->b3D[v] = m_nUse3D == 1 ? 1 : 0;
    m_pProfile->b3DUseLower[v] = m_nUseLower == 1 ? 1 : 0;
    m_pProfile->b3DUseGreater[v] = m_nUseGreater == 1 ? 1 : 0;
    const CString channel = SelectedChannel();
    // An empty selection keeps the profile's current colour channel.
    if (!channel.IsEmpty())
        m_pProfile->SetMeasure3D(v, channel);
    m_pProfile->NBands3D[v] = m_nBands;
    // The colours and the used flags toggled in the list, both into the channel chosen above.
    m_lstLegend.StoreBands();
    // The view is redrawn only after every profile field above is written.
    m_pView->RefreshCurrentGraph();
    // Cleared so that a second Apply, or OK after Apply with nothing changed in between, does
    // nothing.
    m_bModified = 0;
}

void CDlg_3DSettings::OnOK()
{
    // If reading the controls fails, the dialog stays open and nothing is stored.
    if (!UpdateData(TRUE))
        return;
    Apply();
    EndDialog(IDOK);
}
