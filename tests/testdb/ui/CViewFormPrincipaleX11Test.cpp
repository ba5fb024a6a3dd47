// The run manager's view in the program's MDI frame on a private Xvfb: the server shows the
// selection tree at the view's left and the run grid beside it, with the rows of both drawn.

#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "resources/RegisterProgramResources.h"
#include "testdb/CSelezionePersonale.h"
#include "testdb/ui/CViewFormPrincipale.h"
#include "testdb/ui/CXSuperGridCtrlCampCirc.h"
#include "testdb/ui/CXSuperGridCtrlProveRun.h"
#include "tests/platform/display/X11Screen.h"
#include "tests/testdb/ui/SelectionFixture.h"
#include "tests/support/TempProgramHome.h"
#include "tests/support/PngOnRequest.h"
#include "tests/support/TestDbBuilder.h"

#include <fstream>

// Xlib's macros (None, Bool, ...) come last, after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/platform/display/X11RawClient.h"

namespace {

class RunManagerOnX : public X11Screen
{
protected:
    RunManagerOnX() : X11Screen("1024x768x24") {}

    void SetUp() override
    {
        X11Screen::SetUp();
        if (IsSkipped())
            return;
        RegisterProgramResources();
        CSelezionePersonale::ReleaseInstance();
        std::ofstream(home / "DBSelection.ini")
            << "[Selection]\nStyle=0\n[Champ_Track]\nChampionship=-2\nTrack=-2\n[Custom]\n";
        // Opened first: the open brings the run table to its newest columns.
        CString error;
        ASSERT_TRUE(theApp.OpenTestDatabase(error)) << error.GetString();
        trov::test::SqliteClientQuery(
            home / "DATABASE/DrkTest_DB_200run.db",
            "INSERT INTO TAB_CAMPIONATI (CODICE_CAMPIONATO, NOME_CAMPIONATO) VALUES (1,'Alpha');"
            "INSERT INTO TAB_PISTE (CODICE_PISTA, NOME_PISTA) VALUES (1,'Track A');"
            "INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, NOME_FILE, PATH_FILE, CODICE_CAMPIONATO, CODICE_PISTA)"
            " VALUES (1,'Day one','a.drk','/data/',1,1);"
            "INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN, NOME_RUN, NOTE_RUN, NASCOSTO) VALUES"
            " (101,1,1,'Pass 1','dry',0),(102,1,2,'Pass 2','damp',0);");
        ASSERT_NE(trov::test::OpenRunManager(m_template, m_main), nullptr);
        for (int round = 0; round < 3; ++round)
            PumpUntilIdle(*display);
    }

    void TearDown() override
    {
        if (m_main) {
            theApp.CloseAllDocuments(FALSE);
            m_main->DestroyWindow();
            theApp.m_pMainWnd = nullptr;
            PumpUntilIdle();
        }
        if (m_template)
            theApp.DeleteDocTemplates();
        CSelezionePersonale::ReleaseInstance();
        theApp.CloseTestDatabase();
        X11Screen::TearDown();
    }

    // The server's pixels of the main frame's window, read once.
    struct Shot
    {
        XImage* image = nullptr;
        CRect frame; // the main frame's window on the screen
        ~Shot()
        {
            if (image)
                XDestroyImage(image);
        }
        // The pixel under a point of a window's client area.
        unsigned long At(CWnd& wnd, CPoint point) const
        {
            wnd.ClientToScreen(&point);
            return XGetPixel(image, point.x - frame.left, point.y - frame.top) & 0xFFFFFF;
        }
        // How many pixels of one client row, between two columns, differ from the background.
        int Marked(CWnd& wnd, int y, int left, int right, unsigned long background) const
        {
            int count = 0;
            for (int x = left; x < right; ++x)
                count += At(wnd, CPoint(x, y)) != background;
            return count;
        }
    };
    void Take(Shot& shot)
    {
        m_main->GetWindowRect(&shot.frame);
        shot.image = XGetImage(static_cast<::Display*>(display->Connection()), display->XWindowOf(m_main->m_hWnd), 0,
                               0, shot.frame.Width(), shot.frame.Height(), AllPlanes, ZPixmap);
    }

    trov::test::TempProgramHome home;
    CMultiDocTemplate* m_template = nullptr;
    CMDIFrameWnd* m_main = nullptr;
};

TEST_F(RunManagerOnX, ShowsTheTreeAtTheLeftAndTheRunGridBesideItWithTheirRows)
{
    CViewFormPrincipale* view = theApp.m_pViewFormPrincipale;
    ASSERT_NE(view, nullptr);
    CXSuperGridCtrlCampCirc& tree = *view->GetSelectionTree();
    CXSuperGridCtrlProveRun& grid = *view->GetRunGrid();
    ASSERT_EQ(grid.GetItemCount(), 2);
    if (const std::string png = trov::test::PngPathWhenAsked("run_manager_x11.png"); !png.empty())
        platform::ui::SaveWindowPng(m_main->m_hWnd, png.c_str());

    Shot shot;
    Take(shot);
    ASSERT_NE(shot.image, nullptr);
    CRect client;
    view->GetClientRect(&client);
    const int middle = client.Height() / 2;
    const unsigned long face = shot.At(*view, CPoint(0, middle));
    const unsigned long frame = XPixelOf(GetSysColor(COLOR_WINDOWFRAME));
    // Across the view's middle: its face, the tree's frame from x 1 to 200, the face again, and
    // the run grid's frame from x 206.
    EXPECT_NE(face, frame);
    EXPECT_EQ(shot.At(*view, CPoint(1, middle)), frame);
    EXPECT_EQ(shot.At(*view, CPoint(200, middle)), frame);
    for (int x = 201; x < 206; ++x)
        EXPECT_EQ(shot.At(*view, CPoint(x, middle)), face) << x;
    EXPECT_EQ(shot.At(*view, CPoint(206, middle)), frame);
    EXPECT_EQ(shot.At(*view, CPoint(client.right - 2, middle)), frame);

    // Text in the tree's first row and in both of the grid's rows.
    const unsigned long paper = XPixelOf(GetSysColor(COLOR_WINDOW));
    CRect row;
    tree.GetItemRect(0, &row, LVIR_BOUNDS);
    EXPECT_GT(shot.Marked(tree, row.CenterPoint().y, 20, 190, paper), 10) << "\"Show all\"";
    for (int index = 0; index < 2; ++index) {
        grid.GetItemRect(index, &row, LVIR_BOUNDS);
        // Both rows are drawn: the first is selected, the second shows its name on the paper.
        EXPECT_GT(shot.Marked(grid, row.CenterPoint().y, 20, 300, paper), 10) << "row " << index;
    }
}

} // namespace
