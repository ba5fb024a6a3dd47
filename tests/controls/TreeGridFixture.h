#pragma once
// A tree grid in a headless window, with a small image list, three columns and helpers that
// build trees and check that the rows mirror the tree.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/CXSuperGridCtrl.h"
#include "platform/display/TestSession.h"

namespace trov::test {

using CTreeItem = CXSuperGridCtrl::CTreeItem;
using CItemInfo = CXSuperGridCtrl::CItemInfo;

// Opens what the grid keeps to itself to the tests, and counts the hooks it calls.
class TestGrid : public CXSuperGridCtrl
{
public:
    using CXSuperGridCtrl::DrawTreeLines;
    using CXSuperGridCtrl::m_currentColumn;
    using CXSuperGridCtrl::m_cxImage;
    using CXSuperGridCtrl::m_cyImage;
    using CXSuperGridCtrl::m_dragging;
    using CXSuperGridCtrl::m_dragRow;
    using CXSuperGridCtrl::m_dropRow;
    using CXSuperGridCtrl::m_cellImages;

    BOOL allowExpand = TRUE;
    std::vector<std::string> calls;

    BOOL OnItemExpanding(CTreeItem* item, int row) override
    {
        calls.push_back("expanding " + std::string(item->m_info->GetItemText()));
        return allowExpand;
    }
    BOOL OnItemCollapsing(CTreeItem* item) override
    {
        calls.push_back("collapsing " + std::string(item->m_info->GetItemText()));
        return TRUE;
    }
    void OnCellLButtonDown(UINT flags, CPoint point, LVHITTESTINFO* hit) override
    {
        calls.push_back("cell " + std::to_string(hit->iItem) + "." + std::to_string(hit->iSubItem));
        CXSuperGridCtrl::OnCellLButtonDown(flags, point, hit);
    }
};

// The grid's parent; it notes the keys that reach its pre-translation, as a frame's accelerators
// or a dialog's keys would see them.
class GridParent : public CWnd
{
public:
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN)
            keysSeen.push_back(static_cast<UINT>(msg->wParam));
        return CWnd::PreTranslateMessage(msg);
    }
    std::vector<UINT> keysSeen;
};

CItemInfo* Info(const std::string& text, std::vector<std::string> subItems = {}, BOOL check = FALSE);

// The grid's window and what it needs; the grid is destroyed before its images.
class TreeGridWindow
{
public:
    explicit TreeGridWindow(DWORD extendedStyle = 0, DWORD style = 0, CSize size = CSize(420, 300));
    // Builds the window around a grid of a derived class.
    TreeGridWindow(CXSuperGridCtrl& other, DWORD extendedStyle, DWORD style, CSize size);
    ~TreeGridWindow();

    CTreeItem* Root(const std::string& text, std::vector<std::string> subItems = {})
    {
        return grid.InsertRootItem(Info(text, std::move(subItems)));
    }
    CTreeItem* Child(CTreeItem* parent, const std::string& text, BOOL withRow = FALSE)
    {
        return grid.InsertItem(parent, Info(text), withRow);
    }
    // The client point in the middle of a row's cell (column 0: its label).
    CPoint CellPoint(int row, int column) const;
    std::vector<std::string> RowTexts() const;

    // The grid's children other than its header: editors left open.
    std::vector<HWND> Editors() const;

    platform::headless::TestSession session;
    GridParent parent;
    CImageList smallImages;
    TestGrid grid;
    CXSuperGridCtrl& shown;  // the grid in the window: grid, or the derived one given

private:
    void Build(DWORD extendedStyle, DWORD style, CSize size);
};

void FillImages(CImageList& images, int count);
// The client point in the middle of an item's sign box.
CPoint SignBoxPoint(const CXSuperGridCtrl& grid, int row, int cx = 16, int cy = 16);

// Rows are the pre-order walk of the shown items; each shown item knows its row.
void ExpectRowsMirrorTree(const CXSuperGridCtrl& grid);

}  // namespace trov::test
