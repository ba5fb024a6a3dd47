// The four run-information editors, driven as a user would: typing into edits, moving the focus,
// clicking radios and OK, answering the order warnings.

#include "app/CVelloranApp.h"
#include "platform/core/CTime.h"
#include "platform/display/TestSession.h"
#include "platform/ui/controls/ControlDefs.h"
#include "resources/ids.h"
#include "runfile/DrkRun.h"
#include "runinfo/ui/CDlg_GeneralInfo.h"
#include "runinfo/ui/CDlg_RunPerformance.h"
#include "runinfo/ui/CDlg_SettingsTachReadings.h"
#include "runinfo/ui/CDlg_WeatherCondition.h"
#include "tests/support/PngOnRequest.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::ui::DialogDriver;
using trov::test::TempProgramHome;

// Chooses which of the four dialog classes Run builds and which dialog resource it scripts.
enum class Editor
{
    GeneralInfo,
    RunPerformance,
    TachReadings,
    Weather,
};

// A run as a logger and a user left it: 31 July 2009 14:05:10, a 1530 mm wheel, a full time
// slip (60' 1.0 s, 330' 3.0 s, 660' 4.5 s, 1000' 5.5 s, 1320' 6.5 s), engine figures and weather.
DRK_RUN SampleRecord()
{
    // Zero-filled first, so every field not set below starts at 0.
    DRK_RUN r{};
    r.runId = 1;
    r.dateTime = CTime(2009, 7, 31, 14, 5, 10).GetTime();
    std::strcpy(r.runName, "Pass 1");
    std::strcpy(r.runNote, "Dry track");
    r.driveNumber = 12;
    r.drivenNumber = 60;
    r.wheelCirc = 1530.0f;
    r.runType = 1;
    r.lane = 0;
    // Times are in 1/10000 s: 70000 is the 7.0000 dial-in and 512 the 0.0512 reaction the editors
    // show.
    r.timeNewDialIn = 70000;
    r.timeNewReaction = 512;
    r.timeNew0060 = 10000;
    r.timeNew0330 = 30000;
    r.timeNew0660 = 45000;
    r.timeNew1000 = 55000;
    r.timeNew1320 = 65000;
    r.speed0330 = 80.5f;
    r.speed0660 = 95.25f;
    r.speed1320 = 110.0f;
    r.runStartTime = 300;
    r.shiftRpmValue = 9500;
    r.shiftRpmDistance = 120.5f;
    r.timeNewShiftRpmTime = 15000;
    r.rpm121Value = 8000;
    r.rpm121Distance = 400;
    r.timeNewRpm121Time = 28000; // 2.5 s after the run start of 300 ms
    r.timeNewCarReaction = 1234;
    r.maxRpm = 12000;
    r.maxTemp1 = 1200.5f;
    r.maxTemp2 = 350.25f;
    r.launchRpm = 6000;
    r.launchTemp1 = 900;
    r.launchTemp2 = 250;
    r.pressRearTire = 7.5f;
    r.weatherCondition = 1;
    r.tempAir = 72;
    r.humidity = 40;
    r.pressure = 29.92f;
    r.windSpeed = 5;
    r.windDirection = 180;
    r.correctedAir = 98.5f;
    r.correctedAltitude = 1500;
    r.ratioAirDensity = 0.95f;
    r.dewPoint = 45.125f;
    std::strcpy(r.noteTimeslip, "Good launch");
    std::strcpy(r.noteWeather, "Windy");
    std::strcpy(r.noteReadings, "Hot");
    std::strcpy(r.noteSettings, "Soft tyres");
    return r;
}

// Runs each editor modally in a headless session with a temporary program home; the app's vehicle
// and race-length settings are saved on construction and restored on destruction, since tests set
// them directly.
class RunInfoDialogTest : public ::testing::Test
{
protected:
    RunInfoDialogTest() : m_vehicleType(theApp.m_nVehicleType), m_raceLength(theApp.m_nRaceLengthType) {}
    ~RunInfoDialogTest() override
    {
        theApp.m_nVehicleType = m_vehicleType;
        theApp.m_nRaceLengthType = m_raceLength;
    }
    // Each test ends by checking that the session's script recorded no failures.
    void TearDown() override { EXPECT_TRUE(m_session.Script().Failures().empty()); }

    // A message box the dialog shows (part of its text) and the button that answers it.
    struct Answer
    {
        std::string text;
        int button;
    };

    // Runs the editor modally on the record; the action works on the open dialog, and the message
    // boxes the dialog shows meanwhile get the answers, in order (given here: the script must not
    // grow while one of its actions runs).
    int Run(Editor editor, DRK_RUN& record, int focusCode, std::function<void(DialogDriver&)> action,
            const std::vector<Answer>& answers = {})
    {
        // Scripts the dialog's action and then every message box answer before DoModal, because
        // DoModal does not return until the dialog closes.
        auto expect = [&](int dialogId) {
            m_session.Script().ExpectDialog(dialogId, action);
            for (const Answer& answer : answers)
                m_session.Script().ExpectMessageBox(answer.text).Answer(answer.button);
        };
        switch (editor) {
        case Editor::GeneralInfo: {
            // The dialog gets a pointer to the caller's record, so each case works on the record
            // it was handed.
            CDlg_GeneralInfo dialog(&record, focusCode, nullptr);
            expect(IDD_GENERAL_INFO);
            return static_cast<int>(dialog.DoModal());
        }
        case Editor::RunPerformance: {
            CDlg_RunPerformance dialog(&record, focusCode, nullptr);
            expect(IDD_RUN_PERFORMANCE);
            return static_cast<int>(dialog.DoModal());
        }
        case Editor::TachReadings: {
            CDlg_SettingsTachReadings dialog(&record, focusCode, nullptr);
            expect(IDD_TACH_READINGS);
            return static_cast<int>(dialog.DoModal());
        }
        case Editor::Weather: {
            CDlg_WeatherCondition dialog(&record, focusCode, nullptr);
            expect(IDD_WEATHER_CONDITION);
            return static_cast<int>(dialog.DoModal());
        }
        }
        // Reached only for a value outside the four enumerators.
        return 0;
    }

    // Types over an edit's whole text, then moves the focus to the OK button.
    void Enter(DialogDriver& d, int id, const std::string& text)
    {
        ::SetFocus(d.Item(id));
        ::SendMessage(d.Item(id), EM_SETSEL, 0, -1);
        // The whole text was selected just before, so the typed text replaces it.
        m_session.Type(text);
        ::SetFocus(d.Item(IDOK));
        // Moving the focus to OK is what makes the edit check and reformat its text; the pump lets
        // those messages run before the text is read back.
        m_session.Pump();
    }

    // IsWindowVisible is true only when the control and all its parents are visible.
    static bool Shows(DialogDriver& d, int id) { return ::IsWindowVisible(d.Item(id)) != FALSE; }

    platform::headless::TestSession m_session;
    TempProgramHome m_home;
    // A fresh copy of the sample run for each test.
    DRK_RUN m_record = SampleRecord();

private:
    int m_vehicleType;
    int m_raceLength;
};

// ---- typed text -> shown text

struct TypedCase
{
    int id;
    const char* typed;
    const char* shown; // after the focus left the edit
};

// Types each case into one open editor in order, so a refused entry shows the last accepted text,
// then cancels.
class TypedText : public RunInfoDialogTest
{
protected:
    void Check(Editor editor, const std::vector<TypedCase>& cases)
    {
        EXPECT_EQ(Run(editor, m_record, -1,
                      [&](DialogDriver& d) {
                          for (const TypedCase& c : cases) {
                              Enter(d, c.id, c.typed);
                              EXPECT_EQ(d.Text(c.id), c.shown) << "control " << c.id << " typed " << c.typed;
                          }
                          // Closed with Cancel, so the run's result must be IDCANCEL.
                          d.Cancel();
                      }),
                  IDCANCEL);
    }
};

TEST_F(TypedText, GeneralInformation)
{
    // A refused entry keeps the earlier text: the record's date stays after month 13, 12 drive
    // teeth stay after 101, a later x leaves 400 driven teeth, and 60.3 becomes 60.50 before 10001
    // is refused.
    Check(Editor::GeneralInfo, {
                                   {IDC_GI_EVENT_DATE, "13/12/2009", "Fri 07 31 2009"}, // month 13
                                   {IDC_GI_EVENT_DATE, "12/13/2009", "Sun 12 13 2009"},
                                   {IDC_GI_EVENT_DATE, "7/31/2002", "Sun 12 13 2009"}, // before 2003
                                   {IDC_GI_RUN_NAME, "Final round", "Final round"},
                                   {IDC_GI_DRIVE_TEETH, "101", "12"},
                                   {IDC_GI_DRIVE_TEETH, "14", "14"},
                                   {IDC_GI_DRIVEN_TEETH, "400", "400"},
                                   {IDC_GI_DRIVEN_TEETH, "x", "400"},
                                   {IDC_GI_WHEEL_CIRC, "60.3", "60.50"}, // up to a quarter
                                   {IDC_GI_WHEEL_CIRC, "10001", "60.50"},
                               });
}

TEST_F(TypedText, RunPerformance)
{
    theApp.m_nRaceLengthType = 1;
    // abc leaves the record's 1.0000, 1.23456 rounds to four places as 1.2346 and 60.5 is then
    // refused; a negative reaction is kept but a negative dial-in is refused, leaving 7.0000.
    Check(Editor::RunPerformance, {
                                      {IDC_RP_TIME_OF_DAY, "3:07 PM", "03:07 PM"},
                                      {IDC_RP_TIME_OF_DAY, "24:00", "03:07 PM"},
                                      {IDC_RP_TIME_0060, "abc", "1.0000"},
                                      {IDC_RP_TIME_0060, "1.23456", "1.2346"},
                                      {IDC_RP_TIME_0060, "60.5", "1.2346"},
                                      {IDC_RP_REACTION, "-0.05", "-0.0500"},
                                      {IDC_RP_REACTION, "-10.5", "-0.0500"},
                                      {IDC_RP_DIAL_IN, "-0.05", "7.0000"},
                                      {IDC_RP_SPEED_0330, "150.456", "150.46"},
                                      {IDC_RP_SPEED_0330, "600.5", "150.46"},
                                  });
}

TEST_F(TypedText, TachReadings)
{
    // 25000 is kept as maximum RPM; 6500.7 rounds to 6501; a second maximum temperature of 2000.5
    // is refused and the record's 350.25 stays.
    Check(Editor::TachReadings, {
                                    {IDC_TR_MAX_RPM, "25000", "25000"},
                                    {IDC_TR_MAX_RPM, "25000.1", "25000"},
                                    {IDC_TR_LAUNCH_RPM, "6500.7", "6501"},
                                    {IDC_TR_MAX_TEMP1, "4000", "4000.00"},
                                    {IDC_TR_MAX_TEMP2, "2000.5", "350.25"},
                                    {IDC_TR_TIRE_PRESSURE, "32.5", "32.50"},
                                });
}

TEST_F(TypedText, Weather)
{
    // Wind direction takes -90 but not 400; air temperature rounds 72.6 to 73 and refuses -500;
    // pressure shows two places and dew point three; a wind speed of 151 is refused, leaving the
    // record's 5.
    Check(Editor::Weather, {
                               {IDC_WC_WIND_DIRECTION, "-90", "-90"},
                               {IDC_WC_WIND_DIRECTION, "400", "-90"},
                               {IDC_WC_TEMP_AIR, "72.6", "73"},
                               {IDC_WC_TEMP_AIR, "-500", "73"},
                               {IDC_WC_PRESSURE, "29.921", "29.92"},
                               {IDC_WC_DEW_POINT, "55.5", "55.500"},
                               {IDC_WC_WIND_SPEED, "151", "5"},
                           });
}

// ---- filling from the record

TEST_F(RunInfoDialogTest, FillsEveryFieldFromTheRecord)
{
    // The quarter-mile length, so every time and split field is filled.
    theApp.m_nRaceLengthType = 1;
    Run(Editor::GeneralInfo, m_record, -1, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_GI_EVENT_DATE), "Fri 07 31 2009");
        // The record's run type of 1 checks Qualification.
        EXPECT_EQ(d.Check(IDC_GI_QUALIFICATION), BST_CHECKED);
        EXPECT_EQ(d.Text(IDC_GI_RUN_NAME), "Pass 1");
        EXPECT_EQ(d.Text(IDC_GI_WHEEL_CIRC), "60.25"); // 1530 mm in inches, to a quarter
        EXPECT_EQ(d.Text(IDC_GI_COMMENTS), "Dry track");
        d.Cancel();
    });
    Run(Editor::RunPerformance, m_record, -1, [&](DialogDriver& d) {
        // The dateTime of 14:05:10 shows on the 12-hour clock without seconds.
        EXPECT_EQ(d.Text(IDC_RP_TIME_OF_DAY), "02:05 PM");
        EXPECT_EQ(d.Check(IDC_RP_LANE_LEFT), BST_CHECKED);
        EXPECT_EQ(d.Text(IDC_RP_REACTION), "0.0512");
        EXPECT_EQ(d.Text(IDC_RP_TIME_1320), "6.5000");
        EXPECT_EQ(d.Text(IDC_RP_SPEED_0660), "95.25");
        const std::vector<std::string> splits = {d.Text(IDC_RP_SPLIT_0330), d.Text(IDC_RP_SPLIT_0660),
                                                 d.Text(IDC_RP_SPLIT_1000), d.Text(IDC_RP_SPLIT_1320)};
        // Each split is the mark's time minus the previous mark's: 3.0-1.0, 4.5-3.0, 5.5-4.5 and
        // 6.5-5.5.
        EXPECT_EQ(splits, (std::vector<std::string>{"2.0000", "1.5000", "1.0000", "1.0000"}));
        // The engine figures, read-only; the 1:1 time counts from the run start.
        const std::vector<std::string> engine = {
            d.Text(IDC_RP_SHIFT_RPM),   d.Text(IDC_RP_SHIFT_RPM_DISTANCE), d.Text(IDC_RP_SHIFT_RPM_TIME),
            d.Text(IDC_RP_RPM121),      d.Text(IDC_RP_RPM121_DISTANCE),    d.Text(IDC_RP_RPM121_TIME),
            d.Text(IDC_RP_CAR_REACTION)};
        // Shift time 15000 is 1.5000, car reaction 1234 shows to three places as 0.123, and the
        // 1:1 time 28000 less the 3000 of the 300 ms start is 2.5000.
        EXPECT_EQ(engine,
                  (std::vector<std::string>{"9500", "120.5", "1.5000", "8000", "400.0", "2.5000", "0.123"}));
        // Every id from the shift RPM to the car reaction is expected disabled.
        for (int id = IDC_RP_SHIFT_RPM; id <= IDC_RP_CAR_REACTION; ++id)
            EXPECT_FALSE(::IsWindowEnabled(d.Item(id))) << id;
        d.Cancel();
    });
    Run(Editor::Weather, m_record, -1, [&](DialogDriver& d) {
        EXPECT_EQ(d.Check(IDC_WC_PARTLY_CLOUDY), BST_CHECKED);
        EXPECT_EQ(d.Text(IDC_WC_WIND_DIRECTION), "180");
        EXPECT_EQ(d.Text(IDC_WC_DEW_POINT), "45.125");
        EXPECT_EQ(d.Text(IDC_WC_COMMENTS), "Windy");
        d.Cancel();
    });
}

// A lane or sky byte outside its codes opens with no radio button checked.
TEST_F(RunInfoDialogTest, UnknownLaneOrSkyChecksNoButton)
{
    // 7 and 9 lie outside the lane and sky codes the dialogs check radios for; both dialogs are
    // then closed with OK.
    m_record.lane = 7;
    m_record.weatherCondition = 9;
    Run(Editor::RunPerformance, m_record, -1, [&](DialogDriver& d) {
        EXPECT_EQ(d.Check(IDC_RP_LANE_LEFT) + d.Check(IDC_RP_LANE_RIGHT), 0);
        d.Ok();
    });
    Run(Editor::Weather, m_record, -1, [&](DialogDriver& d) {
        for (int id = IDC_WC_SUNNY; id <= IDC_WC_NIGHT; ++id)
            EXPECT_EQ(d.Check(id), BST_UNCHECKED) << id;
        d.Ok();
    });
}

// ---- splits

TEST_F(RunInfoDialogTest, SplitsFollowTheTimesAsTheyChange)
{
    theApp.m_nRaceLengthType = 1;
    Run(Editor::RunPerformance, m_record, -1, [&](DialogDriver& d) {
        // A 330' of 2.5 gives a split of 2.5-1.0 = 1.5000 and makes the next split 4.5-2.5 =
        // 2.0000.
        Enter(d, IDC_RP_TIME_0330, "2.5");
        EXPECT_EQ(d.Text(IDC_RP_SPLIT_0330), "1.5000");
        EXPECT_EQ(d.Text(IDC_RP_SPLIT_0660), "2.0000");
        // A 1000' of 7 gives 7-4.5 = 2.5000, and the 1320' of 6.5 now comes before it.
        Enter(d, IDC_RP_TIME_1000, "7");
        EXPECT_EQ(d.Text(IDC_RP_SPLIT_1000), "2.5000");
        EXPECT_EQ(d.Text(IDC_RP_SPLIT_1320), "----"); // 1320' now before 1000'
        d.Cancel();
    });
    theApp.m_nRaceLengthType = 3; // 500 ft: the finish split runs from 60'
    Run(Editor::RunPerformance, m_record, -1, [&](DialogDriver& d) {
        // The 660' slot holds the 500' time: 4.5-1.0 = 3.5000, then 4.5-1.5 = 3.0000 once the 60'
        // changes.
        EXPECT_EQ(d.Text(IDC_RP_SPLIT_0660), "3.5000");
        Enter(d, IDC_RP_TIME_0060, "1.5");
        EXPECT_EQ(d.Text(IDC_RP_SPLIT_0660), "3.0000");
        d.Cancel();
    });
    theApp.m_nRaceLengthType = 4; // 150 m: the whole time
    Run(Editor::RunPerformance, m_record, -1, [&](DialogDriver& d) {
        // At 150 m the slot's split is the whole 4.5 s.
        EXPECT_EQ(d.Text(IDC_RP_SPLIT_0660), "4.5000");
        d.Cancel();
    });
}

// ---- race length: which time-slip fields show, with which labels

TEST_F(RunInfoDialogTest, RaceLengthChoosesTheMarks)
{
    // Thirteen ids, in the order the letters of each case's shown string follow.
    const int MARKS[] = {IDC_RP_DIAL_IN,    IDC_RP_TIME_0060,  IDC_RP_TIME_0330,  IDC_RP_SPLIT_0330,
                         IDC_RP_SPEED_0330, IDC_RP_TIME_0660,  IDC_RP_SPLIT_0660, IDC_RP_SPEED_0660,
                         IDC_RP_TIME_1000,  IDC_RP_SPLIT_1000, IDC_RP_TIME_1320,  IDC_RP_SPLIT_1320,
                         IDC_RP_SPEED_1320};
    const struct
    {
        int raceLength;
        const char* shown; // one letter per mark above: y shown, n hidden
        const char* finishLabel;
        const char* finishSpeedLabel;
        const char* finishTime; // the 660' slot's text
    } CASES[] = {
        {0, "yyyyyyyynnnnn", "1/8th Time  [330' to 660']", "660' Speed", "4.5000"},
        {1, "yyyyyyyyyyyyy", "1/8th Time  [330' to 660']", "660' Speed", "4.5000"},
        {2, "yyyyynnnnnnnn", "1/8th Time  [330' to 660']", "660' Speed", ""},
        {3, "yynnnyyynnnnn", "500' Time  [60' to 500']", "500' Speed", "4.5000"},
        {4, "nnnnnynynnnnn", "150m Time", "150m Speed", "4.5000"},
    };
    // Length 2 shows no 660' slot and leaves its text empty; 3 uses the slot as 500' and 4 as 150
    // m, where only the slot's time and speed are shown.
    for (const auto& c : CASES) {
        theApp.m_nRaceLengthType = c.raceLength;
        Run(Editor::RunPerformance, m_record, -1, [&](DialogDriver& d) {
            std::string shown;
            for (int id : MARKS)
                shown += Shows(d, id) ? 'y' : 'n';
            EXPECT_EQ(shown, c.shown) << "race length " << c.raceLength;
            EXPECT_EQ(d.Text(IDC_RP_TIME_0660_LABEL), c.finishLabel);
            EXPECT_EQ(d.Text(IDC_RP_SPEED_0660_LABEL), c.finishSpeedLabel);
            EXPECT_EQ(d.Text(IDC_RP_TIME_0660), c.finishTime);
            d.Cancel();
        });
    }
}

// ---- vehicle type: hidden and relabelled fields of every editor

TEST_F(RunInfoDialogTest, VehicleTypeHidesAndRelabels)
{
    const struct
    {
        int vehicle;
        Editor editor;
        int id;
        bool shown;
        const char* label; // nullptr: the text is not looked at
    } CASES[] = {
        {0, Editor::GeneralInfo, IDC_GI_WHEEL_CIRC, true, nullptr},
        {0, Editor::GeneralInfo, IDC_GI_WHEEL_CIRC_LABEL, true, "Wheel circumference"},
        {2, Editor::GeneralInfo, IDC_GI_WHEEL_CIRC_LABEL, true, "Track driver circumference"},
        {3, Editor::GeneralInfo, IDC_GI_DRIVE_TEETH, false, nullptr},
        {3, Editor::GeneralInfo, IDC_GI_DRIVEN_TEETH_LABEL, false, nullptr},
        {3, Editor::GeneralInfo, IDC_GI_WHEEL_CIRC, false, nullptr},
        {0, Editor::RunPerformance, IDC_RP_SHIFT_RPM, true, nullptr},
        {0, Editor::RunPerformance, IDC_RP_CAR_REACTION_LABEL, true, "Car Reaction Time"},
        {1, Editor::RunPerformance, IDC_RP_RPM121_TIME, false, nullptr},
        {1, Editor::RunPerformance, IDC_RP_SHIFT_RPM_LABEL, false, nullptr},
        {1, Editor::RunPerformance, IDC_RP_CAR_REACTION, true, nullptr},
        {2, Editor::RunPerformance, IDC_RP_CAR_REACTION_LABEL, true, "Snowmobile Reaction Time"},
        {2, Editor::RunPerformance, IDC_RP_SHIFT_RPM, true, nullptr},
        {3, Editor::RunPerformance, IDC_RP_CAR_REACTION_LABEL, true, "Bike Reaction Time"},
        {3, Editor::RunPerformance, IDC_RP_RPM121_TIME_LABEL, false, nullptr},
        {0, Editor::TachReadings, IDC_TR_MAX_TEMP1_LABEL, true, "Max exhaust temperature"},
        {2, Editor::TachReadings, IDC_TR_TIRE_PRESSURE, false, nullptr},
        {2, Editor::TachReadings, IDC_TR_TIRE_PRESSURE_LABEL, false, nullptr},
        {3, Editor::TachReadings, IDC_TR_MAX_TEMP1_LABEL, true, "Max Temp1"},
        {3, Editor::TachReadings, IDC_TR_MAX_TEMP2_LABEL, true, "Max Temp2"},
        {3, Editor::TachReadings, IDC_TR_LAUNCH_TEMP1_LABEL, true, "Temp1"},
        {3, Editor::TachReadings, IDC_TR_LAUNCH_TEMP2_LABEL, true, "Temp2"},
        {3, Editor::TachReadings, IDC_TR_TIRE_PRESSURE, true, nullptr},
        {0, Editor::Weather, IDC_WC_DEW_POINT, true, nullptr},
        {3, Editor::Weather, IDC_WC_CORRECTED_AIR, false, nullptr},
        {3, Editor::Weather, IDC_WC_CORRECTED_ALTITUDE_LABEL, false, nullptr},
        {3, Editor::Weather, IDC_WC_RATIO_AIR_DENSITY, false, nullptr},
        {3, Editor::Weather, IDC_WC_DEW_POINT_LABEL, false, nullptr},
        {3, Editor::Weather, IDC_WC_WIND_DIRECTION, true, nullptr},
    };
    // Fixed so that only the vehicle type varies between cases.
    theApp.m_nRaceLengthType = 1;
    // Vehicle 3 hides the gear and wheel fields and the corrected-air weather fields and renames
    // the temperatures; vehicle 1 hides the shift and 1:1 fields but keeps the car reaction;
    // vehicle 2 hides the tyre pressure.
    for (const auto& c : CASES) {
        theApp.m_nVehicleType = c.vehicle;
        Run(c.editor, m_record, -1, [&](DialogDriver& d) {
            EXPECT_EQ(Shows(d, c.id), c.shown) << "vehicle " << c.vehicle << " control " << c.id;
            if (c.label) {
                EXPECT_EQ(d.Text(c.id), c.label);
            }
            d.Cancel();
        });
    }
}

// ---- focus codes

TEST_F(RunInfoDialogTest, FocusCodePlacesTheFocusWithTheTextSelected)
{
    const struct
    {
        Editor editor;
        int code;
        int id;
    } CASES[] = {
        {Editor::GeneralInfo, -1, IDC_GI_EVENT_DATE},
        {Editor::GeneralInfo, 2, IDC_GI_TIME_TRIAL},
        {Editor::GeneralInfo, 3, IDC_GI_RUN_NAME},
        {Editor::GeneralInfo, 5, IDC_GI_DRIVE_TEETH},
        {Editor::GeneralInfo, 6, IDC_GI_DRIVEN_TEETH},
        {Editor::GeneralInfo, 7, IDC_GI_WHEEL_CIRC},
        {Editor::GeneralInfo, 8, IDC_GI_EVENT_DATE},
        {Editor::GeneralInfo, 9, IDC_GI_COMMENTS},
        {Editor::RunPerformance, 100, IDC_RP_TIME_OF_DAY},
        {Editor::RunPerformance, 101, IDC_RP_LANE_LEFT},
        {Editor::RunPerformance, 102, IDC_RP_DIAL_IN},
        {Editor::RunPerformance, 103, IDC_RP_REACTION},
        {Editor::RunPerformance, 104, IDC_RP_TIME_0060},
        {Editor::RunPerformance, 105, IDC_RP_TIME_0330},
        {Editor::RunPerformance, 106, IDC_RP_SPEED_0330},
        {Editor::RunPerformance, 107, IDC_RP_TIME_0660},
        {Editor::RunPerformance, 108, IDC_RP_SPEED_0660},
        {Editor::RunPerformance, 109, IDC_RP_TIME_1000},
        {Editor::RunPerformance, 110, IDC_RP_TIME_1320},
        {Editor::RunPerformance, 111, IDC_RP_SPEED_1320},
        {Editor::RunPerformance, 112, IDC_RP_TIME_OF_DAY},
        {Editor::RunPerformance, 113, IDC_RP_COMMENTS},
        {Editor::TachReadings, 200, IDC_TR_MAX_RPM},
        {Editor::TachReadings, 201, IDC_TR_MAX_TEMP2},
        {Editor::TachReadings, 202, IDC_TR_MAX_TEMP1},
        {Editor::TachReadings, 203, IDC_TR_READINGS_COMMENTS},
        {Editor::TachReadings, 300, IDC_TR_LAUNCH_TEMP2},
        {Editor::TachReadings, 301, IDC_TR_LAUNCH_TEMP1},
        {Editor::TachReadings, 302, IDC_TR_LAUNCH_RPM},
        {Editor::TachReadings, 303, IDC_TR_TIRE_PRESSURE},
        {Editor::TachReadings, 304, IDC_TR_SETTINGS_COMMENTS},
        {Editor::TachReadings, -1, IDC_TR_MAX_RPM},
        {Editor::Weather, 400, IDC_WC_WIND_DIRECTION},
        {Editor::Weather, 401, IDC_WC_WIND_SPEED},
        {Editor::Weather, 402, IDC_WC_SUNNY},
        {Editor::Weather, 403, IDC_WC_TEMP_AIR},
        {Editor::Weather, 404, IDC_WC_HUMIDITY},
        {Editor::Weather, 405, IDC_WC_PRESSURE},
        {Editor::Weather, 406, IDC_WC_CORRECTED_AIR},
        {Editor::Weather, 407, IDC_WC_CORRECTED_ALTITUDE},
        {Editor::Weather, 408, IDC_WC_RATIO_AIR_DENSITY},
        {Editor::Weather, 409, IDC_WC_DEW_POINT},
        {Editor::Weather, 410, IDC_WC_COMMENTS},
        {Editor::Weather, -1, IDC_WC_TEMP_AIR},
    };
    theApp.m_nRaceLengthType = 1;
    for (const auto& c : CASES) {
        // Codes -1 and 8 both focus the event date, 112 focuses the time of day as 100 does, and
        // -1 lands on max RPM in tach readings and on air temperature in weather.
        Run(c.editor, m_record, c.code, [&](DialogDriver& d) {
            EXPECT_EQ(::GetFocus(), d.Item(c.id)) << "focus code " << c.code;
            // Radio buttons are checked for focus only, since they hold no text selection.
            const bool isRadio =
                c.id == IDC_GI_TIME_TRIAL || c.id == IDC_RP_LANE_LEFT || c.id == IDC_WC_SUNNY;
            if (!isRadio) {
                // Seeded with start 1, so a selection that is not read back fails the start check.
                DWORD start = 1, end = 0;
                ::SendMessage(d.Item(c.id), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                              reinterpret_cast<LPARAM>(&end));
                EXPECT_EQ(start, 0u) << "focus code " << c.code;
                EXPECT_EQ(end, d.Text(c.id).size()) << "focus code " << c.code;
            }
            d.Cancel();
        });
    }
}

// ---- order warnings of the run-performance editor

TEST_F(RunInfoDialogTest, OkWarnsOfMarkTimesOutOfOrder)
{
    // In the second case 660' at 20000 is below 330' at 30000, 1000' at 15000 below 20000 and
    // 1320' at 14000 below 15000, giving three warnings in mark order; at length 2 the low 660'
    // time is hidden, so only the 330' warning shows.
    const struct
    {
        int raceLength;
        int times[5]; // 60', 330', 660' slot, 1000', 1320' in 1/10000 s
        std::vector<std::string> warnings;
    } CASES[] = {
        {1,
         {30000, 10000, 45000, 55000, 65000},
         {"Time inserted for 330' is lower than time for 60'.\nContinue anyway?"}},
        {1,
         {10000, 30000, 20000, 15000, 14000},
         {"Time inserted for 660' is lower than time for 330'.\nContinue anyway?",
          "Time inserted for 1000' is lower than time for 660'.\nContinue anyway?",
          "Time inserted for 1320' is lower than time for 1000'.\nContinue anyway?"}},
        // A 660' of 0 skips both checks it takes part in; equal times pass.
        {1, {10000, 30000, 0, 20000, 20000}, {}},
        // Marks the race length does not show are not checked.
        {0, {10000, 30000, 45000, 5000, 4000}, {}},
        {2,
         {30000, 10000, 5000, 0, 0},
         {"Time inserted for 330' is lower than time for 60'.\nContinue anyway?"}},
        {3,
         {50000, 10000, 45000, 0, 0},
         {"Time inserted for 500' is lower than time for 60'.\nContinue anyway?"}},
        {4, {50000, 60000, 45000, 0, 0}, {}},
    };
    // Every expected warning is answered Yes, so the dialog closes with IDOK and the warnings
    // shown can be compared in order.
    for (const auto& c : CASES) {
        theApp.m_nRaceLengthType = c.raceLength;
        // A copy per case, so m_record stays as sampled for the next case.
        DRK_RUN record = m_record;
        record.timeNew0060 = c.times[0];
        record.timeNew0330 = c.times[1];
        record.timeNew0660 = c.times[2];
        record.timeNew1000 = c.times[3];
        record.timeNew1320 = c.times[4];
        std::vector<Answer> answers;
        for (const std::string& warning : c.warnings)
            answers.push_back({warning, IDYES});
        // Shown collects every modal of the session, so only entries after this count belong to
        // this case.
        const size_t before = m_session.Shown().size();
        EXPECT_EQ(Run(
                      Editor::RunPerformance, record, -1, [&](DialogDriver& d) { d.Ok(); }, answers),
                  IDOK);
        std::vector<std::string> shown;
        for (size_t i = before; i < m_session.Shown().size(); ++i)
            if (m_session.Shown()[i].kind == platform::ui::ModalKind::MessageBox)
                shown.push_back(m_session.Shown()[i].text);
        EXPECT_EQ(shown, c.warnings) << "race length " << c.raceLength;
    }
}

TEST_F(RunInfoDialogTest, NoToAWarningKeepsTheDialogOpen)
{
    theApp.m_nRaceLengthType = 1;
    // A 330' of 5000 is below the 60' time of 10000, so each OK raises the warning.
    m_record.timeNew0330 = 5000;
    EXPECT_EQ(Run(Editor::RunPerformance, m_record, -1,
                  [&](DialogDriver& d) {
                      // No leaves the dialog open; the second OK is answered Yes and closes it
                      // with IDOK.
                      d.Ok();
                      EXPECT_TRUE(d.IsOpen());
                      d.Ok();
                  },
                  {{"Time inserted for 330'", IDNO}, {"Time inserted for 330'", IDYES}}),
              IDOK);
}

// ---- the weather pictures

TEST_F(RunInfoDialogTest, WeatherFramesShowTheirPicturesAndAMissingOneLeavesItsFrameEmpty)
{
    // Removing the night picture from the temporary home leaves that frame without its file.
    std::filesystem::remove(m_home / "Night.jpg");
    Run(Editor::Weather, m_record, -1, [&](DialogDriver& d) {
        // Pumped so the frames are painted before the capture.
        m_session.Pump();
        trov::test::SavePngWhenAsked(m_session, d.Window(), "weather_condition");
        const platform::ui::Image image = m_session.Capture(d.Window());
        RECT window{};
        ::GetWindowRect(d.Window(), &window);
        // A point inside a frame, near its top-left corner: sky in each picture.
        auto skyPixel = [&](int frameId) {
            RECT frame{};
            ::GetWindowRect(d.Item(frameId), &frame);
            // Both rectangles are in screen coordinates; subtracting the window's corner gives the
            // position in the captured image, 6 pixels into the frame.
            return image.At(frame.left - window.left + 6, frame.top - window.top + 6);
        };
        const COLORREF sunny = skyPixel(IDC_WC_SUNNY_PICTURE);
        // Blue more than 80 above red counts as a blue sky.
        EXPECT_GT(GetBValue(sunny), GetRValue(sunny) + 80) << std::hex << sunny; // a blue sky
        const COLORREF cloudy = skyPixel(IDC_WC_CLOUDY_PICTURE);
        EXPECT_NE(cloudy, sunny);
        // The frame without its file shows the dialog face colour.
        EXPECT_EQ(skyPixel(IDC_WC_NIGHT_PICTURE), ::GetSysColor(COLOR_3DFACE)); // no picture file
        d.Cancel();
    });
}

} // namespace
