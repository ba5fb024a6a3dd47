/*
 * Keeps a report-style list's columns, rows, scrolling and selection in plain data, and answers
 * layout, hit-test and input questions without owning a window. Callers that change what shows
 * pass a ControlSink. Through it, parent notifications go out, repaint areas are marked and mouse
 * capture is taken or released. Geometry is derived on each call from Metrics, the scroll
 * positions and the column widths in display order. SetMetrics should follow any resize so that
 * the clamped scroll positions stay within range. The free paint functions read the model only.
 */
#include "platform/ui/controls/ListViewModel.h"

#include "platform/ui/Input.h"

#include <algorithm>
#include <cstdlib>

namespace platform::ui {

namespace {
const std::string kEmpty;
// Used when no small image list gives the indent step its width.
constexpr int kIndentWidth = 16;  // one indent step without a small image list
}  // namespace

// A new client size, header or row height changes the page and the widest scroll, so both scroll
// positions are clamped again here.
void ListViewModel::SetMetrics(const Metrics& m)
{
    m_metrics = m;
    SetTopIndex(m_top);
    SetScrollX(m_scrollX);
}

// ---- columns ----

int ListViewModel::InsertColumn(int index, const LVCOLUMN& column)
{
    // Columns keep their sub-item order in m_columns, while m_order lists those indices in display
    // order. The new column goes last in display order. For example, order {1,0} with an insert at
    // 1 becomes {2,0,1}.
    index = std::clamp(index, 0, ColumnCount());
    Column c;
    c.subItem = index;
    m_columns.insert(m_columns.begin() + index, c);
    for (int& o : m_order)
        if (o >= index)
            ++o;
    m_order.push_back(index);
    LVCOLUMN rest = column;
    // SetColumn applies the masked fields, so LVCF_SUBITEM can replace the subItem set just above.
    SetColumn(index, rest);
    return index;
}

bool ListViewModel::DeleteColumn(int index)
{
    if (index < 0 || index >= ColumnCount())
        return false;
    m_columns.erase(m_columns.begin() + index);
    // Drops the column from the display order and closes the gap. For example, order {2,0,1} with
    // column 0 deleted becomes {2,1}, then {1,0}. Each row's cell at that sub-item goes too, so
    // later cells move left with their columns.
    m_order.erase(std::remove(m_order.begin(), m_order.end(), index), m_order.end());
    for (int& o : m_order)
        if (o > index)
            --o;
    for (Row& r : m_rows)
        if (index < static_cast<int>(r.texts.size()))
            r.texts.erase(r.texts.begin() + index);
    return true;
}

bool ListViewModel::SetColumn(int index, const LVCOLUMN& column)
{
    if (index < 0 || index >= ColumnCount())
        return false;
    Column& c = m_columns[index];
    if (column.mask & LVCF_FMT)
        c.format = column.fmt;
    if (column.mask & LVCF_WIDTH)
        c.width = std::max(0, column.cx);
    // A callback text keeps whatever text the column already had.
    if ((column.mask & LVCF_TEXT) && column.pszText != LPSTR_TEXTCALLBACK)
        c.text = column.pszText ? column.pszText : "";
    if (column.mask & LVCF_SUBITEM)
        c.subItem = column.iSubItem;
    if (column.mask & LVCF_IMAGE)
        c.image = column.iImage;
    return true;
}

bool ListViewModel::GetColumn(int index, LVCOLUMN& column) const
{
    const Column* c = ColumnAt(index);
    if (!c)
        return false;
    if (column.mask & LVCF_FMT)
        column.fmt = c->format;
    if (column.mask & LVCF_WIDTH)
        column.cx = c->width;
    if (column.mask & LVCF_TEXT)
        CopyToBuffer(c->text, column.pszText, column.cchTextMax);
    if (column.mask & LVCF_SUBITEM)
        column.iSubItem = c->subItem;
    if (column.mask & LVCF_IMAGE)
        column.iImage = c->image;
    if (column.mask & LVCF_ORDER)
        column.iOrder = static_cast<int>(std::find(m_order.begin(), m_order.end(), index) - m_order.begin());
    return true;
}

const ListViewModel::Column* ListViewModel::ColumnAt(int index) const
{
    return index >= 0 && index < ColumnCount() ? &m_columns[index] : nullptr;
}

bool ListViewModel::SetColumnWidth(int index, int width)
{
    if (index < 0 || index >= ColumnCount())
        return false;
    m_columns[index].width = std::max(0, width);
    // A narrower column can shrink the widest scroll, so the horizontal position is clamped again.
    SetScrollX(m_scrollX);
    return true;
}

bool ListViewModel::SetColumnOrder(const std::vector<int>& order)
{
    // The order must be a permutation of 0..count-1. For example, {1,0,0} sorts to {0,0,1} and
    // fails at position 1.
    if (static_cast<int>(order.size()) != ColumnCount())
        return false;
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < ColumnCount(); ++i)
        if (sorted[i] != i)
            return false;
    m_order = order;
    return true;
}

int ListViewModel::TotalWidth() const
{
    int total = 0;
    for (const Column& c : m_columns)
        total += c.width;
    return total;
}

// Sums the widths of the columns shown before this one. An index not in the order gets the total
// width.
int ListViewModel::ColumnLeft(int index) const
{
    int x = 0;
    for (int i : m_order) {
        if (i == index)
            return x;
        x += m_columns[i].width;
    }
    return x;
}

// ---- rows ----

int ListViewModel::InsertItem(const LVITEM& item, ControlSink& sink)
{
    // Only sub-item 0 creates a row; cells are added later with SetItem.
    if (item.iSubItem != 0)
        return -1;
    int index = std::clamp(item.iItem, 0, Count());
    Row& row = *m_rows.insert(m_rows.begin() + index, Row{});
    // Room for every column's text at once: the cells are set one by one next.
    row.texts.reserve(static_cast<size_t>(ColumnCount()));
    // The anchor and pressed row keep pointing at the same rows after the insert shifts them down.
    for (int* i : {&m_anchor, &m_pressedItem})
        if (*i >= index)
            ++*i;
    LVITEM rest = item;
    rest.iItem = index;
    // State is stored directly below instead of through SetItemState, so inserting sends no
    // LVN_ITEMCHANGING or LVN_ITEMCHANGED.
    rest.mask &= ~LVIF_STATE;
    SetItem(rest, sink);
    if (item.mask & LVIF_STATE)
        m_rows[index].state = item.state & item.stateMask;
    // With check boxes, a row given no state image starts at image 1, which GetCheck reads as
    // unchecked.
    if ((m_exStyle & LVS_EX_CHECKBOXES) && !(m_rows[index].state & LVIS_STATEIMAGEMASK))
        m_rows[index].state |= INDEXTOSTATEIMAGEMASK(1);
    Notice n;
    n.code = LVN_INSERTITEM;
    n.item = index;
    sink.Notify(n);
    // Rows below move down: what shows from here on changes.
    RECT below = ItemRect(index, LVIR_BOUNDS);
    below.left = 0;
    below.right = m_metrics.client.cx;
    below.bottom = std::max<LONG>(below.bottom, m_metrics.client.cy);
    if (below.top < m_metrics.client.cy)
        sink.Invalidate(&below);
    return index;
}

bool ListViewModel::SetItem(const LVITEM& item, ControlSink& sink)
{
    // The sub-item is not checked against the column count: texts grows to any sub-item given.
    if (item.iItem < 0 || item.iItem >= Count() || item.iSubItem < 0)
        return false;
    Row& row = m_rows[item.iItem];
    if (item.mask & LVIF_TEXT) {
        size_t sub = static_cast<size_t>(item.iSubItem);
        if (row.texts.size() <= sub)
            row.texts.resize(sub + 1);
        // A callback cell holds no text of its own.
        row.texts[sub] = (item.pszText != LPSTR_TEXTCALLBACK && item.pszText) ? item.pszText : "";
    }
    // Image, data and indent belong to the row, so they are taken only from a sub-item 0 request.
    if (item.iSubItem == 0) {
        if (item.mask & LVIF_IMAGE)
            row.image = item.iImage;
        if (item.mask & LVIF_PARAM)
            row.lParam = item.lParam;
        if (item.mask & LVIF_INDENT)
            row.indent = item.iIndent;
    }
    if (item.mask & LVIF_STATE)
        SetItemState(item.iItem, item.state, item.stateMask, sink);
    InvalidateRow(item.iItem, sink);
    return true;
}

bool ListViewModel::GetItem(LVITEM& item) const
{
    const Row* row = RowAt(item.iItem);
    if (!row || item.iSubItem < 0)
        return false;
    if (item.mask & LVIF_TEXT)
        CopyToBuffer(Text(item.iItem, item.iSubItem), item.pszText, item.cchTextMax);
    if (item.mask & LVIF_IMAGE)
        item.iImage = row->image;
    if (item.mask & LVIF_PARAM)
        item.lParam = row->lParam;
    if (item.mask & LVIF_INDENT)
        item.iIndent = row->indent;
    // Only the bits asked for in stateMask are reported.
    if (item.mask & LVIF_STATE)
        item.state = row->state & item.stateMask;
    return true;
}

// A row or cell never set reads as the shared empty string, so callers can hold the reference
// safely.
const std::string& ListViewModel::Text(int index, int subItem) const
{
    const Row* row = RowAt(index);
    if (!row || subItem < 0 || subItem >= static_cast<int>(row->texts.size()))
        return kEmpty;
    return row->texts[subItem];
}

bool ListViewModel::DeleteItem(int index, ControlSink& sink)
{
    if (!RowAt(index))
        return false;
    // Sent before the erase so the parent can still read the row. The rectangle is also taken
    // first, while the row's position is known.
    Notice n;
    n.code = LVN_DELETEITEM;
    n.item = index;
    sink.Notify(n);
    RECT below = ItemRect(index, LVIR_BOUNDS);
    m_rows.erase(m_rows.begin() + index);
    // A reference to the deleted row becomes -1. References below it move up by one.
    for (int* i : {&m_anchor, &m_pressedItem})
        if (*i > index)
            --*i;
        else if (*i == index)
            *i = -1;
    // MaxTop may have dropped with the count, so the top row is clamped again.
    SetTopIndex(m_top);
    below.left = 0;
    below.right = m_metrics.client.cx;
    below.bottom = m_metrics.client.cy;
    sink.Invalidate(&below);
    return true;
}

void ListViewModel::DeleteAll(ControlSink& sink)
{
    Notice n;
    n.code = LVN_DELETEALLITEMS;
    // A zero answer asks for LVN_DELETEITEM per row, as documented.
    if (!sink.Notify(n))
        for (int i = 0; i < Count(); ++i) {
            Notice d;
            d.code = LVN_DELETEITEM;
            d.item = i;
            sink.Notify(d);
        }
    m_rows.clear();
    m_top = 0;
    m_anchor = m_pressedItem = -1;
    sink.Invalidate(nullptr);
}

bool ListViewModel::SetItemState(int index, UINT state, UINT mask, ControlSink& sink)
{
    // -1 applies the change to every row. The '&& all' order makes each row try even after an
    // earlier one is refused.
    if (index == -1) {
        bool all = true;
        for (int i = 0; i < Count(); ++i)
            all = SetItemState(i, state, mask, sink) && all;
        return all;
    }
    if (!RowAt(index))
        return false;
    // One focused row at most, and one selected row in a single-selection list.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
        for (int i = 0; i < Count(); ++i)
            if (i != index && (m_rows[i].state & LVIS_FOCUSED))
                SetItemState(i, 0, LVIS_FOCUSED, sink);
    if ((m_style & LVS_SINGLESEL) && (mask & LVIS_SELECTED) && (state & LVIS_SELECTED))
        for (int i = 0; i < Count(); ++i)
            if (i != index && (m_rows[i].state & LVIS_SELECTED))
                SetItemState(i, 0, LVIS_SELECTED, sink);
    UINT old = m_rows[index].state;
    // Only masked bits change. For example, old SELECTED|FOCUSED with mask SELECTED and state 0
    // gives FOCUSED alone.
    UINT now = (old & ~mask) | (state & mask);
    if (now == old)
        return true;
    Notice n;
    n.code = LVN_ITEMCHANGING;
    n.item = index;
    n.oldState = old;
    n.newState = now;
    n.changed = LVIF_STATE;
    // A nonzero answer to LVN_ITEMCHANGING refuses the change and leaves the row as it was.
    if (sink.Notify(n))
        return false;
    m_rows[index].state = now;
    n.code = LVN_ITEMCHANGED;
    sink.Notify(n);
    InvalidateRow(index, sink);
    return true;
}

UINT ListViewModel::GetItemState(int index, UINT mask) const
{
    const Row* row = RowAt(index);
    return row ? row->state & mask : 0;
}

int ListViewModel::GetNextItem(int start, UINT flags) const
{
    // The LVNI_ state flags are the LVIS_ bits they ask for.
    UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED | LVNI_DROPHILITED);
    int step = (flags & LVNI_ABOVE) ? -1 : 1;
    // Searching starts next to start, so -1 searches down from row 0. With LVNI_ABOVE, -1 finds
    // nothing. If no state flag is asked for, the adjacent row is returned.
    for (int i = start + step; i >= 0 && i < Count(); i += step)
        if ((m_rows[i].state & want) == want)
            return i;
    return -1;
}

int ListViewModel::SelectedCount() const
{
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.state & LVIS_SELECTED; }));
}

// The state image index sits from bit 12 up. Image 2 is the checked box.
bool ListViewModel::GetCheck(int index) const { return (GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) == 2; }

// ---- layout ----

int ListViewModel::CountPerPage() const
{
    // Counts whole rows only. For example, client height 200, header 20 and row height 18 give
    // 180/18 = 10.
    int area = m_metrics.client.cy - m_metrics.headerHeight;
    return std::max(0, area / std::max(1, m_metrics.rowHeight));
}

// The last top that still fills a page. For example, 25 rows and 10 per page give 15. A zero page
// counts as one row.
int ListViewModel::MaxTop() const { return std::max(0, Count() - std::max(1, CountPerPage())); }

bool ListViewModel::SetTopIndex(int top)
{
    top = std::clamp(top, 0, MaxTop());
    if (top == m_top)
        return false;
    m_top = top;
    return true;
}

bool ListViewModel::SetScrollX(int x)
{
    // For example, columns totalling 500 pixels in a 300-pixel client scroll from 0 to 200.
    x = std::clamp(x, 0, std::max(0, TotalWidth() - static_cast<int>(m_metrics.client.cx)));
    if (x == m_scrollX)
        return false;
    m_scrollX = x;
    return true;
}

// Returns true only when the top row moved, so the caller knows to repaint everything.
bool ListViewModel::EnsureVisible(int index, bool partialOk)
{
    if (!RowAt(index))
        return false;
    int page = std::max(1, CountPerPage());
    if (index < m_top)
        return SetTopIndex(index);
    if (index >= m_top + page) {
        RECT r = ItemRect(index, LVIR_BOUNDS);
        // A row that already shows partly at the bottom is left in place when a partial view is
        // allowed.
        if (partialOk && r.top < m_metrics.client.cy)
            return false;
        // Puts the row on the last line of the page. For example, top 0, page 10 and row 14 give
        // top 5, showing rows 5 to 14.
        return SetTopIndex(index - page + 1);
    }
    return false;
}

RECT ListViewModel::ItemRect(int index, int code) const
{
    // Rows above the top get negative offsets. For example, header 20, row height 18, top 3 and
    // row 5 give 20 + 2*18 = 56.
    int top = m_metrics.headerHeight + (index - m_top) * m_metrics.rowHeight;
    RECT row{-m_scrollX, top, -m_scrollX + TotalWidth(), top + m_metrics.rowHeight};
    if (code == LVIR_BOUNDS || ColumnCount() == 0)
        return row;
    RECT cell = CellRect(index, 0);
    const Row* r = RowAt(index);
    // Indent, then the state image, then the small image, all inside the first column's cell. The
    // label takes the rest of the cell and never has a negative width.
    int indent = r ? r->indent * (m_metrics.smallIcon.cx ? m_metrics.smallIcon.cx : kIndentWidth) : 0;
    int iconLeft = cell.left + indent + m_metrics.stateIcon.cx;
    RECT icon{iconLeft, row.top, iconLeft + m_metrics.smallIcon.cx, row.bottom};
    RECT label{icon.right, row.top, std::max(icon.right, cell.right), row.bottom};
    switch (code) {
    case LVIR_ICON: return icon;
    case LVIR_LABEL: return label;
    case LVIR_SELECTBOUNDS:
        // Without full-row selection, the selectable part runs from the small image to the label's
        // end.
        return (m_exStyle & LVS_EX_FULLROWSELECT) ? row : RECT{icon.left, row.top, label.right, row.bottom};
    default: return row;
    }
}

RECT ListViewModel::CellRect(int index, int subItem) const
{
    RECT row = ItemRect(index, LVIR_BOUNDS);
    const Column* c = ColumnAt(subItem);
    // A missing column gives a zero-width cell at the row's left.
    if (!c)
        return RECT{row.left, row.top, row.left, row.bottom};
    int left = row.left + ColumnLeft(subItem);
    return RECT{left, row.top, left + c->width, row.bottom};
}

RECT ListViewModel::SubItemRect(int index, int subItem, int code) const
{
    if (subItem == 0)
        return ItemRect(index, code);
    RECT cell = CellRect(index, subItem);
    // Cells beyond the first draw no image, so their icon part has no width.
    if (code == LVIR_ICON)
        cell.right = cell.left;
    return cell;
}

void ListViewModel::RowsIn(int top, int bottom, int& first, int& last) const
{
    // For example, header 20, row height 18, top row 0 and the band y 20 to 60 give y0 0 and y1
    // 40. That yields first 0 and last (40+17)/18 = 3, so rows 0 to 2. A partial row at the bottom
    // counts.
    int h = std::max(1, m_metrics.rowHeight);
    int y0 = std::max(0, top - m_metrics.headerHeight);
    int y1 = std::max(0, bottom - m_metrics.headerHeight);
    first = std::min(Count(), m_top + y0 / h);
    last = std::min(Count(), m_top + (y1 + h - 1) / h);
}

int ListViewModel::HitTest(POINT pt, UINT& flags, int* subItem) const
{
    flags = LVHT_NOWHERE;
    if (subItem)
        *subItem = -1;
    if (pt.y < m_metrics.headerHeight || pt.x < 0 || pt.y >= m_metrics.client.cy)
        return -1;
    int index = m_top + (pt.y - m_metrics.headerHeight) / std::max(1, m_metrics.rowHeight);
    if (index >= Count())
        return -1;
    int column = -1;
    // Cells lie side by side in display order, so at most one holds x. A zero-width cell never
    // does.
    for (int i = 0; i < ColumnCount(); ++i) {
        RECT c = CellRect(index, i);
        if (pt.x >= c.left && pt.x < c.right)
            column = i;
    }
    if (column < 0)
        return -1;
    if (subItem)
        *subItem = column;
    if (m_style & LVS_OWNERDRAWFIXED) {
        // The list does not know how an owner-drawn row is laid out: any of its cells is the item.
        flags = LVHT_ONITEM;
        return index;
    }
    if (column != 0) {
        // Beyond the first column a row is hit only with full-row selection; the sub-item is
        // told either way.
        flags = (m_exStyle & LVS_EX_FULLROWSELECT) ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
        return index;
    }
    RECT icon = ItemRect(index, LVIR_ICON);
    RECT cell = CellRect(index, 0);
    // Left of the small image, the point is on the state image if there is one. Otherwise it hits
    // the row only with full-row selection.
    if (pt.x < icon.left) {
        int stateLeft = icon.left - m_metrics.stateIcon.cx;
        flags = (m_metrics.stateIcon.cx && pt.x >= stateLeft) ? LVHT_ONITEMSTATEICON : LVHT_NOWHERE;
        if (flags == LVHT_NOWHERE && (m_exStyle & LVS_EX_FULLROWSELECT))
            flags = LVHT_ONITEMLABEL;
    } else if (pt.x < icon.right) {
        flags = LVHT_ONITEMICON;
    } else if (pt.x < cell.right) {
        flags = LVHT_ONITEMLABEL;
    }
    return index;
}

// ---- input ----

void ListViewModel::InvalidateRow(int index, ControlSink& sink) const
{
    RECT r = ItemRect(index, LVIR_BOUNDS);
    r.left = 0;
    // Spans the whole client width and more, so that area right of the last column repaints as
    // well. Rows off screen mark nothing.
    r.right = std::max<LONG>(r.right, m_metrics.client.cx);
    if (r.bottom > m_metrics.headerHeight && r.top < m_metrics.client.cy)
        sink.Invalidate(&r);
}

void ListViewModel::Focus(int index, ControlSink& sink) { SetItemState(index, LVIS_FOCUSED, LVIS_FOCUSED, sink); }

// An index of -1 clears every selection.
bool ListViewModel::SelectOnly(int index, ControlSink& sink)
{
    bool all = true;
    for (int i = 0; i < Count(); ++i)
        if (i != index && (m_rows[i].state & LVIS_SELECTED))
            all = SetItemState(i, 0, LVIS_SELECTED, sink) && all;
    if (index >= 0)
        all = SetItemState(index, LVIS_SELECTED, LVIS_SELECTED, sink) && all;
    return all;
}

bool ListViewModel::SelectRange(int from, int to, ControlSink& sink)
{
    // Without an anchor, the range is the one row.
    if (from < 0)
        from = to;
    int lo = std::min(from, to), hi = std::max(from, to);
    bool all = true;
    // Every row is set, so rows outside the range lose their selection.
    for (int i = 0; i < Count(); ++i)
        all = SetItemState(i, (i >= lo && i <= hi) ? LVIS_SELECTED : 0, LVIS_SELECTED, sink) && all;
    return all;
}

void ListViewModel::Toggle(int index, ControlSink& sink)
{
    // Flips between image 1 (unchecked) and image 2 (checked).
    UINT image = GetCheck(index) ? 1 : 2;
    SetItemState(index, INDEXTOSTATEIMAGEMASK(image), LVIS_STATEIMAGEMASK, sink);
}

void ListViewModel::ButtonDown(POINT pt, UINT keyFlags, bool, ControlSink& sink)
{
    UINT flags;
    int sub = -1;
    int index = HitTest(pt, flags, &sub);
    bool onItem = index >= 0 && (flags & LVHT_ONITEM);
    bool accepted = true;
    // A click on the check box toggles it and leaves the selection alone.
    if (onItem && flags == LVHT_ONITEMSTATEICON && (m_exStyle & LVS_EX_CHECKBOXES)) {
        Toggle(index, sink);
    } else if (!onItem) {
        // A plain click on empty space clears the selection. With Ctrl or Shift held, the
        // selection stays.
        if (!(keyFlags & (MK_CONTROL | MK_SHIFT)))
            SelectOnly(-1, sink);
    } else if ((keyFlags & MK_SHIFT) && !(m_style & LVS_SINGLESEL)) {
        // Shift keeps the anchor, so later Shift-clicks extend from the same row.
        accepted = SelectRange(m_anchor, index, sink);
    } else if ((keyFlags & MK_CONTROL) && !(m_style & LVS_SINGLESEL)) {
        // Ctrl flips this row's selection only, and the row becomes the new anchor.
        accepted = SetItemState(index, GetItemState(index, LVIS_SELECTED) ^ LVIS_SELECTED, LVIS_SELECTED, sink);
        if (accepted)
            m_anchor = index;
    } else {
        accepted = SelectOnly(index, sink);
        if (accepted)
            m_anchor = index;
    }
    // A refused change leaves the focus with the selection that stayed.
    if (onItem && accepted)
        Focus(index, sink);
    // The parent's answer to the notifications may have asked a question: the press it made is
    // over then, and so makes neither a click nor a drag.
    if (!sink.PressStillHeld()) {
        m_pressed = false;
        m_pressedItem = -1;
        return;
    }
    m_pressed = true;
    // A press that missed every row is tracked with -1. It can still make a click but never a
    // drag.
    m_pressedItem = onItem ? index : -1;
    m_pressedSub = sub;
    m_pressedAt = pt;
    sink.Capture(true);
}

void ListViewModel::MouseMove(POINT pt, ControlSink& sink)
{
    if (!m_pressed || m_pressedItem < 0)
        return;
    // Movement within the system's drag rectangle around the press is not a drag yet.
    if (std::abs(pt.x - m_pressedAt.x) <= GetSystemMetrics(SM_CXDRAG) &&
        std::abs(pt.y - m_pressedAt.y) <= GetSystemMetrics(SM_CYDRAG))
        return;
    // Past the drag threshold: a drag begins and the press makes no click.
    m_pressed = false;
    Notice n;
    n.code = LVN_BEGINDRAG;
    n.item = m_pressedItem;
    n.subItem = m_pressedSub;
    n.pt = m_pressedAt;
    // Capture is released before the parent hears LVN_BEGINDRAG, so the parent can run its own
    // drag.
    sink.Capture(false);
    sink.Notify(n);
}

void ListViewModel::ButtonUp(POINT pt, ControlSink& sink)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    Notice n;
    n.code = NM_CLICK;
    // Reports the row pressed, not the row under the release. The point is where the button came
    // up.
    n.item = m_pressedItem;
    n.subItem = m_pressedSub;
    n.pt = pt;
    sink.Capture(false);  // may cancel the press: what it made is kept above
    sink.Notify(n);
}

void ListViewModel::DoubleClick(POINT pt, ControlSink& sink)
{
    UINT flags;
    int sub = -1;
    int index = HitTest(pt, flags, &sub);
    Notice n;
    n.code = NM_DBLCLK;
    // A hit outside any row's parts reports -1 while still giving the sub-item.
    n.item = (index >= 0 && (flags & LVHT_ONITEM)) ? index : -1;
    n.subItem = sub;
    n.pt = pt;
    sink.Notify(n);
}

void ListViewModel::RightClick(POINT pt, ControlSink& sink)
{
    UINT flags;
    int sub = -1;
    int index = HitTest(pt, flags, &sub);
    bool onItem = index >= 0 && (flags & LVHT_ONITEM);
    bool accepted = true;
    // Right-clicking a selected row keeps a multiple selection for a context menu. An unselected
    // row becomes the only selection.
    if (onItem && !GetItemState(index, LVIS_SELECTED)) {
        accepted = SelectOnly(index, sink);
        if (accepted)
            m_anchor = index;
    }
    if (onItem && accepted)
        Focus(index, sink);
    Notice n;
    n.code = NM_RCLICK;
    n.item = onItem ? index : -1;
    n.subItem = sub;
    n.pt = pt;
    sink.Notify(n);
}

void ListViewModel::KeyDown(UINT vk, bool shift, bool control, ControlSink& sink)
{
    Notice key;
    key.code = LVN_KEYDOWN;
    key.key = vk;
    // The parent hears every key, including ones the list then ignores.
    sink.Notify(key);
    // With no focused row, focus is -1. Down then gives row 0, and up gives -2, which is clamped
    // to 0.
    int focus = GetNextItem(-1, LVNI_FOCUSED);
    int page = std::max(1, CountPerPage());
    int target;
    switch (vk) {
    case 0x26: target = focus - 1; break;               // up
    case 0x28: target = focus + 1; break;               // down
    case 0x24: target = 0; break;                       // home
    case 0x23: target = Count() - 1; break;             // end
    case 0x21: target = focus - page; break;            // page up
    case 0x22: target = focus + page; break;            // page down
    case 0x20:                                          // space
        if ((m_exStyle & LVS_EX_CHECKBOXES) && focus >= 0)
            Toggle(focus, sink);
        return;
    default: return;
    }
    if (Count() == 0)
        return;
    target = std::clamp(target, 0, Count() - 1);
    bool accepted = true;
    // Shift extends from the anchor and leaves it in place. Ctrl alone moves only the focus,
    // leaving the selection as it is.
    if (shift && !(m_style & LVS_SINGLESEL)) {
        accepted = SelectRange(m_anchor, target, sink);
    } else if (!control) {
        accepted = SelectOnly(target, sink);
        if (accepted)
            m_anchor = target;
    }
    // Refused: the focus stays on the row that kept the selection, so the next key starts there.
    if (!accepted)
        return;
    Focus(target, sink);
    // Scrolling moves every row, so the whole client is marked.
    if (EnsureVisible(target, false))
        sink.Invalidate(nullptr);
}

// Forgets the press, so no click or drag follows. Capture is not touched here.
void ListViewModel::CancelMode(ControlSink&)
{
    m_pressed = false;
    m_pressedItem = -1;
}

// ---- painting ----

ListColors DefaultListColors()
{
    // In ListColors order, the text and both backgrounds come from the window colours, the
    // selection from the highlight colours, and the grid from the button face.
    return {GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW),       GetSysColor(COLOR_WINDOW),
            GetSysColor(COLOR_HIGHLIGHT),  GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_BTNFACE)};
}

void PaintListCell(HDC dc, const ListViewModel& model, int row, int subItem, const RECT& cell, COLORREF text,
                   COLORREF background, HIMAGELIST small, HIMAGELIST state)
{
    const ListViewModel::Row* r = model.RowAt(row);
    const ListViewModel::Column* column = model.ColumnAt(subItem);
    if (!r || !column)
        return;
    RECT area = cell;
    RECT label = cell;
    if (subItem == 0) {
        // The state image and the small image stand before the label; the row's background
        // (selection) starts at the label unless the whole row is selected.
        RECT icon = model.ItemRect(row, LVIR_ICON);
        if (state && model.GetMetrics().stateIcon.cx) {
            // State image index from bit 12 up, less one, since index 0 means no image.
            int image = static_cast<int>(r->state >> 12) - 1;
            int x = icon.left - model.GetMetrics().stateIcon.cx;
            if (image >= 0)
                ImageList_Draw(state, image, dc, x, cell.top + (cell.bottom - cell.top - model.GetMetrics().stateIcon.cy) / 2,
                               ILD_TRANSPARENT);
        }
        if (small && r->image >= 0)
            ImageList_Draw(small, r->image, dc, icon.left, cell.top + (cell.bottom - cell.top - model.GetMetrics().smallIcon.cy) / 2,
                           ILD_TRANSPARENT);
        label.left = icon.right;
        if (!(model.ExStyle() & LVS_EX_FULLROWSELECT))
            area = label;
    }
    // CLR_NONE leaves the background as painted before. Otherwise a brush is made and deleted for
    // this one fill.
    if (background != CLR_NONE) {
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(dc, &area, brush);
        DeleteObject(brush);
    }
    const std::string& s = model.Text(row, subItem);
    if (s.empty())
        return;
    // Keeps four pixels of space at each side of the text.
    InflateRect(&label, -4, 0);
    UINT align = (column->format & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT    ? DT_RIGHT
                 : (column->format & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? DT_CENTER
                                                                           : DT_LEFT;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text);
    DrawText(dc, s.c_str(), static_cast<int>(s.size()), &label,
             align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void PaintListGrid(HDC dc, const ListViewModel& model, const RECT& area, COLORREF color)
{
    HPEN pen = CreatePen(PS_SOLID, 0, color);
    HGDIOBJ old = SelectObject(dc, pen);
    int h = std::max(1, model.GetMetrics().rowHeight);
    // One line on the last pixel of each row, starting from the first row below the header. Lines
    // above the area are skipped, and lines stop at its bottom.
    for (int y = model.GetMetrics().headerHeight + h - 1; y < area.bottom; y += h) {
        if (y < area.top)
            continue;
        MoveToEx(dc, area.left, y, nullptr);
        LineTo(dc, area.right, y);
    }
    int x = -model.ScrollX();
    // A vertical line sits on the last pixel of each column, in display order and after scrolling,
    // from below the header down.
    for (int i : model.ColumnOrder()) {
        x += model.ColumnAt(i)->width;
        if (x - 1 >= area.left && x - 1 < area.right) {
            MoveToEx(dc, x - 1, std::max<LONG>(area.top, model.GetMetrics().headerHeight), nullptr);
            LineTo(dc, x - 1, area.bottom);
        }
    }
    // Restores the device context's previous pen before deleting this one.
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace platform::ui
