// The tree grid under the mouse and keyboard: the sign box, check boxes and double clicks, the
// in-place edit and its commit, the focus cell's column, and scripted clicks and keys.

#include "platform/ui/CWinApp.h"
#include "tests/controls/TreeGridFixture.h"

using namespace trov::test;

namespace {

// A key as the display hands it over: down with the text it types, then up.
void PressKey(platform::headless::TestSession& session, UINT vk, const char* text = "")
{
    // The down event carries the typed text so the edit gets both the key and its character, and
    // the up follows so the key is not left held; Pump delivers both before the caller checks
    // anything.
    platform::ui::QueueKey(vk, true, text);
    platform::ui::QueueKey(vk, false);
    session.Pump();
}

CListEditCtrl* OpenEditor(TreeGridWindow& w)
{
    // Only exactly one open editor counts: none or several yield nullptr, so callers' ASSERT_NE
    // fails instead of picking one of them. FromHandlePermanent finds only windows that have a
    // permanent MFC object, and dynamic_cast gives null if that object is not a CListEditCtrl.
    std::vector<HWND> editors = w.Editors();
    return editors.size() == 1 ? dynamic_cast<CListEditCtrl*>(CWnd::FromHandlePermanent(editors[0])) : nullptr;
}

// Two roots; the second has three children made without rows.
struct TwoRoots : TreeGridWindow {
    explicit TwoRoots(DWORD extendedStyle = 0) : TreeGridWindow(extendedStyle)
    {
        first = Root("first", {"1", "one"});
        // The last argument sets the record's check, so second's record starts checked; the
        // check-box test relies on this when it sees the record flip to clear.
        second = grid.InsertRootItem(Info("second", {"2", "two"}, TRUE));
        for (const char* text : {"a", "b", "c"})
            Child(second, text);
        // Pumping lets pending messages run before the tests measure rectangles or click.
        session.Pump();
    }
    CTreeItem* first;
    CTreeItem* second;
};

}  // namespace

TEST(TreeGridMouse, SignBoxOpensAndClosesWithoutSelectingOrEditing)
{
    TwoRoots w;
    // Row 1 is second, the only root with children, so its box expands; the recorded calls hold
    // the expanding notice and no cell click.
    w.session.Click(w.grid, SignBoxPoint(w.grid, 1));
    EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"first", "second", "a", "b", "c"}));
    EXPECT_EQ(w.grid.GetSelectedItem(), -1);
    EXPECT_TRUE(w.Editors().empty());
    EXPECT_EQ(w.grid.calls, (std::vector<std::string>{"expanding second"}));
    // The same box collapses again, and the selection is still -1, so neither click selected a
    // row.
    w.session.Click(w.grid, SignBoxPoint(w.grid, 1));
    EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(w.grid.GetSelectedItem(), -1);
    ExpectRowsMirrorTree(w.grid);
}

TEST(TreeGridMouse, SignBoxScrollsTheLastChildIntoView)
{
    // A 120-pixel-high window shows only a few rows, so expanding a root into 21 rows must scroll
    // to reach the last child.
    TreeGridWindow w(0, 0, CSize(420, 120));
    CTreeItem* root = w.Root("root");
    for (int i = 0; i < 20; ++i)
        w.Child(root, "child " + std::to_string(i));
    w.session.Click(w.grid, SignBoxPoint(w.grid, 0));
    EXPECT_EQ(w.grid.GetItemCount(), 21);
    // Together these bound the top row to 1..20: the view scrolled down toward child 19 on row 20,
    // but not past it.
    EXPECT_GE(20, w.grid.GetTopIndex());
    EXPECT_GT(w.grid.GetTopIndex(), 0);
}

TEST(TreeGridMouse, RefusedExpansionMakesTheBoxAPlainClick)
{
    TwoRoots w;
    w.grid.allowExpand = FALSE;
    // With allowExpand cleared the expanding hook refuses, so the click falls through to the cell:
    // row 1 is selected and "cell 1.0" follows "expanding second" in the calls.
    w.session.Click(w.grid, SignBoxPoint(w.grid, 1));
    EXPECT_EQ(w.grid.GetItemCount(), 2);
    EXPECT_EQ(w.grid.GetSelectedItem(), 1);
    EXPECT_EQ(w.grid.calls, (std::vector<std::string>{"expanding second", "cell 1.0"}));
    // The base cell click opened the label's edit.
    ASSERT_NE(OpenEditor(w), nullptr);
    EXPECT_EQ(OpenEditor(w)->GetDlgCtrlID(), static_cast<int>(CXSuperGridCtrl::IDC_EDIT_LABEL));
    ::SetFocus(w.grid);
    w.session.Pump();
    EXPECT_TRUE(w.Editors().empty());
}

TEST(TreeGridMouse, CheckBoxClickFlipsRowAndRecordThenSelects)
{
    TwoRoots w(LVS_EX_CHECKBOXES);
    CRect icon, label;
    w.grid.GetItemRect(0, &icon, LVIR_ICON);
    w.grid.GetItemRect(0, &label, LVIR_LABEL);
    // The check box lies in the icon rectangle, left of the label; this makes sure icon.left + 3
    // still falls outside the label.
    ASSERT_LT(icon.left + 1, label.left);
    w.session.Click(w.grid, CPoint(icon.left + 3, icon.CenterPoint().y));
    EXPECT_TRUE(w.grid.GetCheck(0));
    EXPECT_TRUE(w.first->m_info->GetCheck());
    EXPECT_EQ(w.grid.GetSelectedItem(), 0);
    // The check flips first, then the row is selected, and the click is recorded as a plain cell
    // click on 0.0.
    EXPECT_EQ(w.grid.calls, (std::vector<std::string>{"cell 0.0"}));
    // A root's row starts clear while its record is set: each flips on its own.
    w.session.Click(w.grid, CPoint(icon.left + 3, icon.CenterPoint().y + icon.Height()));
    EXPECT_TRUE(w.grid.GetCheck(1));
    EXPECT_FALSE(w.second->m_info->GetCheck());
    // A click on the label leaves the check alone.
    w.session.Click(w.grid, w.CellPoint(0, 0));
    EXPECT_TRUE(w.grid.GetCheck(0));
    ::SetFocus(w.grid);
    w.session.Pump();
}

TEST(TreeGridMouse, DoubleClickTogglesAndAfterACollapseShowsTheTop)
{
    TreeGridWindow w(0, 0, CSize(420, 120));
    for (int i = 0; i < 10; ++i)
        w.Root("root " + std::to_string(i));
    CTreeItem* last = w.grid.GetRootItem(9);
    for (int i = 0; i < 3; ++i)
        w.Child(last, "child " + std::to_string(i));
    // Ten roots do not fit in 120 pixels, so row 9 must be scrolled into view before its icon can
    // be hit.
    w.grid.EnsureVisible(9, FALSE);
    w.session.Pump();
    CRect icon;
    w.grid.GetItemRect(9, &icon, LVIR_ICON);
    CPoint onIcon(icon.left + 4, icon.CenterPoint().y);  // outside the label, where no edit opens
    w.session.DoubleClick(w.grid, onIcon);
    // 10 roots plus the last root's 3 children give 13 rows.
    EXPECT_EQ(w.grid.GetItemCount(), 13);
    EXPECT_GE(12, w.grid.GetTopIndex());
    // The expansion may have scrolled, so the icon rectangle is read again before the second
    // double click.
    w.grid.GetItemRect(9, &icon, LVIR_ICON);
    w.session.DoubleClick(w.grid, CPoint(icon.left + 4, icon.CenterPoint().y));
    EXPECT_EQ(w.grid.GetItemCount(), 10);
    // Collapsing back to 10 rows resets the top to row 0, not the scrolled position.
    EXPECT_EQ(w.grid.GetTopIndex(), 0);
    ::SetFocus(w.grid);
    w.session.Pump();
    EXPECT_TRUE(w.Editors().empty());
}

TEST(TreeGridMouse, LabelEditCommitsWithEnterAndCancelsWithEscape)
{
    CWinApp app("Test");  // so keys go through pre-translation, as in the program
    TwoRoots w;
    w.session.Click(w.grid, w.CellPoint(0, 0));
    CListEditCtrl* edit = OpenEditor(w);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetDlgCtrlID(), static_cast<int>(CXSuperGridCtrl::IDC_EDIT_LABEL));
    CRect label, at;
    w.grid.GetItemRect(0, &label, LVIR_LABEL);
    edit->GetWindowRect(&at);
    w.grid.ScreenToClient(&at);
    // The label edit covers exactly the label rectangle of row 0.
    EXPECT_EQ(at, label);
    EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
    int start = -1, end = -1;
    edit->GetSel(start, end);
    // The caret starts at 0 with nothing selected, so End is pressed before typing to append
    // rather than insert at the start.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);

    w.session.Key(VK_END);
    w.session.Type(" lap");
    PressKey(w.session, VK_RETURN, "\r");
    EXPECT_TRUE(w.Editors().empty());
    // Enter commits to both the record and the grid's row.
    EXPECT_EQ(std::string(w.first->m_info->GetItemText()), "first lap");
    EXPECT_EQ(std::string(w.grid.GetItemText(0, 0)), "first lap");
    // Enter never reached the window around the grid.
    for (UINT key : w.parent.keysSeen)
        EXPECT_NE(key, static_cast<UINT>(VK_RETURN));

    // Without the pause this click could pair with the earlier one into a double click.
    w.session.Advance(600);  // not a double click
    w.session.Click(w.grid, w.CellPoint(0, 0));
    ASSERT_NE(OpenEditor(w), nullptr);
    w.session.Type("xyz");
    PressKey(w.session, VK_ESCAPE, "\x1b");
    // Escape drops "xyz": the record and the row keep the text committed before.
    EXPECT_TRUE(w.Editors().empty());
    EXPECT_EQ(std::string(w.first->m_info->GetItemText()), "first lap");
    EXPECT_EQ(std::string(w.grid.GetItemText(0, 0)), "first lap");
}

TEST(TreeGridMouse, SubitemEditScrollsItsCellIntoViewAndTakesTheColumnsAlignment)
{
    TreeGridWindow w(0, 0, CSize(300, 200));
    w.Root("root", {"12.5", "note"});
    w.grid.SetColumnWidth(0, 100);
    w.grid.SetColumnWidth(2, 400);
    // Scrolled so the value column starts left of the view.
    w.grid.Scroll(CSize(150, 0));
    w.session.Pump();
    CRect value;
    w.grid.GetSubItemRect(0, 1, LVIR_BOUNDS, value);
    ASSERT_LT(value.left, 0);
    // The click lands near the value cell's right end, the part still inside the view.
    w.session.Click(w.grid, CPoint(value.right - 5, value.CenterPoint().y));
    w.grid.GetSubItemRect(0, 1, LVIR_BOUNDS, value);
    // Opening the edit scrolled the grid back so the cell starts at the view's left edge, and the
    // edit is placed there too.
    EXPECT_EQ(value.left, 0);
    EXPECT_EQ(w.grid.m_currentColumn, 1);
    CListEditCtrl* edit = OpenEditor(w);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetDlgCtrlID(), static_cast<int>(CXSuperGridCtrl::IDC_EDIT_SUBITEM));
    // The subitem edit takes ES_RIGHT from the value column's alignment.
    EXPECT_TRUE(edit->GetStyle() & ES_RIGHT);
    CRect at;
    edit->GetWindowRect(&at);
    w.grid.ScreenToClient(&at);
    EXPECT_EQ(at.left, 0);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(std::string(text), "12.5");
    ::SetFocus(w.grid);
    w.session.Pump();
    EXPECT_TRUE(w.Editors().empty());
}

TEST(TreeGridMouse, SubitemEditStartsAfterTheCellImageAndWidensToTheGridsEdge)
{
    TreeGridWindow w;
    CTreeItem* root = w.Root("root", {"12.5", "note"});
    // Record cell 1 is grid column 2 (GetSubItem(1) holds "note"), so the image goes into the note
    // cell clicked below.
    root->m_info->SetCellImage(1, 0);
    w.session.Click(w.grid, w.CellPoint(0, 2));
    CListEditCtrl* edit = OpenEditor(w);
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->GetStyle() & (ES_RIGHT | ES_CENTER));
    CRect note, at;
    w.grid.GetSubItemRect(0, 2, LVIR_BOUNDS, note);
    edit->GetWindowRect(&at);
    w.grid.ScreenToClient(&at);
    // The edit starts 16 pixels into the cell, after the cell image.
    EXPECT_EQ(at.left, note.left + 16);
    int before = at.Width();
    w.session.Key(VK_END);
    w.session.Type("s");
    edit->GetWindowRect(&at);
    EXPECT_EQ(at.Width(), before);  // still fits
    w.session.Type(" that go on and on past the right edge of the grid");
    edit->GetWindowRect(&at);
    w.grid.ScreenToClient(&at);
    CRect client;
    w.grid.GetClientRect(&client);
    // Text longer than the cell widens the edit up to the grid's client edge and no further, while
    // its left edge stays put.
    EXPECT_EQ(at.right, client.right);
    EXPECT_EQ(at.left, note.left + 16);
    // A scroll takes the focus back, which commits.
    w.grid.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    w.session.Pump();
    EXPECT_TRUE(w.Editors().empty());
    // The commit holds "note", the typed "s" and the long tail, in both the record and the row.
    EXPECT_EQ(std::string(root->m_info->GetSubItem(1)), "notes that go on and on past the right edge of the grid");
    EXPECT_EQ(std::string(w.grid.GetItemText(0, 2)), "notes that go on and on past the right edge of the grid");
}

TEST(TreeGridMouse, CurrentColumnFollowsTheDisplayOrder)
{
    TwoRoots w;
    int order[] = {0, 2, 1};
    // Column 1 is shown last, at display position 2.
    w.grid.SetColumnOrderArray(3, order);
    EXPECT_EQ(w.grid.GetColumnDisplayPosition(1), 2);
    // A column that does not exist has no display position and answers -1.
    EXPECT_EQ(w.grid.GetColumnDisplayPosition(7), -1);
    w.session.Click(w.grid, w.CellPoint(0, 1));
    // m_currentColumn holds the clicked column's display position, 2, not its index, 1.
    EXPECT_EQ(w.grid.m_currentColumn, 2);
    ::SetFocus(w.grid);
    w.session.Pump();
}

// Enter and Escape end the edit (the commit test sees them routed); the other keys the edit
// takes before any window around it.
TEST(TreeGridMouse, EditorKeysAreRoutedToTheEditFirst)
{
    CWinApp app("Test");
    TwoRoots w;
    w.session.Click(w.grid, w.CellPoint(0, 0));
    CListEditCtrl* edit = OpenEditor(w);
    ASSERT_NE(edit, nullptr);
    struct {
        UINT vk;
        bool control;
        BOOL routed;
    } cases[] = {{VK_DELETE, false, TRUE}, {'C', true, TRUE}, {'A', false, FALSE}, {VK_TAB, false, FALSE}};
    for (const auto& c : cases) {
        // The Control state is queued and pumped before each message so PreTranslateMessage sees
        // the key as held or released.
        platform::ui::QueueKey(VK_CONTROL, c.control);
        w.session.Pump();
        // The message is handed straight to PreTranslateMessage so its answer can be checked for
        // each key.
        MSG msg{edit->GetSafeHwnd(), WM_KEYDOWN, c.vk, 0, 0, {0, 0}};
        EXPECT_EQ(edit->PreTranslateMessage(&msg), c.routed) << c.vk;
    }
    // Control is released so it is not left down after the test.
    platform::ui::QueueKey(VK_CONTROL, false);
    ::SetFocus(w.grid);
    w.session.Pump();
    EXPECT_TRUE(w.Editors().empty());
}
