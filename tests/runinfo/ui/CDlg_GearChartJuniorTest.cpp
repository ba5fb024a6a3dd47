/*
 * These tests drive the modal gear chart through a scripted session, using the fixture's default
 * lists: five tires (55, 56, 56.5, 58, 60), drives 11/13/16/18 and driven 70/80/85/90. Open builds
 * the chart for a run record and registers a script for IDD_GEAR_CHART; the script pumps pending
 * messages, runs the test's checks on the live chart, and then closes it with OK. Cell and
 * ClickCell take a drive index and a driven index and shift the column by FIRST_DRIVE_COLUMN.
 * TabFill reads a pixel from a capture of the whole window. Red marks the run's combination, green
 * a faster or slower step, and yellow a clicked selection.
 */
#include "runinfo/ui/CDlg_GearChartJunior.h"

#include "resources/ids.h"
#include "runfile/DrkRun.h"
#include "tests/runinfo/ui/GearDialogFixture.h"

using platform::ui::DialogDriver;

namespace trov::test {
namespace {

constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF GREEN = RGB(0, 255, 0);
constexpr COLORREF YELLOW = RGB(255, 255, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLUE = RGB(0, 0, 255);
// 56 inches in millimetres (56 x 25.4), so the run's wheel matches the 56.00 tire; 1397.0 is 55 x
// 25.4 in the same way.
constexpr float MM_56_INCHES = 1422.4f;
constexpr float MM_55_INCHES = 1397.0f;

DRK_RUN RunRecord(float wheelMm, int drive, int driven)
{
    // Value-initialised, so every field the test does not set is zero.
    DRK_RUN record{};
    record.wheelCirc = wheelMm;
    record.driveNumber = drive;
    record.drivenNumber = driven;
    return record;
}

class GearChartTest : public GearDialogTest
{
protected:
    // Runs the chart for the run; check runs on the open chart, which is then closed with OK.
    void Open(const DRK_RUN& run, const std::function<void(CDlg_GearChartJunior&, DialogDriver&)>& check)
    {
        // The chart keeps a pointer to the run, which must outlive the chart; here the run is the
        // caller's argument.
        CDlg_GearChartJunior chart(&run);
        // The script is registered before DoModal so it runs once the dialog is open. It captures
        // chart by reference, which holds because DoModal returns before chart goes out of scope.
        m_session.Script().ExpectDialog(IDD_GEAR_CHART, [&](DialogDriver& d) {
            // Lets pending messages run first, so the checks see the filled list and tabs.
            m_session.Pump();
            check(chart, d);
            d.Ok();
        });
        EXPECT_EQ(chart.DoModal(), IDOK);
    }
    // The background of a pair's cell (drive index, driven index).
    static COLORREF Cell(CDlg_GearChartJunior& chart, int column, int row)
    {
        // Rows are driven gears and columns are drive gears shifted past the leading columns; for
        // example, the run's 13/80 is drive index 1 and driven index 1.
        return chart.m_tabs.m_list.GetItemBkColor(row, column + CXListCtrlGearChart::FIRST_DRIVE_COLUMN);
    }
    void ClickCell(CDlg_GearChartJunior& chart, int column, int row)
    {
        CRect cell;
        chart.m_tabs.m_list.GetSubItemRect(row, column + CXListCtrlGearChart::FIRST_DRIVE_COLUMN, LVIR_BOUNDS, cell);
        m_session.Click(chart.m_tabs.m_list.m_hWnd, cell.CenterPoint());
    }
    void ClickTab(CDlg_GearChartJunior& chart, int tab)
    {
        CRect rect;
        chart.m_tabs.GetItemRect(tab, &rect);
        m_session.Click(chart.m_tabs.m_hWnd, rect.CenterPoint());
    }
    void Press(CButton& button) { m_session.Click(button.m_hWnd, CPoint(10, 10)); }
    // A pixel inside a tab's fill, read from the dialog's picture.
    COLORREF TabFill(CDlg_GearChartJunior& chart, int tab)
    {
        CRect rect;
        chart.m_tabs.GetItemRect(tab, &rect);
        // A point 4 pixels inside the tab's left edge and 3 above its bottom lies in the fill,
        // clear of the border and the label. It is turned into screen coordinates and then made
        // relative to the window rectangle, because the capture covers the whole window.
        CPoint point(rect.left + 4, rect.bottom - 3);
        chart.m_tabs.ClientToScreen(&point);
        CRect outer;
        chart.GetWindowRect(&outer);
        return m_session.Capture(chart.m_hWnd).At(point.x - outer.left, point.y - outer.top);
    }
    static std::string Text(CWnd& window)
    {
        CString text;
        window.GetWindowText(text);
        return text.GetString();
    }
};

TEST_F(GearChartTest, RunOnTheDefaultFileIsMarkedRedAndStepsThroughEveryTire)
{
    Open(RunRecord(MM_56_INCHES, 13, 80), [&](CDlg_GearChartJunior& chart, DialogDriver&) {
        CXTabCtrlGearChartJunior& tabs = chart.m_tabs;
        // Five tabs, one per tire. The tires are sorted, so 56.00 is tab 1 and 58.00 is tab 3.
        EXPECT_EQ(tabs.GetItemCount(), 5);
        EXPECT_EQ(tabs.GetCurSel(), 1) << "the tab of 56.00";
        EXPECT_EQ(tabs.m_list.GetColumnCount(), 6);
        EXPECT_EQ(tabs.m_list.GetCellText(1, 1), CString("80"));
        EXPECT_EQ(tabs.m_list.GetItemTextColor(1, 1), BLUE);
        EXPECT_EQ(tabs.m_list.GetCellText(1, 3), CString("13/80"));
        EXPECT_EQ(Cell(chart, 1, 1), RED);
        EXPECT_EQ(Cell(chart, 0, 0), WHITE);
        EXPECT_EQ(TabFill(chart, 1), RED);
        EXPECT_EQ(TabFill(chart, 0), GetSysColor(COLOR_BTNFACE));
        EXPECT_TRUE(tabs.m_faster.IsWindowEnabled());

        // The run is 56 x 13 / 80 = 9.10. The next faster combination is 58 x 11 / 70 ≈ 9.11,
        // which is on tab 3 and not on the tab that is shown.
        Press(tabs.m_faster);
        EXPECT_EQ(Text(tabs.m_indicator), "faster [1] wheel 58.00 - drive 11 - driven 70");
        EXPECT_EQ(Cell(chart, 0, 0), GREEN) << "11/70 is drawn green on whichever tab is shown";
        EXPECT_EQ(TabFill(chart, 3), GREEN);
        SavePngWhenAsked(m_session, chart.m_hWnd, "gear_chart");
        // The first slower step goes back to the run's own ratio. The second reaches 55 x 13 / 80
        // ≈ 8.94, the next ratio below 9.10.
        Press(tabs.m_slower);
        EXPECT_EQ(Text(tabs.m_indicator), "You selected used ratio");
        EXPECT_EQ(Cell(chart, 0, 0), WHITE);
        EXPECT_EQ(Cell(chart, 1, 1), RED);
        Press(tabs.m_slower);
        EXPECT_EQ(Text(tabs.m_indicator), "slower [-1] wheel 55.00 - drive 13 - driven 80");
    });
}

TEST_F(GearChartTest, ClickedCellsAreComparedWithTheRunsCombination)
{
    const std::string used = " Used ratio: wheel 56.00 - drive 13 - driven 80\n";
    // A tab of -1 means staying on the run's tab. The percentages are traced from 56 x 16 / 90 ≈
    // 9.96, which is 9.40 % above 9.10, and 56 x 11 / 90 ≈ 6.84, which is 24.79 % below it.
    const struct { int tab, column, row; std::string text; COLORREF usedCell, selectedCell; } cases[] = {
        {-1, 1, 1,
         used + " Selected ratio: wheel 56.00 - drive 13 - driven 80\n\t- the ratios are equally fast\n"
                "\t- keeping wheel the ratio closest to used is: drive 11 - driven 70\n"
                "\t- keeping drive gear the ratio closest to used is: wheel 60.00 - driven 85\n"
                "\t- keeping driven gear the ratio closest to used is: wheel 60.00 - drive 11",
         RED, RED},
        {-1, 2, 3, used + " Selected ratio: wheel 56.00 - drive 16 - driven 90\n\t- 9.40 % faster than used ratio\n",
         RED, YELLOW},
        {-1, 0, 3, used + " Selected ratio: wheel 56.00 - drive 11 - driven 90\n\t- 24.79 % slower than used ratio\n",
         RED, YELLOW},
        // Another tab keeps the selected drive and driven; the run's cell is not red there.
        {0, 2, 3, used + " Selected ratio: wheel 55.00 - drive 16 - driven 90\n", WHITE, YELLOW},
    };
    Open(RunRecord(MM_56_INCHES, 13, 80), [&](CDlg_GearChartJunior& chart, DialogDriver&) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            // Each case starts on the run's tab, so the cell is chosen there before any switch to
            // another tab.
            ClickTab(chart, 1);
            ClickCell(chart, c.column, c.row);
            if (c.tab >= 0)
                ClickTab(chart, c.tab);
            const std::string text = Text(chart.m_tabs.m_comparison);
            // Only the start of the text is compared, up to the expected length, so the last case
            // checks just the used and selected lines.
            EXPECT_EQ(text.substr(0, std::min(text.size(), c.text.size())), c.text);
            EXPECT_EQ(Cell(chart, 1, 1), c.usedCell);
            EXPECT_EQ(Cell(chart, c.column, c.row), c.selectedCell);
        }
        EXPECT_EQ(TabFill(chart, 0), YELLOW) << "the selected tab";
        ClickTab(chart, 1);
        EXPECT_EQ(Cell(chart, 1, 1), RED) << "back on the run's tab";
        EXPECT_EQ(Cell(chart, 2, 3), YELLOW);
        // The driven column selects nothing.
        CRect button;
        // Row 0, column 1 is in the driven column, not in a drive column.
        chart.m_tabs.m_list.GetSubItemRect(0, 1, LVIR_BOUNDS, button);
        m_session.Click(chart.m_tabs.m_list.m_hWnd, button.CenterPoint());
        EXPECT_EQ(Cell(chart, 2, 3), YELLOW);
    });
}

TEST_F(GearChartTest, SteppingStopsAtTheEndsOfTheCombinations)
{
    // 55 x 11 / 90 ≈ 6.72 is the slowest combination and 60 x 18 / 70 ≈ 15.43 the fastest, so
    // stepping past either end leaves the indicator empty.
    const struct { float wheel; int drive, driven; bool faster; std::string indicator; } cases[] = {
        {MM_55_INCHES, 11, 90, false, ""},
        {MM_55_INCHES, 11, 90, true, "faster [1] wheel 56.00 - drive 11 - driven 90"},
        {60.0f * 25.4f, 18, 70, true, ""},
    };
    for (const auto& c : cases) {
        Open(RunRecord(c.wheel, c.drive, c.driven), [&](CDlg_GearChartJunior& chart, DialogDriver&) {
            Press(c.faster ? chart.m_tabs.m_faster : chart.m_tabs.m_slower);
            EXPECT_EQ(Text(chart.m_tabs.m_indicator), c.indicator);
        });
    }
}

struct OutsideCase
{
    // Each case gives the message boxes expected in order, whether the chart should be active, the
    // drive count expected in the file afterwards, and the column count.
    const char* name;
    DRK_RUN run;
    std::vector<std::string> boxes;
    bool active;
    const char* driveCount;
    int columns;
};

TEST_F(GearChartTest, RunValuesOutsideTheFileLeaveItUntouchedAndTheChartInactive)
{
    const std::string notice = "Now you will see Gear Chart dialog.";
    const OutsideCase cases[] = {
        {"drive 0", RunRecord(MM_56_INCHES, 0, 80), {"Warning: crown value is 0 for this test", notice}, false, "4", 6},
        {"drive 60", RunRecord(MM_56_INCHES, 60, 80),
         {"Warning: crown value ( 60 ) for this test is present for the first time.\n", notice}, false, "4", 6},
        {"no wheel", RunRecord(0.0f, 13, 80), {"Warning: wheel value ( 0.00 ) for this test is present", notice}, false,
         "4", 6},
        {"a new drive in range is added and found", RunRecord(MM_56_INCHES, 12, 80), {}, true, "5", 7},
    };
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting the file makes every case start from the defaults.
        std::remove(Ini().c_str());
        // The boxes are registered before the chart opens, because the warnings come before the
        // chart is shown.
        for (const std::string& box : c.boxes)
            m_session.Script().ExpectMessageBox(box).Answer(IDOK);
        Open(c.run, [&](CDlg_GearChartJunior& chart, DialogDriver&) {
            EXPECT_EQ(chart.m_tabs.IsActive(), c.active);
            EXPECT_EQ(chart.m_tabs.m_faster.IsWindowEnabled() != FALSE, c.active);
            EXPECT_EQ(chart.m_tabs.m_list.GetColumnCount(), c.columns);
            ClickCell(chart, 0, 0);
            EXPECT_EQ(Text(chart.m_tabs.m_comparison).empty(), !c.active);
        });
        // Read after the chart has closed. Only the case with drive 12 raises the drive count to
        // 5, which also gives the seventh column; the refused values leave the counts at 4, 5 and
        // 4.
        EXPECT_EQ(Read("Drive", "Nruote"), c.driveCount);
        EXPECT_EQ(Read("Tires", "Nsizes"), "5");
        EXPECT_EQ(Read("Driven", "Nruote"), "4");
    }
}

TEST_F(GearChartTest, OneByOneTableHasNoClosestRatios)
{
    // One tire, one drive and one driven: the only cell is the run's own, so there is no closest
    // ratio to list and neither step moves.
    WriteLists({"56"}, {"13"}, {"80"});
    Open(RunRecord(MM_56_INCHES, 13, 80), [&](CDlg_GearChartJunior& chart, DialogDriver&) {
        ClickCell(chart, 0, 0);
        EXPECT_EQ(Text(chart.m_tabs.m_comparison),
                  " Used ratio: wheel 56.00 - drive 13 - driven 80\n Selected ratio: wheel 56.00 - drive 13 - driven "
                  "80\n\t- the ratios are equally fast\n");
        Press(chart.m_tabs.m_faster);
        Press(chart.m_tabs.m_slower);
        EXPECT_EQ(Text(chart.m_tabs.m_indicator), "");
    });
}

TEST_F(GearChartTest, SettingsRebuildsTheChartUnlessCancelled)
{
    Open(RunRecord(MM_56_INCHES, 13, 80), [&](CDlg_GearChartJunior& chart, DialogDriver& d) {
        // The first pass adds 14 and cancels, and the chart keeps 6 columns. The second adds 15
        // and confirms, and the rebuilt chart has 8 columns, so 14 was kept as well: only the
        // rebuild was skipped on cancel.
        for (bool close : {false, true}) {
            m_session.Script().ExpectDialog(IDD_GEAR_SETTINGS, [&](DialogDriver& settings) {
                settings.SetText(IDC_GEAR_DRIVE_EDIT, close ? "15" : "14");
                settings.Click(IDC_GEAR_ADD_DRIVE);
                close ? settings.Ok() : settings.Cancel();
            });
            d.Click(IDC_GEAR_SETTINGS);
            EXPECT_EQ(chart.m_tabs.m_list.GetColumnCount(), close ? 8 : 6);
        }
        EXPECT_EQ(Cell(chart, 1, 1), RED);
        EXPECT_TRUE(chart.m_tabs.IsActive());
    });
}

TEST_F(GearChartTest, PlacementIsKeptInTheFileAndTheSizeLimited)
{
    Open(RunRecord(MM_56_INCHES, 13, 80), [&](CDlg_GearChartJunior& chart, DialogDriver&) {
        CRect window;
        chart.GetWindowRect(&window);
        // The first opening places the window at 100,100 with 750 by 550 and stores the width at
        // once.
        EXPECT_EQ(window, CRect(100, 100, 850, 650)) << "the first opening's default";
        EXPECT_EQ(Read("Dialog", "width"), "750");
        chart.MoveWindow(120, 110, 300, 200);
        chart.GetWindowRect(&window);
        // Sizes are clamped to between 500 by 300 and 1000 by 800.
        EXPECT_EQ(window.Size(), CSize(500, 300));
        chart.MoveWindow(120, 110, 1200, 900);
        chart.GetWindowRect(&window);
        EXPECT_EQ(window.Size(), CSize(1000, 800));
        // The children follow the client area.
        CRect client, tabs;
        chart.GetClientRect(&client);
        chart.m_tabs.GetWindowRect(&tabs);
        // The tab control tracks the client width, less 8 pixels.
        EXPECT_EQ(tabs.Width(), client.Width() - 8);
        chart.MoveWindow(130, 140, 800, 600);
    });
    // The last placement before closing is the one written to the file.
    EXPECT_EQ(Read("Dialog", "left"), "130");
    EXPECT_EQ(Read("Dialog", "top"), "140");
    EXPECT_EQ(Read("Dialog", "width"), "800");
    EXPECT_EQ(Read("Dialog", "height"), "600");
}

} // namespace
} // namespace trov::test
