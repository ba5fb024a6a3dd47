// Input through the headless session: targets, capture, double clicks, leave, focus, keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/TestSession.h"
#include "platform/ui/CWnd.h"

using platform::headless::TestSession;

namespace {

// Each Target appends one line per message it handles here, as "name what x,y"; the fixture clears
// it so a test sees only its own events.
std::vector<std::string> g_events;

class Target : public CWnd {
public:
    // When set, a left press takes the capture, so later moves and the release come to this window
    // wherever the pointer is.
    bool captureOnDown = false;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint p)
    {
        Log("down", p);
        if (captureOnDown)
            SetCapture(m_hWnd);
    }
    afx_msg void OnLButtonUp(UINT, CPoint p)
    {
        Log("up", p);
        if (GetCapture() == m_hWnd)
            ReleaseCapture();
    }
    afx_msg void OnLButtonDblClk(UINT, CPoint p) { Log("dbl", p); }
    afx_msg void OnMouseMove(UINT, CPoint p)
    {
        // Leave tracking is asked for on every move, so one WM_MOUSELEAVE follows once the pointer
        // goes off the window.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        TrackMouseEvent(&track);
        Log("move", p);
    }
    afx_msg void OnMouseLeave() { Log("leave", CPoint(0, 0)); }
    afx_msg BOOL OnMouseWheel(UINT, short delta, CPoint) { return Log("wheel", CPoint(delta, 0)), TRUE; }
    // y is 1 when Shift is down as this message is handled (GetKeyState negative), else 0: Shift+A
    // logs "key 65,1".
    afx_msg void OnKeyDown(UINT vk, UINT, UINT) { Log("key", CPoint(static_cast<int>(vk), GetKeyState(VK_SHIFT) < 0)); }
    afx_msg void OnChar(UINT ch, UINT, UINT) { Log("char", CPoint(static_cast<int>(ch), 0)); }
    afx_msg void OnSetFocus(CWnd*) { Log("setfocus", CPoint(0, 0)); }
    afx_msg void OnKillFocus(CWnd*) { Log("killfocus", CPoint(0, 0)); }
    afx_msg void OnCaptureChanged(CWnd*) { Log("capturechanged", CPoint(0, 0)); }

    void Log(const char* what, CPoint p)
    {
        CString name;
        GetWindowText(name);
        g_events.push_back(std::string(name) + " " + what + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Target, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

class Input : public ::testing::Test {
protected:
    // Only top and a have CS_DBLCLKS, so b never gets double clicks; b lies 90 to the right of a
    // in top's client area. Pumping and then clearing drops the events from creation and showing.
    Input()
    {
        g_events.clear();
        top.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "top", WS_OVERLAPPED | WS_VISIBLE, 100, 100, 200, 100,
                     nullptr, nullptr);
        a.Create(AfxRegisterWndClass(CS_DBLCLKS), "a", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 60), &top, 1);
        b.Create(AfxRegisterWndClass(0), "b", WS_CHILD | WS_VISIBLE, CRect(100, 10, 150, 60), &top, 2);
        session.Pump();
        g_events.clear();
    }
    ~Input() override { top.DestroyWindow(); }
    TestSession session;
    Target top, a, b;
};

}  // namespace

TEST_F(Input, ClicksGoToTheDeepestEnabledWindowAndDoubleClicksNeedTheClassStyle)
{
    session.Click(a.m_hWnd, {5, 6});
    EXPECT_EQ(g_events, (std::vector<std::string>{"a move 5,6", "a down 5,6", "a up 5,6"}));
    g_events.clear();
    session.Click(a.m_hWnd, {5, 6});
    // Each click logs its move first; the second quick click on a comes as a double click in place
    // of the down.
    EXPECT_EQ(g_events[1], "a dbl 5,6");
    // Too late for a double click: the clock moved on.
    session.Click(b.m_hWnd, {1, 1});
    // The 600 ms parts the first click from the second; the third follows at once, so only b's
    // class keeps it a plain down.
    session.Clock().Advance(600);
    session.Click(b.m_hWnd, {1, 1});
    g_events.clear();
    session.Click(b.m_hWnd, {1, 1});  // b's class has no CS_DBLCLKS
    EXPECT_EQ(g_events[1], "b down 1,1");

    g_events.clear();
    b.EnableWindow(FALSE);  // a disabled child lets its parent have the input
    session.Click(b.m_hWnd, {1, 1});
    // The point is moved into top's client area: b's origin is (100, 10), so b's (1, 1) becomes
    // (101, 11).
    EXPECT_EQ(g_events[1], "top down 101,11");
}

TEST_F(Input, CaptureKeepsTheMouseAndLeaveComesOnce)
{
    a.captureOnDown = true;
    session.MouseDown(a.m_hWnd, {1, 1});
    g_events.clear();
    session.MouseMove(b.m_hWnd, {0, 0});
    session.MouseUp(b.m_hWnd, {0, 0});
    // The capture keeps the move and release on a, in a's coordinates: b's (0, 0) is a's (90, 0).
    // Releasing in OnLButtonUp logs capturechanged last.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a move 90,0", "a up 90,0", "a capturechanged 0,0"}));
    EXPECT_EQ(GetCapture(), nullptr);
    g_events.clear();
    session.MouseMove(a.m_hWnd, {3, 3});
    session.MouseMove(b.m_hWnd, {3, 3});
    session.MouseMove(b.m_hWnd, {4, 4});
    // a hears leave once, before b's first move; b's second move brings no further leave for a.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a move 3,3", "a leave 0,0", "b move 3,3", "b move 4,4"}));
}

TEST_F(Input, KeysAndWheelGoToTheFocusWhichMovesOnWhenItsWindowHides)
{
    SetFocus(a.m_hWnd);
    session.Key('A', {true, false, false});
    session.Type("hé");
    session.Wheel(b.m_hWnd, {1, 1}, -1);
    // 'h' logs its key code 72 and then char 104; é has no key code, so it logs key 0 and then
    // char 233. One wheel notch down is -120, and it goes to the focus a, not to b under the
    // pointer.
    EXPECT_EQ(g_events, (std::vector<std::string>{"top killfocus 0,0", "a setfocus 0,0", "a key 65,1", "a key 72,0", "a char 104,0",
                                                  "a key 0,0", "a char 233,0", "a wheel -120,0"}));
    // Key releases Shift after the press it modified.
    EXPECT_EQ(GetKeyState(VK_SHIFT) < 0, false);
    g_events.clear();
    a.ShowWindow(SW_HIDE);
    // Hiding the focused a moves the focus to its parent.
    EXPECT_EQ(GetFocus(), top.m_hWnd);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a killfocus 0,0", "top setfocus 0,0"}));
}

// As a display sends them: each event carries the modifiers from before it, and the keys keep their side.
TEST_F(Input, LeftAndRightModifiersArriveAsTheSharedKeyWhichStaysDownWhileEitherIs)
{
    SetFocus(a.m_hWnd);
    g_events.clear();
    platform::ui::QueueKey(VK_LSHIFT, true, {}, {});
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetAsyncKeyState(VK_LSHIFT), 0);
    // The right press carries shift already down, because the left one is held from the event
    // before it.
    platform::ui::QueueKey(VK_RSHIFT, true, {}, {true, false, false});
    platform::ui::QueueKey(VK_LSHIFT, false, {}, {true, false, false});
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);  // the right one is still held
    EXPECT_EQ(GetAsyncKeyState(VK_LSHIFT), 0);
    session.Pump();
    // Both presses reach a as the shared code 16 with Shift down; Target has no handler for
    // releases.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a key 16,1", "a key 16,1"}));
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_RSHIFT), 0);
    // GetKeyState follows the messages handled so far: the left release has been handled, so its
    // high bit is clear.
    EXPECT_EQ(GetKeyState(VK_LSHIFT) & 0x8000, 0);
    platform::ui::QueueKey(VK_RSHIFT, false, {}, {true, false, false});
    session.Pump();
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
}

TEST_F(Input, TheClassCursorIsSetOverTheClientArea)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = &DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_HAND);
    wc.lpszClassName = "HandClass";
    RegisterClass(&wc);
    HWND hand = CreateWindowEx(0, "HandClass", "", WS_CHILD | WS_VISIBLE, 0, 70, 20, 20, top.m_hWnd, nullptr, nullptr,
                               nullptr);
    session.MouseMove(hand, {5, 5});
    // The cursor comes from the class of the window under the pointer.
    EXPECT_EQ(session.CurrentCursor(), LoadCursor(nullptr, IDC_HAND));
    session.MouseMove(a.m_hWnd, {5, 5});
    EXPECT_EQ(session.CurrentCursor(), LoadCursor(nullptr, IDC_ARROW));
}
