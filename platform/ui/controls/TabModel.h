#pragma once
// A tab control apart from its window: one row of tabs on top, the selection (the user's changes
// ask first with TCN_SELCHANGING, then tell with TCN_SELCHANGE; TCM_SETCURSEL tells nobody), hot
// tracking, hit tests and the page area.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls/ControlSupport.h"

namespace platform::ui {

class TabModel {
public:
    struct Item {
        std::string text;
        int image = -1;
        LPARAM lParam = 0;
        DWORD state = 0;
        int width = 0;  // laid out
    };
    using Measure = std::function<int(const std::string&)>;

    int Count() const { return static_cast<int>(m_items.size()); }
    const Item* At(int index) const { return index >= 0 && index < Count() ? &m_items[index] : nullptr; }
    int Insert(int index, const TCITEM& item);
    bool Set(int index, const TCITEM& item);
    bool Get(int index, TCITEM& item) const;
    bool Delete(int index);
    void DeleteAll();

    int CurSel() const { return m_cur; }
    int SetCurSel(int index);  // the previous selection, or -1 when index is bad
    int Hot() const { return m_hot; }

    // Widths from the text (and image), or all fixed; rowHeight is the tabs' height.
    void Layout(const Measure& measure, int imageWidth, int rowHeight, int fixedWidth);
    int RowHeight() const { return m_rowHeight; }
    RECT ItemRect(int index) const;
    int HitTest(POINT pt, UINT& flags) const;
    // TCM_ADJUSTRECT: the page area of a window rectangle (larger = FALSE), or back.
    RECT AdjustRect(bool larger, RECT r) const;

    void ButtonDown(POINT pt, ControlSink& sink);
    void ButtonUp(POINT pt, ControlSink& sink);
    void MouseMove(POINT pt, bool hotTrack, ControlSink& sink);
    void KeyDown(UINT vk, ControlSink& sink);

private:
    bool Select(int index, ControlSink& sink);

    std::vector<Item> m_items;
    int m_cur = -1;
    int m_hot = -1;
    int m_rowHeight = 20;
    bool m_pressed = false;
};

// Paints the page frame and every tab but owner-drawn ones (drawTab is called for those).
void PaintTabs(HDC dc, const TabModel& model, const RECT& client, HIMAGELIST images, bool hotTrack,
               const std::function<void(int index, const RECT& rect)>& ownerDraw);

}  // namespace platform::ui
