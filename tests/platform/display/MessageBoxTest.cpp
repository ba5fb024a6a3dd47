// The layer-drawn message box in its modal loop, answered by the session's script.

#include <gtest/gtest.h>

#include "platform/display/TestSession.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"

using platform::headless::TestSession;
using platform::ui::ShownModal;

TEST(MessageBox, AnsweredByScriptLoggedAndTheOwnerDisabledMeanwhile)
{
    TestSession session;
    CWinApp app("Trov");
    CWnd main;
    main.CreateEx(0, "AfxWnd", "main", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
    app.m_pMainWnd = &main;
    session.Script().ExpectMessageBox("Save changes").Answer(IDNO);
    session.Script().ExpectMessageBox("Delete").Answer(IDYES).Times(2);

    EXPECT_EQ(AfxMessageBox("Save changes to run 3?", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(AfxMessageBox("Delete the run?", MB_YESNO), IDYES);
    EXPECT_EQ(AfxMessageBox("Delete the file?", MB_YESNO), IDYES);
    ASSERT_EQ(session.Shown().size(), 3u);
    const ShownModal& first = session.Shown()[0];
    EXPECT_EQ(first.caption, "Trov");  // the application's name
    EXPECT_EQ(first.buttons, (std::vector<std::string>{"&Yes", "&No", "Cancel"}));
    EXPECT_EQ(first.result, IDNO);
    EXPECT_TRUE(session.Script().Failures().empty());
    EXPECT_TRUE(main.IsWindowEnabled());

    // Nothing expects this one: it is cancelled (OK is its only way out), logged and reported.
    EXPECT_EQ(AfxMessageBox("Unexpected"), IDOK);
    EXPECT_FALSE(session.Shown().back().answered);
    EXPECT_EQ(session.Script().TakeFailures().size(), 1u);
    // Abort/Retry/Ignore has no cancel: its first button ends it.
    EXPECT_EQ(MessageBox(main.m_hWnd, "Disk", "x", MB_ABORTRETRYIGNORE), IDABORT);
    EXPECT_EQ(session.Script().TakeFailures().size(), 1u);
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST(MessageBox, KeysAndClicksEndTheBoxInItsLoop)
{
    // A script callback can drive the real box: here Escape through the layer's own key path.
    struct Driver : platform::ui::ModalObserver {
        bool ModalReady(ShownModal&, HWND box, const std::function<void(int)>&) override
        {
            SendMessage(box, WM_KEYDOWN, VK_ESCAPE, 0);
            return true;
        }
        void ModalEnded(const ShownModal&) override {}
    };
    TestSession session;
    Driver driver;
    platform::ui::SetModalObserver(&driver);
    EXPECT_EQ(MessageBox(nullptr, "Escape me", "t", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox(nullptr, "No way out by Escape", "t", MB_YESNO), IDYES);  // cancelled: first button
    platform::ui::SetModalObserver(&session.Script());
}
