// The tree model of the grid and the rows that mirror it.

#include "controls/CXSuperGridCtrl.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ui/CWaitCursor.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/controls/CScrollBar.h"

BEGIN_MESSAGE_MAP(CXSuperGridCtrl, CListCtrl)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClick)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDragMsg)
TROV_WM_ENTRY(WM_MOUSEMOVE, ThunkMouse, OnMouseMoveMsg)
TROV_WM_ENTRY(WM_TIMER, ThunkTimer, OnTimerMsg)
TROV_WM_ENTRY(WM_LBUTTONUP, ThunkMouse, OnLButtonUpMsg)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CXSuperGridCtrl::CXSuperGridCtrl()
{
    // The pens and the brush are made once here and live as long as the control. The colours are
    // light greys, black and white.
    m_linePen.CreatePen(PS_SOLID, 1, RGB(0xC0, 0xC0, 0xC0));
    m_boxPen.CreatePen(PS_SOLID, 1, RGB(0xC6, 0xC6, 0xC6));
    m_signPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    m_boxBrush.CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
}

CXSuperGridCtrl::~CXSuperGridCtrl()
{
    // The window goes first, while its rows still point at live items.
    if (m_hWnd)
        DestroyWindow();
    // The window is gone by now, so no row can still point at a node freed here. Each root is
    // unlinked from the list and its record and node are deleted.
    while (!m_roots.IsEmpty()) {
        auto* root = static_cast<CTreeItem*>(m_roots.RemoveHead());
        delete root->m_info;
        delete root;
    }
}

BOOL CXSuperGridCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    // The style forces a single-selection, owner-drawn report view. LVS_SHAREIMAGELISTS leaves the
    // image lists alive when the control is destroyed.
    cs.style |= WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS |
                LVS_OWNERDRAWFIXED;
    return CListCtrl::PreCreateWindow(cs);
}

BOOL CXSuperGridCtrl::PreTranslateMessage(MSG* msg) { return CListCtrl::PreTranslateMessage(msg); }

// Any result other than -1 from the base handler is reported as 0.
int CXSuperGridCtrl::OnCreate(LPCREATESTRUCT cs) { return CListCtrl::OnCreate(cs) == -1 ? -1 : 0; }

// ---- hooks: base behaviours ----

CXSuperGridCtrl::CItemInfo* CXSuperGridCtrl::CopyItemInfo(CItemInfo* source)
{
    // A moved subtree keeps its data: the drop deletes the originals after copying.
    return source ? new CItemInfo(*source) : nullptr;
}

// These are the default hook answers: icon 0, a dark red focus cell, TRUE from the expand,
// collapse, item and left-button-down hooks, and FALSE from ReservedHook5.
int CXSuperGridCtrl::GetItemIcon(CTreeItem*) { return 0; }
COLORREF CXSuperGridCtrl::GetFocusCellColor() { return RGB(0xC0, 0, 0); }
void CXSuperGridCtrl::OnCellLButtonDblClk(UINT, CPoint, LVHITTESTINFO*) {}
BOOL CXSuperGridCtrl::OnItemExpanding(CTreeItem*, int) { return TRUE; }
BOOL CXSuperGridCtrl::OnItemExpanded(CTreeItem*, int) { return TRUE; }
BOOL CXSuperGridCtrl::OnItemCollapsing(CTreeItem*) { return TRUE; }
BOOL CXSuperGridCtrl::OnItemCollapsed(CTreeItem*) { return TRUE; }
BOOL CXSuperGridCtrl::ReservedItemHook1(CTreeItem*, int) { return TRUE; }
BOOL CXSuperGridCtrl::ReservedItemHook2(CTreeItem*, int) { return TRUE; }
BOOL CXSuperGridCtrl::ReservedItemHook3(CTreeItem*, int) { return TRUE; }
BOOL CXSuperGridCtrl::ReservedItemHook4(CTreeItem*, int) { return TRUE; }
BOOL CXSuperGridCtrl::ReservedHook5() { return FALSE; }
BOOL CXSuperGridCtrl::OnItemLButtonDown(LVHITTESTINFO&) { return TRUE; }

// ---- rows ----

void CXSuperGridCtrl::InsertRowFor(CTreeItem* item, int row, int indent, BOOL withCheck)
{
    // lParam stores the node, and GetTreeItem(row) reads it back. The text is read from the
    // record's CString. The list view returns the row it actually used, and sub-item i goes into
    // column i + 1.
    CItemInfo* info = item->m_info;
    LVITEM lvItem{};
    lvItem.mask = LVIF_TEXT | LVIF_PARAM | LVIF_INDENT;
    lvItem.iItem = row;
    lvItem.pszText = const_cast<LPSTR>(info->GetItemText().GetString());
    lvItem.lParam = reinterpret_cast<LPARAM>(item);
    lvItem.iIndent = indent;
    row = CListCtrl::InsertItem(&lvItem);
    // The check box is set only when the caller allows it; roots pass FALSE.
    if (withCheck && info->GetCheck())
        SetCheck(row, TRUE);
    for (int i = 0; i < info->GetSubItemCount(); ++i)
        SetItemText(row, i + 1, info->GetSubItem(i));
}

// Each shown node's m_row gets its current row. UpdateItem trusts m_row only after checking it
// against GetTreeItem, so every structural change ends with this call.
void CXSuperGridCtrl::RenumberRows()
{
    int count = GetItemCount();
    for (int row = 0; row < count; ++row)
        if (CTreeItem* item = GetTreeItem(row))
            item->m_row = row;
}

// This is the closing half of each SetRedraw(FALSE) block. It turns drawing back on and repaints
// the whole control.
void CXSuperGridCtrl::RedrawOn()
{
    SetRedraw(TRUE);
    Invalidate();
}

CXSuperGridCtrl::CTreeItem* CXSuperGridCtrl::InsertRootItem(CItemInfo* info)
{
    if (!info)
        info = new CItemInfo;
    auto* root = new CTreeItem;
    root->m_info = info;
    root->m_indent = 1;
    // A new root's row is appended after all current rows, so m_row is the row count before the
    // insert.
    root->m_row = GetItemCount();
    root->m_parent = nullptr;
    // A root's check box stays clear whatever its record says.
    InsertRowFor(root, root->m_row, 1, FALSE);
    m_roots.AddTail(root);
    return root;
}

CXSuperGridCtrl::CTreeItem* CXSuperGridCtrl::InsertItem(CTreeItem* parent, CItemInfo* info, BOOL withRow)
{
    if (!parent)
        return nullptr;
    // A child without a row leaves its parent collapsed: a shown, expanded parent is collapsed
    // properly first, so no row of its other children outlives the flag.
    if (!withRow && !parent->m_collapsed && GetItemIndex(parent) >= 0)
        Collapse(parent);
    auto* item = new CTreeItem;
    item->m_info = info ? info : new CItemInfo;
    item->m_indent = parent->m_indent + 1;
    item->m_parent = parent;
    const bool firstChild = parent->m_children.IsEmpty();
    parent->m_children.AddTail(item);
    // This is -1 when the parent or any of its ancestors is collapsed, because then the new child
    // has nowhere to be shown.
    int row = withRow ? GetItemIndex(item) : -1;
    if (row < 0) {
        // No row: the parent does not show its children until it is expanded. With its first
        // child its own row, when it has one, gains a plus box that no row change repaints.
        parent->m_collapsed = TRUE;
        if (firstChild)
            InvalidateShownRow(parent);
        return item;
    }
    // The child row sits at the index its place in the tree gives, one indent deeper than the
    // parent. Every row below it moves down by one, hence the renumbering.
    InsertRowFor(item, row, item->m_indent, TRUE);
    RenumberRows();
    return item;
}

int CXSuperGridCtrl::Expand(CTreeItem* item, int row)
{
    // When there is nothing to expand, the row comes back unchanged, so a caller chaining last
    // rows still gets a usable value.
    if (!item || row < 0 || !ItemHasChildren(item) || !item->m_collapsed) {
        RenumberRows();
        return row;
    }
    LVITEM indentOnly{};
    indentOnly.mask = LVIF_INDENT;
    indentOnly.iItem = row;
    indentOnly.iIndent = item->m_indent;
    // The item's own row has its indent reset to the node's depth.
    SetItem(&indentOnly);
    item->m_collapsed = FALSE;
    int last = row;
    for (POSITION pos = item->m_children.GetHeadPosition(); pos;) {
        auto* child = static_cast<CTreeItem*>(item->m_children.GetNext(pos));
        // Only the direct children get rows. Collapsing marked every descendant collapsed, so
        // grandchildren stay hidden until their own parent is expanded. For an item at row 4 with
        // three children, rows 5, 6 and 7 are inserted and 7 is returned.
        InsertRowFor(child, ++last, item->m_indent + 1, TRUE);
    }
    RenumberRows();
    return last;
}

void CXSuperGridCtrl::Collapse(CTreeItem* item)
{
    if (!item || !ItemHasChildren(item))
        return;
    int row = GetItemIndex(item);
    if (row < 0)
        return;  // hidden: none of its descendants has a row
    // Drawing is off while rows are deleted one by one, and RedrawOn repaints once at the end.
    SetRedraw(FALSE);
    HideChildren(item, TRUE, row + 1);
    RenumberRows();
    RedrawOn();
}

void CXSuperGridCtrl::HideChildren(CTreeItem* node, BOOL collapse, int firstRow)
{
    // A collapsed node's children have no rows, so deleting rows for them would remove rows of
    // unrelated items.
    if (node->m_collapsed || !ItemHasChildren(node))
        return;
    // The flag is set before the recursion. With collapse TRUE every expanded descendant is marked
    // collapsed as well.
    node->m_collapsed = collapse;
    for (POSITION pos = node->m_children.GetHeadPosition(); pos;) {
        auto* child = static_cast<CTreeItem*>(node->m_children.GetNext(pos));
        HideChildren(child, collapse, firstRow + 1);
        // A child's shown descendants sit just below it and are deleted first, then the child's
        // own row. Each deletion moves the rows up, so the next child always lands on firstRow.
        // For a node at row 2 with child A (showing A1 and A2) and child B: row 4 is deleted
        // twice, then row 3 for A, then row 3 again for B.
        CListCtrl::DeleteItem(firstRow);
    }
}

void CXSuperGridCtrl::DeleteShownRows(CTreeItem* item)
{
    int row = GetItemIndex(item);
    if (row < 0)
        return;
    // Descendant rows go first, while the item's own row still stands right above them.
    HideChildren(item, TRUE, row + 1);
    CListCtrl::DeleteItem(row);
}

void CXSuperGridCtrl::ExpandAll(CTreeItem* item, int& lastRow)
{
    if (!ItemHasChildren(item))
        return;
    // The parent is expanded before its children, because a child's GetItemIndex is -1 until every
    // ancestor is expanded. lastRow ends at the last row inserted anywhere in the walk.
    lastRow = Expand(item, GetItemIndex(item));
    for (POSITION pos = item->m_children.GetHeadPosition(); pos;)
        ExpandAll(static_cast<CTreeItem*>(item->m_children.GetNext(pos)), lastRow);
}

// ---- walks ----

namespace {

using CTreeItem = CXSuperGridCtrl::CTreeItem;

CTreeItem* ChildAt(POSITION& pos, const CPtrList& children) { return static_cast<CTreeItem*>(children.GetNext(pos)); }

// Counts the shown rows before target; true once it is met.
bool CountRowsTo(CTreeItem* node, CTreeItem* target, int& count)
{
    if (node == target)
        return true;
    ++count;
    if (node->m_collapsed)
        return false;
    for (POSITION pos = node->m_children.GetHeadPosition(); pos;)
        if (CountRowsTo(ChildAt(pos, node->m_children), target, count))
            return true;
    return false;
}

// The walk is pre-order. Once found is set, the next node entered is returned: the first child of
// current, or else the next sibling of current or of an ancestor, which the callers' loops supply.
// With shownOnly set, a collapsed node's children are skipped.
CTreeItem* NextIn(CTreeItem* node, CTreeItem* current, bool shownOnly, bool& found)
{
    if (node == current)
        found = true;
    if (shownOnly && node->m_collapsed)
        return nullptr;
    for (POSITION pos = node->m_children.GetHeadPosition(); pos;) {
        CTreeItem* child = ChildAt(pos, node->m_children);
        if (found)
            return child;
        if (CTreeItem* next = NextIn(child, current, shownOnly, found))
            return next;
    }
    return nullptr;
}

// The node entered before current; last holds the last node entered.
CTreeItem* PrevIn(CTreeItem* node, CTreeItem* current, bool shownOnly, CTreeItem*& last, bool& found)
{
    if (node == current) {
        found = true;
        // When current is the start node itself, nothing came before it, and the start node is
        // answered.
        return last ? last : node;
    }
    last = node;
    if (shownOnly && node->m_collapsed)
        return nullptr;
    for (POSITION pos = node->m_children.GetHeadPosition(); pos;) {
        CTreeItem* previous = PrevIn(ChildAt(pos, node->m_children), current, shownOnly, last, found);
        if (found)
            return previous;
    }
    return nullptr;
}

// Collapsing is ignored here. A root with two children, one of which has a child, gives 3.
int CountDescendants(CTreeItem* node)
{
    int count = 0;
    for (POSITION pos = node->m_children.GetHeadPosition(); pos;)
        count += 1 + CountDescendants(ChildAt(pos, node->m_children));
    return count;
}

}  // namespace

int CXSuperGridCtrl::GetItemIndex(CTreeItem* item) const
{
    if (!item)
        return -1;
    // Shown means every ancestor is expanded and the top one is a root.
    CTreeItem* top = item;
    // Any collapsed ancestor means the item has no row.
    for (CTreeItem* p = item->m_parent; p; p = p->m_parent) {
        if (p->m_collapsed)
            return -1;
        top = p;
    }
    int count = 0;
    for (POSITION pos = m_roots.GetHeadPosition(); pos;) {
        auto* root = static_cast<CTreeItem*>(m_roots.GetNext(pos));
        if (root == top)
            return CountRowsTo(root, item, count) ? count : -1;
        // Each root before the item's root adds its shown rows: 1 when it is collapsed, otherwise
        // 1 plus the shown rows below it. CountRowsTo with a null target includes the root, hence
        // inside - 1.
        count += root->m_collapsed ? 1 : 1 + [&] {
            int inside = 0;
            CountRowsTo(root, nullptr, inside);
            return inside - 1;
        }();
    }
    // This is reached when the item's top node is not in the root list.
    return -1;
}

CXSuperGridCtrl::CTreeItem* CXSuperGridCtrl::GetNextTreeItem(CTreeItem* start, CTreeItem* current, BOOL init,
                                                             BOOL shownOnly) const
{
    // With init set the walk answers current when there is no start node, and also when nothing
    // follows current.
    if (!start)
        return init ? current : nullptr;
    bool found = false;
    CTreeItem* next = NextIn(start, current, shownOnly != FALSE, found);
    // The outermost walk answers current itself when nothing follows it.
    return next ? next : (init ? current : nullptr);
}

CXSuperGridCtrl::CTreeItem* CXSuperGridCtrl::GetPrevTreeItem(CTreeItem* start, CTreeItem* current, BOOL init,
                                                             BOOL shownOnly) const
{
    if (!start)
        return nullptr;
    bool found = false;
    CTreeItem* last = nullptr;
    CTreeItem* previous = PrevIn(start, current, shownOnly != FALSE, last, found);
    if (found)
        return previous;
    // When current was never met, init gives the last node the walk entered.
    return init ? last : nullptr;
}

BOOL CXSuperGridCtrl::IsInSubtree(CTreeItem* top, CTreeItem* item) const
{
    for (CTreeItem* p = item; p; p = p->m_parent)
        if (p == top)
            return TRUE;
    return FALSE;
}

BOOL CXSuperGridCtrl::ItemHasChildren(CTreeItem* item) const
{
    // m_hasChildrenFlag other than -1 makes the item count as having children even when its list
    // is empty.
    return item && (item->m_hasChildrenFlag != -1 || !item->m_children.IsEmpty());
}

CXSuperGridCtrl::CTreeItem* CXSuperGridCtrl::GetNextChild(CTreeItem* item, POSITION& pos) const
{
    return static_cast<CTreeItem*>(item->m_children.GetNext(pos));
}

CXSuperGridCtrl::CTreeItem* CXSuperGridCtrl::GetPrevChild(CTreeItem* item, POSITION& pos) const
{
    return static_cast<CTreeItem*>(item->m_children.GetPrev(pos));
}

CXSuperGridCtrl::CTreeItem* CXSuperGridCtrl::GetRootItem(int index) const
{
    // FindIndex returns no position for an index out of range, so null comes back.
    POSITION pos = m_roots.FindIndex(index);
    return pos ? static_cast<CTreeItem*>(m_roots.GetAt(pos)) : nullptr;
}

int CXSuperGridCtrl::GetRootIndex(CTreeItem* item) const
{
    int index = 0;
    for (POSITION pos = m_roots.GetHeadPosition(); pos; ++index)
        if (m_roots.GetNext(pos) == item)
            return index;
    return -1;
}

int CXSuperGridCtrl::GetTotalItemCount() const
{
    // Every node is counted, collapsed or not.
    int count = 0;
    for (POSITION pos = m_roots.GetHeadPosition(); pos;)
        count += 1 + CountDescendants(static_cast<CTreeItem*>(m_roots.GetNext(pos)));
    return count;
}

int CXSuperGridCtrl::GetColumnCount() const
{
    CHeaderCtrl* header = GetHeaderCtrl();
    return header ? header->GetItemCount() : 0;
}

// ---- selection and repaint ----

int CXSuperGridCtrl::SelectNode(CTreeItem* item)
{
    if (!item)
        return -1;
    if (IsRoot(item)) {
        // A root always has a row, so it is selected directly.
        SetItemState(GetItemIndex(item), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return 0;
    }
    CTreeItem* underRoot = item;
    // The climb stops at the ancestor whose parent is the root.
    while (underRoot->m_parent && underRoot->m_parent->m_parent)
        underRoot = underRoot->m_parent;
    CTreeItem* root = underRoot->m_parent;
    if (!root || !IsRoot(root))
        return -1;
    // A wait cursor is shown, drawing is off and the root is expanded first, because a child's row
    // only exists once every ancestor is expanded.
    CWaitCursor wait;
    SetRedraw(FALSE);
    if (root->m_collapsed)
        Expand(root, GetItemIndex(root));
    ExpandToItem(underRoot, item);
    // By now every ancestor is expanded, so the item has a row.
    int row = GetItemIndex(item);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    RedrawOn();
    EnsureVisible(row, TRUE);
    return row;
}

void CXSuperGridCtrl::ExpandToItem(CTreeItem* node, CTreeItem* target)
{
    // Once the node holding the target as its child is met, the ancestor chain up to the root (the
    // root excluded) is expanded from the top down, since each GetItemIndex needs its ancestors
    // shown. The loop below keeps searching sibling branches, but the target sits in only one
    // place.
    if (target->m_parent == node && node->m_children.Find(target)) {
        std::vector<CTreeItem*> ancestors;
        for (CTreeItem* p = target->m_parent; p && p->m_parent; p = p->m_parent)
            ancestors.push_back(p);
        for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
            Expand(*it, GetItemIndex(*it));
        return;
    }
    for (POSITION pos = node->m_children.GetHeadPosition(); pos;)
        ExpandToItem(static_cast<CTreeItem*>(node->m_children.GetNext(pos)), target);
}

void CXSuperGridCtrl::InvalidateItem(int row)
{
    if (row == -1)
        return;
    // The row is repainted at once instead of on the next paint message.
    RedrawItems(row, row);
    UpdateWindow();
}

void CXSuperGridCtrl::InvalidateShownRow(CTreeItem* item)
{
    int row = GetItemIndex(item);
    if (row >= 0)
        RedrawItems(row, row);
}

void CXSuperGridCtrl::SetItemInfo(CTreeItem* item, CItemInfo* info, BOOL refresh)
{
    // Only the pointer is replaced; this call neither frees nor keeps the previous record.
    item->m_info = info;
    if (refresh)
        UpdateItem(item);
}

int CXSuperGridCtrl::UpdateItem(CTreeItem* item)
{
    if (!item)
        return 0;
    // The result is 0 for a null item, -1 when the stored row no longer holds this item, and 1
    // after the texts are rewritten.
    int row = item->m_row;
    // A hidden item keeps an old row number: that row may belong to another item by now.
    if (row < 0 || row >= GetItemCount() || GetTreeItem(row) != item)
        return -1;
    CItemInfo* info = item->m_info;
    SetRedraw(FALSE);
    SetItemText(row, 0, info->GetItemText());
    for (int i = 0; i < info->GetSubItemCount(); ++i)
        SetItemText(row, i + 1, info->GetSubItem(i));
    SetRedraw(TRUE);
    RedrawItems(row, row);
    return 1;
}

// ---- deleting ----

void CXSuperGridCtrl::DeleteSubtree(CTreeItem* item)
{
    // Only this node and its record are freed.
    delete item->m_info;
    delete item;
}

namespace {
// Finds the child list that holds item, below node.
CPtrList* ListHolding(CTreeItem* node, CTreeItem* item, POSITION& at)
{
    // at is set to the item's position in the list returned. A null result means the item is not
    // below node.
    if ((at = node->m_children.Find(item)) != nullptr)
        return &node->m_children;
    for (POSITION pos = node->m_children.GetHeadPosition(); pos;)
        if (CPtrList* list = ListHolding(ChildAt(pos, node->m_children), item, at))
            return list;
    return nullptr;
}
}  // namespace

BOOL CXSuperGridCtrl::DeleteTreeItem(CTreeItem* item, BOOL deleteData)
{
    if (!item)
        return FALSE;
    for (POSITION pos = m_roots.GetHeadPosition(); pos;) {
        POSITION at = nullptr;
        // Only nodes below a root are found this way, because roots are not held in any child
        // list. Rows are left alone, so callers delete the rows first.
        if (CPtrList* list = ListHolding(static_cast<CTreeItem*>(m_roots.GetNext(pos)), item, at)) {
            CTreeItem* parent = item->m_parent;
            // The node is unlinked before it is freed. With deleteData FALSE the node stays alive
            // for the caller.
            list->RemoveAt(at);
            if (deleteData)
                DeleteSubtree(item);
            // With its last child the parent's row loses its plus box.
            if (parent && parent->m_children.IsEmpty())
                InvalidateShownRow(parent);
            return TRUE;
        }
    }
    return FALSE;
}

void CXSuperGridCtrl::DeleteRootItem(CTreeItem* root)
{
    POSITION at = m_roots.Find(root);
    if (!at)
        return;
    // The root's rows are left alone; DeleteAll and DeleteItem delete them first.
    m_roots.RemoveAt(at);
    DeleteSubtree(root);
}

void CXSuperGridCtrl::DeleteAll()
{
    SetRedraw(FALSE);
    // Every row is deleted before any node is freed, so no row keeps pointing at freed memory.
    DeleteAllItems();
    while (!m_roots.IsEmpty())
        DeleteRootItem(static_cast<CTreeItem*>(m_roots.GetHead()));
    RedrawOn();
    UpdateWindow();
}

void CXSuperGridCtrl::DeleteItem(CTreeItem* item, int row)
{
    if (!item)
        return;
    SetRedraw(FALSE);
    // The item's own row and the rows of its shown descendants.
    DeleteShownRows(item);
    if (IsRoot(item))
        DeleteRootItem(item);
    else
        DeleteTreeItem(item, TRUE);
    RenumberRows();
    if (row >= 1) {
        // The row the item held goes to the row now in its place, or to the one before when the
        // item was last. With 5 rows, deleting row 4 selects row 3. A deleted row 0 selects
        // nothing.
        int select = row < GetItemCount() ? row : row - 1;
        SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    RedrawOn();
    UpdateWindow();
}

// ---- sorting ----

void CXSuperGridCtrl::SortItemList(CPtrList& items)
{
    // The pointers are sorted in a vector and written back into the same list positions, so the
    // list keeps its nodes. stable_sort keeps equal texts in their earlier order.
    std::vector<CTreeItem*> sorted;
    for (POSITION pos = items.GetHeadPosition(); pos;)
        sorted.push_back(static_cast<CTreeItem*>(items.GetNext(pos)));
    // Byte order of the texts, case and all.
    std::stable_sort(sorted.begin(), sorted.end(), [](CTreeItem* a, CTreeItem* b) {
        // strcmp compares bytes, so "B" sorts before "a".
        return std::strcmp(a->m_info->GetItemText().GetString(), b->m_info->GetItemText().GetString()) < 0;
    });
    POSITION pos = items.GetHeadPosition();
    for (CTreeItem* item : sorted) {
        items.SetAt(pos, item);
        items.GetNext(pos);
    }
}

void CXSuperGridCtrl::SortChildren(CTreeItem* item, BOOL recursive)
{
    if (!item)
        return;
    // Only a list of two or more children needs sorting.
    if (item->m_children.GetCount() > 1)
        SortItemList(item->m_children);
    if (recursive)
        for (POSITION pos = item->m_children.GetHeadPosition(); pos;)
            SortChildren(static_cast<CTreeItem*>(item->m_children.GetNext(pos)), TRUE);
}

void CXSuperGridCtrl::SortRootItems(BOOL sortChildren)
{
    if (m_roots.IsEmpty())
        return;
    for (POSITION pos = m_roots.GetHeadPosition(); pos;) {
        auto* root = static_cast<CTreeItem*>(m_roots.GetNext(pos));
        if (sortChildren)
            SortChildren(root, TRUE);
        // Collapsing leaves only root rows and marks every descendant collapsed, so the roots
        // alone fit the rows rebuilt below.
        Collapse(root);
    }
    // The root rows are deleted and inserted again in sorted order. Their check boxes stay clear,
    // as in InsertRootItem.
    DeleteAllItems();
    SortItemList(m_roots);
    int row = 0;
    for (POSITION pos = m_roots.GetHeadPosition(); pos;) {
        auto* root = static_cast<CTreeItem*>(m_roots.GetNext(pos));
        InsertRowFor(root, row++, root->m_indent, FALSE);
    }
    // The rows moved: stale numbers would send UpdateItem onto another item's row.
    RenumberRows();
}
