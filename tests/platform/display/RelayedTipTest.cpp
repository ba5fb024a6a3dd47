// A window that creates its own tooltip control and relays the mouse to it from its
// PreTranslateMessage, feeding it the text of what lies under the pointer: once shown, the tip goes
// when the pointer leaves the window or the window goes from under it, shows nothing for an empty
// text, and shows a new text at once.

#include <gtest/gtest.h>

#include <functional>

#include "platform/display/TestSession.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Input.h"
#include "platform/ui/controls/CToolTipCtrl.h"
#include "tests/platform/display/LeavingLayout.h"
#include "tests/support/ShownToolTip.h"

using platform::headless::TestSession;

namespace {

// Two values with a gap between them, as bars of a graph are: "first" left of x 30, nothing up to
// x 60, "second" from there.
class Relaying : public CWnd {
public:
    CToolTipCtrl tip;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        if (CWnd::OnCreate(cs) == -1)
            return -1;
        tip.Create(this);
        tip.AddTool(this, "first");
        return 0;
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        tip.RelayEvent(msg);
        return CWnd::PreTranslateMessage(msg);
    }
    afx_msg void OnMouseMove(UINT, CPoint pt)
    {
        tip.UpdateTipText(pt.x < 30 ? "first" : pt.x < 60 ? "" : "second", this);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Relaying, CWnd)
ON_WM_CREATE()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

}  // namespace

TEST(RelayedTip, GoesWhenThePointerLeavesOrTheWindowHidesAndNeverShowsAnOldText)
{
    struct Case {
        const char* what;
        std::function<void(TestSession&, LeavingLayout&, Relaying&)> action;
        const char* shown;
    } cases[] = {
        {"onto a window beside it", [](TestSession& s, LeavingLayout& l, Relaying&) { s.MouseMove(l.other, {5, 5}); }, ""},
        // What the display queues when the pointer leaves every window of ours.
        {"for the desktop",
         [](TestSession& s, LeavingLayout&, Relaying&) {
             platform::ui::QueuePointerLeft({900, 700});
             s.Pump();
         },
         ""},
        {"it is hidden", [](TestSession&, LeavingLayout&, Relaying& r) { r.ShowWindow(SW_HIDE); }, ""},
        {"its parent is hidden", [](TestSession&, LeavingLayout& l, Relaying&) { l.panel.ShowWindow(SW_HIDE); }, ""},
        // As another tab brought to the front from the keyboard covers a view.
        {"another window comes over it, the pointer still",
         [](TestSession& s, LeavingLayout& l, Relaying&) {
             ::SetWindowPos(l.other.m_hWnd, HWND_TOP, 0, 0, 300, 200, 0);
             s.Advance(200);
         },
         ""},
        // The key goes to the window with the focus, not to the one relaying to the tip.
        {"a key is pressed",
         [](TestSession& s, LeavingLayout& l, Relaying&) {
             ::SetFocus(l.other.m_hWnd);
             s.Key(VK_DOWN);
         },
         ""},
        {"its text becomes empty", [](TestSession& s, LeavingLayout&, Relaying& r) { s.MouseMove(r, {45, 20}); }, ""},
        {"its text becomes another", [](TestSession& s, LeavingLayout&, Relaying& r) { s.MouseMove(r, {80, 20}); },
         "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSession session;
        CWinApp app("relayed");  // pre-translation, where the window relays the mouse
        LeavingLayout layout;
        Relaying relaying;
        layout.Create(relaying);
        session.MouseMove(relaying, {20, 20});
        session.Advance(500);
        ASSERT_EQ(ShownToolTipText(session, relaying.tip), "first");

        c.action(session, layout, relaying);
        EXPECT_EQ(ShownToolTipText(session, relaying.tip), c.shown);
        session.Advance(1000);  // nothing comes back late either
        EXPECT_EQ(ShownToolTipText(session, relaying.tip), c.shown);

        // Back on the first value, shown again, it shows after the next rest.
        layout.panel.ShowWindow(SW_SHOW);
        relaying.ShowWindow(SW_SHOW);
        ::SetWindowPos(layout.other.m_hWnd, HWND_BOTTOM, 150, 0, 150, 200, 0);
        session.MouseMove(relaying, {25, 20});
        session.Advance(500);
        EXPECT_EQ(ShownToolTipText(session, relaying.tip), "first");
        layout.top.DestroyWindow();
    }
}
