// The gear chart shown for real on a private Xvfb: sized beyond its limits it stays within them,
// and the server shows the run's tab and the run's cell in red.

#include <gtest/gtest.h>

#include "resources/ids.h"
#include "runfile/DrkRun.h"
#include "runinfo/ui/CDlg_GearChartJunior.h"
#include "tests/platform/display/X11Screen.h"
#include "tests/support/TempProgramHome.h"

// Xlib's macros (None, Bool, ...) come last, after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/platform/display/X11RawClient.h"

namespace {

// A screen large enough for the chart's largest size.
class GearChartOnX : public X11Screen
{
protected:
    GearChartOnX() : X11Screen("1280x1024x24") {}

    void Settle()
    {
        for (int round = 0; round < 3; ++round)
            PumpUntilIdle(*display);
    }
    // The server's pixel under a point of a child of the chart.
    unsigned long ServerPixel(CWnd& chart, CWnd& child, CPoint point)
    {
        auto* x = static_cast<::Display*>(display->Connection());
        child.ClientToScreen(&point);
        CRect outer;
        chart.GetWindowRect(&outer);
        XImage* image = XGetImage(x, display->XWindowOf(chart.m_hWnd), point.x - outer.left, point.y - outer.top, 1, 1,
                                  AllPlanes, ZPixmap);
        if (!image)
            return ~0ul;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return pixel;
    }

    trov::test::TempProgramHome home;
};

TEST_F(GearChartOnX, ResizedWithinItsLimitsItShowsTheRunsTabAndCellInRed)
{
    DRK_RUN run{};
    run.wheelCirc = 1422.4f;
    run.driveNumber = 13;
    run.drivenNumber = 80;
    CDlg_GearChartJunior chart(&run);
    ASSERT_TRUE(chart.Create(IDD_GEAR_CHART, nullptr));
    chart.ShowWindow(SW_SHOW);
    Settle();
    const struct { int width, height, keptWidth, keptHeight; } sizes[] = {
        {300, 200, 500, 300}, {1200, 900, 1000, 800}, {820, 620, 820, 620},
    };
    for (const auto& s : sizes) {
        chart.SetWindowPos(nullptr, 0, 0, s.width, s.height, SWP_NOMOVE | SWP_NOZORDER);
        Settle();
        CRect window;
        chart.GetWindowRect(&window);
        EXPECT_EQ(window.Size(), CSize(s.keptWidth, s.keptHeight));
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(static_cast<::Display*>(display->Connection()), display->XWindowOf(chart.m_hWnd), &attributes);
    EXPECT_EQ(CSize(attributes.width, attributes.height), CSize(820, 620)) << "the server's window follows";

    CXTabCtrlGearChartJunior& tabs = chart.m_tabs;
    CRect tab;
    tabs.GetItemRect(tabs.usedTab, &tab);
    EXPECT_EQ(ServerPixel(chart, tabs, CPoint(tab.left + 4, tab.bottom - 3)), XPixelOf(RGB(255, 0, 0)));
    CRect cell;
    tabs.m_list.GetSubItemRect(tabs.usedRow, tabs.usedCol + CXListCtrlGearChart::FIRST_DRIVE_COLUMN, LVIR_BOUNDS,
                               cell);
    EXPECT_EQ(ServerPixel(chart, tabs.m_list, CPoint(cell.left + 3, cell.top + 3)), XPixelOf(RGB(255, 0, 0)));
    EXPECT_EQ(ServerPixel(chart, tabs.m_list, CPoint(cell.left - 20, cell.top + 1)), XPixelOf(RGB(255, 255, 255)))
        << "the cell beside it";
    chart.DestroyWindow();
}

} // namespace
