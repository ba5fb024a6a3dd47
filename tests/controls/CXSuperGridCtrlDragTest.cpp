// Moving subtrees by drag and drop: the drop itself, auto-expand and edge scroll on the 300 ms
// timer, cancelling, and the drops the grid refuses.

#include <cstdlib>

#include "tests/controls/TreeGridFixture.h"

using namespace trov::test;

namespace {

// r1 (open): a (checked, open: a1 (closed: a11), a2), b; x (open): x1; y (closed): y1.
struct DragTree : TreeGridWindow {
    // Built with check boxes so the checked state of "a" can be followed through a move. The cell
    // colour and sub-item texts set on "a" below serve the same purpose.
    DragTree() : TreeGridWindow(LVS_EX_CHECKBOXES)
    {
        r1 = Root("r1");
        a = grid.InsertItem(r1, Info("a", {"7", "seven"}, TRUE), FALSE);
        a->m_info->SetCellColor(0, RGB(1, 2, 3));
        a1 = Child(a, "a1");
        a11 = Child(a1, "a11");
        Child(a, "a2");
        b = Child(r1, "b");
        x = Root("x");
        Child(x, "x1");
        y = Root("y");
        Child(y, "y1");
        // x is expanded at whatever row GetItemIndex gives. r1 is then opened at row 0, and "a" at
        // row 1, a row that only exists once r1 is open. The rows become r1, a, a1, a2, b, x, x1,
        // y.
        grid.Expand(x, grid.GetItemIndex(x));
        grid.Expand(r1, 0);
        grid.Expand(a, 1);
        session.Pump();
    }
    // Presses on a row and moves past the drag threshold.
    void StartDrag(int row)
    {
        CPoint at = CellPoint(row, 0);
        session.MouseDown(grid, at);
        // The 6-pixel move after the press passes the drag threshold, so the drag begins.
        session.MouseMove(grid, CPoint(at.x, at.y + 6));
    }
    void DropOn(int row)
    {
        // The move comes before the release, so the drop row is the last one hovered.
        session.MouseMove(grid, CellPoint(row, 1));
        session.MouseUp(grid, CellPoint(row, 1));
    }
    CTreeItem *r1, *a, *a1, *a11, *b, *x, *y;
};

}  // namespace

TEST(TreeGridDrag, SubtreeDroppedOnAnOpenItemBecomesItsLastChildWithItsData)
{
    DragTree w;
    ASSERT_EQ(w.RowTexts(), (std::vector<std::string>{"r1", "a", "a1", "a2", "b", "x", "x1", "y"}));
    w.StartDrag(1);
    EXPECT_TRUE(w.grid.m_dragging);
    EXPECT_EQ(::GetCapture(), w.grid.GetSafeHwnd());
    EXPECT_TRUE(platform::gdi::CurrentDragImage().dragging);
    EXPECT_TRUE(w.Editors().empty());  // the press's edit closed when the drag began
    w.session.MouseMove(w.grid, w.CellPoint(5, 1));
    EXPECT_EQ(w.grid.GetItemState(5, LVIS_DROPHILITED), LVIS_DROPHILITED);
    if (const char* dir = std::getenv("TROV_PNG_DIR"))
        w.session.SavePng(w.parent, (std::string(dir) + "/tree_grid_drag.png").c_str());
    // Moving on to row 6 clears row 5's drop highlight, so only the current target is ever
    // highlighted.
    w.session.MouseMove(w.grid, w.CellPoint(6, 1));
    EXPECT_EQ(w.grid.GetItemState(5, LVIS_DROPHILITED), 0u);
    w.DropOn(5);

    EXPECT_FALSE(w.grid.m_dragging);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(platform::gdi::CurrentDragImage().dragging);
    EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"r1", "b", "x", "x1", "a", "y"}));
    // Row 2 is now x, the drop target, which ends up selected.
    EXPECT_EQ(w.grid.GetSelectedItem(), 2);
    CTreeItem* moved = w.grid.GetTreeItem(4);
    EXPECT_EQ(moved->m_parent, w.x);
    EXPECT_TRUE(moved->m_collapsed);
    EXPECT_TRUE(w.grid.GetCheck(4));
    EXPECT_EQ(std::string(w.grid.GetItemText(4, 2)), "seven");
    EXPECT_EQ(moved->m_info->GetCellColor(0), RGB(1, 2, 3));
    ExpectRowsMirrorTree(w.grid);
    // Its descendants came along, texts and all.
    w.grid.Expand(moved, 4);
    CTreeItem* a1Copy = w.grid.GetTreeItem(5);
    EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"r1", "b", "x", "x1", "a", "a1", "a2", "y"}));
    ASSERT_EQ(w.grid.GetChildCount(a1Copy), 1);
    EXPECT_EQ(std::string(static_cast<CTreeItem*>(a1Copy->m_children.GetHead())->m_info->GetItemText()), "a11");
    // The total is 10 (r1, a, a1, a11, a2, b, x, x1, y, y1), so the subtree was moved and not
    // duplicated.
    EXPECT_EQ(w.grid.GetTotalItemCount(), 10);  // moved, not copied
}

TEST(TreeGridDrag, DroppedOnAClosedItemTheSubtreeWaitsForItsExpansion)
{
    DragTree w;
    w.StartDrag(4);  // b
    // The drop lands before y's 300 ms expand timer fires, so y stays closed and b is hidden
    // inside it.
    w.DropOn(7);     // y, before its 300 ms are up
    EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"r1", "a", "a1", "a2", "x", "x1", "y"}));
    EXPECT_TRUE(w.grid.IsCollapsed(w.y));
    ExpectRowsMirrorTree(w.grid);
    w.grid.Expand(w.y, 6);
    EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"r1", "a", "a1", "a2", "x", "x1", "y", "y1", "b"}));
}

TEST(TreeGridDrag, HoveringOverAClosedItemFor300msOpensIt)
{
    TreeGridWindow w;
    CTreeItem* y = w.Root("y");
    w.Child(y, "y1");
    w.Child(y, "y2");
    CTreeItem* r = w.Root("r");
    w.Child(r, "b", FALSE);
    w.grid.Expand(r, 1);
    CPoint at = w.CellPoint(2, 0);
    w.session.MouseDown(w.grid, at);
    // Row 2 is b, since r was expanded at row 1. After the threshold move, the cursor hovers over
    // the closed y at row 0.
    w.session.MouseMove(w.grid, CPoint(at.x, at.y + 6));
    w.session.MouseMove(w.grid, w.CellPoint(0, 1));
    w.session.Advance(299);
    EXPECT_TRUE(w.grid.IsCollapsed(y));
    w.session.Advance(1);
    EXPECT_FALSE(w.grid.IsCollapsed(y));
    EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"y", "y1", "y2", "r", "b"}));
    // Opening y put y1 and y2 above b, so the drag row follows b from row 2 to row 4.
    EXPECT_EQ(w.grid.m_dragRow, 4);  // the dragged item's new row
    EXPECT_TRUE(w.grid.m_dragging);
    w.session.MouseUp(w.grid, w.CellPoint(0, 1));
    EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"y", "y1", "y2", "b", "r"}));
    ExpectRowsMirrorTree(w.grid);
}

TEST(TreeGridDrag, NearTheBottomEdgeTheListScrollsOneLineEvery300ms)
{
    TreeGridWindow w(0, 0, CSize(420, 160));
    for (int i = 0; i < 30; ++i)
        w.Root("root " + std::to_string(i));
    CPoint at = w.CellPoint(1, 0);
    w.session.MouseDown(w.grid, at);
    w.session.MouseMove(w.grid, CPoint(at.x, at.y + 6));
    CRect client;
    w.grid.GetClientRect(&client);
    // The cursor is held 4 pixels above the client bottom. Each 300 ms tick scrolls one line, so
    // top index goes 0, 1, 2.
    w.session.MouseMove(w.grid, CPoint(at.x, client.bottom - 4));
    EXPECT_EQ(w.grid.GetTopIndex(), 0);
    w.session.Advance(300);
    EXPECT_EQ(w.grid.GetTopIndex(), 1);
    w.session.Advance(300);
    EXPECT_EQ(w.grid.GetTopIndex(), 2);
    // Away from the edge the scrolling stops.
    w.session.MouseMove(w.grid, CPoint(at.x, client.CenterPoint().y));
    w.session.Advance(900);
    EXPECT_EQ(w.grid.GetTopIndex(), 2);
    // The dragged item is itself a root, so the drop is refused and the count stays 30.
    w.session.MouseUp(w.grid, CPoint(at.x, client.CenterPoint().y));  // onto a root: roots are not moved
    EXPECT_EQ(w.grid.GetItemCount(), 30);
    EXPECT_FALSE(w.grid.m_dragging);
}

TEST(TreeGridDrag, CancelledDragsChangeNothing)
{
    enum How { Escape, RightButtonAlone, MiddleButtonAlone, LostCapture, LostCaptureOnTheTimer };
    for (How how : {Escape, RightButtonAlone, MiddleButtonAlone, LostCapture, LostCaptureOnTheTimer}) {
        SCOPED_TRACE("way " + std::to_string(how));
        DragTree w;
        std::vector<std::string> before = w.RowTexts();
        w.StartDrag(4);
        // Hovering the closed y starts its timer. Each cancel must stop it, which the IsCollapsed
        // check below confirms.
        w.session.MouseMove(w.grid, w.CellPoint(7, 1));  // over y: its timer runs
        ASSERT_TRUE(w.grid.m_dragging);
        CPoint over = w.CellPoint(5, 1);
        switch (how) {
        case Escape:
            // The key is down only while the mouse move is handled, which is when the grid sees
            // it.
            platform::ui::QueueKey(VK_ESCAPE, true);
            w.session.MouseMove(w.grid, over);
            platform::ui::QueueKey(VK_ESCAPE, false);
            break;
        case RightButtonAlone:
            // Button flags without MK_LBUTTON tell the grid that the left button is no longer
            // held.
            w.grid.SendMessage(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(over.x, over.y));
            break;
        case MiddleButtonAlone:
            w.grid.SendMessage(WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(over.x, over.y));
            break;
        case LostCapture:
            ::ReleaseCapture();
            w.session.MouseMove(w.grid, over);
            break;
        case LostCaptureOnTheTimer:
            ::ReleaseCapture();
            // Here no mouse message follows the lost capture, so the cancel must come from the
            // timer tick.
            w.session.Advance(300);
            break;
        }
        EXPECT_FALSE(w.grid.m_dragging);
        EXPECT_FALSE(platform::gdi::CurrentDragImage().dragging);
        EXPECT_EQ(w.grid.GetNextItem(-1, LVNI_DROPHILITED), -1);
        EXPECT_TRUE(w.grid.IsCollapsed(w.y));
        // Letting the button go afterwards drops nothing.
        w.session.MouseUp(w.grid, over);
        w.session.Advance(600);
        EXPECT_EQ(w.RowTexts(), before);
        ExpectRowsMirrorTree(w.grid);
    }
}

TEST(TreeGridDrag, RefusedDrops)
{
    struct {
        const char* name;
        int dragRow, dropRow;
    } cases[] = {
        {"a root", 5, 7},
        {"onto its parent", 4, 0},
        {"onto itself", 1, 1},
        {"onto its own descendant", 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DragTree w;
        std::vector<std::string> before = w.RowTexts();
        w.StartDrag(c.dragRow);
        ASSERT_TRUE(w.grid.m_dragging);
        w.DropOn(c.dropRow);
        EXPECT_FALSE(w.grid.m_dragging);
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(w.RowTexts(), before);
        EXPECT_EQ(w.grid.GetTotalItemCount(), 10);
        ExpectRowsMirrorTree(w.grid);
    }
}

// A grid whose copy hook gives no record moves the subtree with empty records, as such a grid
// asks for.
TEST(TreeGridDrag, ACopyHookGivingNoRecordMovesEmptyRecords)
{
    // A copy hook that returns no record for every item.
    struct NoCopies : TestGrid {
        CItemInfo* CopyItemInfo(CItemInfo*) override { return nullptr; }
    } grid;
    TreeGridWindow w(grid, 0, 0, CSize(420, 300));
    grid.m_cxImage = grid.m_cyImage = 16;
    CTreeItem* r = grid.InsertRootItem(Info("r"));
    grid.InsertItem(r, Info("a", {"1"}), FALSE);
    CTreeItem* x = grid.InsertRootItem(Info("x"));
    grid.InsertItem(x, Info("x1"), FALSE);
    // x is expanded at row 1 while r is still closed. Then r is opened at row 0, which gives the
    // rows r, a, x, x1.
    grid.Expand(x, 1);
    grid.Expand(r, 0);
    w.session.Pump();
    ASSERT_EQ(w.RowTexts(), (std::vector<std::string>{"r", "a", "x", "x1"}));
    CPoint at = w.CellPoint(1, 0);
    w.session.MouseDown(grid, at);
    w.session.MouseMove(grid, CPoint(at.x, at.y + 6));
    w.session.MouseMove(grid, w.CellPoint(2, 1));
    w.session.MouseUp(grid, w.CellPoint(2, 1));
    // The moved item becomes x's last child, shown with empty text because its record has none.
    EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"r", "x", "x1", ""}));
    EXPECT_EQ(grid.GetChildCount(r), 0);
    ExpectRowsMirrorTree(grid);
}
