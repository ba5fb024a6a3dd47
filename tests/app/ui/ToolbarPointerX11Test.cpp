// The program's main frame on a private X server, started in this process, with the real pointer
// moved on the server: the Run Manager toolbar's button the pointer rests on is raised and shows
// its tip, and both go when the pointer leaves the main window for the desktop or for another
// program's window, but not when the tip comes to lie under the pointer.

#include "app/CVelloranApp.h"
#include "app/ui/ApplicationWindows.h"
#include "app/ui/CMainFrame.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/controls/CToolTipCtrl.h"
#include "resources/ids.h"
#include "tests/app/ui/ProgramDriver.h"
#include "tests/platform/display/X11Screen.h"
#include "tests/support/PngOnRequest.h"
#include "tests/support/ProgramEnd.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

// Xlib's macros come after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/platform/display/X11RawClient.h"

namespace {

using namespace trov::test;
using namespace std::chrono_literals;

class ToolbarPointerOnX : public X11Screen
{
protected:
    ToolbarPointerOnX() : X11Screen("1024x768x24"), m_runtime("XDG_RUNTIME_DIR", m_runtimeFolder.Path().c_str())
    {
        chmod(m_runtimeFolder.Path().c_str(), 0700);
        m_home.Folder().WriteFile("TrovMain.ini", "[General]\r\nN_TimesAnalysis=1\r\n[Run]\r\nLength=1\r\n");
    }

    void SetUp() override
    {
        X11Screen::SetUp();
        if (IsSkipped())
            return;
        m_x = static_cast<::Display*>(display->Connection());
        InstallApplicationWindows();
        m_started = true;
        ASSERT_TRUE(theApp.InitInstance());
        m_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
        // Restored to less than the screen, so that the desktop shows beside it.
        m_frame->ShowWindow(SW_RESTORE);
        m_frame->MoveWindow(0, 0, 800, 600);
        PumpFor(300ms);
    }

    void TearDown() override
    {
        if (m_started) {
            EndProgramAndCloseDatabases();
            if (HWND tip = platform::ui::FrameworkToolTip())
                ::DestroyWindow(tip);
            PumpFor(0ms);
        }
        X11Screen::TearDown();
    }

    // The program's loop for a while: its input from the server, its messages with their
    // pre-translation (where the tips watch the mouse), timers, idle updates and paints.
    void PumpFor(std::chrono::milliseconds time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        do {
            XSync(m_x, False);
            display->ProcessEvents();
            MSG msg;
            for (int i = 0; i < 1000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
                if (!theApp.PreTranslateMessage(&msg)) {
                    TranslateMessage(&msg);
                    DispatchMessage(&msg);
                }
            for (LONG count = 0; theApp.OnIdle(count); ++count) {
            }
            platform::ui::PresentDamage();
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < end);
    }
    // The pointer moved on the server, as a hand moves it.
    void PointerTo(POINT screen)
    {
        XWarpPointer(m_x, None, DefaultRootWindow(m_x), 0, 0, 0, 0, screen.x, screen.y);
        XSync(m_x, False);
    }

    CToolBar& RunManagerBar() const { return m_frame->m_wndRunManagerBar; }
    // The Import button on the screen.
    CRect ImportButton() const
    {
        CRect r;
        RunManagerBar().GetItemRect(RunManagerBar().CommandToIndex(ID_TEST_IMPORT), &r);
        RunManagerBar().ClientToScreen(&r);
        return r;
    }
    // The framework's tip, shown by the program and on the server.
    bool TipShown() const
    {
        HWND tip = platform::ui::FrameworkToolTip();
        XWindowAttributes attributes{};
        return tip && ::IsWindowVisible(tip) &&
               XGetWindowAttributes(m_x, display->XWindowOf(tip), &attributes) && attributes.map_state == IsViewable;
    }
    // Whether the server shows the button raised: light on its top edge, shadow on its bottom
    // edge, both read near its left end, where a tip under the pointer at its middle leaves it seen.
    bool Raised() const
    {
        const CRect r = ImportButton();
        XImage* image = XGetImage(m_x, DefaultRootWindow(m_x), r.left, r.top, r.Width(), r.Height(), AllPlanes, ZPixmap);
        const bool raised = (XGetPixel(image, 4, 0) & 0xFFFFFF) == XPixelOf(::GetSysColor(COLOR_BTNHIGHLIGHT)) &&
                            (XGetPixel(image, 4, r.Height() - 1) & 0xFFFFFF) == XPixelOf(::GetSysColor(COLOR_BTNSHADOW));
        XDestroyImage(image);
        return raised;
    }
    // The top of the screen, toolbars and tip, as the server shows it, as <name> in the folder
    // TROV_PNG_DIR names.
    void Picture(const std::string& name) const
    {
        if (const std::string path = PngPathWhenAsked(name); !path.empty())
            SavePng(TakeShot(m_x, DefaultRootWindow(m_x)), path);
    }

    TempProgramHome m_home;
    TempFolder m_runtimeFolder;
    ScopedEnv m_runtime;
    ::Display* m_x = nullptr;
    bool m_started = false;
    CMainFrame* m_frame = nullptr;
};

TEST_F(ToolbarPointerOnX, TipAndRaisedButtonGoWhenThePointerLeavesTheMainWindow)
{
    RawClient other(server.Name());
    ASSERT_NE(other.x, nullptr);
    // Another program's window over the main frame's lower right, where no window of ours is on top.
    Window cover = XCreateSimpleWindow(other.x, DefaultRootWindow(other.x), 500, 400, 200, 150, 0, 0, 0x2060A0);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(other.x, cover, CWOverrideRedirect, &attributes);
    XMapRaised(other.x, cover);
    XSync(other.x, False);

    struct Case {
        const char* name;
        POINT to;
    } cases[] = {
        {"desktop", {900, 700}},
        {"other_program", {600, 475}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CRect button = ImportButton();
        PointerTo(button.CenterPoint());
        ASSERT_TRUE(WaitFor([&] { PumpFor(50ms); return TipShown(); }, 3s)) << "no tip on the button";
        EXPECT_TRUE(Raised());
        Picture(std::string("toolbar_x11_resting_then_") + c.name + ".png");

        // The tip comes to lie under the pointer: the pointer is still over the program.
        HWND tip = platform::ui::FrameworkToolTip();
        ::SetWindowPos(tip, HWND_TOP, button.CenterPoint().x - 4, button.CenterPoint().y - 4, 0, 0,
                       SWP_NOSIZE | SWP_NOACTIVATE);
        PumpFor(600ms);
        EXPECT_TRUE(TipShown()) << "the tip went when it came under the pointer";
        EXPECT_TRUE(Raised());
        Picture(std::string("toolbar_x11_tip_under_pointer_then_") + c.name + ".png");

        PointerTo(c.to);
        PumpFor(1000ms);  // nothing comes back late either
        EXPECT_FALSE(TipShown());
        EXPECT_FALSE(Raised());
        Picture(std::string("toolbar_x11_left_for_") + c.name + ".png");
    }
}

}  // namespace
