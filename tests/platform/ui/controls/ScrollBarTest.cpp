// Scroll bars: the model's press, repeat and thumb scripts; a window's own bars and the control.

#include <gtest/gtest.h>

#include "platform/display/TestSession.h"
#include "platform/ui/controls/CScrollBar.h"
#include "platform/ui/controls/ScrollBarModel.h"
#include "tests/platform/ui/controls/RecordingSink.h"

using platform::headless::TestSession;
using platform::ui::ScrollBarModel;
using trov::test::N;
using trov::test::RecordingSink;

namespace {

// A vertical bar 17 wide and 117 long: arrows of 17, a track of 83.
constexpr RECT kBar{0, 0, 17, 117};

ScrollBarModel Bar(int min, int max, UINT page, int pos)
{
    ScrollBarModel model(true);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, min, max, page, pos, 0};
    model.SetInfo(info);
    return model;
}

}  // namespace

// Each case starts a fresh model with range 0..99 and page 10, so the largest position is 99 - 10
// + 1 = 90. Only the pos differs, which puts the thumb at the top of the track (0) or the bottom
// (90) before the clicks at y 60 or y 30.
TEST(ScrollBarModel, PressScripts)
{
    struct Step {
        char what;  // d = down, m = move, u = up, t = repeat timer
        POINT pt;
    };
    struct Case {
        const char* name;
        int pos;
        std::vector<Step> steps;
        std::vector<std::string> notices;
    };
    // Each script ends with SB_ENDSCROLL on release. The number after the colon is the thumb
    // position for the two thumb notices and 0 for the others. In the drag cases, the 37-pixel
    // move from y 20 to y 57 maps to 44, and a move far past the track stops at 90.
    const Case cases[] = {
        {"line up", 50, {{'d', {8, 5}}, {'u', {8, 5}}}, {N(SB_LINEUP, 0), N(SB_ENDSCROLL, 0)}},
        {"line down repeats while held", 50, {{'d', {8, 110}}, {'t', {}}, {'u', {8, 110}}},
         {N(SB_LINEDOWN, 0), N(SB_LINEDOWN, 0), N(SB_ENDSCROLL, 0)}},
        {"page below the thumb", 0, {{'d', {8, 60}}, {'u', {8, 60}}}, {N(SB_PAGEDOWN, 0), N(SB_ENDSCROLL, 0)}},
        {"page above the thumb", 90, {{'d', {8, 30}}, {'u', {8, 30}}}, {N(SB_PAGEUP, 0), N(SB_ENDSCROLL, 0)}},
        {"thumb drag tracks, then sets the position", 0, {{'d', {8, 20}}, {'m', {8, 57}}, {'u', {8, 57}}},
         {N(SB_THUMBTRACK, 44), N(SB_THUMBPOSITION, 44), N(SB_ENDSCROLL, 0)}},
        {"thumb dragged past the end stops at the limit", 0, {{'d', {8, 20}}, {'m', {8, 300}}, {'u', {8, 300}}},
         {N(SB_THUMBTRACK, 90), N(SB_THUMBPOSITION, 90), N(SB_ENDSCROLL, 0)}},
    };
    // A new model and sink for every case keep tracking state and recorded events from one script
    // out of the next.
    for (const Case& c : cases) {
        ScrollBarModel model = Bar(0, 99, 10, c.pos);
        RecordingSink sink;
        for (const Step& s : c.steps) {
            switch (s.what) {
            case 'd': model.ButtonDown(kBar, s.pt, sink); break;
            case 'm': model.MouseMove(kBar, s.pt, sink); break;
            case 'u': model.ButtonUp(kBar, s.pt, sink); break;
            // The 't' step stands for the repeat timer firing while the arrow is still held, which
            // is what produces the second SB_LINEDOWN.
            case 't': model.TimerFired(kBar, sink); break;
            }
        }
        // Notices() drops the capture, release and timer entries, so only the notification order
        // is compared.
        EXPECT_EQ(sink.Notices(), c.notices) << c.name;
        // Every script ends with a release, after which the model must have let go of tracking.
        EXPECT_FALSE(model.Tracking()) << c.name;
    }
}

// SetInfo clamps the position: 500 becomes max - page + 1 = 99 - 10 + 1 = 90.
TEST(ScrollBarModel, RangeRulesAndNothingToScroll)
{
    ScrollBarModel model = Bar(0, 99, 10, 500);
    EXPECT_EQ(model.Pos(), 90);  // clamped to max - page + 1
    EXPECT_EQ(model.Limit(), 90);
    // A page of 10 over the range 0..9 gives a limit of 9 - 10 + 1 = 0, equal to the minimum, so
    // nothing can scroll.
    ScrollBarModel empty = Bar(0, 9, 10, 0);
    EXPECT_FALSE(empty.CanScroll());
    RecordingSink sink;
    empty.ButtonDown(kBar, {8, 5}, sink);
    // All events are checked, not just notices, so a press on such a bar must not even take
    // capture or start a timer.
    EXPECT_TRUE(sink.events.empty());
}

namespace {

// Shared by every Scrolled window in this file; each test clears it before use.
std::vector<std::string> g_log;

// Logs each WM_VSCROLL as "own" when no control pointer comes with it (the window's own bar) or as
// "ctl" when a scroll bar control sent it, followed by code:pos.
class Scrolled : public CWnd {
protected:
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar)
    {
        g_log.push_back((bar ? "ctl " : "own ") + std::to_string(code) + ":" + std::to_string(pos));
    }
    // Counts system colour notifications; the test below expects one entry for each window per
    // change.
    afx_msg void OnSysColorChange() { g_log.push_back("colors"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Scrolled, CWnd)
ON_WM_VSCROLL()
ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

}  // namespace

TEST(ScrollBars, WindowBarsShowWithARangeAndScrollTheirWindow)
{
    TestSession session;
    g_log.clear();
    Scrolled top;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    Scrolled child;
    // A 100 by 100 child without border styles, so its client width starts equal to its window
    // width.
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), "list", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 110), &top, 1));
    CRect client;
    child.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 100);

    // The range 0..99 with a page of 10 can scroll, which is what makes the window add WS_VSCROLL.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 5, 0};
    child.SetScrollInfo(SB_VERT, &info);
    EXPECT_TRUE(child.GetStyle() & WS_VSCROLL);
    child.GetClientRect(&client);
    // The shown bar takes its width out of the client area.
    EXPECT_EQ(client.Width(), 100 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(child.GetScrollPos(SB_VERT), 5);
    EXPECT_EQ(child.GetScrollLimit(SB_VERT), 90);
    session.Pump();

    // The down arrow lies right of the client area, at the bottom.
    session.Click(child, CPoint(client.Width() + 8, client.Height() - 5));
    // SB_LINEDOWN (1) and then SB_ENDSCROLL (8) arrive from the window's own bar, so no control
    // pointer is passed and the entries read "own".
    EXPECT_EQ(g_log, (std::vector<std::string>{"own 1:0", "own 8:0"}));

    // A page as large as the range leaves nothing to scroll: the bar hides.
    info = SCROLLINFO{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, 100, 0, 0};
    // Only the page changes, and it now covers the whole range, so the window drops WS_VSCROLL
    // again.
    child.SetScrollInfo(SB_VERT, &info);
    EXPECT_FALSE(child.GetStyle() & WS_VSCROLL);

    // A system colour change reaches every window, parents first.
    g_log.clear();
    platform::gdi::SetSysColorForTest(COLOR_WINDOW, RGB(250, 250, 250));
    platform::gdi::SetSysColorForTest(COLOR_WINDOW, RGB(255, 255, 255));
    // Two changes reach both windows, which gives four identical entries; the check counts
    // deliveries, not their order.
    EXPECT_EQ(g_log, (std::vector<std::string>{"colors", "colors", "colors", "colors"}));
    top.DestroyWindow();
}

// The control reports to its parent with itself as the bar pointer, so the entries read "ctl". A
// click at (8, 5) on the up arrow gives SB_LINEUP (0) and then SB_ENDSCROLL (8).
TEST(ScrollBars, TheControlNotifiesItsParentWithItself)
{
    TestSession session;
    g_log.clear();
    Scrolled top;
    top.CreateEx(0, AfxRegisterWndClass(0), "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
    CScrollBar bar;
    // The same 17 by 117 size as kBar, so the geometry matches the model scripts.
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 17, 117), &top, 7));
    bar.SetScrollRange(0, 99);
    bar.SetScrollPos(40);
    EXPECT_EQ(bar.GetScrollPos(), 40);
    session.Click(bar, CPoint(8, 5));
    EXPECT_EQ(g_log, (std::vector<std::string>{"ctl 0:0", "ctl 8:0"}));
    // The painter: arrows, track and thumb.
    auto& recorder = session.RecordPaints(bar);
    // Invalidate followed by Pump gives the recorder one full paint to count.
    bar.Invalidate();
    session.Pump();
    EXPECT_EQ(recorder.Named("DrawFrameControl").size(), 2u);
    top.DestroyWindow();
}

namespace {
// A window whose vertical bar is a control of its own.
class WithBarControl : public CWnd {
public:
    CScrollBar bar;
    // The method is const but has to hand out a mutable pointer to the member, hence the
    // const_cast. Every other bar returns null and keeps its usual handling.
    CScrollBar* GetScrollBarCtrl(int which) const override
    {
        return which == SB_VERT ? const_cast<CScrollBar*>(&bar) : nullptr;
    }
};
}  // namespace

// Range 0..20 with page 7 gives a limit of 20 - 7 + 1 = 14. A position of 30 set through the
// window is clamped to it on the control.
TEST(ScrollBars, AWindowsScrollMembersActOnTheControlThatStandsForItsBar)
{
    TestSession session;
    WithBarControl top;
    top.CreateEx(0, AfxRegisterWndClass(0), "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
    ASSERT_TRUE(top.bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 11, 117), &top, 7));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 20, 7, 3, 0};
    top.SetScrollInfo(SB_VERT, &info);
    // SetScrollInfo called on the window landed on the control.
    EXPECT_EQ(top.bar.GetScrollPos(), 3);
    top.SetScrollPos(SB_VERT, 30);
    EXPECT_EQ(top.GetScrollPos(SB_VERT), 14);  // the last page starts at 20 - 7 + 1
    EXPECT_EQ(top.GetScrollLimit(SB_VERT), 14);
    EXPECT_FALSE(top.GetStyle() & WS_VSCROLL);  // the window's own bar stays away
    top.DestroyWindow();
}
