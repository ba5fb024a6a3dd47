// The personal-selection editor: what it opens on, the names and ids of new selections, what a
// sub-selection takes from its parent, the name edit's rules, the duplicate-name check at Apply
// and OK, the item limit, and what Apply stores.

#include "platform/ui/controls/CTreeCtrl.h"
#include "resources/ids.h"
#include "testdb/ui/CDlg_Custom_DB_Select.h"
#include "tests/support/PngOnRequest.h"
#include "tests/testdb/ui/SelectionFixture.h"

#include <functional>

namespace trov::test {
namespace {

using platform::ui::DialogDriver;

// "Track A" (5): a time window and track 1, chosen in the store; "Fast runs" (7): run 101.
const char SELECTIONS[] = "[Selection]\nStyle=2\n[Custom]\nSelection=5\nNumberOfCriteria=1\nNumberOfBySelCriteria=1\n"
                          "[Custom#00]\nname=Track A\nitem_id=5\ntime_ck=1\ntime_from=1700000000\ntime_to=1700500000\n"
                          "track_ck=1\ntrack_id=1,\nchild_of=0\n"
                          "[CustBySel#00]\nname=Fast runs\nitem_id=7\nselection=101,\nchild_of=0\n";

class SelectionEditor : public SelectionTest
{
protected:
    SelectionEditor() { WriteSelections(SELECTIONS); }

    // Runs the editor with the script's action and returns DoModal's result.
    // Expectations of boxes the editor shows come after the editor's own.
    INT_PTR Run(std::function<void(DialogDriver&)> action, int mode = CDlg_Custom_DB_Select::MODE_NORMAL,
                const std::function<void()>& boxes = {})
    {
        m_session.Script().ExpectDialog(IDD_CUSTOM_DB_SELECT, std::move(action));
        if (boxes)
            boxes();
        CDlg_Custom_DB_Select dialog(mode);
        return dialog.DoModal();
    }
    static CTreeCtrl& Tree(DialogDriver& d) { return *static_cast<CTreeCtrl*>(CWnd::FromHandle(d.Item(IDC_CRITERIA_TREE))); }
    static CString Chosen(DialogDriver& d)
    {
        HTREEITEM item = Tree(d).GetSelectedItem();
        return item ? Tree(d).GetItemText(item) : CString("(none)");
    }
    // Types a name over the edit's text, as the user does.
    void TypeName(DialogDriver& d, const std::string& text)
    {
        SetFocus(d.Item(IDC_CRITERION_NAME));
        SendMessage(d.Item(IDC_CRITERION_NAME), EM_SETSEL, 0, -1);
        m_session.Type(text);
    }
    // Pastes a name over the edit's text: it arrives whole.
    static void PasteName(DialogDriver& d, const std::string& text)
    {
        SendMessage(d.Item(IDC_CRITERION_NAME), EM_SETSEL, 0, -1);
        SendMessage(d.Item(IDC_CRITERION_NAME), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    }
    static HTREEITEM Heading(DialogDriver& d, int index)
    {
        HTREEITEM item = Tree(d).GetRootItem();
        return index == 0 ? item : Tree(d).GetNextSiblingItem(item);
    }
};

TEST_F(SelectionEditor, OpensOnTheStoresChoiceOrOnTheHint)
{
    Run([&](DialogDriver& d) {
        EXPECT_EQ(Chosen(d), "Track A");
        EXPECT_EQ(d.Text(IDC_CRITERION_NAME), "Track A");
        EXPECT_EQ(d.Text(IDC_CRITERION_NAME_LABEL), "Criterion Name");
        EXPECT_TRUE(Tree(d).GetItemState(Heading(d, 0), TVIS_BOLD) & TVIS_BOLD);
        RedrawWindow(d.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        trov::test::SavePngWhenAsked(m_session, d.Window(), "selection_editor_criteria");
        d.Cancel();
    });
    WriteSelections("[Selection]\nStyle=0\n");
    Run([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_CRITERION_NAME_LABEL), "Select a Criterion to edit its parameters");
        EXPECT_FALSE(IsWindowVisible(d.Item(IDC_CRITERION_NAME)));
        EXPECT_FALSE(IsWindowEnabled(d.Item(IDC_REMOVE_CRITERION)));
        EXPECT_FALSE(IsWindowEnabled(d.Item(IDC_ADD_SUB_CRITERION)));
        d.Cancel();
    });
}

TEST_F(SelectionEditor, AddSubSelectionModeAddsTrackA0CarryingTheParentsCriteria)
{
    EXPECT_EQ(Run(
                  [&](DialogDriver& d) {
                      EXPECT_EQ(Chosen(d), "Track A.0");
                      d.Ok();
                  },
                  CDlg_Custom_DB_Select::MODE_ADD_SUB_SELECTION),
              IDOK);
    EXPECT_EQ(Stored("Custom", "NumberOfCriteria"), "2");
    EXPECT_EQ(Stored("Custom#01", "name"), "Track A.0");
    EXPECT_EQ(Stored("Custom#01", "item_id"), "1") << "the smallest free id";
    EXPECT_EQ(Stored("Custom#01", "child_of"), "5");
    EXPECT_EQ(Stored("Custom#01", "time_ck"), "1");
    EXPECT_EQ(Stored("Custom#01", "time_from"), "1700000000");
    EXPECT_EQ(Stored("Custom#01", "track_id"), "1,");
    EXPECT_EQ(Stored("Custom", "Selection"), "1") << "Apply chooses the selected selection";
}

TEST_F(SelectionEditor, NewSelectionsTakeTheHeadingsNameAndTheSmallestFreeId)
{
    Run([&](DialogDriver& d) {
        d.Click(IDC_NEW_BY_SELECTION);
        EXPECT_EQ(Chosen(d), "By Selection.0");
        d.Click(IDC_NEW_BY_SELECTION);
        EXPECT_EQ(Chosen(d), "By Selection.1");
        d.Click(IDC_REMOVE_CRITERION); // removes By Selection.1 (id 2), without a question
        d.Click(IDC_NEW_BY_CRITERIA);
        EXPECT_EQ(Chosen(d), "By Criteria.0");
        d.Click(IDC_APPLY_CRITERIA);
        d.Cancel();
    });
    EXPECT_EQ(Stored("Custom", "NumberOfCriteria"), "2");
    EXPECT_EQ(Stored("Custom#01", "name"), "By Criteria.0");
    EXPECT_EQ(Stored("Custom#01", "item_id"), "2") << "the removed selection's id again";
    EXPECT_EQ(Stored("Custom#01", "time_ck"), "0");
    EXPECT_EQ(Stored("CustBySel#01", "name"), "By Selection.0");
    EXPECT_EQ(Stored("CustBySel#01", "item_id"), "1");
}

TEST_F(SelectionEditor, NamesAreTrimmedCutAtTheSectionSignAndLimitedTo30Characters)
{
    Run([&](DialogDriver& d) {
        PasteName(d, "Dry\xC2\xA7run");
        EXPECT_EQ(d.Text(IDC_CRITERION_NAME), "Dry");
        EXPECT_EQ(Chosen(d), "Dry");
        d.Click(IDC_APPLY_CRITERIA);
        EXPECT_EQ(Stored("Custom#00", "name"), "Dry");

        PasteName(d, "  Wet  ");
        EXPECT_EQ(d.Text(IDC_CRITERION_NAME), "  Wet  ");
        d.Click(IDC_APPLY_CRITERIA);
        EXPECT_EQ(Stored("Custom#00", "name"), "Wet");

        TypeName(d, std::string(31, 'x'));
        EXPECT_EQ(d.Text(IDC_CRITERION_NAME), std::string(30, 'x'));
        d.Cancel();
    });
}

TEST_F(SelectionEditor, DuplicateNamesAreRefusedAtApplyAndOkKeepsTheEditorOpen)
{
    int refusals = 0;
    // The check speaks at Apply and at every focus loss of the name edit while two names clash
    // (the buttons take the focus when clicked): six times in this script.
    auto boxes = [&] {
        m_session.Script().ExpectMessageBox("Invalid name: two or more criteria have the same name.").Answer(IDOK).Times(6);
    };
    EXPECT_EQ(Run([&](DialogDriver& d) {
                  d.Click(IDC_NEW_BY_CRITERIA);
                  TypeName(d, "Final");
                  d.Click(IDC_NEW_BY_CRITERIA);
                  TypeName(d, "final");
                  d.Click(IDC_APPLY_CRITERIA);
                  ++refusals;
                  EXPECT_EQ(Stored("Custom", "NumberOfCriteria"), "1") << "nothing stored";
                  d.Ok();
                  EXPECT_TRUE(d.IsOpen()) << "the edits since the last Apply stay";
                  TypeName(d, "Final 2");
                  d.Ok();
              },
              CDlg_Custom_DB_Select::MODE_NORMAL, boxes),
              IDOK);
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(Stored("Custom", "NumberOfCriteria"), "3");
    EXPECT_EQ(Stored("Custom#02", "name"), "Final 2");
}

TEST_F(SelectionEditor, ThirtyTwoTreeItemsDisableNewByCriteriaOnly)
{
    Run([&](DialogDriver& d) {
        // Two headings and two selections: 28 more reach the limit.
        for (int i = 0; i < 28; ++i)
            d.Click(IDC_NEW_BY_SELECTION);
        EXPECT_EQ(Tree(d).GetCount(), 32u);
        EXPECT_FALSE(IsWindowEnabled(d.Item(IDC_NEW_BY_CRITERIA)));
        EXPECT_TRUE(IsWindowEnabled(d.Item(IDC_NEW_BY_SELECTION)));
        d.Click(IDC_REMOVE_CRITERION);
        EXPECT_TRUE(IsWindowEnabled(d.Item(IDC_NEW_BY_CRITERIA)));
        d.Cancel();
    });
    EXPECT_EQ(Stored("Custom", "NumberOfBySelCriteria"), "1") << "Cancel stores nothing";
}

} // namespace
} // namespace trov::test
