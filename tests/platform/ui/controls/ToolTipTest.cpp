// Tooltips: the wait-show-hide machine as a script, and the framework asking a window's
// OnToolHitTest and its TTN_NEEDTEXT answer on the fake clock.

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/display/TestSession.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/controls/CToolTipCtrl.h"
#include "platform/ui/controls/ToolTipModel.h"
#include "tests/platform/ui/controls/RecordingSink.h"
#include "tests/support/ShownToolTip.h"

using platform::headless::TestSession;
using platform::ui::ToolTipModel;
using trov::test::RecordingSink;

TEST(ToolTipModel, WaitsShowsAndHides)
{
    ToolTipModel m;
    HWND window = reinterpret_cast<HWND>(0x10);
    TOOLINFO a{sizeof(TOOLINFO), 0, window, 1, {0, 0, 50, 50}, nullptr, const_cast<LPSTR>("left"), 0, nullptr};
    TOOLINFO b{sizeof(TOOLINFO), 0, window, 2, {50, 0, 100, 50}, nullptr, LPSTR_TEXTCALLBACK, 0, nullptr};
    m.AddTool(a);
    m.AddTool(b);
    RecordingSink sink;
    m.Relay(WM_MOUSEMOVE, window, {10, 10}, sink);
    EXPECT_EQ(sink.events.back(), "timer1=500");
    const ToolTipModel::Tool* shown = m.TimerFired(sink);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, "left");
    m.Relay(WM_MOUSEMOVE, window, {12, 10}, sink);  // resting on the same tool
    EXPECT_TRUE(m.Shown());
    m.Relay(WM_LBUTTONDOWN, window, {12, 10}, sink);  // a click hides it
    EXPECT_FALSE(m.Shown());
    sink.Clear();
    m.Relay(WM_MOUSEMOVE, window, {14, 10}, sink);
    EXPECT_TRUE(sink.events.empty());  // no new wait: it does not come back on the same tool
    m.Relay(WM_MOUSEMOVE, window, {60, 10}, sink);  // another tool: wait again
    EXPECT_EQ(sink.events.back(), "timer1=500");
    ASSERT_NE(m.TimerFired(sink), nullptr);
    EXPECT_TRUE(m.Current()->callback);
    m.Activate(false, sink);
    EXPECT_FALSE(m.Shown());
}

namespace {
class Grid : public CWnd {
public:
    int asked = 0;

protected:
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override
    {
        if (point.x >= 100)
            return -1;
        ti->hwnd = m_hWnd;
        ti->uId = 1000 + point.y / 20;
        ti->lpszText = LPSTR_TEXTCALLBACK;
        GetClientRect(&ti->rect);
        return static_cast<INT_PTR>(ti->uId);
    }
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT*)
    {
        ++asked;
        auto* ttt = reinterpret_cast<TOOLTIPTEXT*>(header);
        std::snprintf(ttt->szText, sizeof ttt->szText, "row %u", id - 1000);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Grid, CWnd)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()
}  // namespace

TEST(ToolTips, TheFrameworkAsksTheWindowAfterTheDelay)
{
    TestSession session;
    CWinApp app("tips");  // pre-translation, where the framework watches the mouse, is the application's
    Grid grid;
    grid.CreateEx(0, AfxRegisterWndClass(0), "grid", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
    grid.EnableToolTips(TRUE);
    session.MouseMove(grid, CPoint(20, 45));
    EXPECT_EQ(grid.asked, 0);
    session.Advance(499);
    EXPECT_EQ(grid.asked, 0);
    session.Advance(1);
    EXPECT_EQ(grid.asked, 1);
    EXPECT_EQ(ShownToolTipText(session), "row 2");
    HWND tip = platform::ui::FrameworkToolTip();
    // Leaving every tool hides it.
    session.MouseMove(grid, CPoint(200, 45));
    EXPECT_FALSE(IsWindowVisible(tip));
    grid.DestroyWindow();
    DestroyWindow(tip);  // the thread's tooltip lives on otherwise, as in the program
}

TEST(ToolTips, AWindowGivenTheHandleOfOneThatHadThemHasNone)
{
    const auto make = [](Grid& grid) {
        grid.CreateEx(0, AfxRegisterWndClass(0), "grid", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
    };
    HWND earlier = nullptr;
    {
        TestSession session;
        CWinApp app("tips");
        Grid grid;
        make(grid);
        grid.EnableToolTips(TRUE);
        earlier = grid.m_hWnd;
        grid.DestroyWindow();
    }
    // A new session starts the handles over, as for the next test in the same process.
    TestSession session;
    CWinApp app("tips");
    Grid grid;
    make(grid);
    ASSERT_EQ(grid.m_hWnd, earlier);
    session.MouseMove(grid, CPoint(20, 45));
    session.Advance(500);
    EXPECT_EQ(grid.asked, 0);
    EXPECT_EQ(platform::ui::FrameworkToolTip(), nullptr);
    grid.DestroyWindow();
}
