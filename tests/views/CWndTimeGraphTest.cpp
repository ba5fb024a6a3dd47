// The time graph's drawing pass on a recording DC with the fake font (every text 8 units a
// character, 16 high), over runs whose values are known: "RPM" is the time since the file's start.

#include "tests/views/TimeGraphFixture.h"

#include "platform/gdi/RecordingDC.h"
#include "views/PlotGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace trov::test {
namespace {

using platform::gdi::RecordedOp;
using platform::gdi::RecordingDC;

class CWndTimeGraphTest : public TimeGraphFixture
{
protected:
    // One drawing pass over an 800 x 400 rectangle; the ops it recorded.
    std::vector<RecordedOp> DrawPass(CWndTimeGraph& graph, bool printing = false, CRect rect = CRect(0, 0, 800, 400))
    {
        RecordingDC dc({.width = 800, .height = 400});
        dc.m_bPrinting = printing;
        graph.Draw(&dc, &rect);
        return dc.GetRecorder().Ops();
    }

    static std::vector<std::string> Texts(const std::vector<RecordedOp>& ops)
    {
        std::vector<std::string> texts;
        for (const RecordedOp& op : ops)
            if (op.name == "TextOut" || op.name == "DrawText")
                texts.push_back(op.text);
        return texts;
    }

    static bool HasText(const std::vector<RecordedOp>& ops, const std::string& text)
    {
        const std::vector<std::string> texts = Texts(ops);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    static std::vector<RecordedOp> Named(const std::vector<RecordedOp>& ops, const std::string& name)
    {
        std::vector<RecordedOp> found;
        std::copy_if(ops.begin(), ops.end(), std::back_inserter(found), [&](const RecordedOp& op) { return op.name == name; });
        return found;
    }

    // The traces drawn in one colour, each as one line of points (a trace is drawn in pieces that
    // share their end points), and the predicted speed's dash-dot line.
    static std::vector<RecordedOp> Traces(const std::vector<RecordedOp>& ops, COLORREF colour)
    {
        std::vector<RecordedOp> found;
        for (const RecordedOp& op : Named(ops, "Polyline")) {
            if (op.state.penColor != colour || (op.state.penStyle & PS_STYLE_MASK) == PS_DASHDOT)
                continue;
            const bool continues = !found.empty() && found.back().args.size() >= 2 &&
                                   std::equal(op.args.begin(), op.args.begin() + 2, found.back().args.end() - 2);
            if (continues)
                found.back().args.insert(found.back().args.end(), op.args.begin() + 2, op.args.end());
            else
                found.push_back(op);
        }
        return found;
    }
    static std::vector<RecordedOp> PredictedSpeed(const std::vector<RecordedOp>& ops)
    {
        std::vector<RecordedOp> found;
        for (const RecordedOp& op : Named(ops, "Polyline"))
            if ((op.state.penStyle & PS_STYLE_MASK) == PS_DASHDOT)
                found.push_back(op);
        return found;
    }
};

TEST_F(CWndTimeGraphTest, OneRunOverlappedWithZonesMarkersAndOneValuePerColumn)
{
    SetRaceAndVehicle(1, 1);  // quarter mile, full-scale dragster
    ShowFirstRun();           // launch at 2500 ms, window 2000..14000
    const CStoredMeas& rpm = Show("RPM", 0, 20000);
    Show("Speed", 0, 2000);
    m_profile->ShowET[0] = 1;
    CWndTimeGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    const std::vector<RecordedOp> ops = DrawPass(graph);

    const CRect plot = graph.GetPlotRect();
    EXPECT_EQ(plot, CRect(50, 18, 750, 354));  // RPM's axis on the left, Speed's on the right
    const auto x = [&](int64_t t) { return PlotGeometry::TimeToX(t, 2000, 12000, plot.left, plot.right); };

    // Zones between the marks, each in its colour, labelled at their ends from "0'" on.
    const PlotColours& colours = m_profile->ViewColours[0];
    const COLORREF zoneColours[] = {colours.BG_0000_0060, colours.BG_0060_0330, colours.BG_0330_0660,
                                    colours.BG_0660_1000, colours.BG_1000_1320};
    const int64_t marks[] = {2500, 3500, 5500, 7000, 8000, 9000};
    const std::vector<RecordedOp> fills = Named(ops, "FillSolidRect");
    ASSERT_GE(fills.size(), 7u);
    for (int z = 0; z < 5; ++z) {
        const RecordedOp& zone = fills[2 + z];
        EXPECT_EQ(zone.args, (std::vector<LONG>{x(marks[z]), plot.top, x(marks[z + 1]), plot.bottom,
                                                static_cast<LONG>(zoneColours[z])}))
            << z;
    }
    for (const char* label : {"0'", "60'", "330'", "660'", "1000'", "1/4th"})
        EXPECT_TRUE(HasText(ops, label)) << label;

    // The predicted ET as a red dashed line.
    const int et = x(2500 + 6400);
    EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [&](const RecordedOp& op) {
        return op.name == "LineTo" && op.state.penColor == 0x0000FF && op.state.penStyle == PS_DASH && op.args[0] == et;
    }));

    // Whole seconds from the launch under the plot.
    for (int s = 0; s <= 11; ++s)
        EXPECT_TRUE(HasText(ops, std::to_string(s))) << s;

    // One value per pixel column, ending with the run at 12000 ms.
    const std::vector<RecordedOp> traces = Traces(ops, rpm.colore0);
    ASSERT_EQ(traces.size(), 1u);
    const std::vector<LONG>& points = traces[0].args;
    size_t columns = 0;
    for (int c = plot.left; PlotGeometry::ColumnTime(c, 2000, 12000, plot.left, plot.right) <= 12000; ++c)
        ++columns;
    ASSERT_EQ(points.size(), 2 * columns);
    for (size_t i = 0; i < columns; ++i) {
        const int c = plot.left + static_cast<int>(i);
        const int64_t t = PlotGeometry::ColumnTime(c, 2000, 12000, plot.left, plot.right);
        ASSERT_EQ(points[2 * i], c);
        ASSERT_EQ(points[2 * i + 1], PlotGeometry::TraceValueToY(static_cast<double>(t), 0, 20000, plot.top, plot.bottom)) << c;
    }
    EXPECT_EQ(traces[0].state.penWidth, 3);

    // Race markers and the predicted speed with one run.
    for (const char* label : {"Shift [300.500]", "Over [410.250]", "CRT [0.200]"})
        EXPECT_TRUE(HasText(ops, label)) << label;
    const std::vector<RecordedOp> predicted = PredictedSpeed(ops);
    ASSERT_EQ(predicted.size(), 1u);
    EXPECT_EQ(predicted[0].state.penColor, 0x0000FFu);
    EXPECT_EQ(predicted[0].args.size(), 2u * (plot.Width() + 1));  // no end at the run's end

    ASSERT_EQ(graph.GetCursorRecords().GetSize(), 2);
    EXPECT_EQ(graph.GetCursorRecords()[0].pMeas, &rpm);
    EXPECT_EQ(CRect(graph.GetCursorRecords()[0].rcArea), plot);
}

TEST_F(CWndTimeGraphTest, ZonesAndTheirLabelsFollowTheRaceLength)
{
    const std::set<std::string> zoneLabels = {"0'", "60'", "330'", "660'", "1000'", "1/8th", "1/4th", "500'", "150m"};
    const struct {
        int raceLength;
        int32_t mark330;
        int32_t start;  // the launch moved after the window was placed at 2000 ms
        std::vector<std::string> labels;
    } cases[] = {
        {0, 3000, 2500, {"0'", "60'", "330'", "1/8th"}},
        {0, 0, 2500, {"0'", "60'"}},                      // no 330-ft mark: the first zone alone
        {2, 3000, 2500, {"0'", "60'", "330'"}},
        {3, 3000, 2500, {"0'", "60'", "500'"}},
        {4, 3000, 2500, {"150m"}},
        {1, 3000, 1500, {"60'", "330'", "660'", "1000'", "1/4th"}},  // the first zone begins left of the plot
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.raceLength) + " " + std::to_string(c.mark330) + " " + std::to_string(c.start));
        SetRaceAndVehicle(c.raceLength, 1);
        CDRKRun* run = ShowFirstRun();
        run->GetRecord()->time0330 = c.mark330;
        run->GetRecord()->runStartTime = c.start;
        Show("RPM", 0, 20000);
        CWndTimeGraph graph(0, m_profile, &m_doc);
        graph.LoadSettings();
        const std::vector<RecordedOp> ops = DrawPass(graph);
        std::vector<std::string> labels;
        for (const std::string& text : Texts(ops))
            if (zoneLabels.count(text) != 0)
                labels.push_back(text);
        EXPECT_EQ(labels, c.labels);
        // The zone in which the window starts is drawn from the plot's left edge.
        const std::vector<RecordedOp> fills = Named(ops, "FillSolidRect");
        ASSERT_GE(fills.size(), 3u);
        if (c.start < 2000)
            EXPECT_EQ(fills[2].args[0], graph.GetPlotRect().left);
    }
}

TEST_F(CWndTimeGraphTest, TwoRunsDrawNoZonesOrMarkersAndSkipChannelsARunLacks)
{
    SetRaceAndVehicle(1, 1);
    std::unique_ptr<CDRK> second = OpenRunFile("Second.drk", true);
    m_doc.ShowTwoRuns(Run(*second, 0), Run(*m_file, 0), FALSE);
    Show("RPM", 0, 20000);
    Show("Other", 0, 10);
    CWndTimeGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    const std::vector<RecordedOp> ops = DrawPass(graph);

    EXPECT_EQ(Named(ops, "FillSolidRect").size(), 2u);  // the fill and the plot's background
    EXPECT_FALSE(HasText(ops, "0'"));
    EXPECT_FALSE(HasText(ops, "CRT [0.000]"));
    std::vector<std::pair<std::string, int>> records;
    for (const CWndTimeGraph::ProCursore& r : graph.GetCursorRecords())
        records.emplace_back(r.pMeas->nome.str(), r.nRun);
    EXPECT_EQ(records, (std::vector<std::pair<std::string, int>>{{"RPM", 0}, {"Other", 0}, {"RPM", 1}}));
}

TEST_F(CWndTimeGraphTest, AWindowAfterTheRunsEndDrawsNoTrace)
{
    // The first run (12000 ms) with a short window after its end, inside the file's second run.
    CDRKRun* run = Run(*m_file, 0);
    run->GetRecord()->runStartTime = 12800;
    m_profile->TimeWindow = 2000;
    m_doc.ShowOneRun(run, FALSE);
    ASSERT_GT(m_doc.GetRunWindowStart(0), run->GetDuration());
    Show("RPM", 0, 20000);
    CWndTimeGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    const std::vector<RecordedOp> ops = DrawPass(graph);
    EXPECT_TRUE(Named(ops, "Polyline").empty());
    EXPECT_EQ(graph.GetCursorRecords().GetSize(), 0);
}

TEST_F(CWndTimeGraphTest, TiledAndMixedLayoutsGiveEachRowItsTraces)
{
    SetRaceAndVehicle(1, 1);
    ShowFirstRun();
    Show("RPM", 0, 20000, 0);
    Show("Speed", 0, 2000, 2);
    Show("Temp", 0, 100, 2);
    const struct { int placement; int rows; std::vector<int> rowOfRecord; } cases[] = {
        {0, 3, {0, 1, 2}},
        {5, 3, {0, 1, 2}},  // any other value draws tiled
        {2, 3, {0, 2, 2}},  // groups 0 and 2: three rows, the middle one empty
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placement);
        m_profile->Placement[0] = c.placement;
        CWndTimeGraph graph(0, m_profile, &m_doc);
        graph.LoadSettings();
        const std::vector<RecordedOp> ops = DrawPass(graph);
        const CRect plot = graph.GetPlotRect();
        EXPECT_EQ(plot.left, 50);  // one axis column
        ASSERT_EQ(graph.GetCursorRecords().GetSize(), 3);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(CRect(graph.GetCursorRecords()[r].rcArea), PlotGeometry::Row(plot, c.rowOfRecord[r], c.rows));
        // The RPM row carries the race markers.
        EXPECT_TRUE(HasText(ops, "Shift [300.500]"));
        // Every row's axis is labelled at its scale's ends.
        EXPECT_TRUE(HasText(ops, "20000.00"));
        EXPECT_TRUE(HasText(ops, "100.00"));
    }
}

TEST_F(CWndTimeGraphTest, ColourChannelBandsColourTheTraceAndUnusedBandsLeaveGaps)
{
    SetRaceAndVehicle(1, 1);
    ShowFirstRun();
    Show("RPM", 0, 20000);
    CStoredMeas& temp = Show("Temp", 0, 100);
    temp.shown = 0;
    temp.Bands[3].SetUsed(false);
    m_profile->SetMeasure3D(0, "Temp");
    m_profile->b3D[0] = 1;
    CWndTimeGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    const std::vector<RecordedOp> ops = DrawPass(graph);

    const CRect plot = graph.GetPlotRect();
    std::set<COLORREF> colours;
    for (const RecordedOp& line : Named(ops, "Polyline")) {
        colours.insert(line.state.penColor);
        // No segment ends in a column whose colour value lies in the unused band (3..4 s).
        for (size_t i = 2; i < line.args.size(); i += 2) {
            const int64_t t = PlotGeometry::ColumnTime(line.args[i], 2000, 12000, plot.left, plot.right);
            EXPECT_FALSE(t >= 3000 && t < 4000) << line.args[i];
        }
    }
    // Seconds 2..12 of the file: Temp 20..90, then 0 and 10 again, bands 0..2 and 4..9.
    std::set<COLORREF> expected;
    for (int band : {0, 1, 2, 4, 5, 6, 7, 8, 9})
        expected.insert(temp.Bands[band].GetColor());
    EXPECT_EQ(colours, expected);
    ASSERT_EQ(graph.GetCursorRecords().GetSize(), 1);
}

TEST_F(CWndTimeGraphTest, PrintingUsesPaperColoursAndUnitsAndKeepsTheScreenPass)
{
    SetRaceAndVehicle(1, 1);
    ShowFirstRun();
    const CStoredMeas& rpm = Show("RPM", 0, 20000);
    m_profile->PrintColours[0].Grid = 0x00AA00;
    m_profile->PrintColours[0].BG_0000_0060 = 0x123456;
    CWndTimeGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    DrawPass(graph);
    const CRect screenPlot = graph.GetPlotRect();
    const CWndTimeGraph::ProCursore screenRecord = graph.GetCursorRecords()[0];

    const std::vector<RecordedOp> page = DrawPass(graph, true, CRect(0, 0, 25000, -12000));
    const std::vector<RecordedOp> fills = Named(page, "FillSolidRect");
    ASSERT_GE(fills.size(), 3u);
    EXPECT_EQ(fills[0].state.mapMode, MM_HIMETRIC);
    EXPECT_EQ(fills[1].args[0], 1200);                 // one axis column of 1200 units
    EXPECT_EQ(COLORREF(fills[1].args[4]), 0xFFFFFFu);
    EXPECT_EQ(COLORREF(fills[2].args[4]), 0x123456u);
    const std::vector<RecordedOp> traces = Traces(page, rpm.colore0);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].state.penWidth, 6);            // doubled on paper
    EXPECT_TRUE(std::any_of(page.begin(), page.end(), [](const RecordedOp& op) {
        return op.name == "LineTo" && op.state.penColor == 0x808080;  // the grey grid of paper
    }));

    // The overlay over the screen's cache still finds the screen's geometry.
    EXPECT_EQ(graph.GetPlotRect(), screenPlot);
    ASSERT_EQ(graph.GetCursorRecords().GetSize(), 1);
    EXPECT_EQ(CRect(graph.GetCursorRecords()[0].rcArea), CRect(screenRecord.rcArea));
}

TEST_F(CWndTimeGraphTest, WithoutAShownRunOnlyTheEmptyPlotIsDrawn)
{
    Show("RPM", 0, 20000);
    CWndTimeGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    for (int placement : {0, 1, 2}) {
        m_profile->Placement[0] = placement;
        const std::vector<RecordedOp> ops = DrawPass(graph);
        EXPECT_EQ(Named(ops, "FillSolidRect").size(), 2u);
        EXPECT_TRUE(Named(ops, "Polyline").empty());
        EXPECT_TRUE(Texts(ops).empty());
    }
}

TEST_F(CWndTimeGraphTest, MarkersFollowTheVehicleAndTheRunRecord)
{
    ShowFirstRun();
    Show("RPM", 0, 20000);
    CWndTimeGraph graph(0, m_profile, &m_doc);

    SetRaceAndVehicle(1, 3);  // scooter: no predicted speed, shift or 1:1
    m_profile->ShowET[0] = 1;
    graph.LoadSettings();
    std::vector<RecordedOp> ops = DrawPass(graph);
    EXPECT_FALSE(HasText(ops, "Shift [300.500]"));
    EXPECT_FALSE(HasText(ops, "Over [410.250]"));
    EXPECT_TRUE(HasText(ops, "CRT [0.200]"));
    EXPECT_TRUE(PredictedSpeed(ops).empty());

    m_doc.GetShownRun(0)->GetRecord()->timeNewCarReaction = 20000;
    EXPECT_TRUE(HasText(DrawPass(graph), "CRT [----]"));

    // A marker before the window start, and a window of no length, draw nothing.
    m_doc.GetShownRun(0)->GetRecord()->timeCarReaction = 900;
    EXPECT_FALSE(HasText(DrawPass(graph), "CRT [----]"));
    m_doc.GetShownRun(0)->GetRecord()->timeCarReaction = 200;
    m_profile->TimeWindow = 0;
    EXPECT_FALSE(HasText(DrawPass(graph), "CRT [----]"));
}

TEST_F(CWndTimeGraphTest, ScalesWithoutSpanDrawTheAxisLineAloneAndTracesAtTheBottom)
{
    ShowFirstRun();
    m_profile->Placement[0] = 0;
    Show("RPM", 500, 500);
    Show("Speed", 900, 100);
    CWndTimeGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    const std::vector<RecordedOp> ops = DrawPass(graph);
    EXPECT_FALSE(HasText(ops, "500.00"));
    const CRect row = PlotGeometry::Row(graph.GetPlotRect(), 0, 2);
    const std::vector<RecordedOp> flat = Traces(ops, m_profile->FindStoredMeas(0, "RPM")->colore0);
    ASSERT_EQ(flat.size(), 1u);
    for (size_t i = 1; i < flat[0].args.size(); i += 2)
        ASSERT_EQ(flat[0].args[i], row.bottom);
}

} // namespace
} // namespace trov::test
