/*
 * Builds a headless parent window around a tree grid that has three columns and generated folder
 * pictures. It also gives tests helpers that make items, find click points in cells and sign
 * boxes, list editors left open and read the row texts. The window holds either the fixture's own
 * TestGrid or a derived grid passed in, through the shown reference; only the fixture's own grid
 * gets cell images. ExpectRowsMirrorTree walks every root's expanded subtree in pre-order and
 * checks that each list row holds the matching item, index, text and indent.
 */
#include "tests/controls/TreeGridFixture.h"

#include "platform/gdi/CBitmap.h"

namespace trov::test {

// The info is allocated with new and handed straight to the grid's insert calls by Root and Child;
// sub-item i gets subItems[i].
CItemInfo* Info(const std::string& text, std::vector<std::string> subItems, BOOL check)
{
    auto* info = new CItemInfo;
    info->SetItemText(text.c_str());
    for (size_t i = 0; i < subItems.size(); ++i)
        info->SetSubItemText(static_cast<int>(i), subItems[i].c_str());
    info->SetCheck(check);
    return info;
}

// Folder-like pictures of distinct colours on a white (transparent) ground.
void FillImages(CImageList& images, int count)
{
    // Picked by i % 4, so a fifth picture repeats the first colour.
    static const COLORREF colors[] = {RGB(0xE8, 0xB8, 0x30), RGB(0x40, 0x80, 0xD0), RGB(0x30, 0xA0, 0x50),
                                      RGB(0xC0, 0x40, 0x40)};
    images.Create(16, 16, ILC_COLOR24 | ILC_MASK, count, 1);
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CBitmap strip;
    // One bitmap holds every picture side by side; for example, count 3 gives a strip of 48 by 16
    // that Add cuts into three 16-pixel images.
    strip.CreateCompatibleBitmap(&screen, 16 * count, 16);
    CBitmap* old = screen.SelectObject(&strip);
    // White goes down first because Add masks out white, so any pixel left white becomes
    // transparent.
    screen.FillSolidRect(0, 0, 16 * count, 16, RGB(0xFF, 0xFF, 0xFF));
    for (int i = 0; i < count; ++i) {
        // Draws a 6 by 2 folder tab on rows 4 and 5 over a 14 by 9 body on rows 5 to 13, one pixel
        // into picture i.
        screen.FillSolidRect(16 * i + 1, 4, 6, 2, colors[i % 4]);
        screen.FillSolidRect(16 * i + 1, 5, 14, 9, colors[i % 4]);
    }
    screen.SelectObject(old);
    images.Add(&strip, RGB(0xFF, 0xFF, 0xFF));
}

TreeGridWindow::TreeGridWindow(DWORD extendedStyle, DWORD style, CSize size) : shown(grid)
{
    Build(extendedStyle, style, size);
}

// The fixture's own grid is never created in this case, and Build gives the other grid no cell
// images.
TreeGridWindow::TreeGridWindow(CXSuperGridCtrl& other, DWORD extendedStyle, DWORD style, CSize size) : shown(other)
{
    Build(extendedStyle, style, size);
}

void TreeGridWindow::Build(DWORD extendedStyle, DWORD style, CSize size)
{
    // The parent is 20 pixels wider and 40 taller than the grid, which sits 4 pixels in from the
    // parent's top-left corner.
    parent.CreateEx(0, AfxRegisterWndClass(0), "grid", WS_OVERLAPPED | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                    size.cx + 20, size.cy + 40, nullptr, nullptr);
    shown.Create(style | WS_BORDER, CRect(4, 4, 4 + size.cx, 4 + size.cy), &parent, 77);
    FillImages(smallImages, 3);
    shown.SetImageList(&smallImages, LVSIL_SMALL);
    // Only TestGrid opens the protected cell images, so a derived grid passed in from outside is
    // left without them.
    if (&shown == &grid) {
        FillImages(grid.m_cellImages, 4);
        grid.m_cxImage = grid.m_cyImage = 16;
    }
    // Zero leaves the grid's default extended style as it is.
    if (extendedStyle)
        shown.SetExtendedStyle(extendedStyle);
    shown.InsertColumn(0, "Name", LVCFMT_LEFT, 180);
    shown.InsertColumn(1, "Value", LVCFMT_RIGHT, 90);
    shown.InsertColumn(2, "Note", LVCFMT_LEFT, 110);
    // Handles the creation and column messages before the test starts.
    session.Pump();
}

TreeGridWindow::~TreeGridWindow() { parent.DestroyWindow(); }

CPoint TreeGridWindow::CellPoint(int row, int column) const
{
    CRect cell;
    // The label rectangle begins after the indent and the icon, so the point lands on the text.
    if (column == 0)
        shown.GetItemRect(row, &cell, LVIR_LABEL);
    else
        shown.GetSubItemRect(row, column, LVIR_BOUNDS, cell);
    return CPoint(cell.left + 10, cell.CenterPoint().y);
}

std::vector<HWND> TreeGridWindow::Editors() const
{
    std::vector<HWND> editors;
    // The header is also a child of the list, so it is skipped.
    HWND header = shown.GetHeaderCtrl() ? shown.GetHeaderCtrl()->GetSafeHwnd() : nullptr;
    for (HWND child = ::GetWindow(shown.GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (child != header)
            editors.push_back(child);
    return editors;
}

CPoint SignBoxPoint(const CXSuperGridCtrl& grid, int row, int cx, int cy)
{
    CRect bounds;
    grid.GetItemRect(row, &bounds, LVIR_BOUNDS);
    TreeSignBox box;
    // Sets the sign box up from the row's bounds and its item's indent, with image size cx by cy,
    // and returns the box's centre.
    box.SetUp(cx, cy, nullptr, grid.GetIndent(grid.GetTreeItem(row)), bounds);
    return box.GetRect().CenterPoint();
}

std::vector<std::string> TreeGridWindow::RowTexts() const
{
    std::vector<std::string> texts;
    for (int row = 0; row < shown.GetItemCount(); ++row)
        texts.emplace_back(shown.GetItemText(row, 0));
    return texts;
}

namespace {
void WalkShown(CTreeItem* item, std::vector<CTreeItem*>& out)
{
    out.push_back(item);
    // A collapsed item's whole subtree is skipped, because the grid shows none of it.
    if (item->m_collapsed)
        return;
    for (POSITION pos = item->m_children.GetHeadPosition(); pos;)
        WalkShown(static_cast<CTreeItem*>(item->m_children.GetNext(pos)), out);
}
}  // namespace

void ExpectRowsMirrorTree(const CXSuperGridCtrl& grid)
{
    std::vector<CTreeItem*> shown;
    for (POSITION pos = grid.GetRootHeadPosition(); pos;)
        WalkShown(grid.GetNextRoot(pos), shown);
    // Stopping here on a count mismatch keeps the loop below from asking the grid for a row it
    // lacks.
    ASSERT_EQ(grid.GetItemCount(), static_cast<int>(shown.size()));
    for (int row = 0; row < static_cast<int>(shown.size()); ++row) {
        CTreeItem* item = shown[static_cast<size_t>(row)];
        ASSERT_EQ(grid.GetTreeItem(row), item) << "row " << row;
        EXPECT_EQ(item->m_row, row);
        EXPECT_EQ(grid.GetItemIndex(item), row);
        EXPECT_EQ(std::string(grid.GetItemText(row, 0)), std::string(item->m_info->GetItemText()));
        // The indent is read back from the list item itself and compared with the one the tree
        // item stores.
        LVITEM indent{};
        indent.mask = LVIF_INDENT;
        indent.iItem = row;
        grid.GetItem(&indent);
        EXPECT_EQ(indent.iIndent, item->m_indent);
    }
}

}  // namespace trov::test
