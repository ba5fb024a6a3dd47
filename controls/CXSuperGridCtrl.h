#pragma once
// A report list that shows a tree in its first column. The tree (CTreeItem nodes, each with a
// CItemInfo record) is kept beside the rows: the rows are the pre-order walk of the shown items,
// and each row's item data is its CTreeItem*. Expanding an item inserts its children's rows,
// collapsing removes the rows of its shown descendants. The grid draws every row itself, opens
// in-place editors on clicked cells and moves subtrees by drag and drop; derived grids steer it
// through the virtual hooks below.

#include "controls/CComboInListView.h"
#include "controls/CItemInfo.h"
#include "controls/CListEditCtrl.h"
#include "controls/CTreeItem.h"
#include "controls/TreeSignBox.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/ImageList.h"
#include "platform/ui/controls/CListCtrl.h"

class CXSuperGridCtrl : public CListCtrl
{
public:
    using CTreeItem = ::CTreeItem;
    using CItemInfo = ::CItemInfo;
    using CListEditCtrl = ::CListEditCtrl;
    using CComboInListView = ::CComboInListView;

    // The drag's timer and its period; the edits' control ids.
    static constexpr UINT_PTR DRAG_TIMER = 1;
    static constexpr UINT DRAG_TIMER_MS = 300;
    static constexpr UINT IDC_EDIT_LABEL = 4659;
    static constexpr UINT IDC_EDIT_SUBITEM = 4660;

    CXSuperGridCtrl();
    ~CXSuperGridCtrl() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override { OnMeasureItem(mis); }

    // The hooks, in this order. The base behaviours: CopyItemInfo gives a full copy of the
    // record (NULL from an override means an empty record); GetItemIcon 0; the focus cell
    // dark red; the expand and collapse hooks and ReservedItemHook1-4 allow; ReservedHook5 FALSE.
    virtual CItemInfo* CopyItemInfo(CItemInfo* source);
    virtual int GetItemIcon(CTreeItem* item);
    virtual COLORREF GetFocusCellColor();
    virtual void OnUpdateListViewItem(CTreeItem* item, LVITEM* lvItem);
    virtual void OnCellLButtonDown(UINT flags, CPoint point, LVHITTESTINFO* hit);
    virtual void OnCellLButtonDblClk(UINT flags, CPoint point, LVHITTESTINFO* hit);
    virtual CImageList* CreateTreeDragImage(int row);  // the caller deletes it
    virtual BOOL OnItemExpanding(CTreeItem* item, int row);
    virtual BOOL OnItemExpanded(CTreeItem* item, int row);
    virtual BOOL OnItemCollapsing(CTreeItem* item);
    virtual BOOL OnItemCollapsed(CTreeItem* item);
    virtual BOOL ReservedItemHook1(CTreeItem* item, int row);
    virtual BOOL ReservedItemHook2(CTreeItem* item, int row);
    virtual BOOL ReservedItemHook3(CTreeItem* item, int row);
    virtual BOOL ReservedItemHook4(CTreeItem* item, int row);
    virtual BOOL ReservedHook5();
    virtual BOOL OnItemLButtonDown(LVHITTESTINFO& hit);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnBeginDrag(NMHDR* notify, LRESULT* result);

    // Tree model
    CTreeItem* InsertRootItem(CItemInfo* info);
    CTreeItem* InsertItem(CTreeItem* parent, CItemInfo* info, BOOL withRow = FALSE);
    using CListCtrl::InsertItem;
    // Shows the item's direct children below row; the row of the last child shown (row when none).
    int Expand(CTreeItem* item, int row);
    void Collapse(CTreeItem* item);
    void ExpandAll(CTreeItem* item, int& lastRow);
    // Selects the item, expanding its ancestors: its row; 0 for a root; -1 under no root.
    int SelectNode(CTreeItem* item);
    void DeleteAll();
    BOOL DeleteTreeItem(CTreeItem* item, BOOL deleteData = TRUE);
    void DeleteRootItem(CTreeItem* root);
    void DeleteItem(CTreeItem* item, int row);
    using CListCtrl::DeleteItem;
    void SortRootItems(BOOL sortChildren);
    void SortChildren(CTreeItem* item, BOOL recursive);
    // The item's row in the walk of the shown items, -1 when it does not show.
    int GetItemIndex(CTreeItem* item) const;
    CTreeItem* GetNextTreeItem(CTreeItem* start, CTreeItem* current, BOOL init = TRUE, BOOL shownOnly = FALSE) const;
    CTreeItem* GetPrevTreeItem(CTreeItem* start, CTreeItem* current, BOOL init = TRUE, BOOL shownOnly = FALSE) const;
    BOOL IsInSubtree(CTreeItem* top, CTreeItem* item) const;
    CTreeItem* GetTreeItem(int row) const { return reinterpret_cast<CTreeItem*>(GetItemData(row)); }
    int GetSelectedItem() const { return GetNextItem(-1, LVNI_SELECTED); }
    void InvalidateItem(int row);
    void InvalidateTreeItem(CTreeItem* item) { InvalidateItem(item ? item->m_row : -1); }
    CItemInfo* GetItemInfo(CTreeItem* item) const { return item ? item->m_info : nullptr; }
    void SetItemInfo(CTreeItem* item, CItemInfo* info, BOOL refresh);
    // Writes the record's texts into the item's row: 0 for NULL, -1 when its row is not its own.
    int UpdateItem(CTreeItem* item);
    int GetTotalItemCount() const;
    int GetColumnCount() const;
    void RenumberRows();

    // Roots
    POSITION GetRootHeadPosition() const { return m_roots.GetHeadPosition(); }
    CTreeItem* GetNextRoot(POSITION& pos) const { return static_cast<CTreeItem*>(m_roots.GetNext(pos)); }
    CTreeItem* GetRootItem(int index) const;
    int GetRootIndex(CTreeItem* item) const;
    BOOL IsRoot(CTreeItem* item) const { return item && m_roots.Find(item) != nullptr; }
    int GetRootCount() const { return static_cast<int>(m_roots.GetCount()); }

    // Children and node fields
    POSITION GetChildHeadPosition(CTreeItem* item) const { return item->m_children.GetHeadPosition(); }
    POSITION GetChildTailPosition(CTreeItem* item) const { return item->m_children.GetTailPosition(); }
    CTreeItem* GetNextChild(CTreeItem* item, POSITION& pos) const;
    CTreeItem* GetPrevChild(CTreeItem* item, POSITION& pos) const;
    int GetChildCount(CTreeItem* item) const { return static_cast<int>(item->m_children.GetCount()); }
    BOOL ItemHasChildren(CTreeItem* item) const;
    // Adds to the child list only; the child's parent stays as it was.
    void AppendChild(CTreeItem* item, CTreeItem* child) { item->m_children.AddTail(child); }
    CTreeItem* GetParentItem(CTreeItem* item) const { return item->m_parent; }
    void SetParentItem(CTreeItem* item, CTreeItem* parent) { item->m_parent = parent; }
    BOOL IsCollapsed(CTreeItem* item) const { return item->m_collapsed; }
    void SetCollapsed(CTreeItem* item, BOOL collapsed) { item->m_collapsed = collapsed; }
    int GetIndent(CTreeItem* item) const { return item->m_indent; }
    void SetIndent(CTreeItem* item, int indent) { item->m_indent = indent; }
    int GetListIndex(CTreeItem* item) const { return item->m_row; }
    void SetListIndex(CTreeItem* item, int row) { item->m_row = row; }
    void SetHasChildrenFlag(CTreeItem* item, int flag) { item->m_hasChildrenFlag = flag; }

    // Drawing
    void OnMeasureItem(LPMEASUREITEMSTRUCT mis);
    // The text as it fits width less offset: unchanged, or cut and ended with "...".
    static CString FitTextToWidth(CDC* dc, const CString& text, int width, int offset);

    // Mouse and editors
    // FALSE when the click expanded or collapsed an item; flips a clicked check box.
    BOOL HandleSignClick(int x, int y, LVHITTESTINFO& hit);
    CListEditCtrl* StartSubItemEdit(int row, int column);
    void ScrollColumnIntoView(int column);
    int GetColumnDisplayPosition(int column) const;

protected:
    void DrawTreeLines(CDC* dc, CTreeItem* item, int row, const CRect& bounds);
    void DrawFocusCell(CDC* dc, int row, int column, int offset);
    void DrawComboButton(CDC* dc, CTreeItem* item, int row, int column, int offset);
    void HideChildren(CTreeItem* node, BOOL collapse, int firstRow);
    void ExpandToItem(CTreeItem* node, CTreeItem* target);
    void CopySubtree(CTreeItem* dropItem, CTreeItem* dragged);
    void CopyChildren(CTreeItem* copy, CTreeItem* original);
    // Turns redraw back on and repaints, as the list view does after a batch of row changes.
    void RedrawOn();

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnDblClick(NMHDR* notify, LRESULT* result);
    afx_msg void OnEndLabelEdit(NMHDR* notify, LRESULT* result);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnSysColorChange() { Default(); }

    int m_cxImage = 0;           // small image size; also the indent of one level
    int m_cyImage = 0;
    CImageList m_cellImages;     // images of the subitem cells
    CPtrList m_roots{10};        // CTreeItem*, owned
    int m_currentColumn = 0;     // the focus cell's column
    CPen m_linePen;
    CPen m_boxPen;
    CPen m_signPen;
    CBrush m_boxBrush;
    HIMAGELIST m_smallImages = nullptr;  // fetched on the first drawing
    int m_dragRow = -1;
    int m_dropRow = -1;
    BOOL m_dragging = FALSE;

private:
    // The click's steps before the list's own handling: focus, hit test, the item hook, the sign
    // box and check box, the current column; FALSE when the click goes no further.
    BOOL ClickReachesCell(CPoint point, LVHITTESTINFO& hit);
    void InsertRowFor(CTreeItem* item, int row, int indent, BOOL withCheck);
    // Marks a shown item's row for repainting, when the look of its sign box changed without a
    // row change; paints nothing at once, so a batch of children costs one paint.
    void InvalidateShownRow(CTreeItem* item);
    void DeleteShownRows(CTreeItem* item);
    void EndDragImage();
    void CancelDrag();
    void DeleteSubtree(CTreeItem* item);
    void SortItemList(CPtrList& items);

    // Message-map forwarders to the virtual drag handlers.
    afx_msg void OnMouseMoveMsg(UINT flags, CPoint point) { OnMouseMove(flags, point); }
    afx_msg void OnTimerMsg(UINT_PTR id) { OnTimer(id); }
    afx_msg void OnLButtonUpMsg(UINT flags, CPoint point) { OnLButtonUp(flags, point); }
    afx_msg void OnBeginDragMsg(NMHDR* notify, LRESULT* result) { OnBeginDrag(notify, result); }

    DECLARE_MESSAGE_MAP()
};
