/*
 * Edits the histogram type and bin count of one view slot. The constructor copies both from the
 * profile, and the controls change only those copies and set the modified flag. ApplyToProfile
 * writes the copies back into the slot and has the view reload its current graph.
 */
#include "views/CDlg_SetHistoGraph.h"

#include "platform/ui/CDataExchange.h"
#include "resources/ids.h"
#include "views/CView_Time.h"
#include "views/NumberChoices.h"
#include "views/ViewSetProfile.h"

IMPLEMENT_DYNAMIC(CDlg_SetHistoGraph, CDialog)

BEGIN_MESSAGE_MAP(CDlg_SetHistoGraph, CDialog)
ON_CONTROL(LBN_SELCHANGE, IDC_HG_BINS, OnBinsChange)
ON_BN_CLICKED(IDC_HG_TIME, OnTypeClicked)
ON_BN_CLICKED(IDC_HG_PERCENTAGE, OnTypeClicked)
END_MESSAGE_MAP()

CDlg_SetHistoGraph::CDlg_SetHistoGraph(CView_Time* view, int viewSlot, ViewSetProfile* profile, CWnd* parent)
    : CDialog(IDD_SET_HISTO_GRAPH, parent), m_pView(view), m_pProfile(profile), m_nView(viewSlot)
{
    m_nBins = profile->NBeans[viewSlot];
    m_nHistoType = profile->HistoType[viewSlot];
}

void CDlg_SetHistoGraph::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Radio(dx, IDC_HG_TIME, m_nHistoType);
    DDX_Control(dx, IDC_HG_BINS, m_lstBins);
}

BOOL CDlg_SetHistoGraph::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_lstBins.ResetContent();
    // Fills the list with the number choices from kFewestBins to kMostBins (3 to 50), then selects
    // the copied count.
    AddNumberChoices(m_lstBins, kFewestBins, kMostBins);
    SelectNumberChoice(m_lstBins, m_nBins);
    return TRUE;
}

void CDlg_SetHistoGraph::OnBinsChange()
{
    m_nBins = SelectedNumberChoice(m_lstBins, m_nBins);
    m_bModified = 1;
}

void CDlg_SetHistoGraph::OnTypeClicked()
{
    // Pulls the checked radio button, time or percentage, into m_nHistoType.
    UpdateData(TRUE);
    m_bModified = 1;
}

void CDlg_SetHistoGraph::ApplyToProfile()
{
    m_pProfile->NBeans[m_nView] = m_nBins;
    m_pProfile->HistoType[m_nView] = m_nHistoType;
    m_pView->ReloadCurrentGraph();
}
