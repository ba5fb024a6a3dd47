// The time graph shown for real on a private X server: what reaches the server is the picture.

#include "tests/platform/display/X11Screen.h"
#include "tests/views/TimeGraphFixture.h"

#include "platform/ui/Painting.h"
#include "views/PlotGeometry.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace trov::test {
namespace {

// Uses the X11 screen fixture's display. The display is null when no server is available, and the
// test then returns early and passes.
class CWndTimeGraphX11Test : public X11Screen
{
};

// Packs a COLORREF into a 0xRRGGBB pixel value: red 0x10, green 0x20 and blue 0x30 give 0x102030.
// This equals XGetPixel's result only on a visual with that channel layout.
unsigned long XPixelOf(COLORREF c)
{
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// Dispatches at most 1000 queued messages, so a message that keeps reposting itself cannot hang
// the test. It then presents the damaged areas to the display.
void PumpUntilIdle()
{
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    platform::ui::PresentDamage();
}

TEST_F(CWndTimeGraphX11Test, AGraphWithOneRunShowsItsZonesOnTheServer)
{
    if (!display)
        return;
    TempProgramHome home;
    theApp.WriteRaceLengthType(1);
    theApp.ReadRaceLengthType();
    CConversioneSensori converter(&theApp.m_unitSystem, nullptr);
    std::unique_ptr<CDRK> file = OpenTwoRunFile(home / "Runs.drk", false, &converter);
    CVelloranDoc doc;
    doc.OnNewDocument();
    SetRaceData(*file->GetRuns()->GetAt(0));
    doc.ShowOneRun(file->GetRuns()->GetAt(0), FALSE);
    CStoredMeas rpm(0);
    rpm.nome = "RPM";
    rpm.fine = 20000.0f;
    rpm.shown = 1;
    doc.GetViewSetProfile()->StoreMeasure(0, "RPM", &rpm);
    {
        CWnd frame;
        ASSERT_TRUE(frame.CreateEx(0, "AfxWnd", "graph", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
        CWndTimeGraph graph(0, doc.GetViewSetProfile(), &doc);
        ASSERT_TRUE(graph.Create(nullptr, "", 0, CRect(0, 0, 300, 200), &frame, 1783));
        graph.LoadSettings();
        PumpUntilIdle();
        // Each XSync waits until the server has handled every request. Events processed between
        // the two may send more drawing, which the second sync completes before the pixels are
        // read.
        auto* x = static_cast<::Display*>(display->Connection());
        XSync(x, False);
        display->ProcessEvents();
        XSync(x, False);
        XImage* image = XGetImage(x, display->XWindowOf(frame.m_hWnd), 0, 0, 300, 200, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        const CRect plot = graph.GetPlotRect();
        // The zone pixel is read 3 below the plot's top, at the x where time 4700 falls.
        const int inZone = PlotGeometry::TimeToX(2500 + 2200, 2000, 12000, plot.left, plot.right);
        const COLORREF zone = doc.GetViewSetProfile()->ViewColours[0].BG_0060_0330;
        EXPECT_EQ(XGetPixel(image, inZone, plot.top + 3), XPixelOf(zone));
        XDestroyImage(image);
        graph.DestroyWindow();
        frame.DestroyWindow();
    }
}

} // namespace
} // namespace trov::test
