/*
 * Keeps a header control's items in insertion order in m_items and their display order in m_order,
 * which lists item indices. It also runs the mouse state machine for clicks and divider drags.
 * Insert, Delete and Set renumber m_order whenever indices shift. ItemRect and HitTest walk
 * m_order from -m_scroll, adding widths. ButtonDown starts either a press or a track, MouseMove
 * turns pointer motion into SetWidth calls, and ButtonUp or Cancel ends whichever is active, with
 * notices, repaints and capture requests going to the caller's ControlSink. PaintHeaderItem draws
 * one item from an Item alone.
 */
#include "platform/ui/controls/HeaderModel.h"

#include <algorithm>

namespace platform::ui {

// Inserts a default Item, then applies the caller's fields through Set with HDI_ORDER stripped,
// because the order slot is placed here. Order entries at or past index are bumped first so they
// still name the same items. Example: order {1,0}, insert at 1 without HDI_ORDER gives {2,0}, then
// {2,0,1}, so the new item is drawn last.
int HeaderModel::Insert(int index, const HDITEM& item)
{
    // An out-of-range index is clamped, so -5 inserts first and anything past Count() appends; the
    // return value tells the caller where the item landed.
    index = std::clamp(index, 0, Count());
    Item it;
    m_items.insert(m_items.begin() + index, it);
    for (int& o : m_order)
        if (o >= index)
            ++o;
    // m_order still lacks the new entry here, so Count() - 1 is its end position and the clamp
    // keeps iOrder inside the valid insert range.
    int order = (item.mask & HDI_ORDER) ? std::clamp(item.iOrder, 0, Count() - 1) : Count() - 1;
    m_order.insert(m_order.begin() + order, index);
    HDITEM copy = item;
    copy.mask &= ~HDI_ORDER;
    Set(index, copy);
    return index;
}

bool HeaderModel::Delete(int index)
{
    if (index < 0 || index >= Count())
        return false;
    m_items.erase(m_items.begin() + index);
    // Drops the deleted index from the display order, then closes the gap by lowering every larger
    // index, so entries keep naming the same items.
    m_order.erase(std::remove(m_order.begin(), m_order.end(), index), m_order.end());
    for (int& o : m_order)
        if (o > index)
            --o;
    return true;
}

bool HeaderModel::Set(int index, const HDITEM& item)
{
    if (index < 0 || index >= Count())
        return false;
    Item& it = m_items[index];
    if (item.mask & HDI_WIDTH)
        it.width = std::max(0, item.cxy);
    // LPSTR_TEXTCALLBACK leaves the stored text unchanged, and a null pointer stores an empty
    // string.
    if ((item.mask & HDI_TEXT) && item.pszText != LPSTR_TEXTCALLBACK)
        it.text = item.pszText ? item.pszText : "";
    if (item.mask & HDI_FORMAT)
        it.format = item.fmt;
    if (item.mask & HDI_BITMAP)
        it.bitmap = item.hbm;
    if (item.mask & HDI_IMAGE)
        it.image = item.iImage;
    if (item.mask & HDI_LPARAM)
        it.lParam = item.lParam;
    if (item.mask & HDI_ORDER) {
        m_order.erase(std::remove(m_order.begin(), m_order.end(), index), m_order.end());
        // After the erase, m_order holds Count() - 1 entries, so clamping to Count() - 1 still
        // allows placing the item last.
        m_order.insert(m_order.begin() + std::clamp(item.iOrder, 0, Count() - 1), index);
    }
    return true;
}

bool HeaderModel::Get(int index, HDITEM& item) const
{
    if (index < 0 || index >= Count())
        return false;
    const Item& it = m_items[index];
    if (item.mask & HDI_WIDTH)
        item.cxy = it.width;
    if (item.mask & HDI_TEXT)
        CopyToBuffer(it.text, item.pszText, item.cchTextMax);
    if (item.mask & HDI_FORMAT)
        item.fmt = it.format;
    if (item.mask & HDI_BITMAP)
        item.hbm = it.bitmap;
    if (item.mask & HDI_IMAGE)
        item.iImage = it.image;
    if (item.mask & HDI_LPARAM)
        item.lParam = it.lParam;
    if (item.mask & HDI_ORDER)
        item.iOrder = static_cast<int>(std::find(m_order.begin(), m_order.end(), index) - m_order.begin());
    return true;
}

// n.key carries the proposed width. A nonzero Notify result vetoes the change and leaves the width
// as it was; otherwise HDN_ITEMCHANGED follows and the whole control is repainted.
bool HeaderModel::SetWidth(int index, int width, ControlSink& sink)
{
    if (index < 0 || index >= Count())
        return false;
    Notice n;
    n.code = HDN_ITEMCHANGING;
    n.item = index;
    n.key = static_cast<UINT>(std::max(0, width));
    if (sink.Notify(n))
        return false;
    m_items[index].width = std::max(0, width);
    n.code = HDN_ITEMCHANGED;
    sink.Notify(n);
    sink.Invalidate(nullptr);
    return true;
}

bool HeaderModel::SetOrder(const std::vector<int>& order)
{
    // Accepts only a permutation of 0..Count()-1. The sorted copy must read 0,1,2,…, so {0,0,2}
    // fails at i = 1.
    if (static_cast<int>(order.size()) != Count())
        return false;
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < Count(); ++i)
        if (sorted[i] != i)
            return false;
    m_order = order;
    return true;
}

RECT HeaderModel::ItemRect(int index, int height) const
{
    // Items are laid out left to right in display order, starting at -m_scroll. Example: widths 50
    // and 80, order {1,0}, scroll 10 puts item 1 at -10..70 and item 0 at 70..120. An index
    // missing from m_order gives an empty rectangle.
    int x = -m_scroll;
    for (int i : m_order) {
        if (i == index)
            return RECT{x, 0, x + m_items[i].width, height};
        x += m_items[i].width;
    }
    return RECT{0, 0, 0, 0};
}

int HeaderModel::TotalWidth() const
{
    int total = 0;
    for (const Item& it : m_items)
        total += it.width;
    return total;
}

int HeaderModel::HitTest(POINT pt, int height, UINT& flags) const
{
    flags = HHT_NOWHERE;
    if (pt.y < 0 || pt.y >= height)
        return -1;
    // A divider belongs to the item on its left; the last one that is near wins, so a column
    // dragged to zero width can be widened again.
    int x = -m_scroll;
    int divider = -1;
    for (int i : m_order) {
        // Each divider sits at the running right edge of an item, and it can be grabbed within
        // kDividerGrip pixels on either side.
        x += m_items[i].width;
        if (pt.x >= x - kDividerGrip && pt.x < x + kDividerGrip)
            divider = i;
    }
    if (divider >= 0) {
        flags = HHT_ONDIVIDER;
        return divider;
    }
    // Item rectangles do not overlap and zero-width ones are empty, so trying items in index order
    // finds the same item as display order would.
    for (int i = 0; i < Count(); ++i) {
        RECT r = ItemRect(i, height);
        if (PtInRect(&r, pt)) {
            flags = HHT_ONHEADER;
            return i;
        }
    }
    return -1;
}

// A press on a divider starts tracking unless HDN_BEGINTRACK is vetoed; a press elsewhere marks
// the item pressed and repaints. Capture is taken in both cases so moves and the release arrive
// even outside the control.
void HeaderModel::ButtonDown(POINT pt, int height, ControlSink& sink)
{
    UINT flags;
    int item = HitTest(pt, height, flags);
    if (item < 0)
        return;
    if (flags == HHT_ONDIVIDER) {
        Notice n;
        n.code = HDN_BEGINTRACK;
        n.item = item;
        if (sink.Notify(n))
            return;
        m_tracking = item;
        // Keeps the pointer's distance from the divider so the edge does not jump: a right edge of
        // 180 pressed at 182 gives -2.
        m_trackOffset = ItemRect(item, height).right - pt.x;
    } else {
        m_pressed = item;
        sink.Invalidate(nullptr);
    }
    sink.Capture(true);
}

void HeaderModel::MouseMove(POINT pt, int height, ControlSink& sink)
{
    if (m_tracking < 0)
        return;
    // Width is the pointer plus the offset minus the item's left edge. With left 100 and offset
    // -2, a pointer at 222 gives 120; a drag past the left edge gives 0.
    int width = std::max(0, pt.x + m_trackOffset - static_cast<int>(ItemRect(m_tracking, height).left));
    Notice n;
    n.code = HDN_TRACK;
    n.item = m_tracking;
    n.key = static_cast<UINT>(width);
    // A nonzero HDN_TRACK result skips only this step's resize; tracking continues.
    if (!sink.Notify(n))
        SetWidth(m_tracking, width, sink);
}

void HeaderModel::ButtonUp(POINT pt, int height, ControlSink& sink)
{
    if (m_tracking >= 0) {
        int item = m_tracking;
        // Cleared before the notice, so Tracking() already reads -1 while HDN_ENDTRACK, carrying
        // the final width, is handled.
        m_tracking = -1;
        Notice n;
        n.code = HDN_ENDTRACK;
        n.item = item;
        n.key = static_cast<UINT>(m_items[item].width);
        sink.Notify(n);
        sink.Capture(false);
        return;
    }
    if (m_pressed < 0)
        return;
    int item = m_pressed;
    m_pressed = -1;
    sink.Capture(false);
    sink.Invalidate(nullptr);
    UINT flags;
    // The click counts only if released over the same item's body, not on a divider; releasing
    // elsewhere just clears the press.
    if (HitTest(pt, height, flags) == item && flags == HHT_ONHEADER) {
        Notice n;
        n.code = HDN_ITEMCLICK;
        n.item = item;
        sink.Notify(n);
    }
}

// Ends a drag with HDN_ENDTRACK at the current width, keeping any widths already applied, and
// drops a press without sending HDN_ITEMCLICK.
void HeaderModel::Cancel(ControlSink& sink)
{
    if (m_tracking >= 0) {
        Notice n;
        n.code = HDN_ENDTRACK;
        n.item = m_tracking;
        n.key = static_cast<UINT>(m_items[m_tracking].width);
        m_tracking = -1;
        sink.Notify(n);
    }
    if (m_pressed >= 0) {
        m_pressed = -1;
        sink.Invalidate(nullptr);
    }
}

HeaderColors DefaultHeaderColors()
{
    // The four system button colours fill HeaderColors' fields in declaration order: face, text,
    // highlight, shadow.
    return {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNHIGHLIGHT),
            GetSysColor(COLOR_BTNSHADOW)};
}

void PaintHeaderItem(HDC dc, const HeaderModel::Item& item, const RECT& rect, bool pressed, HIMAGELIST images,
                     const HeaderColors& colors)
{
    RECT r = rect;
    HBRUSH face = CreateSolidBrush(colors.face);
    FillRect(dc, &r, face);
    DeleteObject(face);
    // BF_ADJUST shrinks r to inside the edge. The 4-pixel inset and the 1-pixel shift when pressed
    // then place the content.
    DrawEdge(dc, &r, pressed ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT | BF_ADJUST);
    InflateRect(&r, -4, 0);
    if (pressed)
        OffsetRect(&r, 1, 1);
    // An image is drawn only when the format asks for one, an image list is given and the index is
    // not negative. It is centred vertically, and the text starts 2 pixels past it.
    if ((item.format & HDF_IMAGE) && images && item.image >= 0) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(images, &cx, &cy);
        ImageList_Draw(images, item.image, dc, r.left, r.top + (r.bottom - r.top - cy) / 2, ILD_TRANSPARENT);
        r.left += cx + 2;
    }
    if (item.format & HDF_STRING) {
        // Justification bits other than right or centre fall back to left alignment.
        UINT align = (item.format & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                     : (item.format & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                       : DT_LEFT;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colors.text);
        DrawText(dc, item.text.c_str(), -1, &r, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
}

}  // namespace platform::ui
