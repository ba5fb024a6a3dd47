// The program's message loop: after input, idle time starts over, so the toolbars' states follow
// what the input changed.

#include <gtest/gtest.h>

#include "platform/display/TestSession.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Input.h"

#include <functional>
#include <vector>

namespace {

constexpr UINT ID_GO = 0x6210;

// A frame whose Go command is enabled once a key has been pressed in it.
class KeyFrame : public CFrameWnd {
public:
    bool pressed = false;

protected:
    afx_msg void OnKeyDown(UINT, UINT, UINT) { pressed = true; }
    afx_msg void OnGo() {}
    afx_msg void OnUpdateGo(CCmdUI* ui) { ui->Enable(pressed); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(KeyFrame, CFrameWnd)
ON_WM_KEYDOWN()
ON_COMMAND(ID_GO, OnGo)
ON_UPDATE_COMMAND_UI(ID_GO, OnUpdateGo)
END_MESSAGE_MAP()

// Each time the loop is about to wait, the next step of its script runs; then it quits.
class ScriptedApp : public CWinApp {
public:
    using CWinApp::CWinApp;
    std::vector<std::function<void()>> steps;

    BOOL OnIdle(LONG count) override
    {
        BOOL more = CWinApp::OnIdle(count);
        if (!more) {
            if (next < steps.size())
                steps[next++]();
            else
                ::PostQuitMessage(0);
        }
        return more;
    }

private:
    size_t next = 0;
};

}  // namespace

TEST(MessageLoop, AfterAKeyTheIdleUpdateGivesTheToolbarItsNewStates)
{
    platform::headless::TestSession session;
    ScriptedApp app("Trov");
    auto* frame = new KeyFrame;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Keys"));
    app.m_pMainWnd = frame;
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(frame));
    const UINT go = ID_GO;
    ASSERT_TRUE(bar.SetButtons(&go, 1));
    frame->ShowWindow(SW_SHOW);
    ::SetFocus(frame->m_hWnd);
    // A message that is not input waits first, as a paint or a timer does in use.
    ::PostMessage(frame->m_hWnd, WM_TIMER, 1, 0);
    app.steps = {[] { platform::ui::QueueKey('A', true); }};
    app.Run();
    EXPECT_TRUE(frame->pressed);
    EXPECT_FALSE(bar.GetButtonStyle(0) & TBBS_DISABLED) << "the idle update after the key";
    frame->DestroyWindow();
    session.Pump();
}
