#pragma once
// A list box apart from its window: items with text and data (sorted when asked), one selection,
// the top row and the mouse and key machine. Notices: LBN_SELCHANGE, LBN_DBLCLK.

#include <string>
#include <vector>

#include "platform/ui/controls/ControlSupport.h"

namespace platform::ui {

class ListBoxModel {
public:
    struct Item {
        std::string text;
        ULONG_PTR data = 0;
    };

    void SetSorted(bool sorted) { m_sorted = sorted; }
    int Count() const { return static_cast<int>(m_items.size()); }
    const Item* At(int index) const { return index >= 0 && index < Count() ? &m_items[index] : nullptr; }
    // Adds at the sorted place (or the end); the index.
    int Add(const std::string& text, ULONG_PTR data = 0);
    int Insert(int index, const std::string& text, ULONG_PTR data = 0);  // -1 = the end
    bool Delete(int index);
    void Reset();
    bool SetData(int index, ULONG_PTR data);
    // The first item from after start on (wrapping) whose text begins with (or equals) text,
    // without case; -1 when none.
    int Find(const std::string& text, int start, bool exact) const;

    int CurSel() const { return m_cur; }
    bool SetCurSel(int index);  // -1 clears; false for a bad index
    int TopIndex() const { return m_top; }
    bool SetTopIndex(int top);
    void SetView(int itemHeight, int height);
    int ItemHeight() const { return m_itemHeight; }
    int VisibleCount() const;
    RECT ItemRect(int index, int width) const;
    int ItemFromPoint(POINT pt) const;  // -1 outside the items
    bool EnsureVisible(int index);

    void ButtonDown(POINT pt, ControlSink& sink);
    void MouseMove(POINT pt, ControlSink& sink);
    void ButtonUp(ControlSink& sink);
    void DoubleClick(POINT pt, ControlSink& sink);
    void KeyDown(UINT vk, ControlSink& sink);
    bool Tracking() const { return m_tracking; }

private:
    void Choose(int index, ControlSink& sink);

    std::vector<Item> m_items;
    bool m_sorted = false;
    int m_cur = -1;
    int m_top = 0;
    int m_itemHeight = 16;
    int m_height = 0;
    bool m_tracking = false;
};

// Paints the items that meet the update area (owner-drawn lists call drawItem instead).
void PaintListBox(HDC dc, const ListBoxModel& model, const RECT& client, const RECT& update, bool focused);

}  // namespace platform::ui
