/*
 * Keeps a scroll bar's range, page and position apart from any window, and turns mouse presses,
 * drags, timer ticks and keys into SB_ notices sent through a ControlSink. SetInfo and GetInfo
 * read and write the range state, and every geometry query is worked out afresh from that state
 * and the bar rectangle the caller passes in. A press stores the pressed part and asks for
 * capture. The following moves, timer ticks and the release or cancel act on that part until
 * m_pressed returns to None. PaintScrollBar draws from the same geometry that HitTest uses.
 */
#include "platform/ui/controls/ScrollBarModel.h"

#include <algorithm>

namespace platform::ui {

int ScrollBarModel::SetInfo(const SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE) {
        m_min = info.nMin;
        // The upper bound is never below nMin, so a range given as 10..5 becomes 10..10.
        m_max = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE)
        m_page = std::min<UINT>(info.nPage, static_cast<UINT>(m_max - m_min + 1));
    if (info.fMask & SIF_POS)
        m_pos = info.nPos;
    // The position is clamped after every call, even one that set only the range or the page. With
    // range 0..99 and page 10, Limit is 90, so a position of 95 becomes 90. When the page covers
    // the whole range, Limit is 0 and the position becomes 0.
    m_pos = std::clamp(m_pos, m_min, std::max(m_min, Limit()));
    return m_pos;
}

void ScrollBarModel::GetInfo(SCROLLINFO& info) const
{
    if (info.fMask & SIF_RANGE) {
        info.nMin = m_min;
        info.nMax = m_max;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = m_page;
    if (info.fMask & SIF_POS)
        info.nPos = m_pos;
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = Tracking() && m_pressed == Part::Thumb ? m_trackPos : m_pos;
}

int ScrollBarModel::Limit() const { return m_page ? m_max - static_cast<int>(m_page) + 1 : m_max; }

// When the page is as long as the range, Limit equals min, so there is nothing to scroll.
bool ScrollBarModel::CanScroll() const { return m_max > m_min && Limit() > m_min; }

int ScrollBarModel::ArrowSize(const RECT& bar) const
{
    // Each arrow is square, but shrinks when the bar is too short for two arrows. A bar 16 thick
    // and 30 long gets 15-pixel arrows.
    return std::min(Thickness(bar), Length(bar) / 2);
}

RECT ScrollBarModel::ArrowRect(const RECT& bar, bool first) const
{
    int a = ArrowSize(bar);
    if (m_vertical)
        return first ? RECT{bar.left, bar.top, bar.right, bar.top + a} : RECT{bar.left, bar.bottom - a, bar.right, bar.bottom};
    return first ? RECT{bar.left, bar.top, bar.left + a, bar.bottom} : RECT{bar.right - a, bar.top, bar.right, bar.bottom};
}

RECT ScrollBarModel::ThumbRect(const RECT& bar) const
{
    int a = ArrowSize(bar);
    int track = Length(bar) - 2 * a;
    int range = m_max - m_min + 1;
    // The thumb is at least 8 pixels long when a page is set. A 168-pixel track, page 10 and range
    // 100 give 168*10/100 = 16. With no page, the thumb is as long as the bar is thick.
    int thumb = m_page ? std::max(8, static_cast<int>(int64_t{track} * m_page / range)) : Thickness(bar);
    if (!CanScroll() || !m_enabled || thumb >= track)
        return RECT{0, 0, 0, 0};
    int travel = track - thumb;
    // During a drag the thumb follows the dragged position, not the committed one.
    int pos = (m_pressed == Part::Thumb) ? m_trackPos : m_pos;
    int span = Limit() - m_min;
    // With travel 152, span 90 and position 45, the offset is 152*45/90 = 76 pixels past the first
    // arrow.
    int offset = span > 0 ? static_cast<int>(int64_t{travel} * (pos - m_min) / span) : 0;
    int start = (m_vertical ? bar.top : bar.left) + a + offset;
    if (m_vertical)
        return RECT{bar.left, start, bar.right, start + thumb};
    return RECT{start, bar.top, start + thumb, bar.bottom};
}

ScrollBarModel::Part ScrollBarModel::HitTest(const RECT& bar, POINT pt) const
{
    if (!PtInRect(&bar, pt))
        return Part::None;
    // The arrows are tested before the thumb. A point in an arrow never reaches the thumb or page
    // tests.
    RECT up = ArrowRect(bar, true), down = ArrowRect(bar, false), thumb = ThumbRect(bar);
    if (PtInRect(&up, pt))
        return Part::LineUp;
    if (PtInRect(&down, pt))
        return Part::LineDown;
    if (IsRectEmpty(&thumb))
        return Part::None;
    if (PtInRect(&thumb, pt))
        return Part::Thumb;
    bool before = m_vertical ? pt.y < thumb.top : pt.x < thumb.left;
    return before ? Part::PageUp : Part::PageDown;
}

void ScrollBarModel::Send(UINT code, ControlSink& sink, int pos)
{
    Notice n;
    n.code = code;
    n.item = pos;
    sink.Notify(n);
}

int ScrollBarModel::PosFromThumb(const RECT& bar, POINT pt) const
{
    RECT thumb = ThumbRect(bar);
    int a = ArrowSize(bar);
    int thumbLength = m_vertical ? thumb.bottom - thumb.top : thumb.right - thumb.left;
    int travel = Length(bar) - 2 * a - thumbLength;
    // Subtracting the grab offset keeps the point where the thumb was caught under the pointer
    // while it moves.
    int along = (m_vertical ? pt.y - bar.top : pt.x - bar.left) - a - m_grabOffset;
    if (travel <= 0)
        return m_min;
    int span = Limit() - m_min;
    // Adding travel/2 rounds to the nearest position. With along 76, span 90 and travel 152, the
    // result is (6840+76)/152 = 45.
    int pos = m_min + static_cast<int>((int64_t{along} * span + travel / 2) / travel);
    return std::clamp(pos, m_min, std::max(m_min, Limit()));
}

void ScrollBarModel::ButtonDown(const RECT& bar, POINT pt, ControlSink& sink)
{
    if (!m_enabled || !CanScroll())
        return;
    Part part = HitTest(bar, pt);
    if (part == Part::None)
        return;
    m_pressed = part;
    m_pointerOver = true;
    m_last = pt;
    sink.Capture(true);
    if (part == Part::Thumb) {
        RECT thumb = ThumbRect(bar);
        // A thumb press sends no notice. It only records where the thumb was caught and starts the
        // drag from the current position.
        m_grabOffset = m_vertical ? pt.y - thumb.top : pt.x - thumb.left;
        m_trackPos = m_pos;
        sink.Invalidate(nullptr);
        return;
    }
    // Indexed by Part's order (None, LineUp, PageUp, Thumb, PageDown, LineDown). The zeros fill
    // the slots of the two parts that never reach this line.
    static const UINT codes[] = {0, SB_LINEUP, SB_PAGEUP, 0, SB_PAGEDOWN, SB_LINEDOWN};
    Send(codes[static_cast<int>(part)], sink);
    sink.Invalidate(nullptr);
    // The first repeat waits 400 ms. TimerFired then re-arms it at 50 ms.
    sink.Timer(kRepeatTimer, 400);
}

void ScrollBarModel::MouseMove(const RECT& bar, POINT pt, ControlSink& sink)
{
    if (!Tracking())
        return;
    m_last = pt;
    if (m_pressed == Part::Thumb) {
        int pos = PosFromThumb(bar, pt);
        // SB_THUMBTRACK goes out only when the rounded position changes, not on every pixel of
        // movement.
        if (pos != m_trackPos) {
            m_trackPos = pos;
            Send(SB_THUMBTRACK, sink, pos);
            sink.Invalidate(nullptr);
        }
        return;
    }
    // For arrows and page areas, a move only records whether the pointer still lies over the
    // pressed part.
    bool over = HitTest(bar, pt) == m_pressed;
    if (over != m_pointerOver) {
        m_pointerOver = over;
        sink.Invalidate(nullptr);
    }
}

void ScrollBarModel::TimerFired(const RECT& bar, ControlSink& sink)
{
    if (!Tracking() || m_pressed == Part::Thumb) {
        sink.Timer(kRepeatTimer, 0);
        return;
    }
    // The timer stays armed while the pointer is off the part, so repeating resumes when the
    // pointer comes back.
    sink.Timer(kRepeatTimer, 50);
    // Page presses stop once the thumb has reached the pointer.
    if (HitTest(bar, m_last) != m_pressed)
        return;
    static const UINT codes[] = {0, SB_LINEUP, SB_PAGEUP, 0, SB_PAGEDOWN, SB_LINEDOWN};
    Send(codes[static_cast<int>(m_pressed)], sink);
}

void ScrollBarModel::ButtonUp(const RECT&, POINT, ControlSink& sink)
{
    if (!Tracking())
        return;
    Part part = m_pressed;
    // Tracking ends before the notices go out. Any GetInfo call made while they are handled
    // reports m_pos as the track position.
    m_pressed = Part::None;
    sink.Timer(kRepeatTimer, 0);
    if (part == Part::Thumb)
        Send(SB_THUMBPOSITION, sink, m_trackPos);
    Send(SB_ENDSCROLL, sink);
    sink.Capture(false);
    sink.Invalidate(nullptr);
}

void ScrollBarModel::Cancel(ControlSink& sink)
{
    if (!Tracking())
        return;
    // Unlike ButtonUp, no SB_THUMBPOSITION is sent, so a drag in progress is dropped and m_pos
    // stays as it was.
    m_pressed = Part::None;
    sink.Timer(kRepeatTimer, 0);
    Send(SB_ENDSCROLL, sink);
    sink.Invalidate(nullptr);
}

void ScrollBarModel::Key(UINT vk, ControlSink& sink)
{
    UINT code;
    switch (vk) {
    case 0x25: case 0x26: code = SB_LINEUP; break;     // left, up
    case 0x27: case 0x28: code = SB_LINEDOWN; break;   // right, down
    case 0x21: code = SB_PAGEUP; break;
    case 0x22: code = SB_PAGEDOWN; break;
    case 0x24: code = SB_TOP; break;
    case 0x23: code = SB_BOTTOM; break;
    default: return;
    }
    // Each recognised key sends one scroll code followed at once by SB_ENDSCROLL. Any other key
    // sends nothing.
    Send(code, sink);
    Send(SB_ENDSCROLL, sink);
}

void PaintScrollBar(HDC dc, const ScrollBarModel& model, const RECT& bar)
{
    bool active = model.Enabled() && model.CanScroll();
    bool v = model.Vertical();
    for (bool first : {true, false}) {
        RECT arrow = model.ArrowRect(bar, first);
        UINT state = v ? (first ? DFCS_SCROLLUP : DFCS_SCROLLDOWN) : (first ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT);
        auto part = first ? ScrollBarModel::Part::LineUp : ScrollBarModel::Part::LineDown;
        if (!active)
            state |= DFCS_INACTIVE;
        else if (model.Pressed() == part)
            state |= DFCS_PUSHED | DFCS_FLAT;
        DrawFrameControl(dc, &arrow, DFC_SCROLL, state);
    }
    RECT first = model.ArrowRect(bar, true), last = model.ArrowRect(bar, false);
    // The track is the strip between the two arrows. It is filled first, and the thumb is drawn on
    // top of it.
    RECT track = v ? RECT{bar.left, first.bottom, bar.right, last.top} : RECT{first.right, bar.top, last.left, bar.bottom};
    FillRect(dc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
    RECT thumb = model.ThumbRect(bar);
    if (!IsRectEmpty(&thumb)) {
        FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
    }
}

}  // namespace platform::ui
