#pragma once
// The program's main frame started in this process on a home whose test database holds one test of
// two runs, its file in DATA: the pointer and keys go through the headless session, as a racer's
// would, and pictures show the frame with a tip where it shows.

#include "app/CVelloranApp.h"
#include "app/ui/ApplicationWindows.h"
#include "app/ui/CMainFrame.h"
#include "controls/COXTabClientWnd.h"
#include "controls/COXTabWorkspace.h"
#include "platform/display/TestSession.h"
#include "platform/ui/controls/CToolTipCtrl.h"
#include "testdb/ui/CViewFormPrincipale.h"
#include "testdb/ui/CXSuperGridCtrlProveRun.h"
#include "tests/app/ui/DocumentFixture.h"
#include "tests/support/PngOnRequest.h"
#include "tests/support/ProgramEnd.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempProgramHome.h"
#include "tests/support/TestDbBuilder.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace trov::test {

// A home whose test database holds the test "Test day" of two runs, its file "Two.drk" in DATA.
inline void WriteTestDayHome(const TempProgramHome& home)
{
    home.Folder().WriteFile("TrovMain.ini", "[General]\r\nN_TimesAnalysis=1\r\n[Run]\r\nLength=1\r\n");
    std::filesystem::create_directories(home / "DATA");
    home.Folder().WriteFile("DATA/Two.drk", AsText(BuildRunFile(TestRunFile({{.id = 1}, {.id = 2, .start = 2600}}))));
    SqliteClientQuery(home / "DATABASE/DrkTest_DB_200run.db",
                      "INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, NOME_FILE, PATH_FILE) VALUES "
                      "(4, 'Test day', 'Two.drk', '" + home.Path() + "/DATA/');"
                      "INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN, NOME_RUN, LUNGHEZZA_GARA) "
                      "VALUES (7, 4, 1, 'Pass 1', 1), (8, 4, 2, 'Pass 2', 1);");
}

class MainFrameInProcess : public ::testing::Test
{
protected:
    MainFrameInProcess() : m_runtime("XDG_RUNTIME_DIR", m_runtimeFolder.Path().c_str())
    {
        chmod(m_runtimeFolder.Path().c_str(), 0700);
        InstallApplicationWindows();
        WriteTestDayHome(m_home);
    }
    ~MainFrameInProcess() override { End(); }

    void Start()
    {
        ASSERT_TRUE(theApp.InitInstance());
        m_session.Pump();
        m_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
        ASSERT_NE(theApp.m_pViewFormPrincipale, nullptr);
        m_grid = theApp.m_pViewFormPrincipale->GetRunGrid();
        m_tabs = m_frame->GetTabClient()->GetTabCtrl();
        ASSERT_NE(m_tabs, nullptr);
    }
    // What the end of the message loop does; the thread's tip outlives the frame, as in the program.
    void End()
    {
        EndProgramAndCloseDatabases();
        if (HWND tip = platform::ui::FrameworkToolTip())
            ::DestroyWindow(tip);
        m_session.Pump();
    }

    void OntoGrid() { m_session.MouseMove(m_grid->m_hWnd, CPoint(400, 300)); }
    void ClickTab(int index)
    {
        CRect r;
        ASSERT_TRUE(m_tabs->GetItemRect(index, &r));
        m_session.Click(m_tabs->m_hWnd, r.CenterPoint());
    }
    // The first run's row clicked: the grid has the focus and a selection.
    void SelectFirstRun() { m_session.Click(m_grid->m_hWnd, CPoint(60, 26)); }
    // Insert in the grid loads the selected run: its views open in tabs of their own, one of
    // them in front once the new analysis view's wait is over.
    void LoadByKey()
    {
        m_session.Key(VK_INSERT);
        m_session.Advance(1000);
    }

    // The frame's top left, at most size, with the tip where it shows, as <name>.png in the folder
    // TROV_PNG_DIR names.
    void Picture(const std::string& name, HWND tip, CSize size)
    {
        const std::string path = PngPathWhenAsked(name + ".png");
        if (path.empty())
            return;
        m_session.Pump();
        platform::ui::Image shot = m_session.Capture(m_frame->m_hWnd);
        if (tip && ::IsWindowVisible(tip)) {
            const platform::ui::Image tipShot = m_session.Capture(tip);
            CRect at;
            ::GetWindowRect(tip, &at);
            for (int y = 0; y < tipShot.height; ++y)
                for (int x = 0; x < tipShot.width; ++x)
                    if (at.left + x >= 0 && at.left + x < shot.width && at.top + y >= 0 && at.top + y < shot.height)
                        shot.pixels[static_cast<size_t>(at.top + y) * shot.width + at.left + x] =
                            tipShot.pixels[static_cast<size_t>(y) * tipShot.width + x];
        }
        const int width = std::min(shot.width, static_cast<int>(size.cx));
        const int height = std::min(shot.height, static_cast<int>(size.cy));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y)
            std::copy_n(&shot.pixels[static_cast<size_t>(y) * shot.width], width,
                        reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride));
        cairo_surface_mark_dirty(surface);
        cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
    }

    TempProgramHome m_home;
    TempFolder m_runtimeFolder;
    ScopedEnv m_runtime;
    platform::headless::TestSession m_session;
    CMainFrame* m_frame = nullptr;
    CXSuperGridCtrlProveRun* m_grid = nullptr;
    COXTabWorkspace* m_tabs = nullptr;
};

}  // namespace trov::test
