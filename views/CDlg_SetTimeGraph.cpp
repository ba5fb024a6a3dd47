/*
 * Edits the time graph's line width, cursor tags and four marker flags of one view slot. The
 * constructor copies them from the profile, and OnInitDialog sets the controls from those copies.
 * Each handler updates its copy and sets the modified flag. ApplyToProfile writes every copy back
 * and has the view reload its current graph.
 */
#include "views/CDlg_SetTimeGraph.h"

#include "app/CVelloranApp.h"
#include "platform/ui/CDataExchange.h"
#include "resources/ids.h"
#include "views/CView_Time.h"
#include "views/NumberChoices.h"
#include "views/ViewSetProfile.h"

IMPLEMENT_DYNAMIC(CDlg_SetTimeGraph, CDialog)

namespace {

// Cursor tag names in the order of their stored values 0 to 3, so a combo index is the stored
// value itself.
constexpr LPCSTR kCursorTags[] = {"None", "Small", "Large", "Full"};
constexpr int kScooter = 3;

BYTE IsChecked(const CButton& box) { return box.GetCheck() == BST_CHECKED ? 1 : 0; }

} // namespace

BEGIN_MESSAGE_MAP(CDlg_SetTimeGraph, CDialog)
ON_CONTROL(CBN_SELCHANGE, IDC_TG_LINE_WIDTH, OnLineWidth)
ON_CONTROL(CBN_SELCHANGE, IDC_TG_CURSOR_TAGS, OnCursorTags)
ON_BN_CLICKED(IDC_TG_SEGMENT_BOLDING, OnFlagClicked)
ON_BN_CLICKED(IDC_TG_SHIFT_RPM, OnFlagClicked)
ON_BN_CLICKED(IDC_TG_RPM_SHAFT, OnFlagClicked)
ON_BN_CLICKED(IDC_TG_CAR_REACTION, OnFlagClicked)
END_MESSAGE_MAP()

CDlg_SetTimeGraph::CDlg_SetTimeGraph(CView_Time* view, int viewSlot, ViewSetProfile* profile, CWnd* parent)
    : CDialog(IDD_SET_TIME_GRAPH, parent), m_pView(view), m_pProfile(profile), m_nView(viewSlot)
{
    m_nLineWidth = profile->LineWidth[viewSlot];
    m_nCursorTags = profile->CursorWidth[viewSlot];
    // No control on this page edits this flag; ApplyToProfile writes back the value read here.
    m_bRateWithDelta = profile->RateWithDelta[viewSlot];
    m_bSegmentBolding = profile->SegmentBolding[viewSlot];
    m_bShiftRpm = profile->ShiftRPM[viewSlot];
    m_bRpmShaft = profile->RPM_SHAFT[viewSlot];
    m_bCarReaction = profile->CarReaction[viewSlot];
}

void CDlg_SetTimeGraph::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TG_LINE_WIDTH, m_cmbLineWidth);
    DDX_Control(dx, IDC_TG_CURSOR_TAGS, m_cmbCursorTags);
    DDX_Control(dx, IDC_TG_SEGMENT_BOLDING, m_chkSegmentBolding);
    DDX_Control(dx, IDC_TG_SHIFT_RPM, m_chkShiftRpm);
    DDX_Control(dx, IDC_TG_RPM_SHAFT, m_chkRpmShaft);
    DDX_Control(dx, IDC_TG_CAR_REACTION, m_chkCarReaction);
}

BOOL CDlg_SetTimeGraph::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_chkSegmentBolding.SetCheck(m_bSegmentBolding ? BST_CHECKED : BST_UNCHECKED);
    m_chkShiftRpm.SetCheck(m_bShiftRpm ? BST_CHECKED : BST_UNCHECKED);
    m_chkRpmShaft.SetCheck(m_bRpmShaft ? BST_CHECKED : BST_UNCHECKED);
    m_chkCarReaction.SetCheck(m_bCarReaction ? BST_CHECKED : BST_UNCHECKED);

    for (LPCSTR tag : kCursorTags)
        m_cmbCursorTags.AddString(tag);
    // A stored value outside 1 to 3 shows as "None", index 0.
    m_cmbCursorTags.SetCurSel(m_nCursorTags >= 1 && m_nCursorTags <= 3 ? m_nCursorTags : 0);

    m_cmbLineWidth.ResetContent();
    // Fills the combo with the number choices from 1 to kLineWidths and selects the copied width.
    AddNumberChoices(m_cmbLineWidth, 1, kLineWidths);
    SelectNumberChoice(m_cmbLineWidth, m_nLineWidth);

    // A scooter has no gears and no shaft: its graph shows neither line.
    if (theApp.GetVehicleType() == kScooter) {
        m_chkShiftRpm.ShowWindow(SW_HIDE);
        m_chkRpmShaft.ShowWindow(SW_HIDE);
    }
    return TRUE;
}

void CDlg_SetTimeGraph::OnLineWidth()
{
    m_nLineWidth = SelectedNumberChoice(m_cmbLineWidth, m_nLineWidth);
    m_bModified = 1;
}

void CDlg_SetTimeGraph::OnCursorTags()
{
    const int item = m_cmbCursorTags.GetCurSel();
    // GetCurSel gives a negative value when nothing is selected; the copy then keeps its value.
    if (item >= 0)
        m_nCursorTags = item;
    m_bModified = 1;
}

void CDlg_SetTimeGraph::OnFlagClicked()
{
    // One handler serves all four boxes: it rereads every check rather than finding the clicked
    // one.
    m_bSegmentBolding = IsChecked(m_chkSegmentBolding);
    m_bShiftRpm = IsChecked(m_chkShiftRpm);
    m_bRpmShaft = IsChecked(m_chkRpmShaft);
    m_bCarReaction = IsChecked(m_chkCarReaction);
    m_bModified = 1;
}

void CDlg_SetTimeGraph::ApplyToProfile()
{
    m_pProfile->LineWidth[m_nView] = m_nLineWidth;
    m_pProfile->CursorWidth[m_nView] = m_nCursorTags;
    m_pProfile->RateWithDelta[m_nView] = m_bRateWithDelta;
    m_pProfile->SegmentBolding[m_nView] = m_bSegmentBolding;
    m_pProfile->ShiftRPM[m_nView] = m_bShiftRpm;
    m_pProfile->RPM_SHAFT[m_nView] = m_bRpmShaft;
    m_pProfile->CarReaction[m_nView] = m_bCarReaction;
    m_pView->ReloadCurrentGraph();
}
