// Adding runs to explicit-run selections: where they can go (not held yet, held by every
// ancestor), what is added, and the dialog's bold items, OK button and unrolling note.

#include "platform/ui/controls/CTreeCtrl.h"
#include "resources/ids.h"
#include "testdb/ui/CDlg_AddToPersonal.h"
#include "tests/testdb/ui/SelectionFixture.h"
#include "tests/support/PngOnRequest.h"

namespace trov::test {
namespace {

// "Fast runs" (7: runs 101, 201) with the sub-selection "Fastest" (8: run 101), and "Other" (9).
const char SELECTIONS[] = "[Custom]\nNumberOfBySelCriteria=3\n"
                          "[CustBySel#00]\nname=Fast runs\nitem_id=7\nselection=101,201,\nchild_of=0\n"
                          "[CustBySel#01]\nname=Fastest\nitem_id=8\nselection=101,\nchild_of=7\n"
                          "[CustBySel#02]\nname=Other\nitem_id=9\nselection=\nchild_of=0\n";

// A fixture that writes SELECTIONS to the store before each test, so each test starts from the
// three selections with Fastest under Fast runs.
class AddToPersonal : public SelectionTest
{
protected:
    AddToPersonal() { WriteSelections(SELECTIONS); }
};

// The flags follow from SELECTIONS: a selection is offered when at least one run is not held there
// and its parent holds those runs. For example, 201 is refused by Fast runs, which holds it, and
// offered to Fastest, whose parent holds it. An empty run list is offered nowhere, and id 42,
// which no selection has, is never offered.
TEST_F(AddToPersonal, RunsGoWhereTheyAreNotHeldAndEveryAncestorHoldsThem)
{
    struct Case
    {
        std::vector<int32_t> runs;
        bool fastRuns, fastest, other;
    };
    const Case cases[] = {
        {{101}, false, false, true},       // held by both
        {{102}, true, false, true},        // the parent lacks it
        {{201}, false, true, true},        // the parent holds it, the child not
        {{101, 102}, true, false, true},   // one of two is new to the parent
        {{}, false, false, false},
    };
    for (const Case& c : cases) {
        // Labels any failure with the case's run list, since all cases share the same
        // expectations.
        SCOPED_TRACE(::testing::PrintToString(c.runs));
        CDlg_AddToPersonal dialog(c.runs);
        dialog.Prepare();
        EXPECT_EQ(dialog.CanAddTo(7), c.fastRuns);
        EXPECT_EQ(dialog.CanAddTo(8), c.fastest);
        EXPECT_EQ(dialog.CanAddTo(9), c.other);
        EXPECT_FALSE(dialog.CanAddTo(42));
    }
}

TEST_F(AddToPersonal, AddToAppendsOnlyTheRunsNotYetHeld)
{
    // Fastest already holds 101, so AddTo changes nothing, and Fast runs' line in the store reads
    // as written.
    CDlg_AddToPersonal refused({101});
    refused.Prepare();
    refused.AddTo(8);
    EXPECT_EQ(Stored("CustBySel#00", "selection"), "101,201,") << "nothing stored";

    // Only 102 is new to Fast runs, so it is appended after the runs already held, each run ending
    // in a comma; the child Fastest keeps its own list.
    CDlg_AddToPersonal both({101, 102});
    both.Prepare();
    both.AddTo(7);
    EXPECT_EQ(Stored("CustBySel#00", "selection"), "101,201,102,");
    EXPECT_EQ(Stored("CustBySel#01", "selection"), "101,");

    // Fast runs holds 201 but Fastest does not, so 201 is appended to Fastest's list.
    CDlg_AddToPersonal child({201});
    child.Prepare();
    child.AddTo(8);
    EXPECT_EQ(Stored("CustBySel#01", "selection"), "101,201,");
}

// Depth-first search below from: each item's subtree is searched before its next sibling, and the
// first item whose text matches is returned, or nullptr when none does.
HTREEITEM ItemNamed(CTreeCtrl& tree, HTREEITEM from, const CString& text)
{
    for (HTREEITEM item = tree.GetChildItem(from); item; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemText(item) == text)
            return item;
        if (HTREEITEM found = ItemNamed(tree, item, text))
            return found;
    }
    return nullptr;
}

// Outer height from GetWindowRect, frame and caption included, which is what the dialog's HEIGHT
// constants are compared against.
int WindowHeight(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r.bottom - r.top;
}

// With run 201, Fast runs already holds it and is shown plain, while Fastest can take it and is
// bold. Choosing a selection that cannot take the run unrolls the window to show the note and
// keeps OK disabled. Choosing one that can take it rolls the window back at once and enables OK,
// whose click adds 201 to Fastest.
TEST_F(AddToPersonal, DialogOffersBoldSelectionsAndUnrollsTheNoteElsewhere)
{
    m_session.Script().ExpectDialog(IDD_ADD_TO_PERSONAL, [&](platform::ui::DialogDriver& d) {
        auto* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(d.Item(IDC_ADD_TO_TREE)));
        HTREEITEM fast = ItemNamed(*tree, TVI_ROOT, "Fast runs");
        HTREEITEM fastest = ItemNamed(*tree, TVI_ROOT, "Fastest");
        ASSERT_TRUE(fast && fastest);
        EXPECT_EQ(tree->GetParentItem(fastest), fast);
        EXPECT_TRUE(tree->GetItemState(fast, TVIS_EXPANDED) & TVIS_EXPANDED);
        EXPECT_FALSE(tree->GetItemState(fast, TVIS_BOLD) & TVIS_BOLD);
        EXPECT_TRUE(tree->GetItemState(fastest, TVIS_BOLD) & TVIS_BOLD);
        EXPECT_EQ(WindowHeight(d.Window()), CDlg_AddToPersonal::HEIGHT_SHORT);
        EXPECT_FALSE(IsWindowEnabled(d.Item(IDOK)));

        tree->SelectItem(fast);
        EXPECT_EQ(WindowHeight(d.Window()), CDlg_AddToPersonal::HEIGHT_WITH_NOTE);
        EXPECT_TRUE(IsWindowVisible(d.Item(IDC_ADD_TO_NOTE)));
        EXPECT_FALSE(IsWindowEnabled(d.Item(IDOK)));
        RECT ok{};
        GetWindowRect(d.Item(IDOK), &ok);
        POINT okPlace{ok.left, ok.top};
        ScreenToClient(d.Window(), &okPlace);
        EXPECT_EQ(okPlace.x, 12);
        EXPECT_EQ(okPlace.y, CDlg_AddToPersonal::HEIGHT_WITH_NOTE - 65);
        // A full, immediate repaint of the dialog and its children, so the saved picture shows the
        // unrolled state.
        RedrawWindow(d.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        trov::test::SavePngWhenAsked(m_session, d.Window(), "add_to_personal_note");

        tree->SelectItem(fastest);
        EXPECT_EQ(WindowHeight(d.Window()), CDlg_AddToPersonal::HEIGHT_SHORT) << "back at once";
        EXPECT_FALSE(IsWindowVisible(d.Item(IDC_ADD_TO_NOTE)));
        ASSERT_TRUE(IsWindowEnabled(d.Item(IDOK)));
        RedrawWindow(d.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        trov::test::SavePngWhenAsked(m_session, d.Window(), "add_to_personal");
        d.Ok();
    });
    CDlg_AddToPersonal dialog({201});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Stored("CustBySel#01", "selection"), "101,201,");
}

TEST_F(AddToPersonal, WithoutExplicitRunSelectionsNothingCanBeChosen)
{
    // No explicit-run selections are stored, so the tree is empty, OK stays disabled and only
    // Cancel closes the dialog.
    WriteSelections("[Custom]\nNumberOfBySelCriteria=0\n");
    m_session.Script().ExpectDialog(IDD_ADD_TO_PERSONAL, [&](platform::ui::DialogDriver& d) {
        auto* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(d.Item(IDC_ADD_TO_TREE)));
        EXPECT_EQ(tree->GetCount(), 0u);
        EXPECT_FALSE(IsWindowEnabled(d.Item(IDOK)));
        d.Cancel();
    });
    CDlg_AddToPersonal dialog({101});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace
} // namespace trov::test
