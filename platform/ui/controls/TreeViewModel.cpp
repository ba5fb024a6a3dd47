/*
 * Keeps a tree of items in a map keyed by id, linked through parent, first-child and doubly linked
 * sibling ids, and derives everything on screen from it: VisibleItems walks the tree in display
 * order, and rows, label rectangles, hit tests and scrolling are recomputed from that list on each
 * call. Selection and expansion go through Select and Expand, which ask the parent through the
 * ControlSink before acting and check the tree again afterwards. Mouse and key handlers turn input
 * into those calls, and PaintTreeView draws the rows from the model and a paint style alone.
 */
#include "platform/ui/controls/TreeViewModel.h"

#include <algorithm>
#include <limits>
#include <strings.h>

#include "platform/ui/Input.h"

namespace platform::ui {

namespace {
// Only these bits live in Item::state; TVIS_SELECTED is derived from m_selected in State, and any
// other bit given to Insert or SetState is dropped.
constexpr UINT kStoredStates = TVIS_BOLD | TVIS_EXPANDED | TVIS_EXPANDEDONCE;
// Key codes that KeyDown maps to expand and collapse of the current item.
constexpr UINT kVkAdd = 0x6B, kVkSubtract = 0x6D;
}  // namespace

TreeViewModel::Item* TreeViewModel::Find(int id)
{
    auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : &it->second;
}

const TreeViewModel::Item* TreeViewModel::At(int id) const
{
    auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : &it->second;
}

int TreeViewModel::Insert(int parent, int after, const std::string& text, LPARAM data, UINT state)
{
    if (parent != 0 && !At(parent))
        return 0;
    // Head of the sibling list the item joins: the parent's first child, or the first top-level
    // item.
    int first = parent ? At(parent)->firstChild : m_firstRoot;
    int prev = 0;  // the sibling the new item follows; 0 = it comes first
    // kLast walks to the end; kSort stops before the first sibling whose text compares greater
    // ignoring case, so equal texts land after the existing ones. With siblings "apple", "cherry",
    // inserting "Banana" stops at "cherry" and prev becomes "apple".
    if (after == kLast || after == kSort) {
        for (int i = first; i; i = At(i)->next) {
            if (after == kSort && strcasecmp(At(i)->text.c_str(), text.c_str()) > 0)
                break;
            prev = i;
        }
    } else if (after != kFirst) {
        const Item* sibling = At(after);
        if (!sibling || sibling->parent != parent)
            return 0;
        prev = after;
    }
    // Ids only ever count up from m_lastId, so an id is not handed out again even after Delete.
    int id = ++m_lastId;
    // The new item takes prev's old next as its next, or the old head when it goes first;
    // neighbours are pointed at it only after it is stored.
    Item item{text, data, state & kStoredStates, parent, 0, prev ? At(prev)->next : first, prev};
    m_items.emplace(id, item);
    if (item.next)
        Find(item.next)->prev = id;
    if (prev)
        Find(prev)->next = id;
    else if (parent)
        Find(parent)->firstChild = id;
    else
        m_firstRoot = id;
    return id;
}

void TreeViewModel::Unlink(int id)
{
    // Takes the item out of its sibling chain only; its own links and its children stay, for Erase
    // to walk.
    Item& item = *Find(id);
    if (item.prev)
        Find(item.prev)->next = item.next;
    else if (item.parent)
        Find(item.parent)->firstChild = item.next;
    else
        m_firstRoot = item.next;
    if (item.next)
        Find(item.next)->prev = item.prev;
}

void TreeViewModel::Erase(int id)
{
    // Reads the next sibling before erasing the child, because Erase destroys the child's record;
    // recursion goes as deep as the subtree.
    for (int child = At(id)->firstChild; child;) {
        int next = At(child)->next;
        Erase(child);
        child = next;
    }
    // The selection is dropped without any notice when its item goes.
    if (m_selected == id)
        m_selected = 0;
    m_items.erase(id);
}

bool TreeViewModel::Delete(int id)
{
    // Deleting everything leaves m_lastId as it was, so later ids still do not repeat.
    if (id == 0) {
        m_items.clear();
        m_firstRoot = m_selected = m_top = 0;
        return true;
    }
    if (!At(id))
        return false;
    Unlink(id);
    Erase(id);
    // Keeps the top row inside the shorter list; with nothing left, max(0, -1) makes it 0.
    m_top = std::clamp(m_top, 0, std::max(0, static_cast<int>(VisibleItems().size()) - 1));
    return true;
}

bool TreeViewModel::SetText(int id, const std::string& text)
{
    Item* item = Find(id);
    if (item)
        item->text = text;
    return item != nullptr;
}

bool TreeViewModel::SetData(int id, LPARAM data)
{
    Item* item = Find(id);
    if (item)
        item->data = data;
    return item != nullptr;
}

UINT TreeViewModel::State(int id) const
{
    const Item* item = At(id);
    return item ? item->state | (id == m_selected ? TVIS_SELECTED : 0U) : 0U;
}

bool TreeViewModel::SetState(int id, UINT state, UINT mask)
{
    Item* item = Find(id);
    if (!item)
        return false;
    // Bits outside kStoredStates are ignored: state 0x20 with mask 0x22 changes only
    // TVIS_EXPANDED, not the selection.
    mask &= kStoredStates;
    item->state = (item->state & ~mask) | (state & mask);
    return true;
}

int TreeViewModel::FirstChild(int id) const { return At(id) ? At(id)->firstChild : 0; }
int TreeViewModel::Next(int id) const { return At(id) ? At(id)->next : 0; }
int TreeViewModel::Prev(int id) const { return At(id) ? At(id)->prev : 0; }
int TreeViewModel::Parent(int id) const { return At(id) ? At(id)->parent : 0; }

int TreeViewModel::Depth(int id) const
{
    // Top-level items have depth 0; each ancestor adds one.
    int depth = 0;
    for (int p = Parent(id); p; p = Parent(p))
        ++depth;
    return depth;
}

bool TreeViewModel::IsBelow(int id, int ancestor) const
{
    // Counts strict ancestors only, so an item is not below itself, and id 0 is below nothing.
    for (int p = Parent(id); p; p = Parent(p))
        if (p == ancestor)
            return true;
    return false;
}

std::vector<int> TreeViewModel::VisibleItems() const
{
    std::vector<int> rows;
    // Depth first without recursion: after an item come its children when it is expanded, then
    // its next sibling, then the next sibling of the nearest ancestor that has one.
    for (int id = m_firstRoot; id;) {
        rows.push_back(id);
        const Item* item = At(id);
        if (item->firstChild && (item->state & TVIS_EXPANDED)) {
            id = item->firstChild;
            continue;
        }
        // Climbs to the nearest item that has a next sibling, reaching 0 past the top level. With
        // A expanded holding only A1, and B after A, the rows are A, A1, then B.
        while (id && !At(id)->next)
            id = At(id)->parent;
        id = id ? At(id)->next : 0;
    }
    return rows;
}

int TreeViewModel::RowOf(int id) const
{
    std::vector<int> rows = VisibleItems();
    auto it = std::find(rows.begin(), rows.end(), id);
    // -1 for an item hidden under a collapsed ancestor or unknown; the visible list is rebuilt on
    // every call.
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

bool TreeViewModel::Select(int id, UINT cause, ControlSink& sink)
{
    if (id != 0 && !At(id))
        return false;
    // Reselecting the current item succeeds without any notice.
    if (id == m_selected)
        return true;
    Notice n{TVN_SELCHANGING, id, m_selected};
    n.key = cause;
    // A nonzero answer to TVN_SELCHANGING refuses the change.
    if (sink.Notify(n) || (id != 0 && !At(id)))  // refused, or deleted by the parent while asked
        return false;
    m_selected = id;
    n.code = TVN_SELCHANGED;
    sink.Notify(n);
    sink.Invalidate(nullptr);
    return true;
}

bool TreeViewModel::Expand(int id, UINT action, bool byUser, ControlSink& sink)
{
    Item* item = Find(id);
    // An item without children cannot be expanded or collapsed.
    if (!item || !item->firstChild)
        return false;
    bool expanded = item->state & TVIS_EXPANDED;
    // The direction is worked out before the action is checked; an unknown action then returns
    // false.
    bool expand = action == TVE_TOGGLE ? !expanded : action == TVE_EXPAND;
    if (action != TVE_TOGGLE && action != TVE_EXPAND && action != TVE_COLLAPSE)
        return false;
    if (expand == expanded)
        return false;
    // User actions always notify; a programmatic one notifies only until TVIS_EXPANDEDONCE is set.
    bool tell = byUser || !(item->state & TVIS_EXPANDEDONCE);
    Notice n{TVN_ITEMEXPANDING, id};
    n.key = expand ? TVE_EXPAND : TVE_COLLAPSE;
    if (tell && sink.Notify(n))
        return false;
    item = Find(id);  // the parent may have changed the tree while asked
    if (!item)
        return false;
    // Expanding also sets TVIS_EXPANDEDONCE, which keeps later programmatic expands and collapses
    // silent.
    item->state = expand ? item->state | TVIS_EXPANDED | TVIS_EXPANDEDONCE : item->state & ~TVIS_EXPANDED;
    if (tell) {
        n.code = TVN_ITEMEXPANDED;
        sink.Notify(n);
    }
    // A selection hidden by the collapse moves up to the collapsed item.
    if (!expand && IsBelow(m_selected, id))
        Select(id, TVC_UNKNOWN, sink);
    // A collapse shortens the visible list, so the top row is pulled back within it.
    m_top = std::clamp(m_top, 0, std::max(0, static_cast<int>(VisibleItems().size()) - 1));
    sink.Invalidate(nullptr);
    return true;
}

void TreeViewModel::SetView(int itemHeight, int height, int indent, bool rootLines, Measure measure)
{
    // Height and indent are held at 1 or more since they divide in HitTest and VisibleCount; a
    // null measure keeps the previous one.
    m_itemHeight = std::max(1, itemHeight);
    m_height = std::max(0, height);
    m_indent = std::max(1, indent);
    m_rootLines = rootLines;
    if (measure)
        m_measure = std::move(measure);
}

bool TreeViewModel::SetTopRow(int row)
{
    int rows = static_cast<int>(VisibleItems().size());
    // The top stops where the last page is full: 10 rows with 4 visible allow a top of at most 6;
    // a view shorter than one row counts as one.
    int top = std::clamp(row, 0, std::max(0, rows - std::max(1, VisibleCount())));
    if (top == m_top)
        return false;
    m_top = top;
    return true;
}

// Depth 2 with root lines, indent 19 and no sideways scroll gives (2 + 1) * 19 = 57.
int TreeViewModel::ItemOrigin(int id) const { return (Depth(id) + (m_rootLines ? 1 : 0)) * m_indent - m_left; }

bool TreeViewModel::SetLeft(int left)
{
    left = std::max(0, left);
    if (left == m_left)
        return false;
    m_left = left;
    return true;
}

int TreeViewModel::ContentWidth() const
{
    int width = 0;
    for (int id : VisibleItems())
        width = std::max(width, ItemOrigin(id) + m_left + m_measure(At(id)->text) + 6);
    return width;
}

RECT TreeViewModel::LabelRect(int id) const
{
    int row = RowOf(id);
    if (row < 0)
        return RECT{0, 0, 0, 0};
    int left = ItemOrigin(id);
    // Rows above the top row give a negative top.
    int top = (row - m_top) * m_itemHeight;
    return RECT{left, top, left + m_measure(At(id)->text) + 6, top + m_itemHeight};
}

bool TreeViewModel::EnsureVisible(int id)
{
    if (!At(id))
        return false;
    // Ancestors are expanded directly, without TVN_ITEMEXPANDING or TVN_ITEMEXPANDED.
    for (int p = Parent(id); p; p = Parent(p))
        Find(p)->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    int row = RowOf(id);
    int page = std::max(1, VisibleCount());
    // Scrolls only as far as needed: up to put the item on the first row, or down to put it on the
    // last.
    if (row < m_top)
        m_top = row;
    else if (row >= m_top + page)
        m_top = row - page + 1;
    return true;
}

int TreeViewModel::HitTest(POINT pt, UINT& flags) const
{
    // Points left of or above the client area are reported before any row is looked at.
    if (pt.y < 0) {
        flags = TVHT_ABOVE;
        return 0;
    }
    if (pt.x < 0) {
        flags = TVHT_TOLEFT;
        return 0;
    }
    std::vector<int> rows = VisibleItems();
    // With item height 16 and top row 3, y = 40 falls on row 3 + 2 = 5.
    int row = m_top + pt.y / m_itemHeight;
    if (row >= static_cast<int>(rows.size())) {
        flags = TVHT_NOWHERE;
        return 0;
    }
    int id = rows[row];
    RECT label = LabelRect(id);
    int origin = label.left;
    // Only items with children have a button, and top-level ones only when root lines are shown;
    // on an item row the result is one of four flags, tested from right to left.
    bool hasButton = At(id)->firstChild && (Parent(id) || m_rootLines);
    if (pt.x >= label.right)
        flags = TVHT_ONITEMRIGHT;
    else if (pt.x >= origin)
        flags = TVHT_ONITEMLABEL;
    else if (hasButton && pt.x >= origin - m_indent)
        flags = TVHT_ONITEMBUTTON;
    else
        flags = TVHT_ONITEMINDENT;
    return id;
}

void TreeViewModel::ButtonDown(POINT pt, bool buttons, ControlSink& sink)
{
    UINT flags = 0;
    int id = HitTest(pt, flags);
    // A press on empty space is recorded too, so the release still sends NM_CLICK, with item 0.
    m_pressed = true;
    m_pressedItem = id;
    if (!id)
        return;
    // The button toggles only when buttons are shown; a press on the indent or right of the label
    // does nothing more.
    if (flags == TVHT_ONITEMBUTTON && buttons)
        Expand(id, TVE_TOGGLE, true, sink);
    else if (flags & TVHT_ONITEM)
        Select(id, TVC_BYMOUSE, sink);
}

void TreeViewModel::ButtonUp(ControlSink& sink)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    // The pressed item may have been deleted before the release, and is then reported as 0.
    sink.Notify(Notice{NM_CLICK, At(m_pressedItem) ? m_pressedItem : 0});
}

void TreeViewModel::DoubleClick(POINT pt, ControlSink& sink)
{
    UINT flags = 0;
    int id = HitTest(pt, flags);
    // NM_DBLCLK goes out even when no item was hit.
    if (sink.Notify(Notice{NM_DBLCLK, id}))
        return;  // the parent handled it
    if (id && (flags & TVHT_ONITEM))
        Expand(id, TVE_TOGGLE, true, sink);
}

void TreeViewModel::KeyDown(UINT vk, ControlSink& sink)
{
    std::vector<int> rows = VisibleItems();
    if (rows.empty())
        return;
    if (!m_selected && (vk == VK_UP || vk == VK_DOWN)) {
        // The first arrow in a tree with no selection picks the top item.
        if (Select(rows.front(), TVC_BYKEYBOARD, sink))
            EnsureVisible(rows.front());
        return;
    }
    // Without a selection the first row stands in as the current item for the keys below.
    int current = m_selected ? m_selected : rows.front();
    auto row = std::find(rows.begin(), rows.end(), current);
    int target = 0;
    switch (vk) {
    case VK_UP:
        target = row != rows.begin() && row != rows.end() ? *(row - 1) : 0;
        break;
    case VK_DOWN:
        target = row != rows.end() && row + 1 != rows.end() ? *(row + 1) : 0;
        break;
    case VK_LEFT:
        // Left collapses an expanded item with children; otherwise it moves to the parent, which
        // is 0 at the top level and moves nothing.
        if (Expanded(current) && FirstChild(current))
            Expand(current, TVE_COLLAPSE, true, sink);
        else
            target = Parent(current);
        break;
    case VK_RIGHT:
        // Right moves into an expanded item's first child, else expands it; Expand returns false
        // for an item without children.
        if (Expanded(current))
            target = FirstChild(current);
        else
            Expand(current, TVE_EXPAND, true, sink);
        break;
    case kVkAdd:
        Expand(current, TVE_EXPAND, true, sink);
        break;
    case kVkSubtract:
        Expand(current, TVE_COLLAPSE, true, sink);
        break;
    default:
        break;
    }
    // A keyboard selection is scrolled into view only when the move was allowed.
    if (target && Select(target, TVC_BYKEYBOARD, sink))
        EnsureVisible(target);
}

namespace {

// The column of an item's line and button: the middle of the indent left of its label;
// kNoColumn for top-level items without root lines (a column scrolled away may be negative).
constexpr int kNoColumn = std::numeric_limits<int>::min();

int LineColumn(const TreeViewModel& model, int id, bool rootLines)
{
    if (!rootLines && model.Parent(id) == 0)
        return kNoColumn;
    // With origin 57 and indent 19 the column is 57 - 9 = 48.
    return model.ItemOrigin(id) - model.Indent() / 2;
}

void DrawLines(HDC dc, const TreeViewModel& model, int id, int top, int bottom, bool rootLines)
{
    // The vertical line starts at the middle for the first top-level item, with nothing above, and
    // stops at the middle for a last sibling; the elbow runs right to two pixels short of the
    // label.
    int mid = (top + bottom) / 2;
    int x = LineColumn(model, id, rootLines);
    if (x != kNoColumn) {
        bool above = model.Prev(id) || model.Parent(id);
        MoveToEx(dc, x, above ? top : mid, nullptr);
        LineTo(dc, x, model.Next(id) ? bottom : mid);
        MoveToEx(dc, x, mid, nullptr);
        LineTo(dc, model.ItemOrigin(id) - 2, mid);
    }
    // Ancestors with siblings still to come carry their line through this row.
    for (int a = model.Parent(id); a; a = model.Parent(a)) {
        int ax = LineColumn(model, a, rootLines);
        if (ax != kNoColumn && model.Next(a)) {
            MoveToEx(dc, ax, top, nullptr);
            LineTo(dc, ax, bottom);
        }
    }
}

void DrawButton(HDC dc, int x, int mid, bool expanded)
{
    HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_WINDOW));
    // A 9-pixel box centred on the column, filled with the window colour so it covers the dotted
    // line under it.
    Rectangle(dc, x - 4, mid - 4, x + 5, mid + 5);
    SelectObject(dc, oldBrush);
    MoveToEx(dc, x - 2, mid, nullptr);
    LineTo(dc, x + 3, mid);
    // The horizontal bar is always drawn; a collapsed item adds the vertical bar to make a plus.
    if (!expanded) {
        MoveToEx(dc, x, mid - 2, nullptr);
        LineTo(dc, x, mid + 3);
    }
}

}  // namespace

void PaintTreeView(HDC dc, const TreeViewModel& model, const RECT& client, const RECT& update,
                   const TreePaintStyle& style)
{
    SetBkMode(dc, TRANSPARENT);
    std::vector<int> rows = model.VisibleItems();
    int height = model.ItemHeight();
    HPEN linePen = CreatePen(PS_DOT, 1, GetSysColor(COLOR_GRAYTEXT));
    HPEN boxPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ oldPen = SelectObject(dc, linePen);
    // Rows start at the model's top row; the loop ends at the first row beginning below the update
    // area or client area, and skips rows ending above the update area.
    for (int row = model.TopRow(); row < static_cast<int>(rows.size()); ++row) {
        int top = (row - model.TopRow()) * height;
        if (top >= update.bottom || top >= client.bottom)
            break;
        if (top + height <= update.top)
            continue;
        int id = rows[row];
        const auto* item = model.At(id);
        int mid = top + height / 2;
        // The line pen is chosen again for every row because a button leaves the box pen selected.
        SelectObject(dc, linePen);
        if (style.lines)
            DrawLines(dc, model, id, top, top + height, style.rootLines);
        int column = LineColumn(model, id, style.rootLines);
        if (style.buttons && item->firstChild && column != kNoColumn) {
            SelectObject(dc, boxPen);
            DrawButton(dc, column, mid, item->state & TVIS_EXPANDED);
        }

        HGDIOBJ oldFont = nullptr;
        if ((item->state & TVIS_BOLD) && style.boldFont)
            oldFont = SelectObject(dc, style.boldFont);
        SIZE size{0, 0};
        // Measures with the font actually selected, bold included, rather than the model's
        // Measure, so the painted label can differ in width from LabelRect.
        GetTextExtentPoint32(dc, item->text.c_str(), static_cast<int>(item->text.size()), &size);
        int left = model.ItemOrigin(id);
        RECT label{left, top, left + size.cx + 6, top + height};
        bool selected = id == model.Selected();
        // The selection is filled in the highlight colour when focused, or in the button-face
        // colour when unfocused with showSelAlways.
        bool highlighted = selected && (style.focused || style.showSelAlways);
        if (highlighted)
            FillRect(dc, &label, GetSysColorBrush(style.focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(highlighted && style.focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text = label;
        text.left += 3;
        // DT_NOPREFIX shows '&' in item text literally instead of underlining the next letter.
        DrawText(dc, item->text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (oldFont)
            SelectObject(dc, oldFont);
        if (selected && style.focused)
            DrawFocusRect(dc, &label);
    }
    // The old pen goes back before the pens are deleted, since a GDI object still selected into a
    // DC must not be deleted.
    SelectObject(dc, oldPen);
    DeleteObject(linePen);
    DeleteObject(boxPen);
}

}  // namespace platform::ui
