/*
 * Holds a list's rows (text, data, selected flag) along with a current row, an anchor for range
 * selection, a top row and the view height, and turns mouse and key input into selection changes.
 * Insert and Delete keep the current row on the same item, and SetTopIndex clamps the scroll
 * position to the rows and the page size that SetView supplies. Input changes the selection only
 * through Choose. Choose updates the current row or the selected flags and, when something
 * changed, scrolls to the row, repaints and sends LBN_SELCHANGE through the sink. PaintListBox
 * draws the rows the model places within an update area.
 */
#include "platform/ui/controls/ListBoxModel.h"

#include <strings.h>

#include <algorithm>

namespace platform::ui {

// In a sorted list the new row goes after every row that is equal or smaller ignoring case, so
// equal strings keep insertion order. Example: rows "apple" and "Banana" plus "banana" puts the
// new row at index 2.
int ListBoxModel::Add(const std::string& text, ULONG_PTR data)
{
    if (!m_sorted)
        return Insert(-1, text, data);
    auto at = std::upper_bound(m_items.begin(), m_items.end(), text, [](const std::string& t, const Item& item) {
        return strcasecmp(t.c_str(), item.text.c_str()) < 0;
    });
    return Insert(static_cast<int>(at - m_items.begin()), text, data);
}

// -1 appends; any index outside -1..Count() fails with -1. A current row at or after the insert
// point moves down with its item.
int ListBoxModel::Insert(int index, const std::string& text, ULONG_PTR data)
{
    if (index < -1 || index > Count())
        return -1;
    if (index == -1)
        index = Count();
    m_items.insert(m_items.begin() + index, Item{text, data});
    if (m_cur >= index)
        ++m_cur;
    return index;
}

bool ListBoxModel::Delete(int index)
{
    if (!At(index))
        return false;
    m_items.erase(m_items.begin() + index);
    // Deleting the current row clears it, and a later current row shifts up. An anchor now past
    // the end is cleared, and the top row is re-clamped against the shorter list.
    if (m_cur == index)
        m_cur = -1;
    else if (m_cur > index)
        --m_cur;
    if (m_anchor >= Count())
        m_anchor = -1;
    SetTopIndex(m_top);
    return true;
}

void ListBoxModel::Reset()
{
    m_items.clear();
    m_cur = m_anchor = -1;
    m_top = 0;
}

bool ListBoxModel::SetData(int index, ULONG_PTR data)
{
    if (!At(index))
        return false;
    m_items[index].data = data;
    return true;
}

int ListBoxModel::Find(const std::string& text, int start, bool exact) const
{
    int n = Count();
    for (int k = 1; k <= n; ++k) {
        // The search starts after start and wraps: start 3 in five rows checks 4, 0, 1, 2, 3, and
        // a negative start begins at row 0. With no rows the loop never runs, so the modulo is
        // never evaluated.
        int i = ((start < 0 ? -1 : start) + k) % n;
        const std::string& t = m_items[i].text;
        bool match = exact ? strcasecmp(t.c_str(), text.c_str()) == 0
                           : strncasecmp(t.c_str(), text.c_str(), text.size()) == 0;
        if (match)
            return i;
    }
    return -1;
}

bool ListBoxModel::SetCurSel(int index)
{
    // -1 is accepted and means no current row.
    if (index < -1 || index >= Count())
        return false;
    m_cur = index;
    return true;
}

bool ListBoxModel::IsSelected(int index, bool extended) const
{
    // Single-selection lists ignore the selected flags and use the current row instead.
    return extended ? At(index) && At(index)->selected : index >= 0 && index == m_cur;
}

std::vector<int> ListBoxModel::SelectedItems() const
{
    std::vector<int> selected;
    for (int i = 0; i < Count(); ++i)
        if (m_items[i].selected)
            selected.push_back(i);
    return selected;
}

bool ListBoxModel::SetSel(int index, bool on)
{
    // Index -1 applies the state to every row.
    if (index == -1) {
        for (Item& item : m_items)
            item.selected = on;
        return true;
    }
    if (!At(index))
        return false;
    m_items[index].selected = on;
    return true;
}

bool ListBoxModel::SetTopIndex(int top)
{
    // The top row stops where the last page is full: 10 rows with 4 visible allows tops 0..6, and
    // a list shorter than a page stays at 0. Returns whether the top row moved.
    top = std::clamp(top, 0, std::max(0, Count() - std::max(1, VisibleCount())));
    if (top == m_top)
        return false;
    m_top = top;
    return true;
}

void ListBoxModel::SetView(int itemHeight, int height)
{
    // A row height of at least 1 keeps the divisions in VisibleCount and ItemFromPoint defined.
    // The top row is re-clamped for the new page size.
    m_itemHeight = std::max(1, itemHeight);
    m_height = height;
    SetTopIndex(m_top);
}

// Only whole rows count: a height of 100 with 16-pixel rows gives 6.
int ListBoxModel::VisibleCount() const { return std::max(0, m_height / m_itemHeight); }

RECT ListBoxModel::ItemRect(int index, int width) const
{
    // Rows above the top row get negative coordinates.
    int top = (index - m_top) * m_itemHeight;
    return RECT{0, top, width, top + m_itemHeight};
}

int ListBoxModel::ItemFromPoint(POINT pt) const
{
    if (pt.y < 0 || pt.y >= m_height)
        return -1;
    // Finds the row under a point: top 3, 16-pixel rows and y 40 give row 5; a point past the last
    // row gives -1.
    int index = m_top + pt.y / m_itemHeight;
    return index < Count() ? index : -1;
}

bool ListBoxModel::EnsureVisible(int index)
{
    // Scrolls by the least amount needed. A row below the page becomes the last visible row, so
    // top 0, 4 visible and index 6 give top 3.
    if (index < m_top)
        return SetTopIndex(index);
    if (index >= m_top + std::max(1, VisibleCount()))
        return SetTopIndex(index - std::max(1, VisibleCount()) + 1);
    return false;
}

void ListBoxModel::Changed(int index, ControlSink& sink)
{
    EnsureVisible(index);
    sink.Invalidate(nullptr);
    Notice n;
    n.code = LBN_SELCHANGE;
    n.item = index;
    sink.Notify(n);
}

// A negative index does nothing. Without extended selection, only a new current row counts as a
// change.
void ListBoxModel::Choose(int index, ControlSink& sink, SelectKeys keys)
{
    if (index < 0)
        return;
    if (!keys.extended) {
        if (index == m_cur)
            return;
        m_cur = index;
        Changed(index, sink);
        return;
    }
    // Extended: Ctrl toggles the item, Shift selects from the anchor to it, else it alone.
    std::vector<bool> before;
    // The flags are saved so that LBN_SELCHANGE goes out only if a flag or the current row differs
    // afterwards.
    for (const Item& item : m_items)
        before.push_back(item.selected);
    // Shift with no anchor falls to the last branch, which selects the row alone and sets the
    // anchor. Shift+Ctrl adds the range to the existing selection.
    if (keys.control && !keys.shift) {
        m_items[index].selected = !m_items[index].selected;
        m_anchor = index;
    } else if (keys.shift && m_anchor >= 0) {
        if (!keys.control)
            SetSel(-1, false);
        for (int i = std::min(m_anchor, index); i <= std::max(m_anchor, index); ++i)
            m_items[i].selected = true;
    } else {
        SetSel(-1, false);
        m_items[index].selected = true;
        m_anchor = index;
    }
    bool same = index == m_cur;
    for (int i = 0; same && i < Count(); ++i)
        same = before[i] == m_items[i].selected;
    m_cur = index;
    if (!same)
        Changed(index, sink);
}

void ListBoxModel::ButtonDown(POINT pt, ControlSink& sink, SelectKeys keys)
{
    // A press outside any row still starts tracking, so a later drag can select.
    m_tracking = true;
    sink.Capture(true);
    Choose(ItemFromPoint(pt), sink, keys);
}

// Only moves during a press act. In an extended list a drag behaves like Shift from the anchor.
// Above or below the view, it picks the row just off the visible page, so the list scrolls one row
// per move.
void ListBoxModel::MouseMove(POINT pt, ControlSink& sink, SelectKeys keys)
{
    if (!m_tracking)
        return;
    // Dragging extends from the anchor, as Shift would.
    if (keys.extended)
        keys = {true, true, keys.control};
    // Dragged past the top or bottom, the selection follows the edge row.
    if (pt.y < 0)
        Choose(std::max(0, m_top - 1), sink, keys);
    else if (pt.y >= m_height)
        Choose(std::min(Count() - 1, m_top + VisibleCount()), sink, keys);
    else
        Choose(ItemFromPoint(pt), sink, keys);
}

void ListBoxModel::ButtonUp(ControlSink& sink)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    sink.Capture(false);
}

void ListBoxModel::DoubleClick(POINT pt, ControlSink& sink)
{
    // A double-click off the rows sends nothing.
    if (ItemFromPoint(pt) < 0)
        return;
    Notice n;
    n.code = LBN_DBLCLK;
    n.item = ItemFromPoint(pt);
    sink.Notify(n);
}

void ListBoxModel::KeyDown(UINT vk, ControlSink& sink, SelectKeys keys)
{
    // An empty list ignores keys.
    if (Count() == 0)
        return;
    int page = std::max(1, VisibleCount());
    int target;
    // Each recognised key code picks a target: one step or one page from the current row, or the
    // first or last row. Other codes are ignored.
    switch (vk) {
    case 0x26: target = m_cur - 1; break;
    case 0x28: target = m_cur + 1; break;
    case 0x24: target = 0; break;
    case 0x23: target = Count() - 1; break;
    case 0x21: target = m_cur - page; break;
    case 0x22: target = m_cur + page; break;
    default: return;
    }
    keys.control = false;  // Ctrl with an arrow moves and selects as the arrow alone
    // Clamping keeps the target in range, so with no current row (-1) a step back lands on row 0.
    Choose(std::clamp(target, 0, Count() - 1), sink, keys);
}

void PaintListBox(HDC dc, const ListBoxModel& model, const RECT& client, const RECT& update, bool focused,
                  bool extended)
{
    SetBkMode(dc, TRANSPARENT);
    // Starts at the first row touching the update area: top 2, 16-pixel rows and update.top 40
    // give row 4. A negative update top counts as 0.
    int first = model.TopIndex() + std::max(0L, static_cast<long>(update.top)) / model.ItemHeight();
    for (int i = first; i < model.Count(); ++i) {
        RECT r = model.ItemRect(i, client.right);
        if (r.top >= update.bottom)
            break;
        bool selected = model.IsSelected(i, extended);
        if (selected)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text = r;
        text.left += 2;
        DrawText(dc, model.At(i)->text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The focus rectangle goes on the current row only while focused.
        if (i == model.CurSel() && focused)
            DrawFocusRect(dc, &r);
    }
}

}  // namespace platform::ui
