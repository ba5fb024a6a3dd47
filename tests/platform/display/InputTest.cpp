// Input through the headless session: targets, capture, double clicks, leave, focus, keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/TestSession.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/controls/AfxControls.h"

using platform::headless::TestSession;

namespace {

std::vector<std::string> g_events;

class Target : public CWnd {
public:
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
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        TrackMouseEvent(&track);
        Log("move", p);
    }
    afx_msg void OnMouseLeave() { Log("leave", CPoint(0, 0)); }
    afx_msg BOOL OnMouseWheel(UINT, short delta, CPoint) { return Log("wheel", CPoint(delta, 0)), TRUE; }
    afx_msg void OnKeyDown(UINT vk, UINT, UINT) { Log("key", CPoint(static_cast<int>(vk), GetKeyState(VK_SHIFT) < 0)); }
    afx_msg void OnChar(UINT ch, UINT, UINT) { Log("char", CPoint(static_cast<int>(ch), 0)); }
    afx_msg void OnSetFocus(CWnd*) { Log("setfocus", CPoint(0, 0)); }
    afx_msg void OnKillFocus(CWnd*) { Log("killfocus", CPoint(0, 0)); }
    afx_msg void OnCaptureChanged(CWnd*) { Log("capturechanged", CPoint(0, 0)); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        Log("command", CPoint(LOWORD(wParam), HIWORD(wParam)));
        return CWnd::OnCommand(wParam, lParam);
    }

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
    EXPECT_EQ(g_events[1], "a dbl 5,6");
    // Too late for a double click: the clock moved on.
    session.Click(b.m_hWnd, {1, 1});
    session.Clock().Advance(600);
    session.Click(b.m_hWnd, {1, 1});
    g_events.clear();
    session.Click(b.m_hWnd, {1, 1});  // b's class has no CS_DBLCLKS
    EXPECT_EQ(g_events[1], "b down 1,1");

    g_events.clear();
    b.EnableWindow(FALSE);  // a disabled child lets its parent have the input
    session.Click(b.m_hWnd, {1, 1});
    EXPECT_EQ(g_events[1], "top down 101,11");
}

TEST_F(Input, CaptureKeepsTheMouseAndLeaveComesOnce)
{
    a.captureOnDown = true;
    session.MouseDown(a.m_hWnd, {1, 1});
    g_events.clear();
    session.MouseMove(b.m_hWnd, {0, 0});
    session.MouseUp(b.m_hWnd, {0, 0});
    EXPECT_EQ(g_events, (std::vector<std::string>{"a move 90,0", "a up 90,0", "a capturechanged 0,0"}));
    EXPECT_EQ(GetCapture(), nullptr);
    g_events.clear();
    session.MouseMove(a.m_hWnd, {3, 3});
    session.MouseMove(b.m_hWnd, {3, 3});
    session.MouseMove(b.m_hWnd, {4, 4});
    EXPECT_EQ(g_events, (std::vector<std::string>{"a move 3,3", "a leave 0,0", "b move 3,3", "b move 4,4"}));
}

TEST_F(Input, KeysAndWheelGoToTheFocusWhichMovesOnWhenItsWindowHides)
{
    SetFocus(a.m_hWnd);
    session.Key('A', {true, false, false});
    session.Type("hé");
    session.Wheel(b.m_hWnd, {1, 1}, -1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"top killfocus 0,0", "a setfocus 0,0", "a key 65,1", "a key 72,0", "a char 104,0",
                                                  "a key 0,0", "a char 233,0", "a wheel -120,0"}));
    EXPECT_EQ(GetKeyState(VK_SHIFT) < 0, false);
    g_events.clear();
    a.ShowWindow(SW_HIDE);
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
    platform::ui::QueueKey(VK_RSHIFT, true, {}, {true, false, false});
    platform::ui::QueueKey(VK_LSHIFT, false, {}, {true, false, false});
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);  // the right one is still held
    EXPECT_EQ(GetAsyncKeyState(VK_LSHIFT), 0);
    session.Pump();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a key 16,1", "a key 16,1"}));
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_RSHIFT), 0);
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
    EXPECT_EQ(session.CurrentCursor(), LoadCursor(nullptr, IDC_HAND));
    session.MouseMove(a.m_hWnd, {5, 5});
    EXPECT_EQ(session.CurrentCursor(), LoadCursor(nullptr, IDC_ARROW));
}

namespace {

HWND MakeChild(const char* className, DWORD style, const RECT& r, HWND parent, int id)
{
    return CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                          r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

}  // namespace

TEST_F(Input, GroupBoxesAndQuietLabelsLetTheMouseThroughToWhatLiesBeneath)
{
    // Raised above a and b, as a template's group box and labels come before what they frame.
    HWND group = MakeChild("Button", BS_GROUPBOX, {0, 0, 90, 90}, top.m_hWnd, 3);
    HWND label = MakeChild("Static", SS_LEFT, {95, 5, 155, 25}, top.m_hWnd, 4);
    HWND link = MakeChild("Static", SS_NOTIFY, {160, 70, 190, 90}, top.m_hWnd, 5);
    for (HWND h : {group, label})
        SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // A label standing alone as a popup over b passes clicks to the window beneath it too.
    POINT popupAt{100 + 120, 100 + 40};
    HWND popup = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, popupAt.x, popupAt.y, 20, 10, nullptr,
                                nullptr, nullptr, nullptr);

    struct Case {
        POINT at;  // top's client coordinates
        const char* expected;
    };
    const Case cases[] = {
        {{20, 20}, "a down 10,10"},    // in the group box, over a
        {{75, 75}, "top down 75,75"},  // in the group box, over nothing
        {{120, 15}, "b down 20,5"},    // on the label, over b
        {{97, 7}, "top down 97,7"},    // on the label, beside b
        {{125, 45}, "b down 25,35"},   // on the popup label, over b
    };
    for (const Case& c : cases) {
        g_events.clear();
        session.Clock().Advance(600);  // never a double click
        session.Click(top.m_hWnd, c.at);
        std::vector<std::string> downs;
        for (const std::string& e : g_events)
            if (e.find(" down ") != std::string::npos)
                downs.push_back(e);
        EXPECT_EQ(downs, std::vector<std::string>{c.expected}) << c.at.x << "," << c.at.y;
    }

    // A label that notifies keeps its clicks and tells its parent.
    g_events.clear();
    session.Click(link, {5, 5});
    EXPECT_EQ(g_events.back(), "top command 5," + std::to_string(STN_CLICKED));
    DestroyWindow(popup);
}

TEST_F(Input, WindowFromPointAsksEachWindowButChildWindowFromPointOnlyLooks)
{
    HWND group = MakeChild("Button", BS_GROUPBOX, {0, 0, 90, 90}, top.m_hWnd, 3);
    SetWindowPos(group, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND hidden = MakeChild("Static", SS_NOTIFY, {160, 70, 190, 90}, top.m_hWnd, 4);
    ShowWindow(hidden, SW_HIDE);
    b.EnableWindow(FALSE);
    auto screen = [&](POINT p) { return ClientToScreen(top.m_hWnd, &p), p; };

    EXPECT_EQ(WindowFromPoint(screen({20, 20})), a.m_hWnd) << "through the group box";
    EXPECT_EQ(WindowFromPoint(screen({75, 75})), top.m_hWnd);
    EXPECT_EQ(WindowFromPoint(screen({120, 15})), top.m_hWnd) << "past the disabled b";
    EXPECT_EQ(WindowFromPoint(screen({170, 80})), top.m_hWnd) << "past the hidden label";
    EXPECT_EQ(WindowFromPoint({5000, 5000}), nullptr);

    struct Case {
        POINT at;
        UINT flags;
        HWND expected;
    };
    const Case cases[] = {
        {{20, 20}, CWP_ALL, group},  // the group box itself: no one is asked
        {{120, 15}, CWP_ALL, b.m_hWnd},
        {{120, 15}, CWP_SKIPDISABLED, top.m_hWnd},
        {{170, 80}, CWP_ALL, hidden},
        {{170, 80}, CWP_SKIPINVISIBLE, top.m_hWnd},
        {{195, 95}, CWP_ALL, top.m_hWnd},  // on the parent, under no child
        {{300, 20}, CWP_ALL, nullptr},     // outside the parent
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChildWindowFromPointEx(top.m_hWnd, c.at, c.flags), c.expected) << c.at.x << "," << c.at.y << " " << c.flags;
    EXPECT_EQ(ChildWindowFromPoint(top.m_hWnd, {170, 80}), hidden);
}
