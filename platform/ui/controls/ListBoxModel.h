#pragma once
// A list box apart from its window: items with text and data (sorted when asked), one selection
// or, with extended selection, several (Shift takes a range from the anchor, Ctrl toggles one),
// the top row and the mouse and key machine. Notices: LBN_SELCHANGE, LBN_DBLCLK.

#include <string>
#include <vector>

#include "platform/ui/controls/ControlSupport.h"

namespace platform::ui {

// How a press or key selects: the list's LBS_EXTENDEDSEL, and the modifier keys held.
struct ListBoxSelectKeys {
    bool extended = false, shift = false, control = false;
};

class ListBoxModel {
public:
    struct Item {
        std::string text;
        ULONG_PTR data = 0;
        bool selected = false;  // extended selection only
    };
    using SelectKeys = ListBoxSelectKeys;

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

    // The caret item (the only selected one without extended selection).
    int CurSel() const { return m_cur; }
    bool SetCurSel(int index);  // -1 clears; false for a bad index
    bool IsSelected(int index, bool extended) const;
    std::vector<int> SelectedItems() const;  // extended selection, in order
    bool SetSel(int index, bool on);          // -1: every item
    int TopIndex() const { return m_top; }
    bool SetTopIndex(int top);
    void SetView(int itemHeight, int height);
    int ItemHeight() const { return m_itemHeight; }
    int VisibleCount() const;
    RECT ItemRect(int index, int width) const;
    int ItemFromPoint(POINT pt) const;  // -1 outside the items
    bool EnsureVisible(int index);

    void ButtonDown(POINT pt, ControlSink& sink, SelectKeys keys = {});
    void MouseMove(POINT pt, ControlSink& sink, SelectKeys keys = {});
    void ButtonUp(ControlSink& sink);
    void DoubleClick(POINT pt, ControlSink& sink);
    void KeyDown(UINT vk, ControlSink& sink, SelectKeys keys = {});
    bool Tracking() const { return m_tracking; }

private:
    void Choose(int index, ControlSink& sink, SelectKeys keys = {});
    void Changed(int index, ControlSink& sink);

    std::vector<Item> m_items;
    bool m_sorted = false;
    int m_cur = -1;
    int m_anchor = -1;  // where a Shift range starts
    int m_top = 0;
    int m_itemHeight = 16;
    int m_height = 0;
    bool m_tracking = false;
};

// Paints the items that meet the update area (owner-drawn lists call drawItem instead).
void PaintListBox(HDC dc, const ListBoxModel& model, const RECT& client, const RECT& update, bool focused,
                  bool extended = false);

}  // namespace platform::ui
