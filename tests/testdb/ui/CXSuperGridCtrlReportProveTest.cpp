// The run report of the loaded runs: its sections and rows by race length and vehicle type, the
// cells from the runs' records, the channel values at the marks, and the editors opened by a
// double click.

#include "app/CVelloranApp.h"
#include "platform/ui/CWnd.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runinfo/CUtilityRun.h"
#include "tests/testdb/ui/RunReportFixture.h"
// After the document, whose header declares some of these ids as constants.
#include "resources/ids.h"

#include <cstring>
#include <sstream>

namespace trov::test {
namespace {

// Joins the items with ", " and no trailing separator: {"a", "b"} gives "a, b", and an empty
// vector gives "".
std::string Joined(const std::vector<std::string>& items)
{
    std::ostringstream out;
    for (size_t i = 0; i < items.size(); ++i)
        out << (i ? ", " : "") << items[i];
    return out.str();
}

// One run with id 1, used by the tests that need only one run per file.
const std::vector<TestRun> ONE_RUN = {{.id = 1}};

TEST_F(RunReportTest, RowsFollowTheRaceLengthAndTheVehicleType)
{
    Load("one.drk", ReportFile(ONE_RUN, {}));
    // Each string lists a section's rows as "title=number", in grid order, for one race length and
    // vehicle type.
    struct Case
    {
        int raceLength;
        int vehicle;
        std::string general;
        std::string performance;
        std::string tachometer;
        std::string settings;
    };
    // The quarter mile adds the 1000' and 1/4th rows. Vehicle type 0 adds the shift rows and "Time
    // car reaction" on top of these.
    const char* const quarterMile = "Time of Day=100, Lane=101, Dial-In=102, Reaction=103, 60'=104, 330'=105, 660'=107, "
                                    "1000'=109, 1/4th mile ET=110, ";
    const char* const quarterSpeeds = "330' mph=106, 660' mph=108, 1/4th mph=111, Comments=113";
    const char* const shift = ", Shift RPM=114, Shift RPM distance=115, Shift RPM time=116, Rpm / Shaft 1:1=117, "
                              "Rpm / Shaft 1:1 distance=118, Rpm / Shaft 1:1 time=119";
    const char* const dragsterGeneral = "Date / Time=1, Event=2, Run name=3, Drive gear teeth=5, Driven gear teeth=6, "
                                        "Wheel circumference=7, Comments=9";
    const char* const tachometer = "Maximum rpm=200, Maximum temp: Cyl head=201, Maximum temp: EGT=202, Comments=203";
    const char* const settings =
        "Launch: Cyl head temp=300, Launch: Exhaust temp=301, Launch: rpm=302, Tire pressure (both)=303, Comments=304";
    const std::string small = "Time of Day=100, Lane=101, Reaction=103, 150m Time=107, ";
    // The cases show what changes. Vehicle 1 has no shift rows. Vehicle 2 renames the wheel row
    // and drops tire pressure. Vehicle 3 drops the gear rows and renames the temperature rows.
    const Case cases[] = {
        {2, 1, dragsterGeneral,
         "Time of Day=100, Lane=101, Dial-In=102, Reaction=103, 60'=104, 330'=105, ET prediction=-1, 330' mph=106, "
         "Comments=113",
         tachometer, settings},
        {0, 1, dragsterGeneral,
         "Time of Day=100, Lane=101, Dial-In=102, Reaction=103, 60'=104, 330'=105, 1/8th mile ET=107, ET prediction=-1, "
         "330' mph=106, 1/8th mph=108, Comments=113",
         tachometer, settings},
        {3, 1, dragsterGeneral,
         "Time of Day=100, Lane=101, Dial-In=102, Reaction=103, 60'=104, 500' ET=107, ET prediction=-1, 500' mph=108, "
         "Comments=113",
         tachometer, settings},
        {1, 0, dragsterGeneral,
         std::string(quarterMile) + "ET prediction=-1, " + quarterSpeeds + shift + ", Time car reaction=120",
         tachometer, settings},
        {4, 2,
         "Date / Time=1, Event=2, Run name=3, Drive gear teeth=5, Driven gear teeth=6, Track driver circumference=7, "
         "Comments=9",
         small + "150m Speed=108, Comments=113" + shift + ", Time snowmobile reaction=120", tachometer,
         "Launch: Cyl head temp=300, Launch: Exhaust temp=301, Launch: rpm=302, Comments=304"},
        {9, 3, "Date / Time=1, Event=2, Run name=3, Comments=9",
         small + "150m Speed=108, Comments=113, Time bike reaction=120",
         "Maximum rpm=200, Maximum temp: Temp2=201, Maximum temp: Temp1=202, Comments=203",
         "Launch: Temp2=300, Launch: Temp1=301, Launch: rpm=302, Tire pressure (both)=303, Comments=304"},
    };
    // After each SetRace, Refill rebuilds the rows before they are read.
    for (const Case& c : cases) {
        SetRace(c.raceLength, c.vehicle);
        Grid().Refill();
        // Labels each failure with its case, since all cases share the same expectations.
        const std::string what = "race length " + std::to_string(c.raceLength) + ", vehicle " + std::to_string(c.vehicle);
        // The six sections are the same in every case; only their rows change.
        EXPECT_EQ(Joined(Sections()),
                  "General information, Run performance, Markers' values, Tachometer readings, Settings, Conditions")
            << what;
        EXPECT_EQ(Joined(RowsOf("General information")), c.general) << what;
        EXPECT_EQ(Joined(RowsOf("Run performance")), c.performance) << what;
        EXPECT_EQ(Joined(RowsOf("Tachometer readings")), c.tachometer) << what;
        EXPECT_EQ(Joined(RowsOf("Settings")), c.settings) << what;
        EXPECT_EQ(Joined(RowsOf("Conditions")),
                  "Wind direction=400, Wind speed=401, Weather=402, Temperature=403, Humidity=404, Barometer=405, "
                  "Corrected air factor=406, Density altitude=407, Air density ratio [%]=408, Dew point [degrees]=409, "
                  "Comments=410")
            << what;
    }
}

TEST_F(RunReportTest, CellsShowEachRunsRecordThroughItsFormatter)
{
    Load("two.drk", ReportFile({{.id = 1}, {.id = 2}}, {}));
    ASSERT_EQ(m_doc->GetOpenRunCount(), 2);
    DRK_RUN& first = Record(0);
    DRK_RUN& second = Record(1);
    // Both records get the same times, so cells that read only these times match across the two
    // columns.
    for (DRK_RUN* record : {&first, &second}) {
        record->timeNew0060 = 12345;
        record->timeNew0330 = 34567;
        record->timeNew0660 = 56789;
        record->pressFrontTire = 99.0f;
        record->timeNewRpm121Time = 23000;
    }
    first.etPredictionPresent = 1;
    // The formatter is expected to get 71230 for 7123 ms, which is ten units per ms. Likewise the
    // 1320 editor elsewhere stores 7.25 s as 72500.
    first.predictedEt = 7123; // ms
    first.etMaxSpeed = 95.5f;
    second.etPredictionPresent = 0;
    first.pressure = 29.92f;
    second.pressure = 30.12f;
    first.pressRearTire = 12.5f;
    second.timeNewRpm121Time = 23456; // as stored, not less the run start
    std::strcpy(second.noteWeather, "Headwind");
    // Race length 3 is the 500 ft run. Its "500' ET" reads timeNew0660, with timeNew0060 as the
    // segment.
    SetRace(3, 0);
    Grid().Refill();

    CUtilityRun format;
    // Calls a CUtilityRun formatting member through a member pointer with the given values and
    // returns its text. This lets each expectation name the formatter the cell should use.
    auto formatted = [&format](auto method, auto... values) {
        CString text;
        (format.*method)(text, values...);
        return std::string(text.GetString());
    };
    using Cells = std::vector<std::string>;
    EXPECT_EQ(CellsOf("Run performance", "500' ET"),
              Cells(2, formatted(&CUtilityRun::FormatTimeWithSegment, 56789, 12345)));
    EXPECT_EQ(CellsOf("Run performance", "ET prediction"),
              (Cells{formatted(&CUtilityRun::FormatTimeAndSpeed, 71230, 95.5f), "not possible"}));
    EXPECT_EQ(CellsOf("Run performance", "Rpm / Shaft 1:1 time"),
              (Cells{formatted(&CUtilityRun::FormatRpm121Time, 23000), formatted(&CUtilityRun::FormatRpm121Time, 23456)}));
    EXPECT_EQ(CellsOf("Conditions", "Barometer"),
              (Cells{formatted(&CUtilityRun::FormatPressure, 29.92f), formatted(&CUtilityRun::FormatPressure, 30.12f)}));
    // The first run's weather note is empty, so its comment cell is empty.
    EXPECT_EQ(CellsOf("Conditions", "Comments"), (Cells{"", "Headwind"}));
    // The "both" tire pressure cell shows the rear pressure, 12.5, not the front pressure of 99.
    EXPECT_EQ(CellsOf("Settings", "Tire pressure (both)")[0], formatted(&CUtilityRun::FormatPressRearTire, 12.5f));
    EXPECT_EQ(CellsOf("General information", "Run name"), (Cells{"Pass 1", "Pass 2"}));
}

// 10 Hz samples that hold each value around one mark of the quarter-mile run below (run start at
// 300 ms, marks 1000 to 6500 ms after it), so every reading at a mark is exact.
std::vector<uint16_t> StepsAtTheMarks(const std::vector<uint16_t>& values)
{
    // A sample's step is the number of bounds at or below its index. Indexes 0–7 take values[0],
    // 8–22 take values[1], index 41 takes values[3], and 63–89 take values[5]. So values must hold
    // six entries.
    const int bounds[] = {8, 23, 41, 53, 63};
    std::vector<uint16_t> samples;
    for (int i = 0; i < 90; ++i) {
        size_t step = 0;
        while (step < std::size(bounds) && i >= bounds[step])
            ++step;
        samples.push_back(values[step]);
    }
    return samples;
}

TEST_F(RunReportTest, MarkersOfTwoRunsWithTheSameChannels)
{
    // The six values line up with the quarter mile's six marks, so each mark reads its own value.
    const PlainChannel rpm{"RPM", 0, StepsAtTheMarks({1520, 4300, 6210, 6850, 7100, 7230})};
    Load("a.drk", ReportFile(ONE_RUN, {rpm}, "Day A"));
    // The second file names the channel "rpm". The single "RPM" row shows the names are matched
    // without regard to case.
    PlainChannel lowerRpm = rpm;
    lowerRpm.name = "rpm";
    Load("b.drk", ReportFile(ONE_RUN, {lowerRpm}, "Day B"));
    ASSERT_EQ(m_doc->GetOpenRunCount(), 2);
    SetRace(1, 1);
    Grid().Refill();

    using Cells = std::vector<std::string>;
    // Every run column repeats the header of the marks' distances.
    const std::string header = "[0] - [60] - [330] - [660] - [1000] - [1320]";
    EXPECT_EQ(CellsOf("Markers' values", "Markers' values"), Cells(2, header));
    ASSERT_EQ(RowsOf("Markers' values"), (Cells{"Speed=-1", "RPM=-1"}));
    EXPECT_EQ(CellsOf("Markers' values", "RPM"), Cells(2, "[1520] - [4300] - [6210] - [6850] - [7100] - [7230]"));

    // Each race length reads its own marks and header; 500 ft and 150 m read the 660' slot.
    struct Case
    {
        int raceLength;
        const char* header;
        const char* cell;
    } cases[] = {
        {2, "[0] - [60] - [330]", "[1520] - [4300] - [6210]"},
        {0, "[0] - [60] - [330] - [660]", "[1520] - [4300] - [6210] - [6850]"},
        {3, "[0] - [60] - [500]", "[1520] - [4300] - [6850]"},
        {4, "[0] - [150]", "[1520] - [6850]"},
        {7, "[0] - [150]", "[1520] - [6850]"},
    };
    for (const Case& c : cases) {
        SetRace(c.raceLength, 1);
        Grid().Refill();
        EXPECT_EQ(CellsOf("Markers' values", "Markers' values"), Cells(2, c.header)) << c.raceLength;
        EXPECT_EQ(CellsOf("Markers' values", "RPM"), Cells(2, c.cell)) << c.raceLength;
    }
}

TEST_F(RunReportTest, MarkersOfRunsWithDifferentChannels)
{
    // Five channels with marks, eight with a third one named otherwise, five without marks.
    Load("five.drk", ReportFile(ONE_RUN, {{"RPM", 1000}, {"Power", 20}, {"Oil", 3}, {"Gear", 4}}, "Five"));
    Load("eight.drk", ReportFile(ONE_RUN,
                                 {{"rpm", 2000}, {"Torque", 30}, {"Oil", 5}, {"Gear", 6}, {"Boost", 7}, {"Lambda", 8},
                                  {"Water", 90}},
                                 "Eight"));
    TestRun unmarked{.id = 1};
    std::fill(std::begin(unmarked.marks), std::end(unmarked.marks), 0);
    Load("unmarked.drk", ReportFile({unmarked}, {{"RPM", 1000}, {"Power", 20}, {"Oil", 3}, {"Gear", 4}}, "None"));
    ASSERT_EQ(m_doc->GetOpenRunCount(), 3);
    SetRace(2, 1);
    Grid().Refill();

    using Cells = std::vector<std::string>;
    // A row with an empty title is a place where the runs' channel names differ (Power and Torque)
    // or where only one run has a channel.
    EXPECT_EQ(RowsOf("Markers' values"),
              (Cells{"Speed=-1", "RPM=-1", "=-1", "Oil=-1", "Gear=-1", "=-1", "=-1", "=-1"}));
    // The run without marks has an empty cell even though it has an RPM channel.
    EXPECT_EQ(CellsOf("Markers' values", "RPM"), (Cells{"[1000] - [1000] - [1000]", "[2000] - [2000] - [2000]", ""}));
    // Where the title row is empty, each cell carries its own channel's name in front of the
    // values.
    EXPECT_EQ(CellsAt("Markers' values", 2), (Cells{"Power [20] - [20] - [20]", "Torque [30] - [30] - [30]", ""}));
    // Past the five channels of the first run its cell stays empty; the second run's stays its own.
    EXPECT_EQ(CellsAt("Markers' values", 7), (Cells{"", "Water [90] - [90] - [90]", ""}));
}

TEST_F(RunReportTest, ADoubleClickOpensTheEditorOfTheRowOnTheRunOfTheColumn)
{
    Load("two.drk", ReportFile({{.id = 1}, {.id = 2}}, {}));
    SetRace(1, 0);
    Record(0).pressure = 29.92f;
    Record(1).pressure = 30.12f;
    Grid().Refill();
    CXSuperGridCtrlReportProve& grid = Grid();
    CString secondPressure;
    CUtilityRun().FormatPressure(secondPressure, 30.12f);

    // Scrolls the row into view, then double-clicks 4 pixels inside the cell's left edge at its
    // vertical middle.
    auto doubleClick = [&](const std::string& section, const std::string& title, int column) {
        const int row = GridRowOf(section, title);
        EXPECT_GE(row, 0) << title;
        grid.EnsureVisible(row, FALSE);
        CRect cell;
        grid.GetSubItemRect(row, column, LVIR_BOUNDS, cell);
        const CPoint point(cell.left + 4, cell.CenterPoint().y);
        m_session.DoubleClick(grid.m_hWnd, point);
        m_session.Pump();
    };

    bool opened = false;
    // Column 2 is the second run, so the editor must open on that run's pressure, with focus on
    // the pressure field.
    m_session.Script().ExpectDialog(IDD_WEATHER_CONDITION, [&](platform::ui::DialogDriver& d) {
        opened = true;
        EXPECT_EQ(d.Text(IDC_WC_PRESSURE), secondPressure.GetString());
        EXPECT_EQ(::GetFocus(), d.Item(IDC_WC_PRESSURE));
        d.Cancel();
    });
    doubleClick("Conditions", "Barometer", 2);
    EXPECT_TRUE(opened);

    // Rows without an editor and the title column open nothing; a dialog would find no answer.
    const size_t shown = m_session.Shown().size();
    // Any dialog these clicks opened would have no scripted answer, so an unchanged count of shown
    // windows proves nothing opened.
    doubleClick("Run performance", "ET prediction", 1);
    doubleClick("Markers' values", "Speed", 1);
    doubleClick("Conditions", "Barometer", 0);
    EXPECT_EQ(m_session.Shown().size(), shown);
}

} // namespace
} // namespace trov::test
