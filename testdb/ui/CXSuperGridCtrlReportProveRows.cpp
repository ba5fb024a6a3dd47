// The run report's six sections: which rows each holds for the race length and vehicle type, and
// how each cell is formatted from its run's record.

#include "testdb/ui/CXSuperGridCtrlReportProve.h"

#include "app/CVelloranApp.h"
#include "channels/RoundingAndFormatting.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/DrkRun.h"
#include "runfile/StoredText.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Focus code for section headings and channel-value rows; -1 in m_value means a double click on
// them opens no editor.
constexpr int SECTION_CODE = -1;
// Every item of the report, section or row, uses image 0 of the grid's list.
constexpr int ROW_IMAGE = 0;

// Values compared with theApp.GetRaceLengthType(); 0 to 3 also index RUN_PERFORMANCE_ROWS, and any
// other value gets the 150 m table and the 150 m marks.
enum RaceLength
{
    EIGHTH_MILE = 0,
    QUARTER_MILE = 1,
    FEET_330 = 2,
    FEET_500 = 3,
};

// Values compared with theApp.GetVehicleType(); the sections below add, drop or retitle rows by
// these four.
enum VehicleType
{
    JUNIOR_DRAGSTER = 0,
    FULL_SCALE_DRAGSTER = 1,
    SNOWMOBILE = 2,
    SCOOTER = 3,
};

using Row = CXSuperGridCtrlReportProve;

// ---- the cells of the run-performance rows

void TimeOfDay(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatTimeOfDay(out, r.dateTime); }
void Lane(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatLane(out, r.lane); }
void DialIn(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatTime(out, r.timeNewDialIn); }
void Reaction(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatTime(out, r.timeNewReaction); }
void Time60(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatTime(out, r.timeNew0060); }
// Each segmented time also gets the previous mark's time as its second argument: 330' after 60',
// 1000' after 660', 1/4 mile after 1000'.
void Time330(CUtilityRun& f, const DRK_RUN& r, CString& out)
{
    f.FormatTimeWithSegment(out, r.timeNew0330, r.timeNew0060);
}
void Time660After330(CUtilityRun& f, const DRK_RUN& r, CString& out)
{
    f.FormatTimeWithSegment(out, r.timeNew0660, r.timeNew0330);
}
// The 500' layout keeps its ET in the 660 field and, having no 330' row, pairs it with the 60'
// time.
void Time660After60(CUtilityRun& f, const DRK_RUN& r, CString& out)
{
    f.FormatTimeWithSegment(out, r.timeNew0660, r.timeNew0060);
}
// The 150 m time is shown alone, with no earlier mark to pair it with.
void Time660(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatTime(out, r.timeNew0660); }
void Time1000(CUtilityRun& f, const DRK_RUN& r, CString& out)
{
    f.FormatTimeWithSegment(out, r.timeNew1000, r.timeNew0660);
}
void Time1320(CUtilityRun& f, const DRK_RUN& r, CString& out)
{
    f.FormatTimeWithSegment(out, r.timeNew1320, r.timeNew1000);
}
// The record keeps the predicted ET in milliseconds.
void EtPrediction(CUtilityRun& f, const DRK_RUN& r, CString& out)
{
    // With no prediction the cell reads "not possible"; otherwise a stored 7512 reaches the
    // formatter as 75120, with the maximum speed beside it.
    if (r.etPredictionPresent != 0)
        f.FormatTimeAndSpeed(out, 10 * r.predictedEt, r.etMaxSpeed);
    else
        out = "not possible";
}
void Speed330(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatSpeed(out, r.speed0330); }
void Speed660(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatSpeed(out, r.speed0660); }
void Speed1320(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatSpeed(out, r.speed1320); }
// Stored texts go through StoredTextToString; the formatter object is not needed for them.
void TimeSlipComments(CUtilityRun&, const DRK_RUN& r, CString& out) { out = StoredTextToString(r.noteTimeslip); }

// The codes are the focus codes the double click hands to the run editor.
constexpr Row::ReportRow TIME_OF_DAY{"Time of Day", 100, TimeOfDay};
constexpr Row::ReportRow LANE{"Lane", 101, Lane};
constexpr Row::ReportRow DIAL_IN{"Dial-In", 102, DialIn};
constexpr Row::ReportRow REACTION{"Reaction", 103, Reaction};
constexpr Row::ReportRow TIME_60{"60'", 104, Time60};
constexpr Row::ReportRow TIME_330{"330'", 105, Time330};
// Four ET rows share 107 and four speed rows share 108, but each race length's table holds at most
// one of each, so no section has two rows with one code.
constexpr Row::ReportRow TIME_EIGHTH{"1/8th mile ET", 107, Time660After330};
constexpr Row::ReportRow TIME_660{"660'", 107, Time660After330};
constexpr Row::ReportRow TIME_500{"500' ET", 107, Time660After60};
constexpr Row::ReportRow TIME_150M{"150m Time", 107, Time660};
constexpr Row::ReportRow TIME_1000{"1000'", 109, Time1000};
constexpr Row::ReportRow TIME_QUARTER{"1/4th mile ET", 110, Time1320};
constexpr Row::ReportRow SPEED_330{"330' mph", 106, Speed330};
constexpr Row::ReportRow SPEED_EIGHTH{"1/8th mph", 108, Speed660};
constexpr Row::ReportRow SPEED_660{"660' mph", 108, Speed660};
constexpr Row::ReportRow SPEED_500{"500' mph", 108, Speed660};
constexpr Row::ReportRow SPEED_150M{"150m Speed", 108, Speed660};
constexpr Row::ReportRow SPEED_QUARTER{"1/4th mph", 111, Speed1320};
constexpr Row::ReportRow TIME_SLIP_COMMENTS{"Comments", 113, TimeSlipComments};
// Where the ET prediction row goes into a race length's list.
constexpr Row::ReportRow ET_PREDICTION{"ET prediction", -1, EtPrediction};

// The run-performance rows of each race length, ET prediction included; 150 m last, for any
// other value too.
const std::vector<Row::ReportRow> RUN_PERFORMANCE_ROWS[] = {
    {TIME_OF_DAY, LANE, DIAL_IN, REACTION, TIME_60, TIME_330, TIME_EIGHTH, ET_PREDICTION, SPEED_330, SPEED_EIGHTH,
     TIME_SLIP_COMMENTS},
    {TIME_OF_DAY, LANE, DIAL_IN, REACTION, TIME_60, TIME_330, TIME_660, TIME_1000, TIME_QUARTER, ET_PREDICTION,
     SPEED_330, SPEED_660, SPEED_QUARTER, TIME_SLIP_COMMENTS},
    {TIME_OF_DAY, LANE, DIAL_IN, REACTION, TIME_60, TIME_330, ET_PREDICTION, SPEED_330, TIME_SLIP_COMMENTS},
    {TIME_OF_DAY, LANE, DIAL_IN, REACTION, TIME_60, TIME_500, ET_PREDICTION, SPEED_500, TIME_SLIP_COMMENTS},
    {TIME_OF_DAY, LANE, REACTION, TIME_150M, ET_PREDICTION, SPEED_150M, TIME_SLIP_COMMENTS},
};

// The 1:1 time is shown as stored, without the run start taken off as the editor does.
const Row::ReportRow SHIFT_ROWS[] = {
    {"Shift RPM", 114, [](CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatShiftRpmValue(out, r.shiftRpmValue); }},
    {"Shift RPM distance", 115,
     [](CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatShiftRpmDistance(out, r.shiftRpmDistance); }},
    {"Shift RPM time", 116,
     [](CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatShiftRpmTime(out, r.timeNewShiftRpmTime); }},
    {"Rpm / Shaft 1:1", 117, [](CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatRpm121Value(out, r.rpm121Value); }},
    {"Rpm / Shaft 1:1 distance", 118,
     [](CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatRpm121Distance(out, r.rpm121Distance); }},
    {"Rpm / Shaft 1:1 time", 119,
     [](CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatRpm121Time(out, r.timeNewRpm121Time); }},
};

// One format serves the car, snowmobile and bike reaction rows, all with code 120.
void CarReaction(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatTimeCarReaction(out, r.timeNewCarReaction); }

// ---- the other sections' cells

void RunDate(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatRunDate(out, r.dateTime); }
void RunType(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatRunType(out, r.runType); }
void RunName(CUtilityRun&, const DRK_RUN& r, CString& out) { out = StoredTextToString(r.runName); }
void DriveNumber(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatDriveNumber(out, r.driveNumber); }
void DrivenNumber(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatDrivenNumber(out, r.drivenNumber); }
void WheelCirc(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatWheelCirc(out, r.wheelCirc); }
void RunComments(CUtilityRun&, const DRK_RUN& r, CString& out) { out = StoredTextToString(r.runNote); }

void MaxRpm(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatMaxRpm(out, r.maxRpm); }
void MaxTemp2(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatMaxTemp2(out, r.maxTemp2); }
void MaxTemp1(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatMaxTemp1(out, r.maxTemp1); }
void ReadingsComments(CUtilityRun&, const DRK_RUN& r, CString& out) { out = StoredTextToString(r.noteReadings); }

void LaunchTemp2(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatLaunchTemp2(out, r.launchTemp2); }
void LaunchTemp1(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatLaunchTemp1(out, r.launchTemp1); }
void LaunchRpm(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatLaunchRpm(out, r.launchRpm); }
// The row says both tyres; the record's rear pressure is what it shows.
void TirePressure(CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatPressRearTire(out, r.pressRearTire); }
void SettingsComments(CUtilityRun&, const DRK_RUN& r, CString& out) { out = StoredTextToString(r.noteSettings); }

// The same eleven rows, codes 400 to 410 in order, for every vehicle and race length.
const Row::ReportRow CONDITION_ROWS[] = {
    {"Wind direction", 400, [](CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatWindDirection(out, r.windDirection); }},
    {"Wind speed", 401, [](CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatWindSpeed(out, r.windSpeed); }},
    {"Weather", 402,
     [](CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatWeatherCondition(out, r.weatherCondition); }},
    {"Temperature", 403, [](CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatTempAir(out, r.tempAir); }},
    {"Humidity", 404, [](CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatHumidity(out, r.humidity); }},
    {"Barometer", 405, [](CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatPressure(out, r.pressure); }},
    {"Corrected air factor", 406,
     [](CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatCorrectedAir(out, r.correctedAir); }},
    {"Density altitude", 407,
     [](CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatCorrectedAltitude(out, r.correctedAltitude); }},
    {"Air density ratio [%]", 408,
     [](CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatRatioAirDensity(out, r.ratioAirDensity); }},
    {"Dew point [degrees]", 409, [](CUtilityRun& f, const DRK_RUN& r, CString& out) { f.FormatDewPoint(out, r.dewPoint); }},
    {"Comments", 410, [](CUtilityRun&, const DRK_RUN& r, CString& out) { out = StoredTextToString(r.noteWeather); }},
};

// ---- the channel values at the marks

// Which marks a race length reads, and its header.
struct MarkerLayout
{
    // Written into every run's cell of the section row, so that it names the marks, in order, that
    // each cell below lists.
    const char* header;
    bool at60;
    bool at330;
    // Also carries the last mark of the 500' and 150 m lengths, which the record keeps in the 660
    // slot.
    bool at660;
    bool at1000;
    bool at1320;
};

// FEET_500 gives at60 and at660, so MarkerCell lists start, 60' and 660' values as three brackets
// under "[0] - [60] - [500]"; any value outside the four lengths falls to the 150 m layout, start
// and 660 slot only.
MarkerLayout MarkersOf(int raceLength)
{
    switch (raceLength) {
    case FEET_330:
        return {"[0] - [60] - [330]", true, true, false, false, false};
    case QUARTER_MILE:
        return {"[0] - [60] - [330] - [660] - [1000] - [1320]", true, true, true, true, true};
    case EIGHTH_MILE:
        return {"[0] - [60] - [330] - [660]", true, true, true, false, false};
    case FEET_500:
        return {"[0] - [60] - [500]", true, false, true, false, false};
    default:
        return {"[0] - [150]", false, false, true, false, false};
    }
}

// Empty when the run's owner has no measure record for the channel.
CString ChannelName(CDRKRun* run, int channel)
{
    const DRK_MEASURE* record = run->GetOwner()->GetMeasureRecord(channel);
    return record ? StoredTextToString(record->name) : CString();
}

// Only the upper bound is checked; every caller counts channels up from 0.
bool HasChannel(CDRKRun* run, int channel) { return channel < run->GetOwner()->GetMeasureCount(); }

} // namespace

// ---- building

void CXSuperGridCtrlReportProve::BuildReport()
{
    // Painting stays off while the whole tree is deleted and rebuilt, and RedrawOn turns it back
    // on; the order of the six calls is the order of sections on screen and on paper.
    SetRedraw(FALSE);
    DeleteAll();
    AddGeneralInformation();
    AddRunPerformance();
    AddMarkersValues();
    AddTachometerReadings();
    AddSettings();
    AddConditions();
    RedrawOn();
}

CXSuperGridCtrl::CTreeItem* CXSuperGridCtrlReportProve::AddSection(const char* title)
{
    // Section headings carry no cells and no editor code.
    return InsertRootItem(NewReportItemInfo(title, ROW_IMAGE, SECTION_CODE));
}

void CXSuperGridCtrlReportProve::AddRow(CTreeItem* section, const ReportRow& row)
{
    // Cell index i is m_runs entry i, shown in column i + 1.
    CItemInfo* info = NewReportItemInfo(row.title, ROW_IMAGE, row.code);
    int index = 0;
    for (POSITION pos = m_runs.GetHeadPosition(); pos; ++index) {
        CDRKRun* run = m_runs.GetNext(pos);
        CString cell;
        // A null run or a run with no record still gets an empty cell, so later runs keep their
        // column.
        if (const DRK_RUN* record = run ? run->GetRecord() : nullptr)
            row.cell(*this, *record, cell);
        info->SetSubItemText(index, cell);
    }
    InsertItem(section, info, FALSE);
}

void CXSuperGridCtrlReportProve::AddRow(CTreeItem* section, const char* title, int code, CellFormat cell)
{
    AddRow(section, ReportRow{title, code, cell});
}

void CXSuperGridCtrlReportProve::AddRows(CTreeItem* section, const ReportRow* rows, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        AddRow(section, rows[i]);
}

// Called after the rows are inserted, so the section opens showing all of them.
void CXSuperGridCtrlReportProve::ExpandSection(CTreeItem* section) { Expand(section, GetItemIndex(section)); }

void CXSuperGridCtrlReportProve::AddGeneralInformation()
{
    const int vehicle = theApp.GetVehicleType();
    CTreeItem* section = AddSection("General information");
    AddRow(section, "Date / Time", 1, RunDate);
    AddRow(section, "Event", 2, RunType);
    AddRow(section, "Run name", 3, RunName);
    // Scooters get no gear-teeth rows and no circumference row.
    if (vehicle == JUNIOR_DRAGSTER || vehicle == FULL_SCALE_DRAGSTER || vehicle == SNOWMOBILE) {
        AddRow(section, "Drive gear teeth", 5, DriveNumber);
        AddRow(section, "Driven gear teeth", 6, DrivenNumber);
    }
    // Dragsters and snowmobiles share code 7 under different titles.
    if (vehicle == JUNIOR_DRAGSTER || vehicle == FULL_SCALE_DRAGSTER)
        AddRow(section, "Wheel circumference", 7, WheelCirc);
    else if (vehicle == SNOWMOBILE)
        AddRow(section, "Track driver circumference", 7, WheelCirc);
    AddRow(section, "Comments", 9, RunComments);
    ExpandSection(section);
}

void CXSuperGridCtrlReportProve::AddRunPerformance()
{
    const int vehicle = theApp.GetVehicleType();
    const int raceLength = theApp.GetRaceLengthType();
    // Only the two dragster types show the ET prediction row.
    const bool withEtPrediction = vehicle == JUNIOR_DRAGSTER || vehicle == FULL_SCALE_DRAGSTER;
    // A race length of 3 picks table 3 (500'); a length of 7 picks the last table, 150 m.
    const size_t table = raceLength >= EIGHTH_MILE && raceLength <= FEET_500 ? static_cast<size_t>(raceLength)
                                                                                : std::size(RUN_PERFORMANCE_ROWS) - 1;
    CTreeItem* section = AddSection("Run performance");
    for (const ReportRow& row : RUN_PERFORMANCE_ROWS[table]) {
        // The ET row is found by its format function, since its code (-1) is not unique.
        if (row.cell != EtPrediction || withEtPrediction)
            AddRow(section, row);
    }
    // Shift rows for junior dragsters and snowmobiles only.
    if (vehicle == JUNIOR_DRAGSTER || vehicle == SNOWMOBILE)
        AddRows(section, SHIFT_ROWS, std::size(SHIFT_ROWS));
    // Full-scale dragsters get no reaction row.
    if (vehicle == JUNIOR_DRAGSTER)
        AddRow(section, "Time car reaction", 120, CarReaction);
    else if (vehicle == SNOWMOBILE)
        AddRow(section, "Time snowmobile reaction", 120, CarReaction);
    else if (vehicle == SCOOTER)
        AddRow(section, "Time bike reaction", 120, CarReaction);
    ExpandSection(section);
}

void CXSuperGridCtrlReportProve::AddMarkersValues()
{
    const MarkerLayout layout = MarkersOf(theApp.GetRaceLengthType());
    // Built by hand rather than through AddSection, so the heading's run cells can carry the mark
    // header.
    CItemInfo* sectionInfo = NewReportItemInfo("Markers' values", ROW_IMAGE, SECTION_CODE);
    std::vector<CDRKRun*> runs;
    int channels = 0;
    // runs keeps m_runs' order for indexing; channels becomes the largest channel count of any
    // run, so with no runs the loop below never runs and runs.front() is never reached.
    for (POSITION pos = m_runs.GetHeadPosition(); pos;) {
        CDRKRun* run = m_runs.GetNext(pos);
        sectionInfo->SetSubItemText(static_cast<int>(runs.size()), layout.header);
        runs.push_back(run);
        channels = std::max(channels, run->GetOwner()->GetMeasureCount());
    }
    CTreeItem* section = InsertRootItem(sectionInfo);

    for (int channel = 0; channel < channels; ++channel) {
        // Titled when every run has the channel under one name, case aside.
        const CString first = HasChannel(runs.front(), channel) ? ChannelName(runs.front(), channel) : CString();
        const bool titled = std::all_of(runs.begin(), runs.end(), [&](CDRKRun* run) {
            return HasChannel(run, channel) && ChannelName(run, channel).CompareNoCase(first) == 0;
        });
        // Channel rows open no editor.
        CItemInfo* info = NewReportItemInfo(titled ? first : CString(), ROW_IMAGE, SECTION_CODE);
        for (size_t i = 0; i < runs.size(); ++i)
            info->SetSubItemText(static_cast<int>(i), MarkerCell(runs[i], channel, !titled));
        InsertItem(section, info, FALSE);
    }
    ExpandSection(section);
}

CString CXSuperGridCtrlReportProve::MarkerCell(CDRKRun* run, int channel, bool withName) const
{
    // A run with fewer channels than the widest run leaves its cell empty.
    if (!HasChannel(run, channel))
        return CString();
    const MarkerLayout layout = MarkersOf(theApp.GetRaceLengthType());
    float cleared = 0, start = 0, at60 = 0, at330 = 0, at660 = 0, at1000 = 0, at1320 = 0;
    // Marks the race length does not read get null pointers; when the run cannot give the values
    // the cell stays empty.
    if (!run->GetMeasureAtTimeSlipMarks(channel, &cleared, &start, layout.at60 ? &at60 : nullptr,
                                        layout.at330 ? &at330 : nullptr, layout.at660 ? &at660 : nullptr,
                                        layout.at1000 ? &at1000 : nullptr, layout.at1320 ? &at1320 : nullptr))
        return CString();
    CString cell = withName ? ChannelName(run, channel) + " " : CString();
    // The start value always comes first, then each read mark in the header's order, so a
    // quarter-mile cell holds six brackets joined by " - ".
    const std::pair<bool, float> values[] = {{true, start},         {layout.at60, at60},     {layout.at330, at330},
                                             {layout.at660, at660}, {layout.at1000, at1000}, {layout.at1320, at1320}};
    bool firstValue = true;
    for (const auto& [read, value] : values) {
        if (!read)
            continue;
        if (!firstValue)
            cell += " - ";
        // Each value is formatted by FormatSignificantDigits with 3.
        cell += "[" + FormatSignificantDigits(value, 3) + "]";
        firstValue = false;
    }
    return cell;
}

void CXSuperGridCtrlReportProve::AddTachometerReadings()
{
    // Scooters title the two temperatures by channel; the others by sensor place, with the same
    // codes.
    const bool scooter = theApp.GetVehicleType() == SCOOTER;
    CTreeItem* section = AddSection("Tachometer readings");
    AddRow(section, "Maximum rpm", 200, MaxRpm);
    AddRow(section, scooter ? "Maximum temp: Temp2" : "Maximum temp: Cyl head", 201, MaxTemp2);
    AddRow(section, scooter ? "Maximum temp: Temp1" : "Maximum temp: EGT", 202, MaxTemp1);
    AddRow(section, "Comments", 203, ReadingsComments);
    ExpandSection(section);
}

void CXSuperGridCtrlReportProve::AddSettings()
{
    const int vehicle = theApp.GetVehicleType();
    CTreeItem* section = AddSection("Settings");
    // Scooters retitle the launch temperatures like the tachometer rows.
    AddRow(section, vehicle == SCOOTER ? "Launch: Temp2" : "Launch: Cyl head temp", 300, LaunchTemp2);
    AddRow(section, vehicle == SCOOTER ? "Launch: Temp1" : "Launch: Exhaust temp", 301, LaunchTemp1);
    AddRow(section, "Launch: rpm", 302, LaunchRpm);
    // Snowmobiles have no tire-pressure row.
    if (vehicle != SNOWMOBILE)
        AddRow(section, "Tire pressure (both)", 303, TirePressure);
    AddRow(section, "Comments", 304, SettingsComments);
    ExpandSection(section);
}

void CXSuperGridCtrlReportProve::AddConditions()
{
    CTreeItem* section = AddSection("Conditions");
    AddRows(section, CONDITION_ROWS, std::size(CONDITION_ROWS));
    ExpandSection(section);
}
