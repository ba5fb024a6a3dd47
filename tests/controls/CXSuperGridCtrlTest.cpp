// The tree grid's model: the rows mirror the shown tree after every operation, the walks and
// positions, deleting, sorting, selecting, and the records the items own.

#include <functional>
#include <random>

#include "platform/core/Exceptions.h"
#include "tests/controls/TreeGridFixture.h"

using namespace trov::test;

namespace {

struct EdgeCase {
    const char* name;
    DWORD extendedStyle;
    // Each case runs on a fresh window built with extendedStyle; EdgeCases then checks that the
    // rows mirror the tree, whatever the case left.
    std::function<void(TreeGridWindow&)> run;
};

const EdgeCase kEdgeCases[] = {
    {"expanding children made without rows shows exactly them, one level deeper", 0,
     [](TreeGridWindow& w) {
         CTreeItem* first = w.Root("first");
         CTreeItem* root = w.Root("root");
         w.Root("last");
         CTreeItem* a = w.Child(root, "a");
         w.Child(a, "a1");
         w.Child(root, "b");
         EXPECT_TRUE(w.grid.IsCollapsed(root));
         // Expand answers 3 here, which is b's row; a1 stays hidden because a stays collapsed.
         EXPECT_EQ(w.grid.Expand(root, w.grid.GetItemIndex(root)), 3);
         EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"first", "root", "a", "b", "last"}));
         EXPECT_EQ(w.grid.GetIndent(a), w.grid.GetIndent(root) + 1);
         // first has no children, so it answers 0 and adds no rows.
         EXPECT_EQ(w.grid.Expand(first, 0), 0);  // nothing to show
     }},
    {"collapsing and expanding again shows an expanded child collapsed", 0,
     [](TreeGridWindow& w) {
         CTreeItem* root = w.Root("root");
         CTreeItem* a = w.Child(root, "a");
         w.Child(a, "a1");
         w.grid.Expand(root, 0);
         w.grid.Expand(a, 1);
         EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"root", "a", "a1"}));
         w.grid.Collapse(root);
         // The expansion state of a is not kept across its parent's collapse: a comes back
         // collapsed and a1 has no row.
         w.grid.Expand(root, 0);
         EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"root", "a"}));
         EXPECT_TRUE(w.grid.IsCollapsed(a));
     }},
    {"a child made without a row under an expanded parent collapses it whole: no stale rows", 0,
     [](TreeGridWindow& w) {
         CTreeItem* root = w.Root("root");
         w.Child(root, "a", TRUE);
         w.Child(root, "b", TRUE);
         w.Root("last");
         // Adding c without a row collapses root, so a and b lose their rows; expanding again
         // shows all three children in order.
         w.Child(root, "c");
         EXPECT_TRUE(w.grid.IsCollapsed(root));
         EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"root", "last"}));
         ExpectRowsMirrorTree(w.grid);
         w.grid.Expand(root, 0);
         EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"root", "a", "b", "c", "last"}));
         ExpectRowsMirrorTree(w.grid);
     }},
    {"a hidden item has no row; the second root after two shown children is row 3", 0,
     [](TreeGridWindow& w) {
         CTreeItem* first = w.Root("first");
         w.Child(first, "a", TRUE);
         w.Child(first, "b", TRUE);
         CTreeItem* second = w.Root("second");
         CTreeItem* hidden = w.Child(second, "hidden");
         // first is row 0, a and b rows 1 and 2, so second lands on row 3; hidden, made without a
         // row, answers -1.
         EXPECT_EQ(w.grid.GetItemIndex(second), 3);
         EXPECT_EQ(w.grid.GetItemIndex(hidden), -1);
     }},
    {"the next item after the last descendant is that descendant", 0,
     [](TreeGridWindow& w) {
         CTreeItem* root = w.Root("root");
         CTreeItem* a = w.Child(root, "a");
         CTreeItem* last = w.Child(a, "a1");
         // At the end of the walk there is no next item, so the last descendant comes back itself.
         EXPECT_EQ(w.grid.GetNextTreeItem(root, last, TRUE, FALSE), last);
         EXPECT_EQ(w.grid.GetNextTreeItem(root, root, TRUE, FALSE), a);
         EXPECT_EQ(w.grid.GetNextTreeItem(root, a, TRUE, FALSE), last);
         EXPECT_EQ(w.grid.GetNextTreeItem(root, a, TRUE, TRUE), a);  // shown only: a is collapsed
     }},
    {"a root is not deleted as a tree item, only as a root", 0,
     [](TreeGridWindow& w) {
         CTreeItem* root = w.Root("root");
         w.Child(root, "a");
         // DeleteTreeItem refuses a root and answers FALSE, leaving the root count at 1;
         // DeleteRootItem removes it from the root list.
         EXPECT_FALSE(w.grid.DeleteTreeItem(root, TRUE));
         EXPECT_EQ(w.grid.GetRootCount(), 1);
         w.grid.DeleteRootItem(root);
         EXPECT_EQ(w.grid.GetRootCount(), 0);
         w.grid.DeleteItem(0);  // its row is the caller's to remove
     }},
    {"selecting a grandchild of a collapsed root opens the way to it", 0,
     [](TreeGridWindow& w) {
         w.Root("first");
         CTreeItem* root = w.Root("root");
         CTreeItem* a = w.Child(root, "a");
         CTreeItem* a1 = w.Child(a, "a1");
         w.Child(a, "a2");
         w.Child(root, "b");
         // SelectNode expands root and a on the way and answers a1's row: first 0, root 1, a 2, a1
         // 3.
         EXPECT_EQ(w.grid.SelectNode(a1), 3);
         EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"first", "root", "a", "a1", "a2", "b"}));
         EXPECT_EQ(w.grid.GetSelectedItem(), 3);
         EXPECT_EQ(w.grid.GetItemState(3, LVIS_FOCUSED), LVIS_FOCUSED);
     }},
    {"the total counts every item, shown or not", 0,
     [](TreeGridWindow& w) {
         CTreeItem* a = w.Root("a");
         w.Child(a, "a1");
         w.Child(a, "a2");
         w.Child(w.Root("b"), "b1");
         // 2 roots and 3 children make 5, even though no child is shown.
         EXPECT_EQ(w.grid.GetTotalItemCount(), 5);
     }},
    {"a root's check box stays clear; a child's follows its record", LVS_EX_CHECKBOXES,
     [](TreeGridWindow& w) {
         CTreeItem* root = w.grid.InsertRootItem(Info("root", {}, TRUE));
         w.grid.InsertItem(root, Info("child", {}, TRUE), TRUE);
         w.grid.InsertItem(root, Info("clear", {}, FALSE), TRUE);
         // The root's record is checked, yet its row box is clear; the two children follow their
         // records, TRUE and FALSE.
         EXPECT_FALSE(w.grid.GetCheck(0));
         EXPECT_TRUE(w.grid.GetCheck(1));
         EXPECT_FALSE(w.grid.GetCheck(2));
     }},
    {"roots sort in byte order", 0,
     [](TreeGridWindow& w) {
         for (const char* text : {"b", "B", "a"})
             w.Root(text);
         w.grid.SortRootItems(FALSE);
         // Uppercase letters come before lowercase in byte order, so "B" sorts ahead of "a"; with
         // FALSE the roots come out ascending.
         EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"B", "a", "b"}));
     }},
};

}  // namespace

TEST(TreeGridModel, EdgeCases)
{
    for (const EdgeCase& c : kEdgeCases) {
        // The case name is attached to any failure, since every case runs in this one test.
        SCOPED_TRACE(c.name);
        TreeGridWindow w(c.extendedStyle);
        c.run(w);
        ExpectRowsMirrorTree(w.grid);
    }
}

TEST(TreeGridModel, RowsMirrorTheTreeAfterEveryStepOfAScript)
{
    TreeGridWindow w;
    CTreeItem* runs = w.Root("runs", {"3", "first"});
    CTreeItem* tracks = w.Root("tracks");
    CTreeItem* day1 = w.Child(runs, "day 1");
    CTreeItem* day2 = w.Child(runs, "day 2");
    w.Child(day1, "run 1");
    CTreeItem* run2 = w.Child(day1, "run 2");
    w.Child(tracks, "north");
    // Each step runs on the tree the earlier steps left, and the rows are checked after each one:
    // run 3 goes without a row under the collapsed day 2, run 4 gets one under the expanded day 1,
    // and the deletes remove whole subtrees with their rows.
    std::vector<std::function<void()>> steps = {
        [&] { w.grid.Expand(runs, w.grid.GetItemIndex(runs)); },
        [&] { w.grid.Expand(day1, w.grid.GetItemIndex(day1)); },
        [&] { w.Child(day2, "run 3", FALSE); },
        [&] { w.Child(day1, "run 4", TRUE); },
        [&] { w.grid.SelectNode(w.grid.GetNextTreeItem(tracks, tracks)); },
        [&] { w.grid.Collapse(day1); },
        [&] { w.grid.SelectNode(run2); },
        [&] { w.grid.DeleteItem(day1, w.grid.GetItemIndex(day1)); },
        [&] { w.grid.SortRootItems(TRUE); },
        [&] { w.grid.SelectNode(tracks); },
        [&] { w.grid.DeleteItem(runs, w.grid.GetItemIndex(runs)); },
        [&] { w.grid.DeleteAll(); },
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        steps[i]();
        ExpectRowsMirrorTree(w.grid);
    }
    // DeleteAll leaves no roots.
    EXPECT_EQ(w.grid.GetRootCount(), 0);
}

namespace {

std::vector<CTreeItem*> AllItems(const CXSuperGridCtrl& grid)
{
    std::vector<CTreeItem*> items;
    // The walk is preorder and follows m_children, so it collects every item, shown or hidden.
    std::function<void(CTreeItem*)> walk = [&](CTreeItem* item) {
        items.push_back(item);
        for (POSITION pos = item->m_children.GetHeadPosition(); pos;)
            walk(static_cast<CTreeItem*>(item->m_children.GetNext(pos)));
    };
    for (POSITION pos = grid.GetRootHeadPosition(); pos;)
        walk(grid.GetNextRoot(pos));
    return items;
}

}  // namespace

// Random sequences that keep to the grid's rules: a child gets a row only under a shown,
// expanded parent; deletes go through DeleteItem and DeleteAll.
TEST(TreeGridModel, RowsMirrorTheTreeAfterEveryStepOfRandomSequences)
{
    // Fixed seeds make each sequence repeatable, so a failure can be replayed with the seed in its
    // trace.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TreeGridWindow w;
        std::mt19937 random(seed);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        int made = 0;
        for (int step = 0; step < 150; ++step) {
            std::vector<CTreeItem*> items = AllItems(w.grid);
            // some is null only when the tree is empty, and then the action is 0, which adds a
            // root.
            CTreeItem* some = items.empty() ? nullptr : items[static_cast<size_t>(pick(static_cast<int>(items.size())))];
            // pick(12) gives 0..11: 0-1 add a root, 2-4 a child, 5-6 expand, 7 collapse, 8 select,
            // 9 delete, 10 sort, and 11 runs DeleteAll one time in eight.
            int action = some ? pick(12) : 0;
            // Only 50 names are used, so duplicates occur and sorting meets equal texts.
            std::string name = "item " + std::to_string(random() % 50);
            switch (action) {
            case 0:
            case 1:
                w.Root(name);
                break;
            case 2:
            case 3:
            case 4: {
                int row = w.grid.GetItemIndex(some);
                bool expandedAndShown = row >= 0 && !w.grid.IsCollapsed(some);
                // Under an open parent whose children show, a child without a row would leave
                // them orphaned: callers give it a row there.
                bool openWithChildren = expandedAndShown && w.grid.GetChildCount(some) > 0;
                // A child gets a row only under a shown, expanded parent: always if that parent
                // already has children, otherwise on a coin toss; under a hidden or collapsed
                // parent it never gets one.
                w.Child(some, name, openWithChildren || (expandedAndShown && pick(2)));
                ++made;
                break;
            }
            case 5:
            case 6:
                // Only items that have a row are expanded, since Expand takes that row.
                if (int row = w.grid.GetItemIndex(some); row >= 0)
                    w.grid.Expand(some, row);
                break;
            case 7:
                w.grid.Collapse(some);
                break;
            case 8:
                w.grid.SelectNode(some);
                break;
            case 9:
                w.grid.DeleteItem(some, w.grid.GetItemIndex(some));
                break;
            case 10:
                w.grid.SortRootItems(pick(2));
                break;
            default:
                if (pick(8) == 0)
                    w.grid.DeleteAll();
                break;
            }
            ExpectRowsMirrorTree(w.grid);
            // The run stops at its first failure so later steps do not pile up more failures, and
            // the step and action are reported.
            if (::testing::Test::HasFailure()) {
                ADD_FAILURE() << "step " << step << " action " << action;
                return;
            }
        }
        // More than 20 children per seed shows the sequence built real trees, not just roots and
        // deletes.
        EXPECT_GT(made, 20);
    }
}

TEST(TreeGridModel, WalksAndPositions)
{
    TreeGridWindow w;
    CTreeItem* root = w.Root("root");
    CTreeItem* a = w.Child(root, "a");
    CTreeItem* a1 = w.Child(a, "a1");
    CTreeItem* b = w.Child(root, "b");
    CTreeItem* other = w.Root("other");

    // The preorder is root, a, a1, b, so the item before b is a1.
    EXPECT_EQ(w.grid.GetPrevTreeItem(root, b), a1);
    EXPECT_EQ(w.grid.GetPrevTreeItem(root, a), root);
    // root has nothing before it and comes back itself.
    EXPECT_EQ(w.grid.GetPrevTreeItem(root, root), root);
    EXPECT_EQ(w.grid.GetPrevTreeItem(root, other), b);  // not found: the last node walked
    EXPECT_TRUE(w.grid.IsInSubtree(root, a1));
    // An item counts as inside its own subtree.
    EXPECT_TRUE(w.grid.IsInSubtree(a, a));
    EXPECT_FALSE(w.grid.IsInSubtree(a, b));

    EXPECT_EQ(w.grid.GetRootItem(1), other);
    // Index 2 is past the two roots and answers nullptr; a child has no root index and answers -1.
    EXPECT_EQ(w.grid.GetRootItem(2), nullptr);
    EXPECT_EQ(w.grid.GetRootIndex(other), 1);
    EXPECT_EQ(w.grid.GetRootIndex(a), -1);
    EXPECT_TRUE(w.grid.IsRoot(root));
    EXPECT_FALSE(w.grid.IsRoot(a));

    POSITION pos = w.grid.GetChildTailPosition(root);
    EXPECT_EQ(w.grid.GetPrevChild(root, pos), b);
    EXPECT_EQ(w.grid.GetPrevChild(root, pos), a);
    // Walking back from the tail gives b, then a, and leaves pos null.
    EXPECT_EQ(pos, nullptr);
    // Walking past the end is the caller's fault and raises, as the class library does.
    auto raises = [](const std::function<void()>& walk) {
        try {
            walk();
        } catch (CInvalidArgException* e) {
            e->Delete();
            return true;
        }
        return false;
    };
    EXPECT_TRUE(raises([&] { w.grid.GetPrevChild(root, pos); }));
    EXPECT_TRUE(raises([&] { w.grid.GetNextChild(root, pos); }));
    EXPECT_TRUE(raises([&] { w.grid.GetNextRoot(pos); }));

    // The has-children flag makes an item without child nodes count as a parent.
    EXPECT_FALSE(w.grid.ItemHasChildren(other));
    w.grid.SetHasChildrenFlag(other, 1);
    EXPECT_TRUE(w.grid.ItemHasChildren(other));

    int last = -1;
    // ExpandAll opens root and everything under it and writes into last.
    w.grid.ExpandAll(root, last);
    EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"root", "a", "a1", "b", "other"}));
    EXPECT_EQ(last, 2);  // the last expansion, a's
    ExpectRowsMirrorTree(w.grid);

    // Appending a child adds it to the list only.
    auto* loose = new CTreeItem;
    loose->m_info = new CItemInfo;
    // AppendChild only links loose into b's list and sets no parent, so GetParentItem answers
    // nullptr.
    w.grid.AppendChild(b, loose);
    EXPECT_EQ(w.grid.GetChildCount(b), 1);
    EXPECT_EQ(w.grid.GetParentItem(loose), nullptr);
    // DeleteTreeItem on a non-root unlinks loose from b and answers TRUE.
    EXPECT_TRUE(w.grid.DeleteTreeItem(loose, TRUE));
    EXPECT_EQ(w.grid.GetChildCount(b), 0);
}

TEST(TreeGridModel, SelectNodeAnswers)
{
    TreeGridWindow w;
    w.Root("first");
    CTreeItem* root = w.Root("root");
    EXPECT_EQ(w.grid.SelectNode(root), 0);  // a root answers 0, whatever its row
    EXPECT_EQ(w.grid.GetSelectedItem(), 1);
    // An item under no root.
    CTreeItem orphan;
    orphan.m_parent = nullptr;
    // An item with no parent reaches no root and answers -1; so does detached, whose chain ends at
    // orphan.
    EXPECT_EQ(w.grid.SelectNode(&orphan), -1);
    CTreeItem detached;
    detached.m_parent = &orphan;
    EXPECT_EQ(w.grid.SelectNode(&detached), -1);
    // The row scrolls into view.
    for (int i = 0; i < 40; ++i)
        w.Child(root, "child " + std::to_string(i));
    CTreeItem* lastChild = static_cast<CTreeItem*>(root->m_children.GetTail());
    int row = w.grid.SelectNode(lastChild);
    // SelectNode opens root: first is row 0, root row 1, children rows 2..41, so the last child is
    // on row 41.
    EXPECT_EQ(row, 41);
    EXPECT_GE(row, w.grid.GetTopIndex());
    // The row lies within the visible page; the +1 allows a partly shown last row.
    EXPECT_LT(row, w.grid.GetTopIndex() + w.grid.GetCountPerPage() + 1);
}

TEST(TreeGridModel, UpdateItemWritesOnlyIntoTheItemsOwnRow)
{
    TreeGridWindow w;
    CTreeItem* b = w.Root("b", {"1"});
    CTreeItem* a = w.Root("a", {"2"});
    CTreeItem* hidden = w.Child(a, "hidden");
    w.grid.Expand(a, 1);
    w.grid.Collapse(a);  // hidden keeps its old row number, 2
    // hidden has no row now, so UpdateItem answers -1 and writes nothing.
    EXPECT_EQ(w.grid.UpdateItem(hidden), -1);
    // After sorting, a is on row 0 and b on row 1: each record goes to its own row.
    w.grid.SortRootItems(FALSE);
    b->m_info->SetItemText("b changed");
    // The answer is b's row after the sort, 1; a's row keeps its value "2".
    EXPECT_EQ(w.grid.UpdateItem(b), 1);
    EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"a", "b changed"}));
    EXPECT_EQ(std::string(w.grid.GetItemText(0, 1)), "2");
    // A null item writes nothing and answers 0.
    EXPECT_EQ(w.grid.UpdateItem(nullptr), 0);
    // SetItemInfo with refresh goes the same way; the old record is the caller's.
    CItemInfo* old = a->m_info;
    w.grid.SetItemInfo(a, Info("a new", {"9"}), TRUE);
    delete old;
    // The new record's value shows on a's row, row 0.
    EXPECT_EQ(std::string(w.grid.GetItemText(0, 1)), "9");
    ExpectRowsMirrorTree(w.grid);
}

TEST(TreeGridModel, DeletingItemsThatHaveNoRows)
{
    TreeGridWindow w;
    CTreeItem* shown = w.Root("shown");
    CTreeItem* root = w.Root("root");
    CTreeItem* a = w.Child(root, "a");
    w.Child(a, "a1");
    CTreeItem* b = w.Child(root, "b");
    // Neither removes rows: these items have none.
    EXPECT_TRUE(w.grid.DeleteTreeItem(a, TRUE));
    // a goes with a1; only b is left under root.
    EXPECT_EQ(w.grid.GetChildCount(root), 1);
    EXPECT_FALSE(w.grid.DeleteTreeItem(shown, TRUE));  // a root
    w.grid.DeleteRootItem(b);                          // not a root: nothing
    EXPECT_EQ(w.grid.GetChildCount(root), 1);
    CTreeItem* lone = w.grid.InsertRootItem(nullptr);  // an empty record is made
    EXPECT_EQ(std::string(lone->m_info->GetItemText()), "");
    // DeleteItem removes lone's row along with the item.
    w.grid.DeleteItem(lone, w.grid.GetItemIndex(lone));
    EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"shown", "root"}));
    // shown, root and b remain: 3 items.
    EXPECT_EQ(w.grid.GetTotalItemCount(), 3);
    ExpectRowsMirrorTree(w.grid);
    // The rest goes with the grid (ASan checks the records and items are freed once).
}

TEST(TreeGridModel, RecordsCopyAndOwnTheirChoices)
{
    CItemInfo original;
    original.SetItemText("run 4");
    original.SetSubItemText(2, "note");
    // Setting subitem 2 makes room for 3 subitems; unset and out-of-range subitems answer empty
    // text.
    EXPECT_EQ(original.GetSubItemCount(), 3);
    EXPECT_EQ(std::string(original.GetSubItem(0)), "");
    EXPECT_EQ(std::string(original.GetSubItem(7)), "");
    original.SetCheck(TRUE);
    original.SetImage(2);
    original.m_value = 7;
    original.m_callerWord1 = 11;
    original.m_callerWord2 = 12;
    original.SetItemColor(RGB(1, 2, 3));
    original.SetCellColor(1, RGB(4, 5, 6));
    original.SetCellImage(0, 3);
    original.SetControlType(1, CItemInfo::combobox);
    auto* choices = new CStringList;
    choices->AddTail("wet");
    choices->AddTail("dry");
    original.SetListData(1, choices);

    TestGrid grid;  // no window needed for the copy hook
    CItemInfo* copy = grid.CopyItemInfo(&original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy->GetItemText()), "run 4");
    EXPECT_EQ(std::string(copy->GetSubItem(2)), "note");
    EXPECT_TRUE(copy->GetCheck());
    EXPECT_EQ(copy->GetImage(), 2);
    EXPECT_EQ(copy->m_value, 7);
    EXPECT_EQ(copy->GetCallerWord(), 11u);
    EXPECT_EQ(copy->m_callerWord2, 12u);
    EXPECT_EQ(copy->GetItemColor(), RGB(1, 2, 3));
    EXPECT_EQ(copy->GetCellColor(1), RGB(4, 5, 6));
    // Unset cells answer -1 for both colour and image.
    EXPECT_EQ(copy->GetCellColor(0), static_cast<COLORREF>(-1));
    EXPECT_EQ(copy->GetCellImage(0), 3);
    EXPECT_EQ(copy->GetCellImage(1), -1);
    CItemInfo::CONTROLTYPE type;
    EXPECT_TRUE(copy->GetControlType(1, type));
    EXPECT_EQ(type, CItemInfo::combobox);
    // type held combobox before this call, so the call wrote edit while answering FALSE for an
    // unset cell.
    EXPECT_FALSE(copy->GetControlType(0, type));
    EXPECT_EQ(type, CItemInfo::edit);
    ASSERT_NE(copy->GetListData(1), nullptr);
    EXPECT_NE(copy->GetListData(1), choices);  // a list of its own
    EXPECT_EQ(copy->GetListData(1)->GetCount(), 2);
    delete copy;
    EXPECT_EQ(std::string(choices->GetHead()), "wet");  // the original's list is untouched

    EXPECT_EQ(grid.GetItemIcon(nullptr), 0);
    EXPECT_EQ(grid.GetFocusCellColor(), RGB(0xC0, 0, 0));
    EXPECT_FALSE(grid.ReservedHook5());
    EXPECT_TRUE(grid.ReservedItemHook3(nullptr, 0));
    CREATESTRUCT cs{};
    grid.PreCreateWindow(cs);
    // PreCreateWindow writes into the style of an empty CREATESTRUCT, and the result is checked as
    // one exact value.
    EXPECT_EQ(cs.style, 0x5000044Du);
}
