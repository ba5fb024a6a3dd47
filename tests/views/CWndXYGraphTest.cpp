// The XY graph's drawing pass on a recording DC, over runs whose values are known: "RPM" is the
// time in ms since the file's start and "Speed" a tenth of it, so every pair is a straight line.

#include "tests/views/GraphPassSupport.h"
#include "tests/views/TimeGraphFixture.h"
#include "views/CWndXYGraph.h"

#include <gtest/gtest.h>

#include <set>

namespace trov::test {
namespace {

// Fixture for the XY graph: RPM is the horizontal channel, Speed is plotted against it, and the
// helpers set the drawing style and look up Speed's colour.
class CWndXYGraphTest : public TimeGraphFixture
{
protected:
    // RPM 0..20000 across, Speed shown against it.
    CStoredMeas& ShowSpeedAgainstRpm(float speedEnd = 2000)
    {
        // RPM itself is hidden, so Speed is the only plotted pair, and both horizontal slots point
        // at RPM.
        Show("RPM", 0, 20000).shown = 0;
        m_profile->SetMeasureX1(0, "RPM");
        m_profile->SetMeasureX2(0, "RPM");
        return Show("Speed", 0, speedEnd);
    }

    // As the tests below show, type 0 draws lines, 1 draws filled dots and 2 draws rings. The
    // sizes are set for graph 0 only.
    void SetDrawing(int type, int line = 2, int dots = 3, int circles = 4)
    {
        m_profile->DrawType[0] = type;
        m_profile->LineDim[0] = line;
        m_profile->DotsDim[0] = dots;
        m_profile->CirclesDim[0] = circles;
    }

    // The colour depends on the number of shown runs, so it must be read after the runs are shown.
    COLORREF SpeedColour() const { return m_profile->GetChannelColour(0, 0, m_doc.GetShownRunCount(), "Speed"); }
};

// Each shown run adds a 22-unit axis band under the plot. With one run the plot ends at 378, and
// with two runs at 356.
TEST_F(CWndXYGraphTest, EachShownRunGetsAHorizontalAxisBandBelowThePlot)
{
    for (int runs : {1, 2}) {
        SCOPED_TRACE(runs);
        // The second file is opened on every pass but used only when two runs are shown.
        std::unique_ptr<CDRK> second = OpenRunFile("Second.drk", true);
        if (runs == 1)
            ShowFirstRun();
        else
            m_doc.ShowTwoRuns(Run(*m_file, 0), Run(*second, 0), FALSE);
        Show("RPM", 0, 8000).fmt = "%.0f";
        m_profile->FindStoredMeas(0, "RPM")->shown = 0;
        m_profile->SetMeasureX1(0, "RPM");
        CStoredMeas& speed = Show("Speed", 0, 800);
        speed.fmt = "%.0f";
        m_profile->SetMeasureX2(0, "Speed");
        CWndXYGraph graph(0, m_profile, &m_doc);
        graph.LoadSettings();
        const std::vector<RecordedOp> ops = DrawPass(graph);

        const CRect plot = graph.GetPlotRect();
        // In the 800 x 400 pass, the plot starts 50 from the left and 1 from the top, and its
        // bottom rises by 22 for each band.
        EXPECT_EQ(plot, CRect(50, 1, 800, 400 - runs * 22));
        // Each band's axis line runs along its top, run 0's band at the bottom.
        for (int i = 0; i < runs; ++i) {
            // Band i's top is 400 - i * 22 - 21, which gives 379 for run 0 and 357 for run 1.
            const int top = 400 - i * 22 - 21;
            EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [&](const RecordedOp& op) {
                return op.name == "LineTo" && op.args == std::vector<LONG>{800, top};
            })) << i;
        }
        // RPM's ticks every 500 in run 0's band, each label centred under its own grid line; run 1's
        // scale (Speed, every 50) stands above it.
        const auto x = [&](double v) { return plot.left + static_cast<int>(v * plot.Width() / 8000); };
        for (int v = 500; v < 8000; v += 500) {
            const RecordedOp* label = FindText(ops, std::to_string(v));
            ASSERT_NE(label, nullptr) << v;
            // The label's left edge plus half its width must land on the grid line's x, and its y
            // must be 6 below run 0's band top, at 385.
            EXPECT_EQ(label->args[0] + LabelWidth(label->text) / 2, x(v)) << v;
            EXPECT_EQ(label->args[1], 400 - 21 + 6);
            EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [&](const RecordedOp& op) {
                // Each tick's grid line must end at the plot's top.
                return op.name == "LineTo" && op.args == std::vector<LONG>{x(v), plot.top};
            })) << v;
        }
        if (runs == 2) {
            // 650 appears only on Speed's scale, since RPM's labels are multiples of 500. It sits
            // in run 1's band at 400 - 22 - 21 + 6 = 363.
            const RecordedOp* label = FindText(ops, "650");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->args[1], 400 - 22 - 21 + 6);
        }
        // Goes back to one run, so the next pass starts from a known document.
        m_doc.ShowOneRun(Run(*m_file, 0), FALSE);
    }
}

TEST_F(CWndXYGraphTest, PairsAreSampledEvery10MsOfTheWindowAndKeptInsideTheirArea)
{
    SetDrawing(0);
    ShowFirstRun();  // window 2000..14000; the run ends at 12000 and holds its last value after
    struct Case
    {
        uint32_t window;
        float speedEnd;
        size_t samples;
        bool onTop;
    };
    // Each 10 ms of the window gives one sample, so 12000 ms gives 1200 and 6000 ms gives 600.
    // With Speed's scale ending at 100, every Speed value is above the scale, so every point is
    // held at plot.top.
    for (const Case c : {Case{12000, 2000, 1200, false}, Case{6000, 2000, 600, false}, Case{12000, 100, 1200, true}}) {
        SCOPED_TRACE(c.window);
        m_doc.SetTimeWindow(c.window, FALSE);
        ShowSpeedAgainstRpm(c.speedEnd);
        CWndXYGraph graph(0, m_profile, &m_doc);
        graph.LoadSettings();
        const std::vector<RecordedOp> ops = DrawPass(graph);
        const CRect plot = graph.GetPlotRect();
        const std::vector<std::vector<POINT>> lines = Lines(ops, SpeedColour());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].size(), c.samples);
        const uint32_t w0 = m_doc.GetRunWindowStart(0);
        // The first point's x is RPM at the window start on the 0..20000 scale, rounded: a start
        // of 2000 on a 750-wide plot gives 50 + 75 = 125.
        EXPECT_EQ(lines[0].front().x, plot.left + static_cast<int>(w0 * plot.Width() / 20000.0 + 0.5));
        for (const POINT& p : lines[0]) {
            EXPECT_TRUE(p.x >= plot.left && p.x <= plot.right && p.y >= plot.top && p.y <= plot.bottom);
            if (c.onTop) {
                EXPECT_EQ(p.y, plot.top);
            }
        }
        // Only the Speed pair gets a cursor record, because RPM itself is hidden.
        ASSERT_EQ(graph.GetCursorRecords().GetSize(), 1);
        EXPECT_EQ(graph.GetCursorRecords()[0].pMeasY->nome, "Speed");
    }
}

// On screen, dot and circle radii come from DotsDim and CirclesDim. On paper they are ten times
// larger and the pen is six times wider.
TEST_F(CWndXYGraphTest, DotsAreDiscsCirclesAreRingsAndPrintingScalesPlainPairs)
{
    ShowFirstRun();
    struct Case
    {
        int type;
        bool printing;
        int radius;
        int penWidth;
        bool background;
    };
    for (const Case c : {Case{1, false, 3, 2, false}, Case{2, false, 4, 2, true}, Case{1, true, 30, 12, false},
                         Case{2, true, 40, 12, true}}) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.printing);
        SetDrawing(c.type);
        ShowSpeedAgainstRpm();
        // A distinct background lets the brush check tell the background fill apart from the
        // channel colour.
        m_profile->ViewColours[0].Background = 0x102030;
        CWndXYGraph graph(0, m_profile, &m_doc);
        graph.LoadSettings();
        const std::vector<RecordedOp> ellipses =
            Named(DrawPass(graph, c.printing, c.printing ? CRect(0, 20000, 28000, 0) : CRect(0, 0, 800, 400)), "Ellipse");
        // There is one ellipse per 10 ms sample of the 12000 ms window.
        ASSERT_EQ(ellipses.size(), 1200u);
        const RecordedOp& e = ellipses[0];
        EXPECT_EQ(e.args[2] - e.args[0], 2 * c.radius);
        EXPECT_EQ(e.args[1] - e.args[3], 2 * c.radius);  // given bottom up, as (x - d, y + d, x + d, y - d)
        EXPECT_EQ(e.state.penWidth, c.penWidth);
        EXPECT_EQ(e.state.penColor, SpeedColour());
        const COLORREF background = c.printing ? m_profile->PrintColours[0].Background : 0x102030;
        // Dots are filled with the channel colour and rings with the background, which on paper
        // comes from the print colours.
        EXPECT_EQ(e.state.brushColor, c.background ? background : SpeedColour());
    }
    // Lines on paper are six times as wide.
    SetDrawing(0);
    CWndXYGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    const std::vector<RecordedOp> lines = Named(DrawPass(graph, true, CRect(0, 20000, 28000, 0)), "Polyline");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].state.penWidth, 12);
}

// Temp colours each point by its band. Band 3 is marked unused, so points in it are skipped, and
// lines break there.
TEST_F(CWndXYGraphTest, TheColourChannelColoursPointsAndUnusedBandsLeaveGaps)
{
    ShowFirstRun();
    ShowSpeedAgainstRpm();
    CStoredMeas& temp = Show("Temp", 0, 100);
    temp.shown = 0;
    temp.Bands[3].SetUsed(false);
    m_profile->SetMeasure3D(0, "Temp");
    m_profile->b3D[0] = 1;
    for (bool printing : {false, true}) {
        SCOPED_TRACE(printing);
        SetDrawing(1);
        CWndXYGraph graph(0, m_profile, &m_doc);
        graph.LoadSettings();
        const std::vector<RecordedOp> ops =
            DrawPass(graph, printing, printing ? CRect(0, 20000, 28000, 0) : CRect(0, 0, 800, 400));
        // Seconds 2..14 of the file: Temp 20..90, 0, 10, 20, 30; seconds 3 and 13 lie in the unused
        // band.
        const std::vector<RecordedOp> dots = Named(ops, "Ellipse");
        // Of the 1200 samples, the 200 that fall in the two seconds of band 3 are dropped, which
        // leaves 1000.
        EXPECT_EQ(dots.size(), 1000u);
        std::set<COLORREF> colours;
        for (const RecordedOp& dot : dots) {
            colours.insert(dot.state.brushColor);
            // The width is 6 both on screen and on paper: coloured dots keep the set radius of 3
            // rather than the tenfold printed size.
            EXPECT_EQ(dot.args[2] - dot.args[0], 6);  // the set radius, also on paper
            EXPECT_EQ(dot.state.penWidth, 2);
        }
        EXPECT_FALSE(colours.count(temp.Bands[3].GetColor()));
        EXPECT_EQ(colours.size(), 9u);  // bands 0..2 and 4..9
    }
    // Lines break at the unused band: two lines of the band colours around it.
    SetDrawing(0);
    CWndXYGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    const std::vector<RecordedOp> ops = DrawPass(graph);
    size_t points = 0;
    for (const RecordedOp& line : Named(ops, "Polyline")) {
        EXPECT_NE(line.state.penColor, temp.Bands[3].GetColor());
        // A polyline's args hold x,y pairs, so half their count is its number of points.
        points += line.args.size() / 2;
    }
    EXPECT_GT(points, 1000u);
    EXPECT_EQ(graph.GetCursorRecords().GetSize(), 1);
}

TEST_F(CWndXYGraphTest, MissingChannelsAndWindowsPastTheRunsEndPlotNothing)
{
    // The first run (12000 ms) with a short window after its end, inside the file's second run.
    CDRKRun* run = Run(*m_file, 0);
    // Moving the run's start to 12800 puts the window after the run's 12000 ms of data.
    run->GetRecord()->runStartTime = 12800;
    m_profile->TimeWindow = 2000;
    m_doc.ShowOneRun(run, FALSE);
    // This guards the premise: the window must start past the run's duration.
    ASSERT_GT(m_doc.GetRunWindowStart(0), run->GetDuration());
    ShowSpeedAgainstRpm();
    Show("Other", 0, 10);  // not in this file
    CWndXYGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    // The window holds no samples of this run, so there is no line and no cursor record.
    EXPECT_TRUE(Named(DrawPass(graph), "Polyline").empty());
    EXPECT_EQ(graph.GetCursorRecords().GetSize(), 0);

    // A horizontal channel the file lacks gives way to the file's first channel, for good.
    ShowFirstRun();
    // An unknown horizontal channel name is replaced with the file's first channel, RPM, and the
    // replacement is kept in the profile.
    m_profile->MeasureX1[0].nome = "Nope";
    // The name is checked against the file during a drawing pass.
    DrawPass(graph);
    EXPECT_EQ(m_profile->MeasureX1[0].nome, "RPM");
    EXPECT_EQ(graph.GetCursorRecords().GetSize(), 1);
}

TEST_F(CWndXYGraphTest, AScaleWithoutSpanDrawsItsAxisLineAloneAndPointsOnTheEdge)
{
    SetDrawing(0);
    ShowFirstRun();
    // RPM's scale runs from 5 to 5 and Speed's from 0 to 0, so both scales have zero span.
    Show("RPM", 5, 5).shown = 0;
    m_profile->SetMeasureX1(0, "RPM");
    Show("Speed", 0, 0);
    CWndXYGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    const std::vector<RecordedOp> ops = DrawPass(graph);
    const CRect plot = graph.GetPlotRect();
    EXPECT_EQ(Texts(ops).size(), 0u);  // neither axis has a label
    const std::vector<std::vector<POINT>> lines = Lines(ops, SpeedColour());
    ASSERT_EQ(lines.size(), 1u);
    for (const POINT& p : lines[0])
        EXPECT_TRUE(p.x == plot.left && p.y == plot.bottom);
}

// Placements 0, 7 and 2 stack the two pairs in rows of the full plot. Placement 1 puts both pairs
// in one shared area ending at x 750.
TEST_F(CWndXYGraphTest, LayoutsPlaceRowsAndAxesLikeTheTimeGraph)
{
    SetDrawing(0);
    ShowFirstRun();
    ShowSpeedAgainstRpm();
    // Temp is shown as a second pair, so there are two cursor records.
    Show("Temp", 0, 100, 1);
    Show("RPM", 0, 20000).shown = 0;
    struct Case
    {
        int placement;
        CRect plot;
        std::vector<CRect> areas;
    };
    const CRect whole(50, 1, 750, 378);
    const std::vector<Case> cases = {
        {0, CRect(50, 1, 800, 378), {PlotGeometry::Row(CRect(50, 1, 800, 378), 0, 2), PlotGeometry::Row(CRect(50, 1, 800, 378), 1, 2)}},
        {7, CRect(50, 1, 800, 378), {PlotGeometry::Row(CRect(50, 1, 800, 378), 0, 2), PlotGeometry::Row(CRect(50, 1, 800, 378), 1, 2)}},
        {1, whole, {whole, whole}},
        {2, CRect(50, 1, 800, 378), {PlotGeometry::Row(CRect(50, 1, 800, 378), 0, 2), PlotGeometry::Row(CRect(50, 1, 800, 378), 1, 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        m_profile->Placement[0] = c.placement;
        CWndXYGraph graph(0, m_profile, &m_doc);
        graph.LoadSettings();
        DrawPass(graph);
        EXPECT_EQ(graph.GetPlotRect(), c.plot);
        ASSERT_EQ(graph.GetCursorRecords().GetSize(), static_cast<INT_PTR>(c.areas.size()));
        for (size_t i = 0; i < c.areas.size(); ++i)
            EXPECT_EQ(CRect(graph.GetCursorRecords()[static_cast<INT_PTR>(i)].rcArea), c.areas[i]) << i;
    }
}

// Printing draws everything in MM_HIMETRIC and must leave the screen's plot rectangle and cursor
// area as they were.
TEST_F(CWndXYGraphTest, APrintedPageLeavesTheScreenPassAndStaysInsideItsRectangle)
{
    SetDrawing(0);
    ShowFirstRun();
    ShowSpeedAgainstRpm();
    CWndXYGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    DrawPass(graph);
    const CRect screenPlot = graph.GetPlotRect();
    // A copy of the screen pass's record, kept for comparison after printing.
    const CWndXYGraph::ProCursore screenRecord = graph.GetCursorRecords()[0];

    const CRect page(1000, 20000, 28000, 1000);  // 0.01 mm, y upwards
    const std::vector<RecordedOp> ops = DrawPass(graph, true, page);
    for (const RecordedOp& op : ops)
        EXPECT_EQ(op.state.mapMode, MM_HIMETRIC) << op.name;
    // The plot's bottom and the axis band lie inside the page rectangle: above its bottom edge.
    for (const RecordedOp& text : Named(ops, "TextOut"))
        EXPECT_GT(text.args[1], page.bottom) << text.text;
    EXPECT_EQ(graph.GetPlotRect(), screenPlot);
    ASSERT_EQ(graph.GetCursorRecords().GetSize(), 1);
    EXPECT_EQ(CRect(graph.GetCursorRecords()[0].rcArea), CRect(screenRecord.rcArea));
}

// With no run shown, only the two background fills are drawn and no lines. The unknown channel
// name is left as it is.
TEST_F(CWndXYGraphTest, WithoutAShownRunOnlyTheEmptyPlotIsDrawn)
{
    ShowSpeedAgainstRpm();
    m_profile->MeasureX1[0].nome = "Nope";
    CWndXYGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    const std::vector<RecordedOp> ops = DrawPass(graph);
    EXPECT_EQ(Named(ops, "FillSolidRect").size(), 2u);
    EXPECT_TRUE(Named(ops, "LineTo").empty());
    EXPECT_EQ(m_profile->MeasureX1[0].nome, "Nope");  // no file to check the channel against
}

} // namespace
} // namespace trov::test
