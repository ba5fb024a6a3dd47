// The selection tree: what a fill shows and makes current, what a choice writes into the store,
// clicks and right clicks with their messages and menus, the "Edit" button, the drop target and
// the removal of a personal selection.

#include "platform/gdi/CFont.h"
#include "resources/ids.h"
#include "testdb/CSelezionePersonale.h"
#include "testdb/ui/CXSuperGridCtrlCampCirc.h"
#include "tests/support/PngOnRequest.h"
#include "tests/testdb/ui/SelectionFixture.h"

#include <functional>

namespace trov::test {
namespace {

using CTreeItem = CXSuperGridCtrl::CTreeItem;

// Two by-criteria selections ("Track A" with the sub-selection "Track A.0") and an explicit-run
// selection "Fast runs" (id 7, runs 101 and 201) with a sub-selection "Fastest" (id 8, run 101);
// it continues the [Custom] section.
const char PERSONAL[] = "NumberOfCriteria=2\nNumberOfBySelCriteria=2\n"
                        "[Custom#00]\nname=Track A\nitem_id=5\ntrack_ck=1\ntrack_id=1,\nchild_of=0\n"
                        "[Custom#01]\nname=Track A.0\nitem_id=6\ntrack_ck=1\ntrack_id=1,\nchild_of=5\n"
                        "[CustBySel#00]\nname=Fast runs\nitem_id=7\nselection=101,201,\nchild_of=0\n"
                        "[CustBySel#01]\nname=Fastest\nitem_id=8\nselection=101,\nchild_of=7\n";

// Fixture whose one selection tree is a child of the shared parent window; tests write the
// settings they need before calling Create, because Create fills the tree from the store as it
// stands.
class SelectionTree : public SelectionTest
{
protected:
    // The window exists only if Create got that far, so a test that never creates the tree, or
    // fails inside Create, skips the destroy.
    ~SelectionTree() override
    {
        if (m_tree.m_hWnd)
            m_tree.DestroyWindow();
    }

    void Create()
    {
        // The rect is 200 by 400 pixels from the parent's client point (1,1); with the exclusive
        // right edge at 201 the last column is 200, the same span the run manager's view gives its
        // tree.
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_NOCOLUMNHEADER, CRect(1, 1, 201, 401), &m_parent,
                                  IDC_SELECTION_TREE));
        // CreatePointFont takes tenths of a point, so 80 is an 8 point font.
        m_font.CreatePointFont(80, "MS Shell Dlg");
        m_tree.SetFont(&m_font);
        m_tree.Fill();
        // Lets posted messages run so rows and the edit button are laid out before a test reads
        // their positions.
        m_session.Pump();
    }

    // Pre-order search of every item (shown or not) by its text.
    CTreeItem* Find(const CString& text) const
    {
        // Only the first root and its descendants are searched, so every text a test looks up must
        // lie under that root; an empty tree gives nullptr.
        POSITION pos = m_tree.GetRootHeadPosition();
        return pos ? FindBelow(m_tree.GetNextRoot(pos), text) : nullptr;
    }
    CTreeItem* FindBelow(CTreeItem* item, const CString& text) const
    {
        // The first match in pre-order wins, so with duplicate texts such as "Track B" the one met
        // earlier in the tree is returned.
        if (item->m_info->GetItemText() == text)
            return item;
        for (POSITION pos = m_tree.GetChildHeadPosition(item); pos;)
            if (CTreeItem* found = FindBelow(m_tree.GetNextChild(item, pos), text))
                return found;
        return nullptr;
    }
    // Dereferences the current item unchecked, so it may only be called after a fill has made some
    // item current.
    CString CurrentText() const { return m_tree.GetCurrentItem()->m_info->GetItemText(); }
    // The item must be shown (its parents expanded) for GetItemIndex to give a row; callers check
    // the index is at least 0 where that is in doubt.
    CPoint RowPoint(CTreeItem* item) const
    {
        CRect row;
        m_tree.GetItemRect(m_tree.GetItemIndex(item), &row, LVIR_LABEL);
        return row.CenterPoint();
    }

    // Kept as a member so the font outlives the tree that draws with it.
    CFont m_font; // the form's dialog font
    CXSuperGridCtrlCampCirc m_tree{nullptr};
};

TEST_F(SelectionTree, FillShowsOnlyChampionshipsAndTracksThatHaveTests)
{
    Create();
    EXPECT_NE(Find("Alpha"), nullptr);
    EXPECT_NE(Find("Beta"), nullptr);
    EXPECT_EQ(Find("Gamma"), nullptr) << "its only test lies on a track that is gone";
    CTreeItem* alpha = Find("Alpha");
    // Alpha has two tracks with tests, while Beta's single child is "Track B", which gives 2 for
    // both ids.
    ASSERT_EQ(m_tree.GetChildCount(alpha), 2);
    CTreeItem* beta = Find("Beta");
    ASSERT_EQ(m_tree.GetChildCount(beta), 1);
    POSITION pos = m_tree.GetChildHeadPosition(beta);
    CTreeItem* track = m_tree.GetNextChild(beta, pos);
    EXPECT_EQ(track->m_info->GetItemText(), "Track B");
    EXPECT_EQ(CXSuperGridCtrlCampCirc::KindOf(track), KIND_TRACK);
    EXPECT_EQ(CXSuperGridCtrlCampCirc::Id1Of(track), 2);
    EXPECT_EQ(CXSuperGridCtrlCampCirc::Id2Of(track), 2);
    // The period items and the two personal headings appear even though none of them comes from
    // the test data.
    for (const char* period : {"Past Year", "Past 3 Months", "Past Month", "Past Week", "Yesterday", "Today"})
        EXPECT_NE(Find(period), nullptr) << period;
    EXPECT_NE(Find("By Criteria"), nullptr);
    EXPECT_NE(Find("By Selection"), nullptr);
}

// Each case rewrites the store and refills the same control, so Fill has to rebuild from the
// current settings every time and not keep the earlier choice.
TEST_F(SelectionTree, FillMakesTheStoredChoiceCurrentAndSelectsIt)
{
    struct Case
    {
        const char* settings;
        const char* current;
    };
    // A stored choice naming nothing shown falls back to a heading: Beta has no track 1, so
    // championship 2 with track 1 gives "Championship/Track", and the unknown selection 99 gives
    // "Personal Selections"; period 16 gives "Historical" and 19 "Past Week".
    const Case cases[] = {
        {"[Selection]\nStyle=0\n[Champ_Track]\nChampionship=-2\nTrack=-2\n[Custom]\n", "Show all"},
        {"[Selection]\nStyle=0\n[Champ_Track]\nChampionship=1\nTrack=-1\n[Custom]\n", "Alpha"},
        {"[Selection]\nStyle=0\n[Champ_Track]\nChampionship=2\nTrack=2\n[Custom]\n", "Track B"},
        {"[Selection]\nStyle=0\n[Champ_Track]\nChampionship=2\nTrack=1\n[Custom]\n", "Championship/Track"},
        {"[Selection]\nStyle=1\n[Histo]\nPeriod=16\n[Custom]\n", "Historical"},
        {"[Selection]\nStyle=1\n[Histo]\nPeriod=19\n[Custom]\n", "Past Week"},
        {"[Selection]\nStyle=2\n[Custom]\nSelection=6\n", "Track A.0"},
        {"[Selection]\nStyle=2\n[Custom]\nSelection=99\n", "Personal Selections"},
    };
    Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        WriteSelections(std::string(c.settings) + PERSONAL);
        m_tree.Fill();
        EXPECT_EQ(CurrentText(), c.current);
        int row = m_tree.GetSelectedItem();
        ASSERT_NE(row, -1);
        // The current item must also be the selected row, which needs its parents expanded so that
        // it has a row at all.
        EXPECT_EQ(m_tree.GetTreeItem(row), m_tree.GetCurrentItem());
    }
}

TEST_F(SelectionTree, ApplyingAnItemWritesTheChoiceStyleFirst)
{
    struct Case
    {
        const char* item;
        const char* style;
        const char* championship;
        const char* track;
        const char* period;
    };
    const Case cases[] = {
        {"Show all", "0", "-2", "-2", nullptr},
        {"Championship/Track", "0", "-1", "-1", nullptr},
        {"Alpha", "0", "1", "-1", nullptr},
        {"Track B", "0", "1", "2", nullptr},
        {"Historical", "1", nullptr, nullptr, "16"},
        {"Past 3 Months", "1", nullptr, nullptr, "21"},
        {"Today", "1", nullptr, nullptr, "17"},
    };
    // A personal selection is chosen first, so the championship and track are taken only because
    // the style changes before them.
    WriteSelections(std::string("[Selection]\nStyle=2\n[Custom]\nSelection=7\n") + PERSONAL);
    Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Resetting the style to custom before each case makes every apply write the style itself,
        // so the case's style value cannot be left over from the previous case.
        CSelezionePersonale::SetStyle(SELECTION_CUSTOM);
        m_tree.SetCurrentItem(Find(c.item)); // the first "Track B" lies under Alpha
        // Each of these fixed items writes its code: "Show all" stores championship and track -2,
        // the "Championship/Track" heading -1 and -1, and the periods run "Historical" 16, "Past 3
        // Months" 21, "Today" 17.
        ASSERT_TRUE(m_tree.ApplyCurrentFixedItem());
        EXPECT_EQ(Stored("Selection", "Style"), c.style);
        if (c.championship) {
            EXPECT_EQ(Stored("Champ_Track", "Championship"), c.championship);
            EXPECT_EQ(Stored("Champ_Track", "Track"), c.track);
        }
        if (c.period) {
            EXPECT_EQ(Stored("Histo", "Period"), c.period);
        }
    }
    m_tree.SetCurrentItem(Find("Fastest"));
    // A personal selection is not a fixed item, so ApplyCurrentFixedItem refuses it, while
    // ApplyCurrentItem takes it and stores style 2 with its item id 8.
    EXPECT_FALSE(m_tree.ApplyCurrentFixedItem());
    EXPECT_TRUE(m_tree.ApplyCurrentItem());
    EXPECT_EQ(Stored("Selection", "Style"), "2");
    EXPECT_EQ(Stored("Custom", "Selection"), "8");
    EXPECT_TRUE(m_tree.IsPersonalSelectionItem());
    EXPECT_TRUE(m_tree.IsExplicitRunSelectionItem());
    m_tree.SetCurrentItem(Find("By Selection"));
    EXPECT_TRUE(m_tree.ApplyCurrentItem());
    EXPECT_EQ(Stored("Custom", "Selection"), "-1") << "the headings carry -1";
    EXPECT_FALSE(m_tree.IsPersonalSelectionItem());
}

TEST_F(SelectionTree, ClickChoosesAndTellsTheParentRightClickOffersTheMenu)
{
    WriteSelections(std::string("[Selection]\nStyle=2\n[Custom]\nSelection=7\n") + PERSONAL);
    Create();
    // The current item was "Fast runs": its heading is shown. A click on "Historical" chooses it.
    m_session.Click(m_tree.m_hWnd, RowPoint(Find("Historical")));
    // selectionChanged counts the tree's notifications to the parent; one click gives exactly one.
    EXPECT_EQ(m_parent.selectionChanged, 1);
    EXPECT_EQ(CurrentText(), "Historical");
    EXPECT_EQ(Stored("Selection", "Style"), "1");
    EXPECT_EQ(Stored("Histo", "Period"), "16");

    // A heading offers only "Edit Selection"; the command goes to the main window.
    m_session.Script().ExpectPopupMenu().Answer(ID_SELECTION_EDIT);
    // The right button is pressed and released separately.
    m_session.MouseDown(m_tree.m_hWnd, RowPoint(Find("Personal Selections")), platform::headless::TestSession::Button::Right);
    m_session.MouseUp(m_tree.m_hWnd, RowPoint(Find("Personal Selections")), platform::headless::TestSession::Button::Right);
    m_session.Pump();
    ASSERT_FALSE(m_session.Shown().empty());
    EXPECT_EQ(m_session.Shown().back().buttons, std::vector<std::string>({"Edit Selection"}));
    EXPECT_EQ(m_parent.commands, std::vector<UINT>({ID_SELECTION_EDIT}));
    // The menu acts on the choice, so the parent's run grid shows its runs before the menu opens.
    EXPECT_EQ(m_parent.selectionChanged, 2) << "a right click tells a changed choice";
    EXPECT_EQ(Stored("Selection", "Style"), "2");

    // A selection offers all three.
    m_session.Script().ExpectPopupMenu().Answer(0);
    CPoint fast = RowPoint(Find("Fast runs"));
    ASSERT_TRUE(m_tree.GetItemIndex(Find("Fast runs")) >= 0);
    m_session.MouseDown(m_tree.m_hWnd, fast, platform::headless::TestSession::Button::Right);
    m_session.MouseUp(m_tree.m_hWnd, fast, platform::headless::TestSession::Button::Right);
    m_session.Pump();
    EXPECT_EQ(m_session.Shown().back().buttons,
              std::vector<std::string>({"Edit Selection", "Remove Selection", "Add Subitem to Selection"}));
    EXPECT_EQ(Stored("Custom", "Selection"), "7");
    // Moving to "Fast runs" is a changed choice, so the count rises from 2 to 3 and the store
    // names selection 7.
    EXPECT_EQ(m_parent.selectionChanged, 3);

    // A right click on the current item changes nothing: nothing to show anew. (Later than a
    // double click.)
    m_session.Advance(1000);
    m_session.Script().ExpectPopupMenu().Answer(0);
    m_session.MouseDown(m_tree.m_hWnd, fast, platform::headless::TestSession::Button::Right);
    m_session.MouseUp(m_tree.m_hWnd, fast, platform::headless::TestSession::Button::Right);
    m_session.Pump();
    EXPECT_EQ(m_parent.selectionChanged, 3);
    // Empty failures mean every scripted popup was shown when the script expected it.
    EXPECT_EQ(m_session.Script().TakeFailures(), std::vector<std::string>());
}

TEST_F(SelectionTree, EditButtonSitsOnThePersonalRowAndHidesWithShowAll)
{
    Create();
    m_session.Pump();
    CWnd* button = m_tree.GetDlgItem(CXSuperGridCtrlCampCirc::IDC_EDIT_BUTTON);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsWindowVisible());
    CRect buttonRect, row;
    button->GetWindowRect(&buttonRect);
    m_tree.ScreenToClient(&buttonRect);
    m_tree.GetItemRect(m_tree.GetItemIndex(Find("Personal Selections")), &row, LVIR_BOUNDS);
    // The button shares the row's top and height and starts more than 16 pixels right of the row's
    // left edge.
    EXPECT_EQ(buttonRect.top, row.top);
    EXPECT_EQ(buttonRect.Height(), row.Height());
    EXPECT_GT(buttonRect.left, row.left + 16) << "right of the icon and the text";
    // The click point is the button's centre in its own client coordinates.
    m_session.Click(button->m_hWnd, CPoint(buttonRect.Width() / 2, buttonRect.Height() / 2));
    EXPECT_EQ(m_parent.editButton, 1);

    trov::test::SavePngWhenAsked(m_session, m_parent.m_hWnd, "selection_tree");
    // Collapsing "Show all" hides the button, since its row leaves view.
    m_tree.OnItemCollapsing(Find("Show all"));
    EXPECT_FALSE(button->IsWindowVisible());
}

TEST_F(SelectionTree, DropTargetsAreExplicitRunSelectionsAndTheHeadingsOpenOnTheWay)
{
    WriteSelections(std::string("[Selection]\nStyle=0\n[Champ_Track]\nChampionship=-2\nTrack=-2\n[Custom]\n") + PERSONAL);
    Create();
    int id = 0;
    // A point off every row gives no target.
    EXPECT_FALSE(m_tree.DropTargetAt(CPoint(-50, -50), id));
    EXPECT_FALSE(m_tree.DropTargetAt(RowPoint(Find("Show all")), id));
    // "Show all" is no target, yet the id is still set to its kind.
    EXPECT_EQ(id, KIND_SHOW_ALL);
    CTreeItem* personal = Find("Personal Selections");
    ASSERT_TRUE(m_tree.IsCollapsed(personal));
    // Hovering over the collapsed heading expands it, which puts "Fast runs" on a row for the
    // later checks.
    EXPECT_FALSE(m_tree.DropTargetAt(RowPoint(personal), id));
    EXPECT_FALSE(m_tree.IsCollapsed(personal));
    CTreeItem* bySelection = Find("By Selection");
    EXPECT_FALSE(m_tree.DropTargetAt(RowPoint(bySelection), id));
    EXPECT_EQ(id, KIND_BY_SELECTION);
    EXPECT_FALSE(m_tree.DropTargetAt(RowPoint(Find("By Criteria")), id)) << "by-criteria selections take no runs";
    ASSERT_GE(m_tree.GetItemIndex(Find("Fast runs")), 0);
    // Only an explicit-run selection accepts a drop, and the id becomes its item id, 7.
    EXPECT_TRUE(m_tree.DropTargetAt(RowPoint(Find("Fast runs")), id));
    EXPECT_EQ(id, 7);
}

TEST_F(SelectionTree, RemovingTheChosenSelectionTakesItsSubtreeAndFallsBackToTheHeading)
{
    WriteSelections(std::string("[Selection]\nStyle=2\n[Custom]\nSelection=7\n") + PERSONAL);
    Create();
    EXPECT_EQ(CurrentText(), "Fast runs");
    ASSERT_TRUE(m_tree.RemoveCurrentSelection());
    EXPECT_EQ(CurrentText(), "Personal Selections");
    EXPECT_EQ(Find("Fast runs"), nullptr);
    EXPECT_EQ(Find("Fastest"), nullptr);
    // Both by-selection entries go, "Fast runs" and its child "Fastest", so the count drops from 2
    // to 0 while the by-criteria count stays 2.
    EXPECT_EQ(Stored("Custom", "NumberOfBySelCriteria"), "0");
    EXPECT_EQ(Stored("Custom", "NumberOfCriteria"), "2");
    EXPECT_FALSE(m_tree.RemoveCurrentSelection()) << "a heading is no selection";

    // Removing a child takes only that child: "Track A" stays and the criteria count drops from 2
    // to 1.
    m_tree.SetCurrentItem(Find("Track A.0"));
    ASSERT_TRUE(m_tree.RemoveCurrentSelection());
    EXPECT_NE(Find("Track A"), nullptr);
    EXPECT_EQ(Find("Track A.0"), nullptr);
    EXPECT_EQ(Stored("Custom", "NumberOfCriteria"), "1");
}

} // namespace
} // namespace trov::test
