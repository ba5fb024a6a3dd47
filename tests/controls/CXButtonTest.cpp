// The repeat button on the fake clock: which presses click, when, and in which order the parent
// hears of it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ProgramGlobals.h"
#include "controls/CXButton.h"
#include "platform/display/TestSession.h"

using platform::headless::TestSession;

namespace {

// The button's control ID; a BN_CLICKED from it reaches OnStep, and both log texts show it as
// 1701.
constexpr int ID_STEP = 1701;

// Logs each click message with the time it came, in ms since the session began.
class ClickLog : public CWnd {
public:
    // One entry per message in arrival order: a command entry from OnStep and a "clicked" entry
    // from OnClicked.
    std::vector<std::string> messages;
    // Only OnStep adds a time, so this holds one entry per command, which are the click times the
    // cases compare.
    std::vector<uint64_t> times;
    uint64_t start = 0;
    // Set by the fixture before any press, because OnStep reads it on every command.
    platform::core::FakeClock* clock = nullptr;

protected:
    afx_msg void OnStep()
    {
        const MSG* m = GetCurrentMessage();
        // A nonzero lParam means the command came with the sending control's handle, and it is
        // logged as "from button".
        messages.push_back("command " + std::to_string(LOWORD(m->wParam)) + (m->lParam ? " from button" : ""));
        times.push_back(clock->MonotonicMilliseconds() - start);
    }
    afx_msg LRESULT OnClicked(WPARAM id, LPARAM lParam)
    {
        messages.push_back("clicked " + std::to_string(id) + " " + std::to_string(lParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ClickLog, CWnd)
ON_BN_CLICKED(ID_STEP, OnStep)
ON_REGISTERED_MESSAGE(WM_XBUTTON_CLICCATO, OnClicked)
END_MESSAGE_MAP()

class RepeatButton : public ::testing::Test {
protected:
    RepeatButton()
    {
        EXPECT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "view", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                    nullptr, nullptr));
        EXPECT_TRUE(button.Create(">>", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 60, 34), &parent, ID_STEP));
        parent.clock = &session.Clock();
        parent.start = session.Clock().MonotonicMilliseconds();
        // Handles the creation messages here, so none of them arrives inside a case.
        session.Pump();
    }
    ~RepeatButton() override { parent.DestroyWindow(); }

    TestSession session;
    ClickLog parent;
    CXButton button;
    // The button is 50 by 24 pixels, so (20,10) lies on it and (120,10) lies to its right.
    const CPoint inside{20, 10}, outside{120, 10};
};

}  // namespace

TEST_F(RepeatButton, ClicksOnReleaseOrRepeatsWhileHeld)
{
    struct Case {
        const char* name;
        std::function<void()> script;
        std::vector<uint64_t> clickTimes;
    };
    HWND b = button.m_hWnd;
    // Repeats come 200 ms after the press and every 100 ms after that, and a release clicks only
    // if no repeat fired. Held 450 ms gives 200, 300 and 400, with no click at 450. Released off
    // the button with no repeat, it still clicks, at 400.
    const Case cases[] = {
        {"short press", [&] { session.MouseDown(b, inside); session.Advance(150); session.MouseUp(b, inside); }, {150}},
        {"held 450 ms",
         [&] { session.MouseDown(b, inside); session.Advance(450); session.MouseUp(b, inside); },
         {200, 300, 400}},
        {"double click", [&] { session.DoubleClick(b, inside); }, {0, 0}},
        {"held off the button, then back",
         [&] {
             session.MouseDown(b, inside);
             session.Advance(50);
             session.MouseMove(b, outside);
             session.Advance(300);  // ticks come and go unanswered
             session.MouseMove(b, inside);
             session.Advance(130);  // the tick at 400 fires; the next would come at 500
             session.MouseUp(b, inside);
         },
         {400}},
        {"released outside without a repeat",
         [&] { session.MouseDown(b, inside); session.MouseMove(b, outside); session.Advance(400); session.MouseUp(b, outside); },
         {400}},
    };
    for (const Case& c : cases) {
        parent.messages.clear();
        parent.times.clear();
        // Times count from each case's own start, so every case reads from 0.
        parent.start = session.Clock().MonotonicMilliseconds();
        c.script();
        session.Advance(1000);  // nothing after the release
        EXPECT_EQ(parent.times, c.clickTimes) << c.name;
        // Every script ends with the button drawn released.
        EXPECT_FALSE(button.GetState() & BST_PUSHED) << c.name;
    }
}

TEST_F(RepeatButton, EachClickIsACommandThenTheRegisteredMessage)
{
    // One press and release gives the WM_COMMAND first, then the registered message with lParam 0.
    session.Click(button.m_hWnd, inside);
    EXPECT_EQ(parent.messages,
              (std::vector<std::string>{"command 1701 from button", "clicked 1701 0"}));
}
