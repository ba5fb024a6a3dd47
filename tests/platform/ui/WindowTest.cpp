// The window registry: creation and destruction order, binding, subclassing, tree and geometry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CWnd.h"

namespace {

// Entries read "<window text>:<message name>", appended by LoggingProc in the order the messages
// arrive.
std::vector<std::string> g_log;

// Only the messages the tests check get names; every other message maps to an empty string and is
// never logged.
std::string Name(UINT message)
{
    switch (message) {
    case WM_GETMINMAXINFO: return "GETMINMAXINFO";
    case WM_NCCREATE: return "NCCREATE";
    case WM_NCCALCSIZE: return "NCCALCSIZE";
    case WM_CREATE: return "CREATE";
    case WM_SIZE: return "SIZE";
    case WM_MOVE: return "MOVE";
    case WM_SHOWWINDOW: return "SHOWWINDOW";
    case WM_DESTROY: return "DESTROY";
    case WM_NCDESTROY: return "NCDESTROY";
    case WM_WINDOWPOSCHANGING: return "POSCHANGING";
    case WM_WINDOWPOSCHANGED: return "POSCHANGED";
    default: return "";
    }
}

// A class procedure that logs "<window text>:<message>" and fails creation of windows named "fail".
LRESULT LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The text is cut off at 31 characters, which is enough for the short window names used here.
    char text[32] = "";
    // Asking a window its text while it answers that question would only ask again.
    if (message != WM_NCCREATE && message != WM_GETMINMAXINFO && message != WM_GETTEXT)
        GetWindowText(hwnd, text, sizeof text);
    else if (message == WM_NCCREATE)
        snprintf(text, sizeof text, "%s", reinterpret_cast<LPCREATESTRUCT>(lParam)->lpszName);
    // GETMINMAXINFO has a name but is kept out of the log, so expected sequences start at
    // NCCREATE.
    std::string name = Name(message);
    if (!name.empty() && message != WM_GETMINMAXINFO)
        g_log.push_back(std::string(text) + ":" + name);
    // Returning -1 from WM_CREATE fails the creation, so CreateWindowEx returns null for a window
    // named "fail".
    if (message == WM_CREATE && std::string(text) == "fail")
        return -1;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class Windows : public ::testing::Test {
protected:
    Windows()
    {
        // Make asks for class "logging" while the class is registered as "Logging", so class
        // lookup must ignore case, as Win32 class names do.
        platform::ui::ResetWindowRegistry();
        WNDCLASS wc{};
        wc.lpfnWndProc = &LoggingProc;
        wc.lpszClassName = "Logging";
        RegisterClass(&wc);
        g_log.clear();
    }
    ~Windows() override
    {
        // Resetting the registry again clears any windows a test left behind.
        platform::ui::ResetWindowRegistry();
        CWnd::DeleteTempMap();
    }
    // For a child window the HMENU argument carries the control id, which GetDlgItem and
    // GetDlgCtrlID read back.
    HWND Make(const char* name, DWORD style, HWND parent, int x = 0, int y = 0, int w = 100, int h = 50, int id = 0)
    {
        return CreateWindowEx(0, "logging", name, style, x, y, w, h, parent,
                              reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    }
};

}  // namespace

TEST_F(Windows, CreationAndDestructionSendTheirMessagesInOrder)
{
    HWND top = Make("top", WS_OVERLAPPED | WS_VISIBLE, nullptr);
    ASSERT_TRUE(IsWindow(top));
    // A visible top-level gets its sizing and frame messages before WM_CREATE, then WM_SIZE,
    // WM_MOVE and WM_SHOWWINDOW once it exists.
    EXPECT_EQ(g_log, (std::vector<std::string>{"top:NCCREATE", "top:NCCALCSIZE", "top:CREATE", "top:SIZE",
                                               "top:MOVE", "top:SHOWWINDOW"}));
    HWND a = Make("a", WS_CHILD, top, 0, 0, 10, 10, 1);
    Make("a1", WS_CHILD, a);
    Make("b", WS_CHILD, top, 0, 0, 10, 10, 2);
    // A WS_POPUP window given a parent is owned by it rather than being its child, yet GetParent
    // still returns the owner.
    HWND popup = Make("owned", WS_POPUP, top);
    EXPECT_EQ(GetParent(popup), top);  // a popup's parent is its owner
    g_log.clear();
    EXPECT_TRUE(DestroyWindow(top));
    // Owned windows first; then (hidden without WM_SHOWWINDOW) WM_DESTROY parent first,
    // WM_NCDESTROY children first.
    EXPECT_EQ(g_log, (std::vector<std::string>{"owned:DESTROY", "owned:NCDESTROY", "top:DESTROY",
                                               "a:DESTROY", "a1:DESTROY", "b:DESTROY", "b:NCDESTROY",
                                               "a1:NCDESTROY", "a:NCDESTROY", "top:NCDESTROY"}));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(a));
    // A destroyed handle cannot be destroyed again, and sending a message to a dead child returns
    // 0.
    EXPECT_FALSE(DestroyWindow(top));
    EXPECT_EQ(SendMessage(a, WM_USER, 0, 0), 0);
}

TEST_F(Windows, FailedCreationsReturnNullAndLeaveNothing)
{
    EXPECT_EQ(Make("fail", WS_OVERLAPPED, nullptr), nullptr);
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(Make("orphan", WS_CHILD, nullptr), nullptr);  // a child needs a parent
    // None of the failed creations left a top-level window behind.
    EXPECT_EQ(GetTopWindow(nullptr), nullptr);
}

TEST_F(Windows, ChildrenKeepCreationOrderAndGeometryInParentCoordinates)
{
    // The window manager frames a captioned top-level outside it: all of it is client area. A
    // child's frame is the layer's.
    HWND top = Make("top", WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME, nullptr, 100, 200, 300, 200);
    RECT client;
    GetClientRect(top, &client);
    // The client rectangle keeps the full requested 300 x 200 despite the caption and thick frame.
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);
    HWND first = Make("first", WS_CHILD | WS_BORDER, top, 10, 20, 50, 40, 7);
    HWND second = Make("second", WS_CHILD, top, 0, 0, 5, 5, 8);
    EXPECT_EQ(GetWindow(top, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetDlgItem(top, 8), second);
    EXPECT_EQ(GetDlgCtrlID(first), 7);

    POINT p{0, 0};
    ClientToScreen(first, &p);
    // The top's client area starts at 100, 200 because it has no frame of its own, the child sits
    // 10, 20 inside it, and WS_BORDER adds 1 more, giving 111 and 221.
    EXPECT_EQ(p.x, 100 + 10 + 1);
    EXPECT_EQ(p.y, 200 + 20 + 1);
    ScreenToClient(first, &p);
    EXPECT_EQ(p.x, 0);
    RECT r;
    GetWindowRect(first, &r);
    // The window rectangle includes the border, so its width is the full 50 requested.
    EXPECT_EQ(r.right - r.left, 50);

    g_log.clear();
    // HWND_TOP puts the second child ahead of the first in the z-order, so it becomes the first
    // child.
    EXPECT_TRUE(SetWindowPos(second, HWND_TOP, 1, 2, 30, 30, 0));
    EXPECT_EQ(g_log, (std::vector<std::string>{"second:POSCHANGING", "second:NCCALCSIZE", "second:POSCHANGED",
                                               "second:SIZE", "second:MOVE"}));
    EXPECT_EQ(GetWindow(top, GW_CHILD), second);
    g_log.clear();
    MoveWindow(second, 1, 2, 30, 30, TRUE);  // nothing changes: no move or size
    // Positions that do not change still send the two WINDOWPOS messages, but not NCCALCSIZE, SIZE
    // or MOVE.
    EXPECT_EQ(g_log, (std::vector<std::string>{"second:POSCHANGING", "second:POSCHANGED"}));

    EXPECT_FALSE(IsWindowVisible(first));
    ShowWindow(first, SW_SHOW);
    // IsWindowVisible is true only when the window and all its ancestors are visible.
    EXPECT_FALSE(IsWindowVisible(first));  // its parent is hidden
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(first));
    EnableWindow(first, FALSE);
    EXPECT_FALSE(IsWindowEnabled(first));
}

namespace {

class Bound : public CWnd {
public:
    // Messages that reached this object's map, in the order they arrived.
    std::vector<std::string> seen;
    bool deleteItself = false;
    // Set to true in PostNcDestroy before any self-deletion, so the caller can see the notice
    // after the object is gone.
    bool* deleted = nullptr;

protected:
    afx_msg void OnGetMinMaxInfo(MINMAXINFO*) { seen.push_back("GETMINMAXINFO"); }
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        seen.push_back(std::string("CREATE ") + cs->lpszName);
        // Passes on to the base handler, whose result decides whether creation goes ahead.
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnSize(UINT, int cx, int cy) { seen.push_back("SIZE " + std::to_string(cx) + "x" + std::to_string(cy)); }
    // Doubles wParam, so sending 21 returns 42.
    afx_msg LRESULT OnUser(WPARAM w, LPARAM) { return static_cast<LRESULT>(w * 2); }
    void PostNcDestroy() override
    {
        if (deleted)
            *deleted = true;
        if (deleteItself)
            delete this;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Bound, CWnd)
ON_WM_GETMINMAXINFO()
ON_WM_CREATE()
ON_WM_SIZE()
ON_MESSAGE(WM_USER + 1, OnUser)
END_MESSAGE_MAP()

}  // namespace

TEST_F(Windows, CreateExBindsTheObjectBeforeTheFirstMessage)
{
    Bound wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "AfxWnd", "bound", WS_OVERLAPPED, 0, 0, 120, 80, nullptr, nullptr));
    // WM_GETMINMAXINFO arrives before WM_CREATE and is already handled by the map, which shows the
    // object is bound before the first message.
    EXPECT_EQ(wnd.seen, (std::vector<std::string>{"GETMINMAXINFO", "CREATE bound", "SIZE 120x80"}));
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(wnd.SendMessage(WM_USER + 1, 21), 42);
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, "bound");
    HWND hwnd = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.m_hWnd, nullptr);  // unbound by WM_NCDESTROY
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Windows, SelfDeletingObjectsAndStillBoundObjects)
{
    bool deleted = false;
    auto* self = new Bound;  // deletes itself in PostNcDestroy
    self->deleteItself = true;
    self->deleted = &deleted;
    ASSERT_TRUE(self->CreateEx(0, "AfxWnd", "self", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    HWND hwnd = self->m_hWnd;
    // The object deletes itself during this call, so only the handle and the flag may be used
    // afterwards.
    DestroyWindow(hwnd);
    EXPECT_TRUE(deleted);

    HWND survivor;
    {
        Bound scoped;  // destroying a still-bound object destroys its window
        scoped.CreateEx(0, "AfxWnd", "scoped", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr);
        survivor = scoped.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(survivor));
}

namespace {

class Subclasser : public CWnd {
public:
    int sizes = 0;

protected:
    afx_msg void OnSize(UINT, int, int)
    {
        ++sizes;
        // Default passes WM_SIZE on to the procedure that was in place before subclassing,
        // LoggingProc, which logs "child:SIZE".
        Default();  // on to the window's own procedure
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Subclasser, CWnd)
ON_WM_SIZE()
END_MESSAGE_MAP()

}  // namespace

TEST_F(Windows, SubclassingPutsTheObjectInFrontOfTheWindowsProcedure)
{
    HWND top = Make("top", WS_OVERLAPPED, nullptr);
    HWND child = Make("child", WS_CHILD, top, 0, 0, 10, 10, 3);
    // FromHandle makes a temporary wrapper, not a permanent binding, so FromHandlePermanent still
    // finds nothing; the fixture's DeleteTempMap frees that wrapper.
    CWnd* temporary = CWnd::FromHandle(child);
    EXPECT_EQ(CWnd::FromHandlePermanent(child), nullptr);
    EXPECT_EQ(temporary->GetDlgCtrlID(), 3);
    Subclasser sub;
    // Finds the child with id 3 under top, binds sub to it, and puts FrameworkWindowProc in place
    // of the class procedure.
    ASSERT_TRUE(sub.SubclassDlgItem(3, CWnd::FromHandle(top)));
    EXPECT_EQ(GetWindowLongPtr(child, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&FrameworkWindowProc));
    g_log.clear();
    MoveWindow(child, 0, 0, 20, 20, TRUE);
    EXPECT_EQ(sub.sizes, 1);
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "child:SIZE"), g_log.end());  // still reached the class
    // Unsubclassing hands back the handle and puts LoggingProc back, so the next resize no longer
    // reaches sub and sizes stays 1.
    EXPECT_EQ(sub.UnsubclassWindow(), child);
    EXPECT_EQ(GetWindowLongPtr(child, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&LoggingProc));
    MoveWindow(child, 0, 0, 30, 30, TRUE);
    EXPECT_EQ(sub.sizes, 1);
}

TEST_F(Windows, DeferredPositionsWaitForTheEndOfTheBatchAndABadWindowDropsIt)
{
    HWND top = Make("top", WS_OVERLAPPED, nullptr, 0, 0, 300, 200);
    HWND a = Make("a", WS_CHILD, top, 0, 0, 10, 10, 1);
    HWND b = Make("b", WS_CHILD, top, 0, 0, 10, 10, 2);
    // 2 is the number of windows the batch is expected to hold.
    HDWP batch = BeginDeferWindowPos(2);
    ASSERT_NE(batch, nullptr);
    // DeferWindowPos returns the batch handle to use next, so each call's result replaces batch.
    batch = DeferWindowPos(batch, a, nullptr, 5, 6, 70, 80, SWP_NOZORDER);
    batch = DeferWindowPos(batch, b, nullptr, 1, 2, 30, 40, SWP_NOZORDER);
    RECT r;
    GetWindowRect(a, &r);
    EXPECT_EQ(r.right - r.left, 10);  // nothing moves before the end
    g_log.clear();
    EXPECT_TRUE(EndDeferWindowPos(batch));
    // With no border, the client size equals the deferred size of 70 x 80.
    GetClientRect(a, &r);
    EXPECT_EQ(r.right, 70);
    GetClientRect(b, &r);
    EXPECT_EQ(r.bottom, 40);
    auto at = [](const char* entry) { return std::find(g_log.begin(), g_log.end(), entry) - g_log.begin(); };
    EXPECT_LT(at("a:SIZE"), at("b:SIZE"));  // in the order deferred
    // A batch can be ended only once; a second end fails.
    EXPECT_FALSE(EndDeferWindowPos(batch));  // a batch ends once

    HDWP dropped = BeginDeferWindowPos(1);
    DestroyWindow(b);
    // Deferring a destroyed window returns null and drops the batch, so ending it afterwards
    // fails.
    EXPECT_EQ(DeferWindowPos(dropped, b, nullptr, 0, 0, 1, 1, 0), nullptr);
    EXPECT_FALSE(EndDeferWindowPos(dropped));
    // Destroying top also destroys its remaining child a.
    DestroyWindow(top);
}
