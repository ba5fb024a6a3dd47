// The pointer leaving a window that tracks it and shows a tip, by moving away or by the window
// going from under it: the window hears WM_MOUSELEAVE once (not while it is being destroyed) and
// the framework's tip goes. On Xvfb, the real pointer leaving for the desktop is heard too, but
// not while the window holds the capture, nor when another program's grab takes the pointer.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/display/TestSession.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/controls/CToolTipCtrl.h"
#include "tests/platform/display/LeavingLayout.h"
#include "tests/platform/display/X11Screen.h"
#include "tests/support/ShownToolTip.h"

// Xlib's macros (None, Bool, ...) come last, after every other header.
#include <X11/Xlib.h>

#include "tests/platform/display/X11RawClient.h"

using platform::headless::TestSession;

namespace {

// Tracks the pointer as a flat toolbar does, asking again only after each leave, and is one tool
// with a tip.
class Tracker : public CWnd {
public:
    int leaves = 0;
    bool tracking = false;

protected:
    afx_msg void OnMouseMove(UINT, CPoint)
    {
        if (tracking)
            return;
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        tracking = ::TrackMouseEvent(&track) != FALSE;
    }
    afx_msg void OnMouseLeave()
    {
        tracking = false;
        ++leaves;
    }
    INT_PTR OnToolHitTest(CPoint, TOOLINFO* ti) const override
    {
        ti->hwnd = m_hWnd;
        ti->uId = 1;
        ti->lpszText = LPSTR_TEXTCALLBACK;
        GetClientRect(&ti->rect);
        return 1;
    }
    afx_msg BOOL OnToolTipText(UINT, NMHDR* header, LRESULT*)
    {
        auto* ttt = reinterpret_cast<TOOLTIPTEXT*>(header);
        std::snprintf(ttt->szText, sizeof ttt->szText, "tracker");
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Tracker, CWnd)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

}  // namespace

TEST(PointerLeaves, TheTrackingWindowHearsItOnceAndItsTipGoes)
{
    struct Case {
        const char* what;
        std::function<void(TestSession&, LeavingLayout&, Tracker& tracker)> action;
        int leaves;
    } cases[] = {
        {"onto a window beside it", [](TestSession& s, LeavingLayout& l, Tracker&) { s.MouseMove(l.other, {5, 5}); }, 1},
        {"it is hidden", [](TestSession&, LeavingLayout&, Tracker& t) { t.ShowWindow(SW_HIDE); }, 1},
        {"its parent is hidden", [](TestSession&, LeavingLayout& l, Tracker&) { l.panel.ShowWindow(SW_HIDE); }, 1},
        {"its parent is destroyed", [](TestSession&, LeavingLayout& l, Tracker&) { l.panel.DestroyWindow(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSession session;
        CWinApp app("leaves");  // pre-translation, where the framework watches the mouse
        LeavingLayout layout;
        Tracker tracker;
        layout.Create(tracker);
        tracker.EnableToolTips(TRUE);
        session.MouseMove(tracker, {20, 20});
        session.Advance(500);
        ASSERT_EQ(ShownToolTipText(session), "tracker");
        ASSERT_TRUE(tracker.tracking);

        c.action(session, layout, tracker);
        session.Advance(1000);
        EXPECT_EQ(ShownToolTipText(session), "");
        EXPECT_EQ(tracker.leaves, c.leaves);
        if (tracker.m_hWnd && c.leaves) {
            // It may ask again: back over it and away, it hears the next leave.
            tracker.ShowWindow(SW_SHOW);
            layout.panel.ShowWindow(SW_SHOW);
            session.MouseMove(tracker, {30, 20});
            session.MouseMove(layout.other, {5, 5});
            EXPECT_EQ(tracker.leaves, c.leaves + 1);
        }
        layout.top.DestroyWindow();
        ::DestroyWindow(platform::ui::FrameworkToolTip());
    }
}

TEST_F(X11Screen, AWindowTrackingThePointerHearsItLeaveForTheDesktopUnlessItHoldsTheCapture)
{
    RawClient other(server.Name());
    ASSERT_NE(other.x, nullptr);
    ::Display* x = static_cast<::Display*>(display->Connection());
    auto pointerTo = [&](int left, int top) {
        XWarpPointer(x, None, DefaultRootWindow(x), 0, 0, 0, 0, left, top);
        PumpUntilIdle(*display);
        PumpUntilIdle();
    };
    Tracker tracker;
    ASSERT_TRUE(tracker.CreateEx(0, AfxRegisterWndClass(0), "tracker", WS_POPUP | WS_VISIBLE, 20, 20, 100, 50, nullptr,
                                 nullptr));
    PumpUntilIdle(*display);
    pointerTo(50, 40);
    ASSERT_TRUE(tracker.tracking);

    // Another program takes the pointer for a moment: it never moved off the window.
    ASSERT_EQ(TryGrab(other.x), GrabSuccess);
    PumpUntilIdle(*display);
    PumpUntilIdle();
    EXPECT_EQ(tracker.leaves, 0);

    // Held as a pressed button holds it, the window keeps the pointer wherever it goes.
    ::SetCapture(tracker);
    pointerTo(200, 200);
    EXPECT_EQ(tracker.leaves, 0);
    ::ReleaseCapture();

    pointerTo(50, 40);
    pointerTo(200, 200);
    EXPECT_EQ(tracker.leaves, 1);
    tracker.DestroyWindow();
}
