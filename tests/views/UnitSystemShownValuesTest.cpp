// Imperial race lengths and the metric 150 m only relabel what racers typed: every place shows a
// run-record value or a profile scale as it is stored, the channel samples (converted into the race
// length's units) stand on that stored scale, and switching the race length changes no saved byte
// that was typed.

#include "tests/views/AnalysisViewFixture.h"
#include "tests/views/GraphPassSupport.h"
#include "tests/support/PngOnRequest.h"

#include "platform/ui/DialogDriver.h"
#include "resources/ids.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "testdb/ui/CViewFormPrincipaleProve.h"
#include "testdb/ui/CXSuperGridCtrlReportProve.h"
#include "views/CDlg_3DSettings.h"
#include "views/CStoredMeas.h"
#include "views/CView_Time.h"
#include "views/CWndHistoGraph.h"
#include "views/CWndRunHistory.h"
#include "views/CWndTimeGraph.h"
#include "views/CWndWeather.h"
#include "views/CWndXYGraph.h"
#include "views/ViewSetProfile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace trov::test {
namespace {

using platform::ui::DialogDriver;

constexpr int EIGHTH_MILE = 0;
constexpr int METRIC_150_M = 4;
// The Speed channel's raw sample all through the run: 180 km/h, 111.8 mph with the file's wheel.
constexpr uint16_t STEADY_SPEED_RAW = 1800;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The numbers a graph wrote in one colour on the first context that wrote any (the cached
// picture, not the overlays drawn over its copy), as "first to last".
std::string AxisRange(const std::vector<RecordedOp>& ops, COLORREF colour)
{
    static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
    std::vector<std::string> labels;
    int dc = -1;
    for (const RecordedOp& op : ops) {
        if ((op.name != "TextOut" && op.name != "DrawText") || op.state.textColor != colour ||
            !std::regex_match(op.text, number) || (dc >= 0 && op.dc != dc))
            continue;
        dc = op.dc;
        labels.push_back(op.text);
    }
    return labels.empty() ? "no axis" : "axis " + labels.front() + " to " + labels.back();
}

class UnitSystems : public AnalysisViewTest
{
protected:
    UnitSystems() : m_savedRaceLength(theApp.GetRaceLengthType()) {}
    void SetUp() override { OpenSensorDatabase(); }
    void TearDown() override
    {
        CloseFilesAndSensorDatabase();
        SetRaceLength(m_savedRaceLength);
    }
    static void SetRaceLength(int raceLength)
    {
        theApp.WriteRaceLengthType(raceLength);
        theApp.ReadRaceLengthType();
    }

    // One run at a steady speed, with values typed into every part of its run record.
    CString WriteTypedRun()
    {
        RunFileContent content = TestRunFile({{.id = 1, .duration = 9000, .start = 300}});
        content.channels[0].params[0] = 2000.0f;  // wheel circumference, mm
        content.channels[0].params[1] = 4.0f;     // magnets
        std::fill(content.channels[0].rawSamples.begin(), content.channels[0].rawSamples.end(), STEADY_SPEED_RAW);
        DRK_RUN& r = content.runs[0];
        r.tempAir = 71.0f;
        r.humidity = 40.0f;
        r.pressure = 29.92f;
        r.windSpeed = 12.0f;
        r.windDirection = 135;
        r.dewPoint = 48.5f;
        r.timeDialIn = 71234;
        r.timeReaction = 512;
        r.speed0330 = 98.76f;
        r.speed0660 = 123.45f;
        r.maxRpm = 11800.0f;
        r.maxTemp1 = 1210.0f;
        r.maxTemp2 = 390.0f;
        r.launchRpm = 6400.0f;
        r.launchTemp1 = 880.0f;
        r.pressRearTire = 7.5f;
        r.timeCarReaction = 95;
        std::strcpy(r.runNote, "Second pass");
        std::strcpy(r.noteTimeslip, "Left lane, 31 deg track");
        std::strcpy(r.noteWeather, "Headwind");
        std::strcpy(r.noteReadings, "EGT high");
        std::strcpy(r.noteSettings, "Clutch 2 turns");
        return WriteRunFile("Typed.drk", content);
    }

    // Loads the file under the race length's units and shows its run.
    void Load(const CString& path, int raceLength)
    {
        SetRaceLength(raceLength);
        m_doc->LoadDrkFile(path, -1, FALSE, TRUE);
        ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
        m_session.Advance(600);
        m_doc->ShowOneRun(Run(1), TRUE);
        m_session.Pump();
    }
    // Speed alone on its axis, against itself in the XY graph and as the colour channel, over a
    // stored scale of 0 to 200.
    void ShowSpeedOnItsScale()
    {
        ViewSetProfile& p = Profiles();
        p.SetMeasureScale(0, "Speed", 0.0f, 200.0f, false, false, 0.0f, 0.0f);
        p.FindStoredMeas(0, "Speed")->fmt = "%.0f";
        p.SetMeasureShown(0, "RPM", false);
        p.SetMeasureShown(0, "Speed", true);
        p.SetMeasureX1(0, "Speed");
        p.SetMeasure3D(0, "Speed");
        p.NBands3D[0] = 10;
        p.b3DUseLower[0] = 0;
        p.b3DUseGreater[0] = 0;
        p.Placement[0] = 0;
        m_doc->UpdateAllViews(nullptr, HINT_CHANNELS);
        m_session.Pump();
    }
    // A colour channel the run file lacks, as in a profile made for another logger: the view's next
    // drawing puts the file's first channel, Speed, in its place, with the scale the profile holds.
    void ChooseAColourChannelTheFileLacks()
    {
        CStoredMeas lambda;
        lambda.nome = "Lambda";
        lambda.iniz = 0.5f;
        lambda.fine = 1.5f;
        Profiles().StoreMeasure(0, "Lambda", &lambda);
        Profiles().SetMeasure3D(0, "Lambda");
        m_doc->UpdateAllViews(nullptr, HINT_CHANNELS);
        m_session.Pump();
    }
    void Unload()
    {
        m_doc->UnloadDrkFile(m_doc->GetLoadedFile(0), -1);
        m_session.Pump();
    }

    // Types the text into the weather editor's temperature and presses OK.
    void TypeTemperature(const char* text)
    {
        m_session.Script().ExpectDialog(IDD_WEATHER_CONDITION, [&](DialogDriver& d) {
            d.SetText(IDC_WC_TEMP_AIR, text);
            d.Ok();
        });
        m_doc->EditWeatherCondition(Run(1), -1);
        m_session.Pump();
    }

    COLORREF SpeedColour() const { return Profiles().GetChannelColour(0, 0, 1, "Speed"); }

    std::vector<RecordedOp> PaintOf(CWnd& window)
    {
        platform::gdi::Recorder& paints = m_session.RecordPaints(window.m_hWnd);
        paints.Clear();
        window.RedrawWindow();
        m_session.Pump();
        return paints.Ops();
    }
    void ShowGraph(UINT command)
    {
        Command(command);
        m_session.Pump();
    }

    struct Saved
    {
        std::string runFile, profileFile;
        std::vector<DRK_RUN> records;
    };
    // Shows the loaded run in every place, saves the run file and the view profiles, and unloads it.
    Saved ShowSaveAndUnload()
    {
        for (auto show : {&UnitSystems::WeatherPanel, &UnitSystems::PrintedPage, &UnitSystems::XYReadout,
                          &UnitSystems::HistogramBins, &UnitSystems::TimeGraphAxis, &UnitSystems::NavigatorScale})
            (this->*show)();
        CDRK* file = m_doc->GetLoadedFile(0);
        const CString path = file->GetFilePath();
        EXPECT_TRUE(m_doc->SaveDrkFile(file));
        Profiles().SaveProfiles();
        Unload();
        Saved saved{ReadAll(path.GetString()), ReadAll(Profiles().FilePath.GetString()), {}};
        CDRK onDisk(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        onDisk.SetFilePath(path);
        DRK_RUN record;
        for (int i = 0; onDisk.ReadRunRecord(&record, i) >= 0; ++i)
            saved.records.push_back(record);
        return saved;
    }

public:
    // ---- what each place shows, for the table of places

    std::vector<std::string> WeatherPanel() { return Texts(PaintOf(*View()->GetWeather())); }

    std::vector<std::string> WeatherEditor()
    {
        std::vector<std::string> shown;
        m_session.Script().ExpectDialog(IDD_WEATHER_CONDITION, [&](DialogDriver& d) {
            for (int id : {IDC_WC_TEMP_AIR, IDC_WC_PRESSURE, IDC_WC_WIND_SPEED})
                shown.push_back(d.Text(id));
            d.Cancel();
        });
        m_doc->EditWeatherCondition(Run(1), -1);
        return shown;
    }

    std::vector<std::string> RunReport()
    {
        CViewFormPrincipaleProve* report = nullptr;
        for (POSITION pos = m_doc->GetFirstViewPosition(); pos != nullptr && report == nullptr;)
            report = dynamic_cast<CViewFormPrincipaleProve*>(m_doc->GetNextView(pos));
        if (report == nullptr)
            return {"no run report"};
        const CXSuperGridCtrlReportProve& grid = report->GetReportGrid();
        for (int row = 0; row < grid.GetItemCount(); ++row)
            if (grid.GetItemText(row, 0) == "Temperature")
                return {"Temperature " + grid.GetItemText(row, 1).str()};
        return {"no temperature row"};
    }

    std::vector<std::string> PrintedPage()
    {
        ShowGraph(ID_PLOT_TIME);
        platform::gdi::RecordingDC dc;
        PrintOn(dc);
        std::vector<std::string> shown = Texts(dc.GetRecorder().Ops());
        shown.push_back("Speed " + AxisRange(dc.GetRecorder().Ops(), SpeedColour()));
        return shown;
    }

    std::vector<std::string> TimeGraphAxis()
    {
        ShowGraph(ID_PLOT_TIME);
        View()->GetTimeGraph()->ResetCache();
        return {"Speed " + AxisRange(PaintOf(*View()->GetTimeGraph()), SpeedColour())};
    }

    // The axes, and the readout of the pointer three quarters along the horizontal axis.
    std::vector<std::string> XYReadout()
    {
        ShowGraph(ID_PLOT_XY);
        CWndXYGraph& xy = *View()->GetXYGraph();
        xy.ResetCache();
        std::vector<std::string> shown = {"Speed " + AxisRange(PaintOf(xy), SpeedColour())};
        const CRect plot = xy.GetPlotRect();
        m_session.MouseMove(xy.m_hWnd, CPoint(plot.left + (3 * plot.Width() + 3) / 4, plot.CenterPoint().y));
        const std::vector<std::string> texts = Texts(PaintOf(xy));
        const auto separator = std::find(texts.begin(), texts.end(), " ; ");
        shown.push_back(separator != texts.begin() && separator != texts.end() ? "readout " + *(separator - 1)
                                                                                 : "no readout");
        return shown;
    }

    std::vector<std::string> HistogramBins()
    {
        ShowGraph(ID_PLOT_HISTO);
        View()->GetHistoGraph()->ResetCache();
        return {"Speed bins " + AxisRange(PaintOf(*View()->GetHistoGraph()), SpeedColour())};
    }

    std::vector<std::string> ColourBands()
    {
        std::vector<std::string> shown;
        CDlg_3DSettings dialog(m_doc, View(), 0, &Profiles());
        m_session.Script().ExpectDialog(IDD_COLOR_CHANNEL_SETTINGS, [&](DialogDriver& d) {
            const CXListCtrlLegenda3D& bands = dialog.m_lstLegend;
            if (bands.GetBandCount() > 0)
                shown = {"top band " + bands.GetBand(0)->strLabel.str(),
                         "bottom band " + bands.GetBand(bands.GetBandCount() - 1)->strLabel.str()};
            d.Cancel();
        });
        dialog.DoModal();
        return shown;
    }

    // The scale the navigator drew the steady Speed on: the top that puts the sample at the height
    // of its line, to the nearest ten.
    std::vector<std::string> NavigatorScale()
    {
        CWndRunHistory& navigator = *View()->GetRunHistory();
        navigator.ResetCache();
        std::map<LONG, int> rows;
        for (const RecordedOp& op : Named(PaintOf(navigator), "LineTo"))
            if (op.state.penColor == SpeedColour())
                ++rows[op.args[1]];
        if (rows.empty())
            return {"no Speed trace"};
        const LONG y = std::max_element(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        CRect band;
        navigator.GetClientRect(&band);
        band.DeflateRect(5, 3);
        CDRK* file = m_doc->GetLoadedFile(0);
        const float speed = file->GetValueAtTime(file->FindMeasure("Speed"), Run(1)->GetFirstLap(), 1000);
        const double top = speed * band.Height() / static_cast<double>(band.bottom - y);
        return {"Speed on 0 to " + std::to_string(std::lround(top / 10.0) * 10)};
    }

private:
    int m_savedRaceLength;
};

// For one stored value each, every place shows the same number in both unit systems; only the
// weather panel's unit and the time slip's label follow the race length. The temperature is typed
// in the race length's own units and stored as typed.
TEST_F(UnitSystems, EveryPlaceShowsTheStoredValueInBothModes)
{
    struct Place
    {
        const char* name;
        std::vector<std::string> (UnitSystems::*shown)();
        std::vector<std::string> imperial, metric;
    };
    const std::string weatherLines = "Humidity\t40\nPressure\t29.92", wind = "Speed\t\t12\nDens.Alt.\t0";
    const Place places[] = {
        {"weather panel", &UnitSystems::WeatherPanel, {"25", "\u00B0F", weatherLines, wind}, {"25", "\u00B0C", weatherLines, wind}},
        {"weather editor", &UnitSystems::WeatherEditor, {"25", "29.92", "12"}, {"25", "29.92", "12"}},
        {"run report", &UnitSystems::RunReport, {"Temperature 25"}, {"Temperature 25"}},
        {"printed page", &UnitSystems::PrintedPage, {"1/8th\t123.45", "Speed axis 0 to 200"},
         {"150\t123.45", "Speed axis 0 to 200"}},
        {"time graph axis", &UnitSystems::TimeGraphAxis, {"Speed axis 0 to 200"}, {"Speed axis 0 to 200"}},
        {"XY readout", &UnitSystems::XYReadout, {"Speed axis 0 to 200", "readout 150"}, {"Speed axis 0 to 200", "readout 150"}},
        {"histogram", &UnitSystems::HistogramBins, {"Speed bins axis -13 to 213"}, {"Speed bins axis -13 to 213"}},
        {"colour bands", &UnitSystems::ColourBands, {"top band 180 < 200", "bottom band 0 < 20"},
         {"top band 180 < 200", "bottom band 0 < 20"}},
        {"navigator", &UnitSystems::NavigatorScale, {"Speed on 0 to 200"}, {"Speed on 0 to 200"}},
    };
    const CString path = WriteTypedRun();
    for (int race : {EIGHTH_MILE, METRIC_150_M}) {
        SCOPED_TRACE(race == METRIC_150_M ? "metric" : "imperial");
        Load(path, race);
        ShowSpeedOnItsScale();
        TypeTemperature("25");
        const float typed = Run(1)->GetRecord()->tempAir;
        EXPECT_EQ(typed, 25.0f) << "stored as typed";
        for (const Place& place : places) {
            const std::vector<std::string> shown = (this->*place.shown)();
            for (const std::string& expected : race == METRIC_150_M ? place.metric : place.imperial)
                EXPECT_TRUE(std::find(shown.begin(), shown.end(), expected) != shown.end())
                    << place.name << " shows no \"" << expected << "\" in " << ::testing::PrintToString(shown);
        }
        SavePngWhenAsked(m_session, m_main->m_hWnd, race == METRIC_150_M ? "UnitsMetric" : "UnitsImperial");
        EXPECT_TRUE(m_doc->SaveDrkFile(m_doc->GetLoadedFile(0)));
        Unload();
    }
}

// The figures computed from the speed channel and the race length at every open, whatever the
// record holds: the run start, the ET prediction, the shift point and the 1:1 point.
struct RecordField
{
    size_t offset, size;
};
const RecordField COMPUTED_ON_OPEN[] = {
    {offsetof(DRK_RUN, runStartTime), 4},   {offsetof(DRK_RUN, etPredictionPresent), 4},
    {offsetof(DRK_RUN, predictedEt), 4},    {offsetof(DRK_RUN, etMaxSpeed), 4},
    {offsetof(DRK_RUN, shiftRpmValue), 4},  {offsetof(DRK_RUN, shiftRpmDistance), 4},
    {offsetof(DRK_RUN, shiftRpmTime), 4},   {offsetof(DRK_RUN, timeNewShiftRpmTime), 4},
    {offsetof(DRK_RUN, rpm121Value), 4},    {offsetof(DRK_RUN, rpm121Distance), 4},
    {offsetof(DRK_RUN, rpm121Time), 4},     {offsetof(DRK_RUN, timeNewRpm121Time), 4},
};

// The run file is loaded, shown, saved and unloaded in imperial, metric and imperial again, each time
// with a colour channel the file lacks: the view profile is the same after every save, the imperial
// files are the same, and the metric file differs only in the figures computed on open (and in its
// run blocks' byte sums).
TEST_F(UnitSystems, SwitchingTheRaceLengthChangesNoTypedValue)
{
    const CString path = WriteTypedRun();
    const auto session = [&](int raceLength, bool first) {
        Load(path, raceLength);
        if (first)
            ShowSpeedOnItsScale();
        ChooseAColourChannelTheFileLacks();
        return ShowSaveAndUnload();
    };
    const Saved imperial = session(EIGHTH_MILE, true);
    const Saved metric = session(METRIC_150_M, false);
    const Saved back = session(EIGHTH_MILE, false);

    ASSERT_FALSE(imperial.profileFile.empty());
    EXPECT_TRUE(metric.profileFile == imperial.profileFile) << "the profile saved in metric";
    EXPECT_TRUE(back.profileFile == imperial.profileFile) << "the profile saved in imperial again";
    EXPECT_TRUE(back.runFile == imperial.runFile) << "the run file saved in imperial again";

    ASSERT_EQ(metric.runFile.size(), imperial.runFile.size());
    ASSERT_EQ(imperial.records.size(), 1u);
    std::set<size_t> computed;
    for (const DRK_RUN& record : imperial.records) {
        const size_t at = imperial.runFile.find(std::string(reinterpret_cast<const char*>(&record), sizeof record));
        ASSERT_NE(at, std::string::npos);
        for (const RecordField& field : COMPUTED_ON_OPEN)
            for (size_t i = 0; i < field.size; ++i)
                computed.insert(at + field.offset + i);
        for (size_t i = 0; i < sizeof(uint32_t); ++i)
            computed.insert(at - sizeof(DRK_BLOCK_HEADER) + offsetof(DRK_BLOCK_HEADER, byteSum) + i);
    }
    std::vector<size_t> changed;
    for (size_t i = 0; i < imperial.runFile.size(); ++i)
        if (metric.runFile[i] != imperial.runFile[i] && computed.count(i) == 0)
            changed.push_back(i);
    EXPECT_EQ(changed, std::vector<size_t>{}) << "bytes the metric save changed besides the computed figures";
}

} // namespace
} // namespace trov::test
