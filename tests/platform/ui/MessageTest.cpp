// Messages: the queue, message maps, reflection, command routing, the loop and its guard.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"

namespace {

// NM_TEST is the unsigned form of -2, and the maps below also use NM_TEST - 1, so the plain
// entries and the _EX entries answer two different codes and never compete for one notification.
constexpr UINT IDC_LIST = 100, IDC_OTHER = 101;
constexpr UINT NM_TEST = static_cast<UINT>(-2);  // notification codes are negative
// Registered during static initialisation, before any fixture runs, so Parent's map and the tests
// see one fixed value; a later test requires it to be at least 0xC000.
const UINT WM_TEST_REGISTERED = RegisterWindowMessage("Trov.Test.Registered");

// One call log shared by Child, Parent, Derived and TestApp::OnIdle; the fixture clears it, and
// tests compare whole sequences, so both the order and the count of handler calls matter.
std::vector<std::string> g_calls;

class Child : public CWnd {
public:
    // Return value of OnReflectedNotifyEx: FALSE by default lets the parent handle the
    // notification after the child, while TRUE stops it at the child.
    BOOL exResult = FALSE;

protected:
    // The 7 written here is what the parent's SendMessage returns, which shows that a reflected
    // result travels back out through the parent.
    afx_msg void OnReflectedNotify(NMHDR*, LRESULT* result)
    {
        g_calls.push_back("child notify");
        *result = 7;
    }
    afx_msg BOOL OnReflectedNotifyEx(NMHDR*, LRESULT*)
    {
        g_calls.push_back("child notify ex");
        return exResult;
    }
    afx_msg void OnReflectedCommand() { g_calls.push_back("child command"); }
    // Returns no brush, which in the reflection test leaves WM_CTLCOLORSTATIC to
    // Parent::OnCtlColor.
    afx_msg HBRUSH CtlColor(CDC*, UINT) { return nullptr; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Child, CWnd)
ON_NOTIFY_REFLECT(NM_TEST, OnReflectedNotify)
ON_NOTIFY_REFLECT_EX(NM_TEST - 1, OnReflectedNotifyEx)
ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedCommand)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class Parent : public CWnd {
public:
    // When set, OnSize throws a heap-allocated exception from inside the window procedure, so the
    // exception test can check that TestApp::ProcessWndProcException catches it.
    bool throwIn = false;
    int sizes = 0;

protected:
    afx_msg void OnSize(UINT, int, int)
    {
        ++sizes;
        if (throwIn)
            throw new CNotSupportedException;
    }
    afx_msg void OnNotifyList(NMHDR*, LRESULT* result)
    {
        g_calls.push_back("parent notify");
        *result = 9;
    }
    afx_msg void OnNotifyListEx(NMHDR*, LRESULT*) { g_calls.push_back("parent notify ex"); }
    afx_msg void OnClicked() { g_calls.push_back("parent clicked"); }
    // The range entry passes the command id through, so WM_COMMAND 205 logs "range 205".
    afx_msg void OnCommandRange(UINT id) { g_calls.push_back("range " + std::to_string(id)); }
    // Disables the item for id 300, so the command UI test sees Enable(FALSE) from this handler
    // rather than from DoUpdate's default.
    afx_msg void OnUpdateSave(CCmdUI* ui) { ui->Enable(FALSE); }
    // Answers with wParam + 1, so sending 41 returns 42.
    afx_msg LRESULT OnRegistered(WPARAM w, LPARAM) { return static_cast<LRESULT>(w + 1); }
    afx_msg HBRUSH OnCtlColor(CDC*, CWnd*, UINT type)
    {
        // type is the control colour kind; WM_CTLCOLORSTATIC gives CTLCOLOR_STATIC, which is 6,
        // and the log is expected to read "parent colour 6".
        g_calls.push_back("parent colour " + std::to_string(type));
        return GetSysColorBrush(COLOR_WINDOW);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
ON_WM_SIZE()
ON_NOTIFY(NM_TEST, IDC_LIST, OnNotifyList)
ON_NOTIFY(NM_TEST - 1, IDC_LIST, OnNotifyListEx)
ON_BN_CLICKED(IDC_LIST, OnClicked)
ON_COMMAND_RANGE(200, 210, OnCommandRange)
ON_UPDATE_COMMAND_UI(300, OnUpdateSave)
ON_REGISTERED_MESSAGE(WM_TEST_REGISTERED, OnRegistered)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// A derived map comes first; its base's entries still answer what it does not map.
class Derived : public Parent {
protected:
    afx_msg void OnFirstOfRange() { g_calls.push_back("derived 200"); }
    DECLARE_MESSAGE_MAP()
};

// Only id 200 is remapped here; 205 and 201 still reach Parent's range entry, and 211 is outside
// the inclusive range 200 to 210, so it reaches no handler.
BEGIN_MESSAGE_MAP(Derived, Parent)
ON_COMMAND(200, OnFirstOfRange)
END_MESSAGE_MAP()

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("test") {}
    int exceptions = 0;
    int idles = 0;
    bool quitOnIdle = false;
    // Counts each exception caught at a window procedure; -1 is returned for WM_CREATE and 0 for
    // every other message.
    LRESULT ProcessWndProcException(CException*, const MSG* msg) override
    {
        ++exceptions;
        return msg->message == WM_CREATE ? -1 : 0;
    }
    // Logs each idle pass; with quitOnIdle set it posts WM_QUIT so that Run ends once the queue
    // has drained, and it keeps the base class's answer about wanting more idle time.
    BOOL OnIdle(LONG count) override
    {
        ++idles;
        g_calls.push_back("idle");
        if (quitOnIdle)
            PostQuitMessage(0);
        return CWinApp::OnIdle(count);
    }
};

class Messages : public ::testing::Test {
protected:
    // Resets the registry so no windows survive from earlier tests; the child gets IDC_LIST as its
    // id, so WM_NOTIFY and WM_COMMAND from it match the parent's IDC_LIST entries.
    Messages()
    {
        platform::ui::ResetWindowRegistry();
        g_calls.clear();
        parent.CreateEx(0, "AfxWnd", "parent", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr);
        child.Create("AfxWnd", "child", WS_CHILD, CRect(0, 0, 20, 20), &parent, IDC_LIST);
    }
    ~Messages() override
    {
        // Destroying the parent also destroys the child; DeleteTempMap frees any temporary
        // wrappers that FromHandle calls made during the test.
        parent.DestroyWindow();
        CWnd::DeleteTempMap();
        CDC::DeleteTempMap();
    }
    LRESULT Notify(UINT code)
    {
        // The NMHDR fields are the sender's handle, its id and the code, so Notify imitates the
        // child control notifying its parent.
        NMHDR n{child.m_hWnd, IDC_LIST, code};
        return parent.SendMessage(WM_NOTIFY, IDC_LIST, reinterpret_cast<LPARAM>(&n));
    }
    // Declared before the windows, so the app already exists when the constructor body creates
    // them and is destroyed only after they are gone.
    TestApp app;
    Derived parent;
    Child child;
};

}  // namespace

TEST_F(Messages, PostedMessagesComeInOrderThenQuitAndDeadWindowsLoseTheirs)
{
    // A window with no CWnd object, used only to show that destroying a window drops the messages
    // still queued for it.
    HWND other = CreateWindowEx(0, "AfxWnd", "other", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    PostMessage(parent.m_hWnd, WM_USER, 1, 0);
    PostMessage(other, WM_USER, 2, 0);
    PostQuitMessage(5);
    PostMessage(parent.m_hWnd, WM_USER, 3, 0);
    // Message 2 is still queued when its window is destroyed, so it never comes out of the queue.
    DestroyWindow(other);
    std::vector<WPARAM> order;
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0))
        order.push_back(msg.wParam);
    // Message 3 was posted after PostQuitMessage and still comes out before WM_QUIT, which is
    // handed out only once the posted messages are exhausted; GetMessage returns FALSE for it and
    // ends the loop.
    EXPECT_EQ(order, (std::vector<WPARAM>{1, 3}));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // A destroyed handle can no longer receive posted messages.
    EXPECT_FALSE(PostMessage(other, WM_USER, 0, 0));
}

TEST_F(Messages, TheProgramExitsWithTheQuitMessagesCode)
{
    PostQuitMessage(3);
    // Run returns the exit code passed to PostQuitMessage, here 3.
    EXPECT_EQ(app.Run(), 3);
}

TEST_F(Messages, NotificationsAreReflectedToTheChildFirst)
{
    // A plain reflect entry keeps the notification from the parent.
    EXPECT_EQ(Notify(NM_TEST), 7);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child notify"}));
    // An _EX handler that returns FALSE lets the parent handle it too.
    g_calls.clear();
    Notify(NM_TEST - 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child notify ex", "parent notify ex"}));
    g_calls.clear();
    child.exResult = TRUE;
    Notify(NM_TEST - 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child notify ex"}));

    // WM_COMMAND from the control: its reflect entry takes it.
    g_calls.clear();
    // wParam carries the notification code in its high word and the control id in its low word;
    // because the child has a CWnd object, the command is reflected to Child::OnReflectedCommand
    // rather than reaching Parent::OnClicked.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIST, BN_CLICKED), reinterpret_cast<LPARAM>(child.m_hWnd));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child command"}));
    // A control without an object: the parent's own entry.
    g_calls.clear();
    // The same id as the child, but no object is bound to this window, so there is nothing to
    // reflect to and the parent's ON_BN_CLICKED entry answers.
    HWND raw = CreateWindowEx(0, "AfxWnd", "", WS_CHILD, 0, 0, 1, 1, parent.m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<uintptr_t>(IDC_LIST)), nullptr, nullptr);
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIST, BN_CLICKED), reinterpret_cast<LPARAM>(raw));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"parent clicked"}));

    // A reflected colour handler that gives no brush leaves the parent to answer.
    g_calls.clear();
    LRESULT brush = parent.SendMessage(WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(child.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetSysColorBrush(COLOR_WINDOW));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"parent colour 6"}));
}

TEST_F(Messages, CommandsRangesRegisteredMessagesAndDerivedMaps)
{
    // 200 reaches Derived's own entry first, 205 falls through to Parent's range, and 211 reaches
    // no handler at all, which is why the log holds only two entries.
    parent.SendMessage(WM_COMMAND, 200, 0);
    parent.SendMessage(WM_COMMAND, 205, 0);
    parent.SendMessage(WM_COMMAND, 211, 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"derived 200", "range 205"}));
    EXPECT_EQ(parent.SendMessage(WM_TEST_REGISTERED, 41), 42);
    EXPECT_GE(WM_TEST_REGISTERED, 0xC000u);
}

TEST_F(Messages, CommandUIAsksTheRouteAndDisablesWhatNoOneHandles)
{
    // Records the last argument given to Enable; -1 means Enable was never called.
    struct Item : CCmdUI {
        int enabled = -1;
        void Enable(BOOL on) override
        {
            CCmdUI::Enable(on);
            enabled = on;
        }
    };
    Item save, handled, orphan;
    save.m_nID = 300;
    handled.m_nID = 205;
    orphan.m_nID = 999;
    // With TRUE as the second argument, an id that no handler on the route knows ends up disabled:
    // 300 is disabled by its update handler, 205 stays enabled only because a command handler
    // exists, and 999 is disabled.
    EXPECT_TRUE(save.DoUpdate(&parent, TRUE));
    EXPECT_EQ(save.enabled, FALSE);  // its update handler disabled it
    handled.DoUpdate(&parent, TRUE);
    EXPECT_EQ(handled.enabled, TRUE);  // a command handler exists and was not called
    // Asking whether a command is handled must not run the handler, so the range handler for 205
    // leaves no log entry.
    EXPECT_TRUE(g_calls.empty());
    orphan.DoUpdate(&parent, TRUE);
    EXPECT_EQ(orphan.enabled, FALSE);
}

TEST_F(Messages, ExceptionsNeverCrossAWindowProcedure)
{
    parent.throwIn = true;
    // MoveWindow sends WM_SIZE to the parent, and its OnSize throws; the exception is caught at
    // the window procedure and passed to the app, so it never reaches the caller and the window
    // survives.
    EXPECT_NO_THROW(parent.MoveWindow(0, 0, 50, 50));
    EXPECT_EQ(app.exceptions, 1);
    EXPECT_TRUE(IsWindow(parent.m_hWnd));
}

TEST_F(Messages, RunPreTranslatesDispatchesIdlesAndEndsOnQuit)
{
    struct Eater : CWnd {
        int eaten = 0;
        // Eats only WM_USER + 5; ++eaten is evaluated only when the message matches, and it is
        // then at least 1, so the result is TRUE exactly for the eaten messages.
        BOOL PreTranslateMessage(MSG* msg) override { return msg->message == WM_USER + 5 && ++eaten; }
    };
    Eater top;
    top.CreateEx(0, "AfxWnd", "top", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr);
    // A raw child with no object, so the posted message can be pre-translated only by its
    // top-level's object.
    HWND inner = CreateWindowEx(0, "AfxWnd", "", WS_CHILD, 0, 0, 1, 1, top.m_hWnd, nullptr, nullptr, nullptr);
    PostMessage(inner, WM_USER + 5, 0, 0);  // walks up to the top-level's object
    PostMessage(parent.m_hWnd, WM_COMMAND, 201, 0);
    app.quitOnIdle = true;  // idle comes once the queue is empty
    // Run returns 0 because OnIdle posted the quit with code 0; the eaten WM_USER + 5 is never
    // dispatched, so only "range 201" and a single "idle" are logged.
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(top.eaten, 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"range 201", "idle"}));
    // top is a stack object, so its window is destroyed here while the object still exists.
    top.DestroyWindow();
}
