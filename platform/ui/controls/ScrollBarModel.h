#pragma once
// A scroll bar apart from its window: range, page, position and the press-and-hold state machine.
// Used by the scroll-bar control and by the WS_HSCROLL/WS_VSCROLL bars of any window. Its notices
// carry an SB_ code and, for the thumb, the position (item).

#include "platform/ui/controls/ControlSupport.h"

namespace platform::ui {

class ScrollBarModel {
public:
    enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };
    static constexpr UINT_PTR kRepeatTimer = 0xFFF0;

    explicit ScrollBarModel(bool vertical = true) : m_vertical(vertical) {}

    bool Vertical() const { return m_vertical; }
    // Applies the fields of info that fMask names; the position is kept inside the range. Returns
    // the new position.
    int SetInfo(const SCROLLINFO& info);
    void GetInfo(SCROLLINFO& info) const;
    int Pos() const { return m_pos; }
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    UINT Page() const { return m_page; }
    // The highest position the thumb can reach: max - page + 1 when a page is set.
    int Limit() const;
    // False when there is nothing to scroll (the window's bars hide then).
    bool CanScroll() const;
    bool Enabled() const { return m_enabled; }
    void Enable(bool enabled) { m_enabled = enabled; }

    // Geometry inside the bar's rectangle.
    RECT ArrowRect(const RECT& bar, bool first) const;
    RECT ThumbRect(const RECT& bar) const;
    Part HitTest(const RECT& bar, POINT pt) const;
    Part Pressed() const { return m_pressed; }
    bool Tracking() const { return m_pressed != Part::None; }
    int TrackPos() const { return m_trackPos; }

    // Mouse: a press scrolls once and repeats on the timer while held; the thumb drags.
    void ButtonDown(const RECT& bar, POINT pt, ControlSink& sink);
    void MouseMove(const RECT& bar, POINT pt, ControlSink& sink);
    void ButtonUp(const RECT& bar, POINT pt, ControlSink& sink);
    void TimerFired(const RECT& bar, ControlSink& sink);
    void Cancel(ControlSink& sink);
    // Keys of the scroll-bar control: arrows, page keys, Home and End.
    void Key(UINT vk, ControlSink& sink);

private:
    int Length(const RECT& bar) const { return m_vertical ? bar.bottom - bar.top : bar.right - bar.left; }
    int Thickness(const RECT& bar) const { return m_vertical ? bar.right - bar.left : bar.bottom - bar.top; }
    int ArrowSize(const RECT& bar) const;
    void Send(UINT code, ControlSink& sink, int pos = 0);
    int PosFromThumb(const RECT& bar, POINT pt) const;

    bool m_vertical;
    bool m_enabled = true;
    int m_min = 0, m_max = 100;
    UINT m_page = 0;
    int m_pos = 0;
    int m_trackPos = 0;
    Part m_pressed = Part::None;
    bool m_pointerOver = false;
    int m_grabOffset = 0;  // where the thumb was caught, along the bar
    POINT m_last{0, 0};
};

void PaintScrollBar(HDC dc, const ScrollBarModel& model, const RECT& bar);

}  // namespace platform::ui
