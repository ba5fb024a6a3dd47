/*
 * Runs the ET prediction settings dialog. On opening it lists the document's open runs whose time
 * slip is complete for the application's race length type, keeping each run pointer as item data.
 * It also lists the stored reference tables with the one in use selected, and shows that name in
 * the status text. A 100 ms timer re-enables the buttons from the current selections. The button
 * handlers act through the CPrevisioneET member and refill the reference list and status after
 * each change.
 */
#include "runinfo/ui/CDlg_ETprediction.h"

#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/CDataExchange.h"
#include "resources/ids.h"
#include "runfile/CDRKRun.h"
#include "runfile/DrkRun.h"
#include "runfile/StoredText.h"

BEGIN_MESSAGE_MAP(CDlg_ETprediction, CDialog)
ON_WM_TIMER()
ON_BN_CLICKED(IDC_ET_SAVE_REFERENCE, OnSaveAsReference)
ON_BN_CLICKED(IDC_ET_USE_REFERENCE, OnUseReference)
ON_BN_CLICKED(IDC_ET_DELETE_REFERENCE, OnDeleteReference)
END_MESSAGE_MAP()

namespace {

constexpr LPCSTR DEFAULT_REFERENCE = "Default";
constexpr LPCSTR REOPEN_ADVICE = "Please close ALL opened runs and open them again to complete ET prediction calculation.";
constexpr LPCSTR PREDICTING_QUESTION =
    "It looks like this run is ETprediction capable,\ndo you want to use it as default anyway?";

// The race distance a reference is saved for, by race length type.
int ReferenceDistance(int raceLengthType)
{
    // Type 1 saves for 1320, type 2 for 330, and every other type, including 0, 3 and 4, saves for
    // 660.
    switch (raceLengthType) {
    case 1:
        return 1320;
    case 2:
        return 330;
    default:
        return 660;
    }
}

// Why a run gave no reference. The reference takes the speed over the run's laps before its last,
// so a run of one lap has none to give.
CString NotSavedReason(const CDRKRun& run)
{
    if (run.GetLapCount() <= 1)
        return "Nothing was saved: a reference is made of the laps before a run's last lap, and this run "
               "has only one lap.";
    return "Nothing was saved: the run's speed and distance do not reach every mark of the race length, "
           "or the reference file could not be written.";
}

} // namespace

CDlg_ETprediction::CDlg_ETprediction(CVelloranDoc* document, CWnd* parent)
    : CDialog(IDD_ET_PREDICTION, parent), m_pDoc(document)
{
}

void CDlg_ETprediction::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ET_GOOD_RUNS, m_listGoodRuns);
    DDX_Control(dx, IDC_ET_REFERENCES, m_listReferences);
    DDX_Text(dx, IDC_ET_STATUS, m_strStatus);
}

BOOL CDlg_ETprediction::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The lists are filled before the timer starts, so the first tick already sees their
    // selections.
    FillGoodRuns();
    FillReferences();
    ShowCurrentReference();
    SetTimer(BUTTON_TIMER, BUTTON_TIMER_PERIOD, nullptr);
    return TRUE;
}

// A time of 0 counts as missing. Every type needs 0060 and 0330, types 0, 1, 3 and 4 also need
// 0660, and type 1 needs 1000 and 1320 too. So type 2, or any type not named, passes with only the
// first two.
bool CDlg_ETprediction::IsGoodRun(const DRK_RUN& record, int raceLengthType)
{
    if (record.time0060 == 0 || record.time0330 == 0)
        return false;
    const bool needs660 = raceLengthType == 0 || raceLengthType == 1 || raceLengthType == 3 || raceLengthType == 4;
    if (needs660 && record.time0660 == 0)
        return false;
    return raceLengthType != 1 || (record.time1000 != 0 && record.time1320 != 0);
}

void CDlg_ETprediction::FillGoodRuns()
{
    m_listGoodRuns.ResetContent();
    if (!m_pDoc)
        return;
    const int raceLengthType = theApp.GetRaceLengthType();
    for (int i = 0; i < m_pDoc->GetOpenRunCount(); ++i) {
        CDRKRun* run = m_pDoc->GetOpenRun(i);
        const DRK_RUN* record = run->GetRecord();
        if (!record || !IsGoodRun(*record, raceLengthType))
            continue;
        const int item = m_listGoodRuns.AddString(StoredTextToString(record->runName));
        // The run pointer kept as item data is what OnSaveAsReference reads back.
        m_listGoodRuns.SetItemDataPtr(item, run);
    }
}

void CDlg_ETprediction::FillReferences()
{
    CString inUse;
    m_prediction.GetReferenceName(inUse);
    CStringList names;
    m_prediction.ListReferences(&names);
    m_listReferences.ResetContent();
    for (POSITION position = names.GetHeadPosition(); position;) {
        const CString name = names.GetNext(position);
        const int item = m_listReferences.AddString(name);
        // An exact, case-sensitive match selects the reference in use; when none matches, nothing
        // is selected.
        if (name == inUse)
            m_listReferences.SetCurSel(item);
    }
}

void CDlg_ETprediction::ShowCurrentReference()
{
    CString inUse;
    m_prediction.GetReferenceName(inUse);
    m_strStatus = "Now using as reference:\n\n" + inUse;
    UpdateData(FALSE);
}

void CDlg_ETprediction::RefreshReferences()
{
    FillReferences();
    ShowCurrentReference();
}

CString CDlg_ETprediction::SelectedReference() const
{
    CString name;
    const int selected = m_listReferences.GetCurSel();
    if (selected >= 0)
        m_listReferences.GetText(selected, name);
    return name;
}

void CDlg_ETprediction::OnTimer(UINT_PTR id)
{
    // The timer is killed while the buttons are updated and set again at the end, so the next pass
    // comes one period after this one ends.
    if (id == BUTTON_TIMER) {
        KillTimer(BUTTON_TIMER);
        CString inUse;
        m_prediction.GetReferenceName(inUse);
        const CString reference = SelectedReference();
        const bool referenceSelected = m_listReferences.GetCurSel() >= 0;
        if (CWnd* use = GetDlgItem(IDC_ET_USE_REFERENCE))
            use->EnableWindow(referenceSelected);
        if (CWnd* save = GetDlgItem(IDC_ET_SAVE_REFERENCE))
            save->EnableWindow(m_listGoodRuns.GetCurSel() >= 0);
        // Delete stays disabled for the Default reference and for the one in use, both compared
        // without case.
        if (CWnd* remove = GetDlgItem(IDC_ET_DELETE_REFERENCE))
            remove->EnableWindow(referenceSelected && reference.CompareNoCase(DEFAULT_REFERENCE) != 0 &&
                                 reference.CompareNoCase(inUse) != 0);
        SetTimer(BUTTON_TIMER, BUTTON_TIMER_PERIOD, nullptr);
    }
    CDialog::OnTimer(id);
}

void CDlg_ETprediction::OnUseReference()
{
    const CString reference = SelectedReference();
    if (reference.IsEmpty())
        return;
    m_prediction.SetReferenceName(reference);
    RefreshReferences();
}

void CDlg_ETprediction::OnDeleteReference()
{
    const CString reference = SelectedReference();
    // The Default reference is never deleted, whatever the button state.
    if (reference.IsEmpty() || reference.CompareNoCase(DEFAULT_REFERENCE) == 0)
        return;
    CString inUse;
    m_prediction.GetReferenceName(inUse);
    // Deleting the reference in use first switches back to Default and asks the user to reopen the
    // runs.
    if (reference.CompareNoCase(inUse) == 0) {
        m_prediction.SetReferenceName(DEFAULT_REFERENCE);
        AfxMessageBox(REOPEN_ADVICE, MB_OK);
    }
    // A file already gone is no error.
    ::DeleteFile(m_prediction.GetReferencePath(reference));
    RefreshReferences();
}

void CDlg_ETprediction::OnSaveAsReference()
{
    const int selected = m_listGoodRuns.GetCurSel();
    if (selected < 0)
        return;
    auto* run = static_cast<CDRKRun*>(m_listGoodRuns.GetItemDataPtr(selected));
    const DRK_RUN* record = run ? run->GetRecord() : nullptr;
    if (!record)
        return;
    // A run whose record already holds an ET prediction is saved only after the user answers Yes.
    if (record->etPredictionPresent != 0 && AfxMessageBox(PREDICTING_QUESTION, MB_YESNO) == IDNO)
        return;
    if (!run->SaveAsEtReference(ReferenceDistance(theApp.GetRaceLengthType()))) {
        // Nothing was written: say why, and give no advice about a reference that does not exist.
        AfxMessageBox(NotSavedReason(*run), MB_OK | MB_ICONWARNING);
        return;
    }
    // The list is refilled before the advice appears, so the new reference is already shown behind
    // the message.
    RefreshReferences();
    AfxMessageBox(REOPEN_ADVICE, MB_OK);
}
