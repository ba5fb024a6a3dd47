// Small grids built the way the program's three grids use the tree grid: a selection tree that
// places a button after the base drawing and never drags; a run grid that selects several rows and
// drags with its own handlers; a report grid with cell images, a double-click hook and combo cells.

#include <cstdlib>

#include "platform/ui/MessageMap.h"
#include "platform/ui/controls/CButton.h"
#include "tests/controls/TreeGridFixture.h"

using namespace trov::test;

namespace {

// Draws each row through the base first and only then positions its button, so the button sits
// over the freshly painted row. Cell presses are ignored and no drag image is given, which the
// first test shows leaves no mouse capture and no drag image after a press and a move.
class SelectionTree : public CXSuperGridCtrl
{
public:
    SelectionTree() { m_cxImage = m_cyImage = 16; }
    CButton editButton;

    // Only the row whose first-column text is exactly "Personal Selections" gets the button. Rows
    // drawn before OnCreate has made the button window are skipped.
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        CXSuperGridCtrl::DrawItem(dis);
        int row = static_cast<int>(dis->itemID);
        if (GetItemText(row, 0) != CString("Personal Selections") || !editButton.GetSafeHwnd())
            return;
        CRect icon, client;
        GetItemRect(row, &icon, LVIR_ICON);
        GetClientRect(&client);
        // The button starts 4 pixels after the end of the label text. For example, with icon.right
        // at 40 and a text width of 95, x is 139 and the button runs from 139 to the client's
        // right edge; the first test checks this same formula.
        int x = icon.right + GetStringWidth(GetItemText(row, 0)) + 4;
        // The button takes the row's height and the rest of the client width. The last argument is
        // FALSE, so moving it asks for no repaint while the row is being drawn.
        editButton.MoveWindow(x, dis->rcItem.top, client.Width() - x, dis->rcItem.bottom - dis->rcItem.top, FALSE);
        // SW_SHOWNA shows the button without activating it, so the grid keeps the focus.
        editButton.ShowWindow(SW_SHOWNA);
    }
    // 0 is an open parent, 1 a collapsed parent and 2 a leaf. These are indices into the grid's
    // item images.
    int GetItemIcon(CTreeItem* item) override
    {
        if (ItemHasChildren(item))
            return IsCollapsed(item) ? 1 : 0;
        return 2;
    }
    // Left empty so a press on a cell opens no editor; the test counts the button as the only
    // editor window.
    void OnCellLButtonDown(UINT, CPoint, LVHITTESTINFO*) override {}
    CImageList* CreateTreeDragImage(int) override { return nullptr; }

protected:
    // The base is created first, and a -1 from it fails the whole creation. The button is made
    // without WS_VISIBLE and at a placeholder rectangle; DrawItem sizes and shows it later.
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        if (CXSuperGridCtrl::OnCreate(cs) == -1)
            return -1;
        // If the button cannot be created, returning -1 fails the grid's own creation as well.
        return editButton.Create("Edit", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 10, 10), this, 1001) ? 0 : -1;
    }
    DECLARE_MESSAGE_MAP()
};

// Routes WM_CREATE to OnCreate above, which is what makes the button exist before the first
// DrawItem that uses it.
BEGIN_MESSAGE_MAP(SelectionTree, CXSuperGridCtrl)
ON_WM_CREATE()
END_MESSAGE_MAP()

class RunGrid : public CXSuperGridCtrl
{
public:
    RunGrid() { m_cxImage = m_cyImage = 16; }
    // Holds the drag events in order, as "begin <row>" and "drop on <row>", for the test to
    // compare.
    std::vector<std::string> log;

    void OnCellLButtonDown(UINT, CPoint, LVHITTESTINFO*) override {}
    // Replaces the base drag start. A negative row is ignored. m_dragRow is set before the image
    // is asked for, and without an image no drag state is entered. Otherwise the image follows the
    // cursor from the notification's point, and capture keeps later moves and the button-up coming
    // to this window.
    void OnBeginDrag(NMHDR* notify, LRESULT* result) override
    {
        *result = 0;
        int row = reinterpret_cast<NMLISTVIEW*>(notify)->iItem;
        if (row < 0)
            return;
        m_dragRow = row;
        CImageList* image = CreateTreeDragImage(row);
        if (!image)
            return;
        image->BeginDrag(0, CPoint(0, 0));
        CImageList::DragEnter(this, reinterpret_cast<NMLISTVIEW*>(notify)->ptAction);
        ::SetCapture(m_hWnd);
        m_dragging = TRUE;
        delete image;
        log.push_back("begin " + std::to_string(row));
    }
    // Outside a drag, Default hands the move to the list view's own handling, which is how a press
    // and move reaches OnBeginDrag. During a drag only the image moves: no drop highlight is set.
    void OnMouseMove(UINT flags, CPoint point) override
    {
        if (!m_dragging) {
            Default();
            return;
        }
        CImageList::DragMove(point);
    }
    // Outside a drag, the release also goes to Default. Inside one, the image is taken down before
    // capture is released and the flag cleared. The drop is only logged, so the tree keeps all 50
    // rows.
    void OnLButtonUp(UINT flags, CPoint point) override
    {
        if (!m_dragging) {
            Default();
            return;
        }
        KillTimer(DRAG_TIMER);
        CImageList::DragLeave(this);
        CImageList::EndDrag();
        ::ReleaseCapture();
        m_dragging = FALSE;
        // HitTest gives the row under the release point. For example, a release on row 6 logs
        // "drop on 6".
        log.push_back("drop on " + std::to_string(HitTest(point)));
    }
};

class ReportGrid : public CXSuperGridCtrl
{
public:
    ReportGrid()
    {
        m_cxImage = m_cyImage = 16;
        // Fills the cell image list with 4 images, so that cell image index 3 used by the test
        // exists.
        FillImages(m_cellImages, 4);
    }
    std::vector<std::string> log;

    // An item's own image, when not -1, wins over the tree icons. Otherwise a leaf gets 2, a
    // closed parent 1 and an open parent 0.
    int GetItemIcon(CTreeItem* item) override
    {
        if (item->m_info->GetImage() != -1)
            return item->m_info->GetImage();
        if (!ItemHasChildren(item))
            return 2;
        return IsCollapsed(item) ? 1 : 0;
    }
    void OnCellLButtonDown(UINT, CPoint, LVHITTESTINFO* hit) override
    {
        CTreeItem* item = GetTreeItem(hit->iItem);
        CItemInfo::CONTROLTYPE type;
        // Item info counts its sub-items from column 1, so column n reads entry n-1. For example,
        // the test sets entry 0 to combobox and clicks column 1. The iSubItem < 1 test comes first
        // so entry -1 is never asked for, and a failed lookup opens nothing.
        if (hit->iSubItem < 1 || !item->m_info->GetControlType(hit->iSubItem - 1, type) || type != CItemInfo::combobox)
            return;
        CRect cell;
        GetSubItemRect(hit->iItem, hit->iSubItem, LVIR_BOUNDS, cell);
        // The combo's rectangle also covers its dropped list, so the cell is lengthened 80 pixels
        // to hold it.
        cell.bottom += 80;  // room for the list
        auto* combo = new CComboInListView(hit->iItem, hit->iSubItem, item->m_info->GetListData(hit->iSubItem - 1));
        // On a failed Create, the combo is left without item data and the handler returns.
        if (!combo->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, cell, this, 1111))
            return;
        // Item data is 100 plus the choice's index. "wet", the third choice, gets 102, and the
        // test expects "chose wet = 102".
        for (int i = 0; i < combo->GetCount(); ++i)
            combo->SetItemData(i, static_cast<DWORD_PTR>(100 + i));
    }
    // Runs after the base has handled the double click, so a section the base just opened is
    // logged as "(open)".
    void OnCellLButtonDblClk(UINT, CPoint, LVHITTESTINFO* hit) override
    {
        CTreeItem* item = GetTreeItem(hit->iItem);
        log.push_back(std::string("double click on ") + item->m_info->GetItemText().GetString() +
                      (IsCollapsed(item) ? " (closed)" : " (open)"));
    }
    // The base update runs first. Only updates that carry LVIF_PARAM, as a combo commit does here,
    // are logged with their text and item data.
    void OnUpdateListViewItem(CTreeItem* item, LVITEM* lvItem) override
    {
        CXSuperGridCtrl::OnUpdateListViewItem(item, lvItem);
        if (lvItem->mask & LVIF_PARAM)
            log.push_back("chose " + std::string(lvItem->pszText) + " = " + std::to_string(lvItem->lParam));
    }
};

}  // namespace

TEST(TreeGridUsers, SelectionTreePlacesItsButtonAndNeverDrags)
{
    SelectionTree tree;
    TreeGridWindow w(tree, 0, LVS_NOCOLUMNHEADER, CSize(300, 200));
    // Column 2 is removed before column 1 because deleting 1 first would shift the old column 2
    // down to index 1.
    tree.DeleteColumn(2);  // one column, as the selection tree has
    tree.DeleteColumn(1);
    tree.SetColumnWidth(0, 296);
    CTreeItem* all = tree.InsertRootItem(Info("Show all"));
    CTreeItem* personal = tree.InsertRootItem(Info("Personal Selections"));
    tree.InsertItem(personal, Info("Dry runs"), FALSE);
    tree.InsertItem(all, Info("North"), FALSE);
    // "Show all" is row 0 when it is expanded. Afterwards "Personal Selections" moves to row 2,
    // the row checked below.
    tree.Expand(all, 0);
    tree.Invalidate();
    w.session.Pump();
    CRect icon, button, client;
    tree.GetItemRect(2, &icon, LVIR_ICON);
    tree.editButton.GetWindowRect(&button);
    tree.ScreenToClient(&button);
    tree.GetClientRect(&client);
    EXPECT_TRUE(tree.editButton.IsWindowVisible());
    EXPECT_EQ(button.left, icon.right + tree.GetStringWidth("Personal Selections") + 4);
    EXPECT_EQ(button.right, client.right);
    EXPECT_EQ(button.top, icon.top);
    if (const char* dir = std::getenv("TROV_PNG_DIR"))
        w.session.SavePng(w.parent, (std::string(dir) + "/selection_tree.png").c_str());

    // No drag image, no drag; no cell is edited.
    CPoint at = w.CellPoint(1, 0);
    // Pressing on row 1 and moving 8 pixels would start a drag in a grid with a drag image. Here
    // it leaves no capture and no drag image, and only selects the row.
    w.session.MouseDown(tree, at);
    w.session.MouseMove(tree, CPoint(at.x, at.y + 8));
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(platform::gdi::CurrentDragImage().dragging);
    w.session.MouseUp(tree, CPoint(at.x, at.y + 8));
    EXPECT_EQ(tree.GetSelectedItem(), 1);
    EXPECT_EQ(w.Editors().size(), 1u);  // the button only
    EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"Show all", "North", "Personal Selections"}));
}

TEST(TreeGridUsers, RunGridSelectsSeveralRowsAndDragsWithItsOwnHandlers)
{
    RunGrid runs;
    TreeGridWindow w(runs, 0, 0, CSize(420, 240));
    for (int i = 0; i < 50; ++i)
        runs.InsertRootItem(Info("run " + std::to_string(i), {std::to_string(9.8 + i / 100.0), "dry"}));
    // Dropping LVS_SINGLESEL lets the list view hold more than one selected row.
    runs.ModifyStyle(LVS_SINGLESEL, 0);
    w.session.Click(runs, w.CellPoint(1, 1));
    w.session.Advance(600);
    // The press carries the second modifier flag. As the checks show, row 3 is added to the
    // selection rather than replacing row 1.
    w.session.MouseDown(runs, w.CellPoint(3, 1), platform::headless::TestSession::Button::Left, {false, true, false});
    w.session.MouseUp(runs, w.CellPoint(3, 1));
    EXPECT_EQ(runs.GetSelectedCount(), 2u);
    EXPECT_EQ(runs.GetItemState(1, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_EQ(runs.GetItemState(3, LVIS_SELECTED), LVIS_SELECTED);

    w.session.Advance(600);
    CPoint at = w.CellPoint(2, 0);
    // A press and a 6-pixel move make the list view report a drag, which reaches RunGrid's
    // OnBeginDrag and logs "begin 2".
    w.session.MouseDown(runs, at);
    w.session.MouseMove(runs, CPoint(at.x, at.y + 6));
    EXPECT_TRUE(platform::gdi::CurrentDragImage().dragging);
    w.session.MouseMove(runs, w.CellPoint(6, 1));
    w.session.MouseUp(runs, w.CellPoint(6, 1));
    EXPECT_EQ(runs.log, (std::vector<std::string>{"begin 2", "drop on 6"}));
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(platform::gdi::CurrentDragImage().dragging);
    EXPECT_EQ(runs.GetItemCount(), 50);  // its own drop moves nothing in the tree
}

TEST(TreeGridUsers, ReportGridHooksAndComboCells)
{
    ReportGrid report;
    TreeGridWindow w(report, 0, 0, CSize(420, 240));
    CTreeItem* section = report.InsertRootItem(Info("Conditions"));
    CItemInfo* track = Info("Track", {"dry"});
    // Entry 0 of the record is column 1, so the Track row's column 1 becomes a combo cell with
    // image 3.
    track->SetControlType(0, CItemInfo::combobox);
    track->SetCellImage(0, 3);
    auto* choices = new CStringList;
    for (const char* text : {"dry", "damp", "wet"})
        choices->AddTail(text);
    track->SetListData(0, choices);
    CTreeItem* trackItem = report.InsertItem(section, track, FALSE);
    report.InsertItem(section, Info("Wind", {"3 m/s"}), FALSE);

    // The double-click hook comes after the base opened the section.
    CRect icon;
    report.GetItemRect(0, &icon, LVIR_ICON);
    // The double click lands near the left of row 0's icon. The base opens the section, so Track
    // and Wind appear before the hook logs the row.
    w.session.DoubleClick(report, CPoint(icon.left + 4, icon.CenterPoint().y));
    EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"Conditions", "Track", "Wind"}));
    EXPECT_EQ(report.log, (std::vector<std::string>{"double click on Conditions (open)"}));

    // A combo cell opens a combo of copied choices; a choice commits with its item data.
    w.session.Advance(600);
    w.session.Click(report, w.CellPoint(1, 1));
    std::vector<HWND> editors = w.Editors();
    ASSERT_EQ(editors.size(), 1u);
    auto* combo = dynamic_cast<CComboInListView*>(CWnd::FromHandlePermanent(editors[0]));
    ASSERT_NE(combo, nullptr);
    // The count stays 3 because the combo filled itself from the list when it was created, so
    // later additions do not reach it.
    choices->AddTail("flooded");  // the combo has its own copy
    EXPECT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(::GetFocus(), combo->GetSafeHwnd());
    report.Invalidate();
    w.session.Pump();
    if (const char* dir = std::getenv("TROV_PNG_DIR"))
        w.session.SavePng(w.parent, (std::string(dir) + "/report_grid.png").c_str());
    combo->ShowDropDown(TRUE);
    combo->SetCurSel(2);
    // Choosing index 2 ("wet") and closing the list commits the choice with item data 102. This
    // updates both the record and the grid's column 1 text.
    combo->ShowDropDown(FALSE);  // closing the list gives the focus back, which commits
    w.session.Pump();
    EXPECT_TRUE(w.Editors().empty());
    EXPECT_EQ(report.log.back(), "chose wet = 102");
    EXPECT_EQ(std::string(trackItem->m_info->GetSubItem(0)), "wet");
    EXPECT_EQ(std::string(report.GetItemText(1, 1)), "wet");

    // Escape, or leaving without a choice, changes nothing.
    w.session.Advance(600);
    w.session.Click(report, w.CellPoint(1, 1));
    ASSERT_EQ(w.Editors().size(), 1u);
    // Escape is sent once as a key without text. The queued pair then brings the key down with its
    // character and the key up.
    w.session.Key(VK_ESCAPE);  // no text: the display gives Escape its character below
    platform::ui::QueueKey(VK_ESCAPE, true, "\x1b");
    platform::ui::QueueKey(VK_ESCAPE, false);
    w.session.Pump();
    EXPECT_TRUE(w.Editors().empty());
    w.session.Advance(600);
    w.session.Click(report, w.CellPoint(1, 1));
    ::SetFocus(report);
    w.session.Pump();
    EXPECT_TRUE(w.Editors().empty());
    EXPECT_EQ(std::string(trackItem->m_info->GetSubItem(0)), "wet");
    EXPECT_EQ(report.log.size(), 2u);
}
