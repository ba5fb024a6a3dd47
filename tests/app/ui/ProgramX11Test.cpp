// The trov program itself on a private X server, driven only through the server as a user would:
// it completes a fresh home, shows its menu bar, toolbars and logo, leaves through File > Exit,
// and a second start hands its file over to the first and ends, or, when it cannot reach the
// first, says so and ends.

#include "app/CVelloranApp.h"
#include "platform/gdi/Gdi.h"
#include "platform/shell/InstanceLock.h"
#include "tests/app/ui/ProgramDriver.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// Xlib's macros come after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace trov::test;

constexpr const char* kTitle = "Trov 1.01.00";

class ProgramTest : public ProgramScreen
{
protected:
    ProgramTest() { m_home.WriteFile("TrovMain.ini", "[General]\r\nN_TimesAnalysis=1\r\n"); }
    // One more run of the program on the test's home; several may run at once.
    std::unique_ptr<ProgramRun> Start(const std::vector<std::string>& arguments = {},
                                      const std::vector<std::string>& settings = {})
    {
        std::vector<std::string> all{std::string("DISPLAY=") + m_server.Name(), "TROV_HOME=" + m_home.Path(),
                                     "XDG_RUNTIME_DIR=" + m_runtime.Path()};
        all.insert(all.end(), settings.begin(), settings.end());
        return std::make_unique<ProgramRun>(all, std::vector<std::string>{}, arguments);
    }
    int TimesAnalysis() const
    {
        std::string ini = ReadWholeFile(m_home / "TrovMain.ini");
        size_t at = ini.find("N_TimesAnalysis=");
        return at == std::string::npos ? -1 : std::atoi(ini.c_str() + at + 16);
    }

    // The window manager's close button on the window's frame.
    void CloseByItsFrame(Window window)
    {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(m_x, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(m_x, "WM_DELETE_WINDOW", False));
        XSendEvent(m_x, window, False, NoEventMask, &close);
        XFlush(m_x);
    }
    int MainWindowsShown() const
    {
        int count = 0;
        for (Window window : ViewableTopLevels(m_x))
            count += TitleOf(m_x, window) == kTitle;
        return count;
    }

    TempFolder m_home;
};

TEST_F(ProgramTest, StartsOnAFreshHomeShowsItsWindowAndLeavesThroughFileExit)
{
    auto program = Start();
    Window main = MainWindow();
    ASSERT_NE(main, 0u) << "no main window titled " << kTitle;
    Shot shot = TakeShot(m_x, main);
    Save(shot, "trov_program_x11.png");

    // The menu bar: a light band with the menu titles' dark text in it.
    Band bar = MenuBand(shot);
    ASSERT_GT(bar.bottom, bar.top);
    int text = 0;
    for (int y = bar.top; y < bar.bottom; ++y)
        for (int x = 0; x < 300; ++x)
            text += Shot::Sum(shot.At(x, y)) < 200;
    EXPECT_GT(text, 50) << "menu titles";
    // The toolbar row below it, with "Download" at its left, and the logo whole at its right end:
    // its dark face spans its 39 rows, uncut by the row.
    int toolbarText = 0;
    for (int y = bar.bottom; y < bar.bottom + 24; ++y)
        for (int x = 0; x < 80; ++x)
            toolbarText += Shot::Sum(shot.At(x, y)) < 200;
    EXPECT_GT(toolbarText, 30) << "the main toolbar's text";
    int logoRows = 0;
    for (int y = bar.bottom; y < bar.bottom + 60; ++y) {
        int dark = 0;
        for (int x = shot.width - 95; x < shot.width; ++x)
            dark += Shot::Sum(shot.At(x, y)) < 200;
        logoRows += dark > 20;
    }
    EXPECT_GE(logoRows, 36) << "the logo's rows";

    // File > Exit, clicked through the server.
    int fileX = 0;
    for (int x = 0; x < 100 && !fileX; ++x)
        for (int y = bar.top; y < bar.bottom && !fileX; ++y)
            fileX = Shot::Sum(shot.At(x, y)) < 200 ? x : 0;
    SendClick(m_x, main, {fileX + 6, (bar.top + bar.bottom) / 2});
    Window menu = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (Window w : ViewableTopLevels(m_x))
                if (w != main)
                    menu = w;
            return menu != 0;
        },
        10s))
        << "the File menu did not open";
    std::this_thread::sleep_for(300ms);
    XWindowAttributes popup{};
    XGetWindowAttributes(m_x, menu, &popup);
    Save(menu, "trov_program_file_menu.png");
    SendClick(m_x, menu, {popup.width / 2, popup.height - 8});  // Exit is the last item
    EXPECT_EQ(program->Wait(60s), 0);

    EXPECT_EQ(TimesAnalysis(), 2);
    for (const char* file : {"000000_Error.loe", "000000_Error.dmp"})
        EXPECT_FALSE(std::ifstream(m_home / file).good()) << file;
    // The program run from the build folder completed its home with the files made at build time.
    for (const char* file : {"QORsftwv.dll", "Logo_03.bmp", "QORlogo.jpg", "HELP/KV-770_1_eng.pdf",
                             "CONTACT_US/contact_us.htm", "DATABASE/DrkTest_DB_200run.db"})
        EXPECT_TRUE(std::ifstream(m_home / file).good()) << file;
}

// The X server goes away under the running program, as it does when the desktop session ends: the
// program ends as Xlib ends it (status 1), and its objects go tidily: the single-instance lock
// removes its wait handle from the message loop's list, which is still there.
TEST_F(ProgramTest, EndsTidilyWhenItsXServerGoesAway)
{
    // A fault the sanitizers find while it ends aborts it, so that no status of theirs reads as Xlib's.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    auto program = Start({}, {std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") + ":abort_on_error=1"});
    ASSERT_NE(MainWindow(), 0u) << "no main window titled " << kTitle;
    XCloseDisplay(m_x);
    m_x = nullptr;
    m_server.Stop();
    EXPECT_EQ(program->Wait(60s), 1) << "the program did not end by itself, or died of a signal";
}

TEST_F(ProgramTest, ASecondStartHandsItsFileToTheFirstAndEnds)
{
    auto first = Start();
    Window main = MainWindow();
    ASSERT_NE(main, 0u);
    // Another program's window covers the first instance.
    Window cover = XCreateSimpleWindow(m_x, DefaultRootWindow(m_x), 0, 0, 600, 400, 0, 0, 0xFF0000);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(m_x, cover, CWOverrideRedirect, &attributes);
    XMapRaised(m_x, cover);
    XSync(m_x, False);
    ASSERT_EQ(ViewableTopLevels(m_x).back(), cover);
    const std::string settings = ReadWholeFile(m_home / "TrovMain.ini");

    auto second = Start({"/data/runs/final.pass.drk"});
    EXPECT_EQ(second->Wait(60s), 0);
    EXPECT_EQ(ReadWholeFile(m_home / "drktopen__data_runs_final_pass_drk.txt"), "/data/runs/final.pass.drk");
    EXPECT_EQ(ReadWholeFile(m_home / "TrovMain.ini"), settings);
    EXPECT_TRUE(WaitFor([&] { return ViewableTopLevels(m_x).back() == main; }, 5s)) << "the first came to the front";
    XWindowAttributes placed{};
    XGetWindowAttributes(m_x, main, &placed);
    EXPECT_EQ(placed.width, 1024) << "and stayed maximised";

    CloseByItsFrame(main);
    EXPECT_EQ(first->Wait(60s), 0);
    EXPECT_EQ(TimesAnalysis(), 2);
}

// Hidden files tidied away while the program runs take its lock file with them: a second start
// makes a new lock file and takes it, yet finds the first through its socket, hands its file over
// and ends. One main window stays on the catalogue.
TEST_F(ProgramTest, ASecondStartAfterTheLockFileWasRemovedHandsItsFileToTheFirstAndEnds)
{
    auto first = Start();
    Window main = MainWindow();
    ASSERT_NE(main, 0u);
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_home.Path()))
        if (entry.path().filename().string().starts_with(".trov-instance-") && entry.path().extension() == ".lock")
            removed += std::filesystem::remove(entry.path());
    ASSERT_EQ(removed, 1);

    auto second = Start({"/data/runs/final.pass.drk"});
    EXPECT_EQ(second->Wait(30s), 0) << "the second start went on running";
    EXPECT_EQ(MainWindowsShown(), 1);
    EXPECT_EQ(ReadWholeFile(m_home / "drktopen__data_runs_final_pass_drk.txt"), "/data/runs/final.pass.drk");

    CloseByItsFrame(main);
    EXPECT_EQ(first->Wait(60s), 0);
}

// The program runs for the home but its socket is gone (a cleaner of /tmp took it): a second start
// finds the home's lock held, so it does not run beside the first, and it says why it could not
// hand over before it ends. The first here is this test's process, holding the home's lock as the
// program does and listening in a folder of its own, where the program does not look.
TEST_F(ProgramTest, ASecondStartThatCannotReachTheFirstSaysSoAndEnds)
{
    ScopedEnv home("TROV_HOME", m_home.Path().c_str());
    platform::shell::InstanceLock first(theApp.MutexName(3).str(), m_runtime.Path());
    ASSERT_TRUE(first.IsFirst());
    // Where the program looks: the same socket name in the user's runtime folder.
    const std::string socket =
        platform::shell::InstanceLock::RuntimeFolder() + first.SocketPath().substr(m_runtime.Path().size());
    const std::string settings = ReadWholeFile(m_home / "TrovMain.ini");

    auto second = Start({"/data/runs/final.pass.drk"});
    Window box = WaitForWindow("Trov");
    ASSERT_NE(box, 0u);
    Shot shot = Settled(box);
    Save(shot, "trov_second_start_unreachable.png");
    auto message = [&](const std::string& reason) {
        return "Trov is already running for the program folder \"" + m_home.Path() + "\", but could not be reached:\n" +
               socket + ": " + reason + "\n\nUse the window of the running Trov, or close it and start Trov again.";
    };
    // A socket left by an earlier test's program whose home had this inode refuses instead.
    EXPECT_TRUE(ShowsMessage(shot, message("No such file or directory")) || ShowsMessage(shot, message("Connection refused")))
        << message("No such file or directory");
    Answer("Trov", "Return");
    EXPECT_EQ(second->Wait(60s), 0);
    EXPECT_EQ(FindByTitle(m_x, kTitle), 0u) << "a second main window";
    EXPECT_EQ(ReadWholeFile(m_home / "TrovMain.ini"), settings);
    EXPECT_EQ(ReadWholeFile(m_home / "drktopen__data_runs_final_pass_drk.txt"), "/data/runs/final.pass.drk");
}

}  // namespace
