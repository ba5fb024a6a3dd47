// The analysis view in the program's own main frame, started in this process as the program
// starts: print preview locks the frame's tab workspace and counts in the document until it
// ends, and the whole view shown for real on a private X server.

#include "app/CVelloranApp.h"
#include "app/ui/ApplicationWindows.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CVelloranDoc.h"
#include "controls/COXTabClientWnd.h"
#include "platform/display/TestSession.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "resources/ids.h"
#include "tests/platform/display/X11Screen.h"
#include "tests/support/ProgramEnd.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempProgramHome.h"
#include "tests/app/ui/DocumentFixture.h"
#include "views/CView_Time.h"
#include "views/CWndMDIChild.h"
#include "views/CWndTimeGraph.h"
#include "views/CWndWeather.h"
#include "views/ViewSetProfile.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Xlib's macros come after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace trov::test {
namespace {

// The program's start and end in this process, on a temporary home, with a file of three runs
// loaded into an analysis view.
class ProgramInProcess
{
public:
    // m_runtimeFolder is declared before m_runtime, so it is built first and its path exists when
    // XDG_RUNTIME_DIR is pointed at it.
    ProgramInProcess() : m_runtime("XDG_RUNTIME_DIR", m_runtimeFolder.Path().c_str())
    {
        // Only the owner may access the folder, the mode the XDG base directory rules ask of a
        // runtime folder.
        chmod(m_runtimeFolder.Path().c_str(), 0700);
        InstallApplicationWindows();
        m_home.Folder().WriteFile("TrovMain.ini", "[General]\r\nN_TimesAnalysis=1\r\n[Run]\r\nLength=1\r\n");
    }
    ~ProgramInProcess()
    {
        // The body runs before the members are destroyed, so the program ends while its temporary
        // home and XDG_RUNTIME_DIR are still in place.
        trov::test::EndProgramAndCloseDatabases();
    }
    bool Start() { return theApp.InitInstance() != FALSE; }
    // Null before Start sets the main window, or when that window is not a CMainFrame.
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(theApp.m_pMainWnd); }
    CVelloranDoc* Document() const { return Frame() != nullptr ? Frame()->GetDocument() : nullptr; }
    void LoadRuns()
    {
        const std::string path = m_home / "DATA/Three.drk";
        std::filesystem::create_directories(m_home / "DATA");
        m_home.Folder().WriteFile("DATA/Three.drk", AsText(BuildRunFile(TestRunFile({{.id = 1, .duration = 9000, .start = 300},
                                                                                      {.id = 2, .duration = 9000, .start = 2600},
                                                                                      {.id = 3, .duration = 30000, .start = 300}}))));
        Document()->LoadDrkFile(path.c_str(), -1, FALSE, TRUE);
    }
    CView_Time* View() const
    {
        // Same search as the fixture's Frame and View, fixed to slot 0; Frame() is used without a
        // null check, so Start has to succeed first.
        for (HWND h = ::GetWindow(Frame()->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            if (auto* frame = dynamic_cast<CWndMDIChild*>(CWnd::FromHandlePermanent(h)); frame && frame->m_nKind == 0)
                return dynamic_cast<CView_Time*>(frame->GetActiveView());
        return nullptr;
    }

private:
    TempProgramHome m_home;
    TempFolder m_runtimeFolder;
    ScopedEnv m_runtime;
};

// m_session is declared first, so it is built before the program starts and destroyed after the
// program has ended.
class AnalysisViewInMainFrame : public ::testing::Test
{
protected:
    platform::headless::TestSession m_session;
    ProgramInProcess m_program;
};

TEST_F(AnalysisViewInMainFrame, PreviewLocksTheTabsAndCountsInTheDocumentUntilItEnds)
{
    ASSERT_TRUE(m_program.Start());
    m_program.LoadRuns();
    m_session.Pump();
    CView_Time* view = m_program.View();
    ASSERT_NE(view, nullptr);
    CVelloranDoc* doc = m_program.Document();
    COXTabWorkspace* tabs = m_program.Frame()->GetTabClient()->GetTabCtrl();
    ASSERT_NE(tabs, nullptr);
    EXPECT_FALSE(tabs->IsTabChangeLocked());

    // Sent straight to the view; the pump lets the preview's own messages run before the checks.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    m_session.Pump();
    EXPECT_EQ(doc->m_nPrintPreviewCount, 1);
    EXPECT_TRUE(tabs->IsTabChangeLocked());
    EXPECT_FALSE(view->IsWindowVisible());

    // The preview's Close button, in the view's own frame.
    view->GetParentFrame()->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    m_session.Pump();
    EXPECT_EQ(doc->m_nPrintPreviewCount, 0);
    EXPECT_FALSE(tabs->IsTabChangeLocked());
    EXPECT_TRUE(view->IsWindowVisible());
}

class AnalysisViewOnX11 : public X11Screen
{
protected:
    AnalysisViewOnX11() : X11Screen("1280x800x24") {}
};

// COLORREF keeps red in the low byte and a 24-bit X pixel keeps it in the high byte, so the bytes
// swap: COLORREF 0x0000FF, red, becomes 0xFF0000.
unsigned long XPixelOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// Writes the window's picture as a PNG file.
void SaveXWindowPng(::Display* x, Window window, const std::string& path)
{
    XWindowAttributes a{};
    XGetWindowAttributes(x, window, &a);
    XImage* image = XGetImage(x, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, a.width, a.height);
    // Cairo requires a flush before its pixel data is touched directly and a mark_dirty once
    // writing is done.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < a.height; ++y)
        for (int x0 = 0; x0 < a.width; ++x0)
            reinterpret_cast<uint32_t*>(data + y * stride)[x0] = static_cast<uint32_t>(XGetPixel(image, x0, y) & 0xFFFFFF);
    cairo_surface_mark_dirty(surface);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    XDestroyImage(image);
}

TEST_F(AnalysisViewOnX11, TheWholeViewReachesTheServer)
{
    ProgramInProcess program;
    ASSERT_TRUE(program.Start());
    program.LoadRuns();
    PumpUntilIdle();
    CView_Time* view = program.View();
    ASSERT_NE(view, nullptr);
    // What the view's activation timer does 600 ms after it opened.
    program.Frame()->MDIActivate(view->GetParentFrame());
    PumpUntilIdle();
    // RDW_ALLCHILDREN reaches the weather panel and the time graph, and RDW_UPDATENOW paints
    // before the call returns.
    view->GetParentFrame()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntilIdle();
    auto* x = static_cast<::Display*>(display->Connection());
    // Flush and wait for the server, handle the events it sent back, then sync again so all
    // drawing has reached the server before the image is read.
    XSync(x, False);
    display->ProcessEvents();
    XSync(x, False);

    const Window top = display->XWindowOf(program.Frame()->m_hWnd);
    // A PNG is written only when TROV_PNG_DIR is set and not empty.
    if (const char* folder = std::getenv("TROV_PNG_DIR"); folder && *folder)
        SaveXWindowPng(x, top, std::string(folder) + "/analysis-view-x11.png");

    // The weather panel's wind arrow through the centre of its rose, and the time graph's plot
    // background, where the view put them.
    XImage* image = XGetImage(x, top, 0, 0, 1280, 800, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    const auto pixelAt = [&](CWnd* window, CPoint client) {
        window->ClientToScreen(&client);
        CRect frame;
        program.Frame()->GetWindowRect(&frame);
        // The image starts at the main frame's outer corner, so the screen point is offset by the
        // frame's window rectangle.
        return XGetPixel(image, client.x - frame.left, client.y - frame.top) & 0xFFFFFF;
    };
    // Expected red, which is 0xFF0000 as an X pixel.
    EXPECT_EQ(pixelAt(view->GetWeather(), CPoint(40, 40)), XPixelOf(0x0000FF));
    CWndTimeGraph* graph = view->GetTimeGraph();
    const CRect plot = graph->GetPlotRect();
    ASSERT_FALSE(plot.IsRectEmpty());
    const COLORREF background = program.Document()->GetViewSetProfile()->ViewColours[0].Background;
    // A point just inside the plot's top-left corner, compared with the profile's view background
    // for slot 0.
    EXPECT_EQ(pixelAt(graph, CPoint(plot.left + 12, plot.top + 1)), XPixelOf(background));
    XDestroyImage(image);
}

} // namespace
} // namespace trov::test
