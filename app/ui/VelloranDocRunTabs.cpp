// The run tabs of an analysis view: one closable tab per open run, after the tabs the view puts
// in front of them ("Run compare").

#include "app/ui/CVelloranDoc.h"
#include "controls/CXTabCtrl.h"
#include "runfile/CDRKRun.h"

void CVelloranDoc::FillRunTabs(CXTabCtrl* tabs, int shownIndex) const
{
    tabs->DeleteAllTabs();
    for (int i = 0; i < GetOpenRunCount(); ++i)
        tabs->InsertTab(tabs->GetItemCount(), RunLabel(i), TRUE);
    if (shownIndex < 0)
        shownIndex = 0;
    int selected = 0;
    if (shownIndex < GetShownRunCount()) {
        for (int i = 0; i < GetOpenRunCount(); ++i)
            if (m_openRuns[static_cast<size_t>(i)] == m_shownRuns[static_cast<size_t>(shownIndex)])
                selected = i;
    }
    tabs->SetCurSel(selected);
}

CDRK* CVelloranDoc::GetFileOfRunTab(CXTabCtrl* tabs, int firstRunTab) const
{
    const int run = tabs->GetCurSel() - firstRunTab;
    if (tabs->GetCurSel() < 0 || run < 0 || run >= GetOpenRunCount())
        return nullptr;
    return m_openRuns[static_cast<size_t>(run)]->GetOwner();
}

void CVelloranDoc::OnRunTabChanged(CView* sender, CXTabCtrl* tabs, CComboBox* combo1, CComboBox* combo2,
                                   int firstRunTab)
{
    const int selection = tabs->GetCurSel();
    const int index = selection - firstRunTab;
    CDRKRun* run = index >= 0 && index < GetOpenRunCount() ? m_openRuns[static_cast<size_t>(index)] : nullptr;
    UpdateAllViews(sender, HINT_RUN_TAB, HintValue(selection));
    if (run) {
        ShowOneRun(run, TRUE);
        return;
    }
    // The compare tab: the first two open runs side by side.
    combo1->SetCurSel(0);
    combo2->SetCurSel(1);
    CDRKRun* run1 = GetRunOfCombo(combo1);
    CDRKRun* run2 = GetRunOfCombo(combo2);
    if (!run1 || !run2)
        return;
    UpdateAllViews(sender, HINT_COMPARE_RUN_1, HintValue(combo1->GetCurSel()));
    UpdateAllViews(sender, HINT_COMPARE_RUN_2, HintValue(combo2->GetCurSel()));
    ShowTwoRuns(run1, run2, TRUE);
}
