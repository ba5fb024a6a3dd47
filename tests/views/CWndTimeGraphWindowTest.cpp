// The time graph as a window: its cached paint with the cursor overlay, the mouse, the menu, the
// picture itself and a printed page.

#include "tests/views/TimeGraphFixture.h"

#include "platform/gdi/Printing.h"
#include "platform/gdi/Recorder.h"
#include "platform/ui/Painting.h"
#include "tests/support/PdfPages.h"
#include "tests/support/TempFolder.h"
#include "views/PlotGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace trov::test {
namespace {

using platform::gdi::RecordedOp;

class CWndTimeGraphWindowTest : public TimeGraphFixture
{
protected:
    // Each test starts from the same graph 0: race and vehicle set to 1, the first run shown, RPM
    // on a 0..20000 scale and Speed on 0..3000, both labelled with no decimals, and a cursor width
    // of 2.
    CWndTimeGraphWindowTest()
    {
        SetRaceAndVehicle(1, 1);
        ShowFirstRun();
        // Show returns the stored measure, so its format can be set in the same statement.
        Show("RPM", 0, 20000).fmt = "%.0f";
        Show("Speed", 0, 3000).fmt = "%.0f";
        m_profile->CursorWidth[0] = 2;
    }

    // The graph's pixels, in its own client coordinates.
    platform::ui::Image Picture() { return m_session.Capture(m_frame.GetSafeHwnd()); }

    // Counts recorded drawing calls by name, so a test can tell a full redraw (Polyline calls)
    // from a copy of the cached bitmap (BitBlt). The count_if result is cast to int for direct use
    // in EXPECT comparisons.
    static int Count(const platform::gdi::Recorder& recorder, const std::string& name)
    {
        return static_cast<int>(std::count_if(recorder.Ops().begin(), recorder.Ops().end(),
                                              [&](const RecordedOp& op) { return op.name == name; }));
    }

    // Maps a fraction of the plot's width to a client point on the plot's vertical centre,
    // truncating toward the left: with plot.left 50 and width 750, fraction 0.25 gives x = 50 +
    // 187 = 237.
    POINT InPlot(double fraction)
    {
        const CRect plot = m_graph->GetPlotRect();
        return {plot.left + static_cast<int>(fraction * plot.Width()), plot.CenterPoint().y};
    }
};

// A left click sets the cursor fraction in both the profile and run 0, and a drag with the button
// held follows the mouse. Points on or past the plot's edges change nothing and open no menu.
TEST_F(CWndTimeGraphWindowTest, ClicksAndDragsInThePlotMoveTheDocumentsCursor)
{
    CreateWindow();
    const HWND hwnd = m_graph->GetSafeHwnd();
    const CRect plot = m_graph->GetPlotRect();

    m_session.Click(hwnd, InPlot(0.25));
    EXPECT_FLOAT_EQ(m_profile->Cursor, 0.25f);
    EXPECT_FLOAT_EQ(m_doc.GetShownRun(0)->GetCursorFraction(0), 0.25f);

    // The cursor is checked before the button is released, so it must already follow the move at
    // 0.75.
    m_session.MouseDown(hwnd, InPlot(0.5));
    m_session.MouseMove(hwnd, InPlot(0.75));  // the left button is held
    EXPECT_FLOAT_EQ(m_profile->Cursor, 0.75f);
    m_session.MouseUp(hwnd, InPlot(0.75));

    // The axes, the time axis and the right and bottom edges are outside the plot.
    for (POINT outside : {POINT{plot.left - 1, plot.top + 5}, POINT{plot.right, plot.top + 5},
                          POINT{plot.left + 5, plot.bottom}, POINT{plot.left + 5, plot.bottom + 20}}) {
        // Each outside point gets a left click and a right press and release. plot.right and
        // plot.bottom themselves count as outside, as they do for CRect.
        m_session.Click(hwnd, outside);
        m_session.MouseDown(hwnd, outside, platform::headless::TestSession::Button::Right);
        m_session.MouseUp(hwnd, outside, platform::headless::TestSession::Button::Right);
        EXPECT_FLOAT_EQ(m_profile->Cursor, 0.75f);
    }
    // None of the right clicks outside the plot showed a popup.
    EXPECT_TRUE(m_session.Shown().empty());
}

TEST_F(CWndTimeGraphWindowTest, ARightClickInThePlotOpensTheGraphsMenu)
{
    CreateWindow();
    // The answer is queued before the right click, so the headless session can close the popup
    // when it opens.
    m_session.Script().ExpectPopupMenu().Answer(32784);
    m_session.MouseDown(m_graph->GetSafeHwnd(), InPlot(0.5), platform::headless::TestSession::Button::Right);
    m_session.MouseUp(m_graph->GetSafeHwnd(), InPlot(0.5), platform::headless::TestSession::Button::Right);
    ASSERT_EQ(m_session.Shown().size(), 1u);
    EXPECT_EQ(m_session.Shown()[0].buttons,
              (std::vector<std::string>{"Modify test channels", "&Print", "Overlapped graphs", "Mixed graphs",
                                        "Tiled graphs", "Plot settings", "Color Settings"}));
}

// After a cursor move, the paint copies the cached bitmap instead of drawing the traces again. The
// result must match, pixel for pixel, a window built from scratch with the cursor already at that
// position.
TEST_F(CWndTimeGraphWindowTest, ACursorMoveRepaintsFromTheCacheWithTheSamePictureAsANewWindow)
{
    CreateWindow();
    const HWND hwnd = m_graph->GetSafeHwnd();
    platform::gdi::Recorder& paints = m_session.RecordPaints(hwnd);
    // Dropping the cache forces the first recorded paint to draw the traces, so its Polyline calls
    // show that the recorder sees a full draw.
    m_graph->ResetCache();
    m_session.Pump();
    EXPECT_GT(Count(paints, "Polyline"), 0);

    paints.Clear();
    m_session.Click(hwnd, InPlot(0.6));
    m_graph->Invalidate(FALSE);  // as the view does on a cursor move
    m_session.Pump();
    // No Polyline after the click means the traces came from the cache, and BitBlt is the copy of
    // it.
    EXPECT_EQ(Count(paints, "Polyline"), 0);
    EXPECT_GT(Count(paints, "BitBlt"), 0);
    const platform::ui::Image moved = Picture();

    // The graph and frame are destroyed and created again, so the fresh paint has no earlier cache
    // and draws with the cursor already at the clicked position.
    m_graph->DestroyWindow();
    delete m_graph;
    m_graph = nullptr;
    m_frame.DestroyWindow();
    CreateWindow();
    const platform::ui::Image fresh = Picture();
    // Sizes are asserted first, so the pixel comparison compares images of the same shape.
    ASSERT_EQ(moved.pixels.size(), fresh.pixels.size());
    EXPECT_TRUE(moved.pixels == fresh.pixels);
}

// Samples the captured picture at one point inside a coloured time zone and at one point on the
// cursor column, with ShowET on and the cursor in the middle.
TEST_F(CWndTimeGraphWindowTest, ThePictureShowsZonesTracesAndTheCursor)
{
    m_profile->ShowET[0] = 1;
    m_doc.SetCursorPosition(0.5f, FALSE);
    CreateWindow(900, 420);
    // When TROV_PNG_DIR is set, the picture is also saved as a file. None of the checks depend on
    // it.
    const char* out = std::getenv("TROV_PNG_DIR");
    if (out != nullptr)
        m_session.SavePng(m_frame.GetSafeHwnd(), (std::string(out) + "/TimeGraph.png").c_str());

    const platform::ui::Image picture = Picture();
    // The picture is the frame's window; the graph's client area starts where it lies on screen.
    POINT origin{0, 0};
    m_graph->ClientToScreen(&origin);
    CRect frame;
    m_frame.GetWindowRect(&frame);
    // The capture covers the whole frame window, so these offsets from the frame's outer corner to
    // the graph's client origin turn plot coordinates into picture coordinates.
    const int dx = origin.x - frame.left;
    const int top = origin.y - frame.top;
    const CRect plot = m_graph->GetPlotRect();
    // TimeToX maps time 2500 + 2200 = 4700 ms, with the window given by 2000 and 12000, onto the
    // plot's x range.
    const int x60 = PlotGeometry::TimeToX(2500 + 2200, 2000, 12000, plot.left, plot.right);  // inside the 60'-330' zone
    const int y = plot.top + 40;
    EXPECT_EQ(picture.At(dx + x60, top + y), m_profile->ViewColours[0].BG_0060_0330);
    const int cursor = PlotGeometry::CursorX(0.5, plot.left, plot.right);
    // The cursor pixel is read 60 below the plot's top, at the x that CursorX gives for fraction
    // 0.5.
    EXPECT_EQ(picture.At(dx + cursor, top + plot.top + 60), m_profile->ViewColours[0].Cursor);
}

// Draws the graph onto an A4 printer DC that writes a PDF. The PDF is then rendered to grey pixels
// at 50 per inch to check for a white margin and for dark trace pixels inside the graph area.
TEST_F(CWndTimeGraphWindowTest, APrintedPageHasThePapersColoursAndTraces)
{
    CreateWindow();
    TempFolder folder;
    const std::string path = folder / "graph.pdf";
    CDC page;
    ASSERT_TRUE(page.Attach(platform::gdi::CreatePrinterDC(platform::gdi::Paper::A4, true)));
    // Marks the DC as printing, so CDC::IsPrinting reports true while the graph draws.
    page.m_bPrinting = TRUE;
    // The DOCINFO output field names the PDF file the printer DC writes.
    DOCINFO info{sizeof(DOCINFO), "Time graph", path.c_str(), nullptr, 0};
    ASSERT_GT(page.StartDoc(&info), 0);
    page.StartPage();
    // MM_HIMETRIC counts in 0.01 mm with y growing upwards, so the area below the page's top has
    // negative y.
    page.SetMapMode(MM_HIMETRIC);
    CRect area(1000, -1000, 28000, -19000);  // 0.01 mm, y upwards
    const CRect screenPlot = m_graph->GetPlotRect();
    m_graph->Draw(&page, &area);
    page.EndPage();
    page.EndDoc();
    // Drawing on the page must leave the screen plot rectangle unchanged, because later mouse hits
    // are tested against it.
    EXPECT_EQ(m_graph->GetPlotRect(), screenPlot);

    if (const char* out = std::getenv("TROV_PNG_DIR"))
        std::filesystem::copy_file(path, std::string(out) + "/TimeGraph.pdf", std::filesystem::copy_options::overwrite_existing);
    const std::vector<GreyPage> pages = RenderPdfPages(path, 50);
    ASSERT_EQ(pages.size(), 1u);
    const GreyPage& grey = pages[0];
    // The graph covers 10..280 mm across and 10..190 mm down; the page around it stays white.
    const auto px = [&](double mm) { return static_cast<int>(mm / 25.4 * 50); };
    // The 2..8 mm square at the top left lies outside the 10 mm margin. At 50 dots per inch, px(2)
    // = 3 and px(8) = 15, and the mean grey there must be nearly white.
    EXPECT_GT(grey.Mean(px(2), px(2), px(8), px(8)), 250.0);
    // The RPM trace climbs across the plot: dark pixels inside it, not a blank page.
    int dark = 0;
    // Counts pixels darker than mid grey from 12 to 170 mm down and from 25 to 275 mm across,
    // which is rows 23..333 and columns 49..540.
    for (int y = px(12); y < px(170); ++y)
        for (int x = px(25); x < px(275); ++x)
            dark += grey.At(x, y) < 128 ? 1 : 0;
    EXPECT_GT(dark, 100);
}

} // namespace
} // namespace trov::test
