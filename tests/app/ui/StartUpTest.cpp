#include "app/CVelloranApp.h"
#include "app/ui/ApplicationWindows.h"
#include "app/ui/CMainFrame.h"

#include "platform/core/PrivateProfile.h"
#include "platform/display/TestSession.h"
#include "platform/ui/CMenu.h"
#include "resources/ids.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class StartUpTest : public ::testing::Test
{
protected:
    StartUpTest() : m_runtime("XDG_RUNTIME_DIR", m_runtimeFolder.Path().c_str())
    {
        chmod(m_runtimeFolder.Path().c_str(), 0700);
        InstallApplicationWindows();
    }
    ~StartUpTest() override
    {
        EndProgram();
        theApp.SetCommandLineArguments({});
        theApp.CloseSensorDatabase();
        theApp.CloseTestDatabase();
    }
    // What the end of the message loop does: the windows go, then the exit processing.
    void EndProgram()
    {
        if (CWnd* frame = theApp.m_pMainWnd) {
            theApp.CloseAllDocuments(TRUE);
            frame->DestroyWindow();
            theApp.m_pMainWnd = nullptr;
        }
        theApp.ExitInstance();
        theApp.DeleteDocTemplates();
        m_session.Pump();
    }
    void Settings(const std::string& text) { m_home.Folder().WriteFile("TrovMain.ini", text); }
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(theApp.m_pMainWnd); }
    int TimesAnalysis() const
    {
        return static_cast<int>(GetPrivateProfileInt("General", "N_TimesAnalysis", -1, (m_home / "TrovMain.ini").c_str()));
    }

    trov::test::TempProgramHome m_home;
    trov::test::TempFolder m_runtimeFolder;
    trov::test::ScopedEnv m_runtime;
    platform::headless::TestSession m_session;
};

TEST_F(StartUpTest, MainWindowShowsMenuToolbarsAndVersion)
{
    Settings("[General]\r\nN_TimesAnalysis=1\r\n[Instruments]\r\nusing_orx_vk=0\r\nusing_ulm4_vk=0\r\n");
    ASSERT_TRUE(theApp.InitInstance());
    m_session.Pump();
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, "Trov 1.01.00");
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_NE(theApp.GetMathEngine(), nullptr);

    // Neither configurable instrument: no Configuration button, and none in the File menu.
    EXPECT_EQ(frame->m_wndToolBar.GetCount(), 1);
    EXPECT_TRUE(frame->m_wndToolBar.IsWindowVisible());
    EXPECT_FALSE(frame->m_wndTimePlotBar.IsWindowVisible());
    CMenu* menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetMenuItemCount(), 6u);
    frame->SendMessage(WM_INITMENU, reinterpret_cast<WPARAM>(menu->GetSafeHmenu()));
    CMenu* file = menu->GetSubMenu(0);
    for (UINT i = 0; i < file->GetMenuItemCount(); ++i)
        EXPECT_NE(file->GetMenuItemID(static_cast<int>(i)), static_cast<UINT>(ID_CONFIGURATION));

    frame->ShowTimePlotBar();
    m_session.Pump();
    EXPECT_TRUE(frame->m_wndTimePlotBar.IsWindowVisible());
    EXPECT_FALSE(frame->m_wndRunManagerBar.IsWindowVisible());
    CRect plot, main;
    frame->m_wndTimePlotBar.GetWindowRect(&plot);
    frame->m_wndToolBar.GetWindowRect(&main);
    EXPECT_EQ(plot.top, main.top);  // docked in the main toolbar's row

    MINMAXINFO limits{};
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 650);
    EXPECT_EQ(limits.ptMinTrackSize.y, 480);
    m_session.SavePng(frame->GetSafeHwnd(), (std::string(::testing::TempDir()) + "trov_main_window.png").c_str());
}

TEST_F(StartUpTest, CommandLineSizesTheWindowOrKeepsItMaximised)
{
    struct Case {
        const char* argument;
        bool sized;
    } cases[] = {{"QORmanuali_800_600", true}, {"QORmanuali_wide_tall", false}};
    for (const Case& c : cases) {
        Settings("[General]\r\nN_TimesAnalysis=1\r\n");
        theApp.SetCommandLineArguments({c.argument});
        ASSERT_TRUE(theApp.InitInstance()) << c.argument;
        m_session.Pump();
        CRect rect;
        Frame()->GetWindowRect(&rect);
        if (c.sized) {
            EXPECT_EQ(rect.left, 0);
            EXPECT_EQ(rect.top, 0);
            EXPECT_EQ(rect.Width(), 800);
            EXPECT_EQ(rect.Height(), 600);
        } else {
            EXPECT_TRUE(Frame()->IsZoomed()) << c.argument;
        }
        EndProgram();
    }
}

TEST_F(StartUpTest, FirstRunAsksPreferencesBeforeTheWindowAndExitCounts)
{
    bool frameShownDuringPreferences = true;
    m_session.Script().ExpectDialog(IDD_PREFERENCES, [&](platform::ui::DialogDriver&) {
        frameShownDuringPreferences = theApp.m_pMainWnd && theApp.m_pMainWnd->IsWindowVisible();
    }).Answer(IDOK);
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_EQ(theApp.m_nFirstRun, 1);
    EXPECT_FALSE(frameShownDuringPreferences);
    for (const auto& shown : m_session.Shown())
        EXPECT_EQ(shown.text.find("restarted"), std::string::npos);
    EndProgram();
    EXPECT_EQ(TimesAnalysis(), 1);

    Settings("[General]\r\nN_TimesAnalysis=32000\r\n");
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_EQ(theApp.m_nFirstRun, 0);
    EndProgram();
    EXPECT_EQ(TimesAnalysis(), 32000);
}

TEST_F(StartUpTest, DatabaseThatCannotOpenEndsStartUpWithItsText)
{
    struct Case {
        const char* file;
        const char* message;
        bool sensorOpened;
    } cases[] = {
        {"DATABASE/DrkTest_DB_200run.db", "ERROR opening QOR Test Database '", false},
        {"DATABASE/Configs_20800QOR.db", "ERROR opening QOR Sensor Database '", false},
    };
    for (const Case& c : cases) {
        trov::test::TempProgramHome home;
        home.Folder().WriteFile("TrovMain.ini", "[General]\r\nN_TimesAnalysis=1\r\n");
        home.Folder().WriteFile(c.file, "this is no database");
        m_session.Script().ExpectMessageBox(c.message).Answer(IDOK);
        EXPECT_FALSE(theApp.InitInstance()) << c.file;
        EXPECT_EQ(theApp.GetSensorDatabase() != nullptr, c.sensorOpened) << c.file;
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        theApp.ExitInstance();
    }
}

} // namespace
