/*
 * Edits the XY graph of one view slot: the horizontal-axis channel of the first shown run, and of
 * the second when two or more runs are shown, plus the drawing style and a size for each style.
 * The constructor copies the sizes and style from the profile. The channels are read from their
 * lists only in ApplyToProfile. Each handler sets the modified flag, and ApplyToProfile writes the
 * values back and has the view reload its current graph.
 */
#include "views/CDlg_SetXYGraph.h"

#include "app/ui/CVelloranDoc.h"
#include "platform/ui/CDataExchange.h"
#include "resources/ids.h"
#include "views/CView_Time.h"
#include "views/NumberChoices.h"
#include "views/StoredChannelList.h"
#include "views/ViewSetProfile.h"

IMPLEMENT_DYNAMIC(CDlg_SetXYGraph, CDialog)

namespace {

// Line widths run from 1 to 9; dot and circle sizes from 2 to 20.
constexpr int kSmallestLine = 1, kLargestLine = 9;
constexpr int kSmallestMark = 2, kLargestMark = 20;  // dots and circles

} // namespace

BEGIN_MESSAGE_MAP(CDlg_SetXYGraph, CDialog)
ON_BN_CLICKED(IDC_XY_LINES, OnStyleClicked)
ON_BN_CLICKED(IDC_XY_DOTS, OnStyleClicked)
ON_BN_CLICKED(IDC_XY_CIRCLES, OnStyleClicked)
ON_CONTROL(LBN_SELCHANGE, IDC_XY_LINE_SIZE, OnLineSizeChange)
ON_CONTROL(LBN_SELCHANGE, IDC_XY_DOT_SIZE, OnDotSizeChange)
ON_CONTROL(LBN_SELCHANGE, IDC_XY_CIRCLE_SIZE, OnCircleSizeChange)
ON_CONTROL(LBN_SELCHANGE, IDC_XY_CHANNEL_X1, OnChannelChange)
ON_CONTROL(LBN_SELCHANGE, IDC_XY_CHANNEL_X2, OnChannelChange)
END_MESSAGE_MAP()

CDlg_SetXYGraph::CDlg_SetXYGraph(CVelloranDoc* doc, CView_Time* view, int viewSlot, ViewSetProfile* profile,
                                 CWnd* parent)
    : CDialog(IDD_SET_XY_GRAPH, parent), m_pDoc(doc), m_pView(view), m_pProfile(profile), m_nView(viewSlot)
{
    m_nCircleSize = profile->CirclesDim[viewSlot];
    m_nLineSize = profile->LineDim[viewSlot];
    m_nDotSize = profile->DotsDim[viewSlot];
    m_nDrawType = profile->DrawType[viewSlot];
}

void CDlg_SetXYGraph::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_XY_CHANNEL_X1, m_lstChannelX1);
    DDX_Control(dx, IDC_XY_CHANNEL_X2, m_lstChannelX2);
    DDX_Control(dx, IDC_XY_LINE_SIZE, m_lstLineSize);
    DDX_Control(dx, IDC_XY_DOT_SIZE, m_lstDotSize);
    DDX_Control(dx, IDC_XY_CIRCLE_SIZE, m_lstCircleSize);
    // The three radio buttons, in the order lines, dots, circles, map to 0, 1 and 2, the values of
    // DrawingStyle.
    DDX_Radio(dx, IDC_XY_LINES, m_nDrawType);
}

BOOL CDlg_SetXYGraph::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Lists the slot's stored channels for the first shown run, passing the slot's current X1
    // channel name.
    FillStoredChannelList(m_lstChannelX1, *m_pProfile, m_nView, {m_pDoc->GetShownRun(0)},
                          m_pProfile->GetMeasureX1(m_nView)->nome);
    if (m_pDoc->GetShownRunCount() < 2) {
        // One run: its list takes the height of both.
        CRect first, second;
        m_lstChannelX1.GetWindowRect(&first);
        m_lstChannelX2.GetWindowRect(&second);
        ScreenToClient(&first);
        ScreenToClient(&second);
        // Stretches the first list down to the second list's bottom edge, both rectangles in
        // dialog client coordinates.
        first.bottom = second.bottom;
        m_lstChannelX1.MoveWindow(&first);
        m_lstChannelX2.ShowWindow(SW_HIDE);
    } else {
        FillStoredChannelList(m_lstChannelX2, *m_pProfile, m_nView, {m_pDoc->GetShownRun(1)},
                              m_pProfile->GetMeasureX2(m_nView)->nome);
    }
    AddNumberChoices(m_lstCircleSize, kSmallestMark, kLargestMark);
    AddNumberChoices(m_lstDotSize, kSmallestMark, kLargestMark);
    AddNumberChoices(m_lstLineSize, kSmallestLine, kLargestLine);
    SelectNumberChoice(m_lstCircleSize, m_nCircleSize);
    SelectNumberChoice(m_lstDotSize, m_nDotSize);
    SelectNumberChoice(m_lstLineSize, m_nLineSize);
    // Enables only the size list of the copied style; for example, DrawType 1 (STYLE_DOTS) leaves
    // just the dot sizes usable.
    EnableSizeLists();
    return TRUE;
}

void CDlg_SetXYGraph::EnableSizeLists()
{
    m_lstLineSize.EnableWindow(m_nDrawType == STYLE_LINES);
    m_lstDotSize.EnableWindow(m_nDrawType == STYLE_DOTS);
    m_lstCircleSize.EnableWindow(m_nDrawType == STYLE_CIRCLES);
}

void CDlg_SetXYGraph::OnStyleClicked()
{
    UpdateData(TRUE);
    EnableSizeLists();
    m_bModified = 1;
}

void CDlg_SetXYGraph::OnLineSizeChange()
{
    UpdateData(TRUE);
    // UpdateData also refreshes m_nDrawType from the radios before the size is read.
    m_nLineSize = SelectedNumberChoice(m_lstLineSize, m_nLineSize);
    m_bModified = 1;
}

void CDlg_SetXYGraph::OnDotSizeChange()
{
    UpdateData(TRUE);
    m_nDotSize = SelectedNumberChoice(m_lstDotSize, m_nDotSize);
    m_bModified = 1;
}

void CDlg_SetXYGraph::OnCircleSizeChange()
{
    UpdateData(TRUE);
    m_nCircleSize = SelectedNumberChoice(m_lstCircleSize, m_nCircleSize);
    m_bModified = 1;
}

void CDlg_SetXYGraph::OnChannelChange()
{
    // The chosen channel is read from the list when applying, so this handler only needs to set
    // the flag.
    UpdateData(TRUE);
    m_bModified = 1;
}

void CDlg_SetXYGraph::ApplyToProfile()
{
    m_pProfile->DrawType[m_nView] = m_nDrawType;
    m_pProfile->CirclesDim[m_nView] = m_nCircleSize;
    m_pProfile->LineDim[m_nView] = m_nLineSize;
    m_pProfile->DotsDim[m_nView] = m_nDotSize;
    if (const CString x1 = SelectedText(m_lstChannelX1); !x1.IsEmpty())
        m_pProfile->SetMeasureX1(m_nView, x1);
    // X2 is written only when two or more runs are shown, matching the hidden second list when
    // there is a single run.
    if (m_pDoc->GetShownRunCount() > 1)
        if (const CString x2 = SelectedText(m_lstChannelX2); !x2.IsEmpty())
            m_pProfile->SetMeasureX2(m_nView, x2);
    m_pView->ReloadCurrentGraph();
}
