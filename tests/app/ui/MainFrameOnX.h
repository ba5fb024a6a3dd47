#pragma once
// The program's main frame on a private X server, started in this process on the home of the
// test "Test day", restored to less than the screen so that the desktop shows beside it: the
// pointer moves on the server as a hand moves it, and pictures are what the server shows.

#include "app/CVelloranApp.h"
#include "app/ui/ApplicationWindows.h"
#include "app/ui/CMainFrame.h"
#include "platform/ui/controls/CToolTipCtrl.h"
#include "tests/app/ui/MainFrameInProcess.h"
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

namespace trov::test {

class MainFrameOnX : public X11Screen
{
protected:
    MainFrameOnX() : X11Screen("1024x768x24"), m_runtime("XDG_RUNTIME_DIR", m_runtimeFolder.Path().c_str())
    {
        chmod(m_runtimeFolder.Path().c_str(), 0700);
        WriteTestDayHome(m_home);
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
        m_frame->ShowWindow(SW_RESTORE);
        m_frame->MoveWindow(0, 0, 800, 600);
        PumpFor(std::chrono::milliseconds(300));
    }

    void TearDown() override
    {
        if (m_started) {
            EndProgramAndCloseDatabases();
            if (HWND tip = platform::ui::FrameworkToolTip())
                ::DestroyWindow(tip);
            PumpFor(std::chrono::milliseconds(0));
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
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < end);
    }
    // The pointer moved on the server, as a hand moves it.
    void PointerTo(POINT screen)
    {
        XWarpPointer(m_x, None, DefaultRootWindow(m_x), 0, 0, 0, 0, screen.x, screen.y);
        XSync(m_x, False);
    }
    // Whether a tip is shown by the program and on the server.
    bool ShownOnServer(HWND tip) const
    {
        XWindowAttributes attributes{};
        return tip && ::IsWindowVisible(tip) &&
               XGetWindowAttributes(m_x, display->XWindowOf(tip), &attributes) && attributes.map_state == IsViewable;
    }
    // The screen as the server shows it, as <name> in the folder TROV_PNG_DIR names.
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

} // namespace trov::test
