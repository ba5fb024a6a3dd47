#pragma once
// A header control's items, layout and mouse state machine, apart from its window: a click on an
// item (HDN_ITEMCLICK), a drag of a divider (HDN_BEGINTRACK, HDN_TRACK, HDN_ENDTRACK, and
// HDN_ITEMCHANGING/CHANGED for the width). Items draw in the order of the order array.

#include <string>
#include <vector>

#include "platform/ui/controls/ControlSupport.h"

namespace platform::ui {

class HeaderModel {
public:
    struct Item {
        int width = 50;
        std::string text;
        int format = HDF_STRING;
        HBITMAP bitmap = nullptr;
        int image = 0;  // an item inserted without an image has image 0, as documented
        LPARAM lParam = 0;
    };
    static constexpr int kDividerGrip = 3;  // pixels either side of a divider that grab it

    int Count() const { return static_cast<int>(m_items.size()); }
    int Insert(int index, const HDITEM& item);
    bool Delete(int index);
    bool Set(int index, const HDITEM& item);
    bool Get(int index, HDITEM& item) const;
    const Item* At(int index) const { return index >= 0 && index < Count() ? &m_items[index] : nullptr; }
    // Sets a width through HDN_ITEMCHANGING (vetoable) and HDN_ITEMCHANGED.
    bool SetWidth(int index, int width, ControlSink& sink);

    const std::vector<int>& Order() const { return m_order; }
    bool SetOrder(const std::vector<int>& order);
    int OrderToIndex(int order) const { return order >= 0 && order < Count() ? m_order[order] : order; }

    // Layout: item rectangles from x = -scroll, each height tall.
    void SetScroll(int x) { m_scroll = x; }
    int Scroll() const { return m_scroll; }
    RECT ItemRect(int index, int height) const;
    int TotalWidth() const;
    // HHT_ flags and the item at a point.
    int HitTest(POINT pt, int height, UINT& flags) const;

    void ButtonDown(POINT pt, int height, ControlSink& sink);
    void MouseMove(POINT pt, int height, ControlSink& sink);
    void ButtonUp(POINT pt, int height, ControlSink& sink);
    void Cancel(ControlSink& sink);
    int Pressed() const { return m_pressed; }
    int Tracking() const { return m_tracking; }

private:
    std::vector<Item> m_items;
    std::vector<int> m_order;
    int m_scroll = 0;
    int m_pressed = -1;   // item pressed for a click
    int m_tracking = -1;  // item whose divider is dragged
    int m_trackOffset = 0;
};

struct HeaderColors {
    COLORREF face, text, highlight, shadow;
};
HeaderColors DefaultHeaderColors();
// Paints one item (background, edge, text and image) into rect.
void PaintHeaderItem(HDC dc, const HeaderModel::Item& item, const RECT& rect, bool pressed, HIMAGELIST images,
                     const HeaderColors& colors);

}  // namespace platform::ui
