// The two pages of the personal-selection editor: a sub-selection kept inside its parent (time
// window and lists pushed down, the combos offering only the parent's entries), the date check,
// combo ticks, and the runs page listing only what a parent holds and pruning the children.

#include "platform/ui/controls/CTreeCtrl.h"
#include "resources/ids.h"
#include "testdb/CSelezionePersonale.h"
#include "testdb/ui/CDlg_CustomDB_ByCriteria.h"
#include "testdb/ui/CDlg_CustomDB_BySelection.h"
#include "tests/testdb/ui/SelectionFixture.h"

namespace trov::test {
namespace {

using Attribute = CDlg_CustomDB_ByCriteria::Attribute;

// Builds one criteria node named "sel <id>" with its parent link, time flag and window, and
// championship flag and list; children start empty.
CustomSelectParam Criteria(int id, int childOf, int timeCk, int64_t from, int64_t to, int champCk,
                           std::vector<int32_t> champs)
{
    CustomSelectParam s;
    s.name.Format("sel %d", id);
    s.item_id = id;
    s.child_of = childOf;
    s.time_ck = timeCk;
    s.time_from = from;
    s.time_to = to;
    s.champ_ck = champCk;
    s.champ_id = std::move(champs);
    return s;
}

class CriteriaPage : public SelectionTest
{
protected:
    // The page is a child of the counting parent, and the fixture's destructor destroys it before
    // SelectionTest destroys that parent.
    CriteriaPage() { m_page.Create(IDD_CUSTOMDB_BYCRITERIA, &m_parent); }
    ~CriteriaPage() override
    {
        if (m_page.m_hWnd)
            m_page.DestroyWindow();
    }

    // Parent 1 > child 2 > grandchild 3.
    CustomSelectList Tree(CustomSelectParam parent, CustomSelectParam child, CustomSelectParam grandchild)
    {
        // The grandchild goes into the child before the child is moved into the parent, because
        // later changes to the local child would not reach the list.
        child.children.push_back(std::move(grandchild));
        parent.children.push_back(std::move(child));
        return {std::move(parent)};
    }
    // These return references into the list's vectors, which stay valid only while no vector in
    // the path is resized.
    static CustomSelectParam& Child(CustomSelectList& list) { return list.front().children.front(); }
    static CustomSelectParam& Grandchild(CustomSelectList& list) { return Child(list).children.front(); }

    std::vector<std::string> Entries(int comboId)
    {
        // Reads the combo's texts in display order, so the tests can check sorting and the "None"
        // entry.
        CComboBox* combo = static_cast<CComboBox*>(m_page.GetDlgItem(comboId));
        std::vector<std::string> texts;
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            texts.emplace_back(text.GetString());
        }
        return texts;
    }

    CDlg_CustomDB_ByCriteria m_page;
};

TEST_F(CriteriaPage, TimeWindowsNarrowDownTheTreeAndNeverWiden)
{
    struct Case
    {
        const char* what;
        int childCk;
        int64_t childFrom, childTo;
        int64_t wantFrom, wantTo;
        int64_t grandFrom, grandTo; // the grandchild's window afterwards (its own is 0..1000 and on)
    };
    // The parent's window is 100..200. A 50..300 child is cut to 100..200, and its grandchild's
    // 0..1000 follows to 100..200. A 120..150 child stays, and the grandchild is cut to 120..150.
    // An unticked child is ticked and given 100..200.
    const Case cases[] = {
        {"wider child is cut to the parent", 1, 50, 300, 100, 200, 100, 200},
        {"narrower child stays", 1, 120, 150, 120, 150, 120, 150},
        {"child without a window takes the parent's", 0, 0, 0, 100, 200, 100, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CustomSelectList list = Tree(Criteria(1, 0, 1, 100, 200, 0, {}), Criteria(2, 1, c.childCk, c.childFrom, c.childTo, 0, {}),
                                     Criteria(3, 2, 1, 0, 1000, 0, {}));
        m_page.Show(SW_SHOW, &list, &list.front());
        // The child and everything below it are brought into line with the parent for the time
        // attribute only.
        m_page.PropagateToChildren(Child(list), CDlg_CustomDB_ByCriteria::ATTR_TIME);
        EXPECT_EQ(Child(list).time_ck, 1);
        EXPECT_EQ(Child(list).time_from, c.wantFrom);
        EXPECT_EQ(Child(list).time_to, c.wantTo);
        EXPECT_EQ(Grandchild(list).time_from, c.grandFrom);
        EXPECT_EQ(Grandchild(list).time_to, c.grandTo);
    }
    // A parent without a window leaves the child as it is.
    CustomSelectList list = Tree(Criteria(1, 0, 0, 100, 200, 0, {}), Criteria(2, 1, 0, 7, 9, 0, {}), Criteria(3, 2, 0, 7, 9, 0, {}));
    m_page.Show(SW_SHOW, &list, &list.front());
    m_page.PropagateToChildren(Child(list), CDlg_CustomDB_ByCriteria::ATTR_TIME);
    EXPECT_EQ(Child(list).time_ck, 0);
    EXPECT_EQ(Child(list).time_from, 7);
}

TEST_F(CriteriaPage, ListsOnlyShrinkBelowAParentWhoseFlagIsSet)
{
    struct Case
    {
        const char* what;
        int parentCk;
        int childCk;
        std::vector<int32_t> child, grandchild;
        int wantCk;
        std::vector<int32_t> wantChild, wantGrandchild;
    };
    // The parent holds {2,5}. The child's {2,3,5,3} becomes {2,5}, with both 3s dropped. The
    // grandchild's {3,5} is then cut by that result to {5}. An unticked child with an empty list
    // is ticked, and its grandchild's {7} empties.
    const Case cases[] = {
        {"intersection, every occurrence", 1, 1, {2, 3, 5, 3}, {3, 5}, 1, {2, 5}, {5}},
        {"a clear child is forced on", 1, 0, {}, {7}, 1, {}, {}},
        {"a clear parent changes nothing below", 0, 0, {3}, {9}, 0, {3}, {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CustomSelectList list = Tree(Criteria(1, 0, 0, 0, 0, c.parentCk, {2, 5}), Criteria(2, 1, 0, 0, 0, c.childCk, c.child),
                                     Criteria(3, 2, 0, 0, 0, 1, c.grandchild));
        m_page.Show(SW_SHOW, &list, &list.front());
        m_page.PropagateToChildren(Child(list), CDlg_CustomDB_ByCriteria::ATTR_CHAMPIONSHIP);
        EXPECT_EQ(Child(list).champ_ck, c.wantCk);
        EXPECT_EQ(Child(list).champ_id, c.wantChild);
        EXPECT_EQ(Grandchild(list).champ_id, c.wantGrandchild);
    }
}

TEST_F(CriteriaPage, SubSelectionOffersOnlyItsParentsEntriesAndKeepsItsOwnSelectionUntouched)
{
    // The parent ticks championships {2,1}, and the child's page is shown.
    CustomSelectList list = Tree(Criteria(1, 0, 0, 0, 0, 1, {2, 1}), Criteria(2, 1, 0, 0, 0, 0, {3}), Criteria(3, 2, 0, 0, 0, 0, {}));
    m_page.Show(SW_SHOW, &list, &Child(list));
    // Only the parent's two championships appear, sorted by name rather than by code.
    EXPECT_EQ(Entries(IDC_CRITERIA_CHAMPIONSHIP_COMBO), std::vector<std::string>({"Alpha", "Beta"})) << "sorted";
    EXPECT_EQ(m_page.IsDlgButtonChecked(IDC_CHAMPIONSHIP_CHECK), BST_CHECKED);
    // The parent's flag forces the child's tick, so the box is checked and disabled while the
    // combo stays usable. The parent leaves tracks off, so the track box is enabled and its combo
    // waits for a tick.
    EXPECT_FALSE(m_page.GetDlgItem(IDC_CHAMPIONSHIP_CHECK)->IsWindowEnabled());
    EXPECT_TRUE(m_page.GetDlgItem(IDC_CRITERIA_CHAMPIONSHIP_COMBO)->IsWindowEnabled());
    EXPECT_EQ(Entries(IDC_CRITERIA_TRACK_COMBO), std::vector<std::string>({"None", "Track A", "Track B"}));
    EXPECT_TRUE(m_page.GetDlgItem(IDC_TRACK_CHECK)->IsWindowEnabled());
    EXPECT_FALSE(m_page.GetDlgItem(IDC_CRITERIA_TRACK_COMBO)->IsWindowEnabled());
    EXPECT_EQ(Child(list).champ_ck, 0) << "filling changes no data";
    EXPECT_EQ(Child(list).champ_id, std::vector<int32_t>({3}));
}

TEST_F(CriteriaPage, TickingAndClosingACombosListStoresTheTicksAndPushesThemDown)
{
    CustomSelectList list = Tree(Criteria(1, 0, 0, 0, 0, 0, {}), Criteria(2, 1, 0, 0, 0, 1, {1, 2}), Criteria(3, 2, 0, 0, 0, 0, {}));
    m_page.Show(SW_SHOW, &list, &list.front());
    // CheckDlgButton sends no notification, so BN_CLICKED is sent by hand with the control's
    // handle as lParam.
    m_page.CheckDlgButton(IDC_CHAMPIONSHIP_CHECK, BST_CHECKED);
    m_page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHAMPIONSHIP_CHECK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(m_page.GetDlgItem(IDC_CHAMPIONSHIP_CHECK)->m_hWnd));
    EXPECT_EQ(list.front().champ_ck, 1);
    // The root's championship list is still empty when its flag is set, so the child's {1,2} is
    // emptied.
    EXPECT_EQ(Child(list).champ_id, std::vector<int32_t>()) << "an empty list above empties the child";
    auto* combo = static_cast<CCheckComboBox*>(m_page.GetDlgItem(IDC_CRITERIA_CHAMPIONSHIP_COMBO));
    combo->ShowDropDown(FALSE);
    for (int i = 0; i < combo->GetCount(); ++i)
        combo->SetCheck(i, combo->GetItemValue(i) == 2);
    // The close-up notification is what stores the ticks on the shown node.
    m_page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CRITERIA_CHAMPIONSHIP_COMBO, CBN_CLOSEUP), reinterpret_cast<LPARAM>(combo->m_hWnd));
    EXPECT_EQ(list.front().champ_id, std::vector<int32_t>({2}));
}

TEST_F(CriteriaPage, AStartAfterTheEndIsRefusedAndMovedADayBeforeIt)
{
    // The two times are 500000 seconds apart, just under six days.
    const int64_t from = 1700000000, to = 1700500000;
    CustomSelectList list = {Criteria(1, 0, 1, from, to, 0, {})};
    m_page.Show(SW_SHOW, &list, &list.front());
    auto* picker = static_cast<CDateTimeCtrl*>(m_page.GetDlgItem(IDC_FROM_DATE));
    // The range is cleared so the picker accepts a date after the end of the window.
    picker->SetRange(nullptr, nullptr);
    // The picked start is three days after the end. The handler refuses it, keeps time_from, and
    // shows end minus one day (to - 86400).
    picker->SetTime(CTime(to + 3 * 86400));
    // The message box is scripted before the notification because it appears while the handler
    // runs.
    m_session.Script().ExpectMessageBox("Invalid date: beginning of selection period must be before end of period").Answer(IDOK);
    // The hand-built NMHDR gives sender handle, control id and DTN_CLOSEUP, as a real close-up
    // would.
    NMHDR closeUp{picker->m_hWnd, IDC_FROM_DATE, DTN_CLOSEUP};
    m_page.SendMessage(WM_NOTIFY, IDC_FROM_DATE, reinterpret_cast<LPARAM>(&closeUp));
    EXPECT_EQ(list.front().time_from, from) << "nothing stored";
    CTime shown;
    picker->GetTime(shown);
    EXPECT_EQ(shown.GetTime(), to - 86400);

    // A start one day after the old one is before the end, so it is stored.
    picker->SetTime(CTime(from + 86400));
    m_page.SendMessage(WM_NOTIFY, IDC_FROM_DATE, reinterpret_cast<LPARAM>(&closeUp));
    EXPECT_EQ(list.front().time_from, from + 86400);
}

class SelectionPage : public SelectionTest
{
protected:
    SelectionPage() { m_page.Create(IDD_CUSTOMDB_BYSELECTION, &m_parent); }
    ~SelectionPage() override
    {
        if (m_page.m_hWnd)
            m_page.DestroyWindow();
    }
    std::vector<int32_t> Codes(int treeId)
    {
        auto* tree = static_cast<CTreeCtrl*>(m_page.GetDlgItem(treeId));
        std::vector<int32_t> codes;
        // Walks only the top-level items and reads each item's data as a run code.
        for (HTREEITEM item = tree->GetRootItem(); item; item = tree->GetNextSiblingItem(item))
            codes.push_back(static_cast<int32_t>(tree->GetItemData(item)));
        return codes;
    }
    CTreeCtrl& TreeOf(int id) { return *static_cast<CTreeCtrl*>(m_page.GetDlgItem(id)); }

    CDlg_CustomDB_BySelection m_page;
};

TEST_F(SelectionPage, CatalogueListsEveryRunHiddenOnesIncludedLastTestFirst)
{
    // Labels are "run name (test name)". Hidden run 301 is listed, and test 4 has no runs so it
    // adds none. Tests come 3, 2, 1, and within test 1 run 1 comes before run 2.
    std::vector<std::pair<int32_t, CString>> want = {{301, "Pass 1 (Day three)"}, {201, "Pass 1 (Day two)"},
                                                     {101, "Pass 1 (Day one)"},    {102, "Pass 2 (Day one)"}};
    EXPECT_EQ(m_page.Catalogue(), want);
}

TEST_F(SelectionPage, SubSelectionSeesOnlyItsParentsRunsAndMovesPruneTheChildren)
{
    CustomSelectParam parent, child, grandchild;
    parent.item_id = 7;
    parent.selection = {101, 201};
    child.item_id = 8;
    child.child_of = 7;
    child.selection = {101, 301};
    grandchild.item_id = 9;
    grandchild.child_of = 8;
    grandchild.selection = {101};
    // The structs are copied into their parents, so each is filled and linked before it is pushed.
    child.children.push_back(grandchild);
    parent.children.push_back(child);
    CustomSelectList list = {parent};
    // This reference stays valid because no vector in the list is resized after this point.
    CustomSelectParam& shownChild = list.front().children.front();

    m_page.Show(SW_SHOW, &list, &shownChild);
    // Showing the child prunes 301, which its parent lacks. The available tree lists the parent's
    // runs that the child does not hold, which is only 201.
    EXPECT_EQ(shownChild.selection, std::vector<int32_t>({101})) << "301 is not the parent's";
    EXPECT_EQ(Codes(IDC_SELECTED_RUNS), std::vector<int32_t>({101}));
    EXPECT_EQ(Codes(IDC_AVAILABLE_RUNS), std::vector<int32_t>({201}));

    // "<= RMV" takes 101 out of the child and of its own sub-selection.
    TreeOf(IDC_SELECTED_RUNS).SelectItem(TreeOf(IDC_SELECTED_RUNS).GetRootItem());
    EXPECT_TRUE(m_page.GetDlgItem(IDC_REMOVE_RUN)->IsWindowEnabled());
    // The removed 101 goes from the child and from the grandchild. It is appended to the available
    // runs, after 201, and with nothing selected the Remove button is disabled.
    m_page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REMOVE_RUN, BN_CLICKED), 0);
    EXPECT_TRUE(shownChild.selection.empty());
    EXPECT_TRUE(shownChild.children.front().selection.empty());
    EXPECT_EQ(Codes(IDC_AVAILABLE_RUNS), std::vector<int32_t>({201, 101}));
    EXPECT_FALSE(m_page.GetDlgItem(IDC_REMOVE_RUN)->IsWindowEnabled());

    // "ADD =>" without a chosen run only disables the buttons; with one, it adds it once.
    m_page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ADD_RUN, BN_CLICKED), 0);
    EXPECT_TRUE(shownChild.selection.empty());
    // The first available run is 201, so Add moves it across once and leaves 101 available.
    TreeOf(IDC_AVAILABLE_RUNS).SelectItem(TreeOf(IDC_AVAILABLE_RUNS).GetRootItem());
    m_page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ADD_RUN, BN_CLICKED), 0);
    EXPECT_EQ(shownChild.selection, std::vector<int32_t>({201}));
    EXPECT_EQ(Codes(IDC_SELECTED_RUNS), std::vector<int32_t>({201}));
    EXPECT_EQ(Codes(IDC_AVAILABLE_RUNS), std::vector<int32_t>({101}));
}

} // namespace
} // namespace trov::test
