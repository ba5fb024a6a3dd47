/*
 * Holds the tabs of one row, the selected index and the hot index, and lays the tabs out left to
 * right from widths that Layout measures. TCM_ messages go to Insert, Set, Get, Delete and
 * SetCurSel, which change the items and the selection without telling the owner. Mouse and key
 * input goes through Select, which asks the owner first and then tells it. Layout must run after
 * items or sizes change, because ItemRect, HitTest and PaintTabs rely on the stored widths and row
 * height.
 */
#include "platform/ui/controls/TabModel.h"

#include <algorithm>

namespace platform::ui {

int TabModel::Insert(int index, const TCITEM& item)
{
    // Out-of-range indexes are clamped. With 3 items, -5 inserts at 0 and 99 appends at 3.
    index = std::clamp(index, 0, Count());
    m_items.insert(m_items.begin() + index, Item{});
    Set(index, item);
    // The selection follows its tab. If tab 0 is selected and a tab is inserted at 0, the
    // selection becomes 1.
    if (m_cur >= index)
        ++m_cur;
    if (m_cur < 0)
        m_cur = 0;  // the first tab is selected, as the control has always done
    return index;
}

bool TabModel::Set(int index, const TCITEM& item)
{
    if (index < 0 || index >= Count())
        return false;
    Item& it = m_items[index];
    // LPSTR_TEXTCALLBACK keeps the old text, and a null pointer stores empty text.
    if ((item.mask & TCIF_TEXT) && item.pszText != LPSTR_TEXTCALLBACK)
        it.text = item.pszText ? item.pszText : "";
    if (item.mask & TCIF_IMAGE)
        it.image = item.iImage;
    if (item.mask & TCIF_PARAM)
        it.lParam = item.lParam;
    if (item.mask & TCIF_STATE)
        it.state = (it.state & ~item.dwStateMask) | (item.dwState & item.dwStateMask);
    return true;
}

bool TabModel::Get(int index, TCITEM& item) const
{
    const Item* it = At(index);
    if (!it)
        return false;
    if (item.mask & TCIF_TEXT)
        CopyToBuffer(it->text, item.pszText, item.cchTextMax);
    if (item.mask & TCIF_IMAGE)
        item.iImage = it->image;
    if (item.mask & TCIF_PARAM)
        item.lParam = it->lParam;
    if (item.mask & TCIF_STATE)
        item.dwState = it->state & item.dwStateMask;
    return true;
}

bool TabModel::Delete(int index)
{
    if (!At(index))
        return false;
    m_items.erase(m_items.begin() + index);
    // Deleting the selected tab leaves nothing selected. Deleting a tab before it shifts the index
    // down by one.
    if (m_cur == index)
        m_cur = -1;  // no tab is selected until the owner selects one
    else if (m_cur > index)
        --m_cur;
    m_hot = -1;
    return true;
}

void TabModel::DeleteAll()
{
    m_items.clear();
    m_cur = m_hot = -1;
}

int TabModel::SetCurSel(int index)
{
    // -1 is accepted and clears the selection. Any other bad index returns -1 and changes nothing.
    if (index < -1 || index >= Count())
        return -1;
    int old = m_cur;
    m_cur = index;
    return old;
}

void TabModel::Layout(const Measure& measure, int imageWidth, int rowHeight, int fixedWidth)
{
    m_rowHeight = rowHeight;
    for (Item& it : m_items)
        it.width = fixedWidth > 0 ? fixedWidth
                                  : measure(it.text) + 12 + (it.image >= 0 && imageWidth ? imageWidth + 4 : 0);
}

RECT TabModel::ItemRect(int index) const
{
    int x = 2;
    // Tabs sit in a single row from x = 2 with no wrapping. Each tab's rectangle is the sum of the
    // widths before it, so every lookup walks the list.
    for (int i = 0; i < Count(); ++i) {
        if (i == index)
            return RECT{x, 2, x + m_items[i].width, m_rowHeight};
        x += m_items[i].width;
    }
    return RECT{0, 0, 0, 0};
}

int TabModel::HitTest(POINT pt, UINT& flags) const
{
    flags = TCHT_NOWHERE;
    for (int i = 0; i < Count(); ++i) {
        RECT r = ItemRect(i);
        // The selected tab is tested at its larger drawn size. Tabs are tested in order, so a left
        // neighbour wins any overlap with it, and the selected tab wins over its right neighbour.
        if (i == m_cur)
            InflateRect(&r, 2, 2);
        if (PtInRect(&r, pt)) {
            flags = TCHT_ONITEM;
            return i;
        }
    }
    return -1;
}

RECT TabModel::AdjustRect(bool larger, RECT r) const
{
    if (larger) {
        r.left -= 4;
        // The page lies below the tab row and 4 pixels in from each side. The larger form undoes
        // exactly that.
        r.top -= m_rowHeight + 2;
        r.right += 4;
        r.bottom += 4;
    } else {
        r.left += 4;
        r.top += m_rowHeight + 2;
        r.right -= 4;
        r.bottom -= 4;
    }
    return r;
}

bool TabModel::Select(int index, ControlSink& sink)
{
    if (index == m_cur || !At(index))
        return false;
    Notice n;
    n.code = TCN_SELCHANGING;
    // A nonzero reply to TCN_SELCHANGING cancels the change. Neither notice carries the new index.
    if (sink.Notify(n))
        return false;  // the owner refused
    m_cur = index;
    sink.Invalidate(nullptr);
    n.code = TCN_SELCHANGE;
    sink.Notify(n);
    return true;
}

void TabModel::ButtonDown(POINT pt, ControlSink& sink)
{
    UINT flags;
    int index = HitTest(pt, flags);
    // The press counts even off every tab, so the release sends NM_CLICK anywhere in the control.
    m_pressed = true;
    if (index >= 0)
        Select(index, sink);
}

void TabModel::ButtonUp(POINT, ControlSink& sink)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    Notice n;
    n.code = NM_CLICK;
    sink.Notify(n);
}

void TabModel::MouseMove(POINT pt, bool hotTrack, ControlSink& sink)
{
    if (!hotTrack)
        return;
    UINT flags;
    int hot = HitTest(pt, flags);
    // The control is repainted only when the hot tab changes.
    if (hot != m_hot) {
        m_hot = hot;
        sink.Invalidate(nullptr);
    }
}

void TabModel::KeyDown(UINT vk, ControlSink& sink)
{
    Notice key;
    key.code = TCN_KEYDOWN;
    key.key = vk;
    // TCN_KEYDOWN goes out for every key before the selection moves. With nothing selected, the
    // right key selects tab 0.
    sink.Notify(key);
    if (vk == 0x25 && m_cur > 0)  // left
        Select(m_cur - 1, sink);
    else if (vk == 0x27 && m_cur + 1 < Count())  // right
        Select(m_cur + 1, sink);
}

void PaintTabs(HDC dc, const TabModel& model, const RECT& client, HIMAGELIST images, bool hotTrack,
               const std::function<void(int, const RECT&)>& ownerDraw)
{
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    // The page frame starts below the tab row.
    RECT page{client.left, client.top + model.RowHeight(), client.right, client.bottom};
    DrawEdge(dc, &page, EDGE_RAISED, BF_RECT);
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < model.Count(); ++i) {
        RECT r = model.ItemRect(i);
        bool selected = i == model.CurSel();
        if (selected) {
            InflateRect(&r, 2, 2);
            // The selected tab is drawn 2 pixels larger on each side, less one pixel at the
            // bottom.
            r.bottom -= 1;
        }
        // Tabs lie left to right, so once one starts past the right edge, so do all that follow.
        if (r.left >= client.right)
            break;  // the rest lies beyond the control
        // For the selected tab, the erase reaches 2 pixels further down. This covers the top edge
        // of the page frame, so the tab joins the page.
        RECT erase{r.left, r.top, r.right, r.bottom + (selected ? 2 : 0)};
        FillRect(dc, &erase, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT);
        if (ownerDraw) {
            // The owner draws inside the tab's raised edge, which stays the control's.
            RECT inside{r.left + 2, r.top + 2, r.right - 2, r.bottom};
            ownerDraw(i, inside);
            continue;
        }
        const TabModel::Item& item = *model.At(i);
        RECT label = r;
        InflateRect(&label, -6, 0);
        if (images && item.image >= 0) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(images, &cx, &cy);
            // The image is centered vertically in the tab and placed at the left of the label. The
            // text then starts after the image plus 4 pixels.
            ImageList_Draw(images, item.image, dc, label.left, r.top + (r.bottom - r.top - cy) / 2, ILD_TRANSPARENT);
            label.left += cx + 4;
        }
        // Only unselected tabs take the hot colour.
        SetTextColor(dc, GetSysColor(hotTrack && i == model.Hot() && !selected ? COLOR_HOTLIGHT : COLOR_BTNTEXT));
        DrawText(dc, item.text.c_str(), -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

}  // namespace platform::ui
