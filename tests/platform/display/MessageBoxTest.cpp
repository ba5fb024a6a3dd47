// The layer-drawn message box in its modal loop, answered by the session's script.

#include <gtest/gtest.h>

#include "platform/display/TestSession.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Input.h"
#include "tests/support/PngOnRequest.h"

#include <functional>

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

// A keyboard user answers every box: Tab (Shift+Tab back) and the arrows move between the
// buttons, round the row, Return presses the focused one, the underlined letter answers alone or
// with Alt, and Escape is Cancel only where the box has one.
TEST(MessageBox, TheKeyboardAnswersWithTheFocusedButtonOrTheUnderlinedLetter)
{
    using Keys = std::function<void(TestSession&)>;
    const platform::ui::Modifiers shift{.shift = true}, alt{.alt = true};
    struct Case {
        const char* what;
        UINT type;
        Keys keys;
        int result;
    } cases[] = {
        {"Return on the default", MB_YESNO, [](TestSession& s) { s.Key(VK_RETURN); }, IDYES},
        {"Tab to No, Return", MB_YESNO, [](TestSession& s) { s.Key(VK_TAB); s.Key(VK_RETURN); }, IDNO},
        {"Tab round the row", MB_YESNO, [](TestSession& s) { s.Key(VK_TAB); s.Key(VK_TAB); s.Key(VK_RETURN); }, IDYES},
        {"Shift+Tab back round", MB_YESNOCANCEL,
         [&](TestSession& s) { s.Key(VK_TAB, shift); s.Key(VK_RETURN); }, IDCANCEL},
        {"arrows", MB_YESNOCANCEL,
         [](TestSession& s) { s.Key(VK_RIGHT); s.Key(VK_DOWN); s.Key(VK_LEFT); s.Key(VK_RETURN); }, IDNO},
        {"Up from the first", MB_OKCANCEL, [](TestSession& s) { s.Key(VK_UP); s.Key(VK_RETURN); }, IDCANCEL},
        {"the default button has the focus", MB_YESNOCANCEL | MB_DEFBUTTON2,
         [](TestSession& s) { s.Key(VK_RETURN); }, IDNO},
        {"letter N", MB_YESNO, [](TestSession& s) { s.Type("n"); }, IDNO},
        {"letter Y, shifted", MB_YESNO, [](TestSession& s) { s.Key(VK_TAB); s.Type("Y"); }, IDYES},
        {"Alt+N", MB_YESNOCANCEL, [&](TestSession& s) {
             platform::ui::QueueKey('N', true, "n", alt);
             platform::ui::QueueKey('N', false, {}, alt);
             s.Pump();
         }, IDNO},
        {"letter R", MB_ABORTRETRYIGNORE, [](TestSession& s) { s.Type("r"); }, IDRETRY},
        {"a letter no button has", MB_YESNO, [](TestSession& s) { s.Type("x"); s.Key(VK_TAB); s.Key(VK_RETURN); }, IDNO},
        {"Escape is Cancel", MB_YESNOCANCEL, [](TestSession& s) { s.Key(VK_TAB); s.Key(VK_ESCAPE); }, IDCANCEL},
        {"Escape does nothing without Cancel", MB_YESNO,
         [](TestSession& s) { s.Key(VK_TAB); s.Key(VK_ESCAPE); s.Key(VK_RETURN); }, IDNO},
        {"Escape on OK alone", MB_OK, [](TestSession& s) { s.Key(VK_ESCAPE); }, IDOK},
    };
    for (const Case& c : cases) {
        TestSession session;
        session.Script().ExpectMessageBox("Discard").Do([&](platform::ui::DialogDriver&) { c.keys(session); });
        EXPECT_EQ(MessageBox(nullptr, "Discard the changes and exit?", "t", c.type), c.result) << c.what;
        EXPECT_TRUE(session.Script().TakeFailures().empty()) << c.what;
    }
}

// The focused button is drawn as the default one with the focus frame; Tab moves both.
TEST(MessageBox, TheFocusedButtonIsShown)
{
    TestSession session;
    session.Script().ExpectMessageBox("Discard").Do([&](platform::ui::DialogDriver& d) {
        HWND box = d.Window();
        ::UpdateWindow(box);
        const platform::ui::Image before = session.Capture(box);
        session.Key(VK_TAB);
        ::UpdateWindow(box);
        const platform::ui::Image after = session.Capture(box);
        trov::test::SavePngWhenAsked(session, box, "message_box_focus_on_no");
        // The default frame is dark; the two buttons sit side by side in the bottom half.
        auto darkPixels = [](const platform::ui::Image& image, bool rightHalf) {
            int dark = 0;
            const int middle = image.width / 2;
            for (int y = image.height / 2; y < image.height; ++y)
                for (int x = rightHalf ? middle : 0; x < (rightHalf ? image.width : middle); ++x)
                    dark += GetRValue(image.At(x, y)) < 40 && GetGValue(image.At(x, y)) < 40;
            return dark;
        };
        EXPECT_GT(darkPixels(before, false), darkPixels(before, true)) << "Yes has the focus";
        EXPECT_GT(darkPixels(after, true), darkPixels(after, false)) << "No has the focus";
        session.Key(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(nullptr, "Discard the changes and exit?", "t", MB_YESNO), IDNO);
}
