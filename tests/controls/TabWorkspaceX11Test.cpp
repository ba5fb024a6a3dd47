// The MDI tab workspace shown for real on a private Xvfb: the strip over two children is on the
// server's screen, and a click the server delivers on a tab activates that tab's child.

#include <gtest/gtest.h>

#include "tests/controls/TabWorkspaceFrame.h"
#include "tests/platform/display/X11Screen.h"
#include "tests/support/PngOnRequest.h"

// Xlib's macros (None, Bool, ...) come last, after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/platform/display/X11RawClient.h"

TEST_F(X11Screen, AnMdiFrameWithItsTabStripTakesARealClickOnATab)
{
    COXTabClientWnd client;
    auto* main = new CMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(main->Create(nullptr, "Trov", WS_POPUP, CRect(0, 0, 300, 220)));
    ASSERT_TRUE(client.Attach(main, TCS_HOTTRACK));
    COXTabWorkspace* strip = client.GetTabCtrl();
    strip->SetOffset(1, TRUE);
    HICON icon = SolidIcon(16, RGB(200, 0, 0));
    CMDIChildWnd* first = OpenChild(main, "Run 1", icon);
    PumpUntilIdle();
    CMDIChildWnd* second = OpenChild(main, "Run 2", icon);
    PumpUntilIdle();
    main->ShowWindow(SW_SHOW);
    // The refresh that the 500 ms timer brings selects the active child's tab.
    strip->PostMessage(WM_TIMER, COXTabWorkspace::kRefreshTimer);
    PumpUntilIdle();
    auto* x = static_cast<::Display*>(display->Connection());
    XSync(x, False);
    display->ProcessEvents();
    PumpUntilIdle();
    XSync(x, False);
    Window window = display->XWindowOf(main->m_hWnd);
    ASSERT_NE(window, 0u);
    ASSERT_EQ(strip->GetItemCount(), 2);
    EXPECT_EQ(main->MDIGetActive(), second);
    EXPECT_EQ(strip->GetCurSel(), 1);
    if (const std::string png = trov::test::PngPathWhenAsked("workspace-x11.png"); !png.empty())
        platform::ui::SaveWindowPng(main->m_hWnd, png.c_str());

    // The strip's sunken frame, as the server shows it, on the left edge below the tabs.
    CRect stripRect;
    strip->GetWindowRect(&stripRect);
    main->ScreenToClient(&stripRect);
    XImage* image = XGetImage(x, window, 0, 0, 300, 220, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(XGetPixel(image, stripRect.left, stripRect.CenterPoint().y), XPixelOf(GetSysColor(COLOR_BTNSHADOW)));
    XDestroyImage(image);

    // A click through the server on the first tab brings its child forward.
    CRect tab;
    strip->GetItemRect(0, &tab);
    strip->ClientToScreen(&tab);
    main->ScreenToClient(&tab);
    SendClick(x, window, tab.CenterPoint());
    display->ProcessEvents();
    PumpUntilIdle();
    EXPECT_EQ(main->MDIGetActive(), first);
    EXPECT_EQ(strip->GetCurSel(), 0);
    main->DestroyWindow();
    DestroyIcon(icon);
}
