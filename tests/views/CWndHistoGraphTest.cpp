// The histogram graph's drawing pass on a recording DC, over runs whose values are known: "Temp"
// steps by 10 every second (0..90), so a 10-second window puts one second into each of ten bins.

#include "runfile/CDRKMisura.h"
#include "tests/views/GraphPassSupport.h"
#include "tests/views/TimeGraphFixture.h"
#include "views/CWndHistoGraph.h"
#include "views/PlotGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace trov::test {
namespace {

// Defaults for every case: 10 bins, HistoType 0 and Placement 0; cases change them before they
// build a graph.
class CWndHistoGraphTest : public TimeGraphFixture
{
protected:
    CWndHistoGraphTest()
    {
        // Ten bins over Temp's 0..100 make each bin 10 wide, so each of the ten seconds in the
        // window falls into its own bin.
        m_profile->NBeans[0] = 10;
        m_profile->HistoType[0] = 0;
        m_profile->Placement[0] = 0;
    }

    // The first run with a window of 2..12 s of the file: Temp 20..90, 0 and 10.
    void ShowTenSeconds()
    {
        ShowFirstRun();
        // 10000 ms windows ten seconds, one per Temp step.
        m_doc.SetTimeWindow(10000, FALSE);
    }

    // Texts drawn in one colour, in drawing order, so a single axis's labels can be picked out and
    // compared as a list.
    static std::vector<std::string> TextsIn(const std::vector<RecordedOp>& ops, COLORREF colour)
    {
        std::vector<std::string> texts;
        for (const RecordedOp& op : Named(ops, "TextOut"))
            if (op.state.textColor == colour)
                texts.push_back(op.text);
        return texts;
    }

    // The bar rectangles drawn with the channel's brush.
    static std::vector<CRect> Bars(const std::vector<RecordedOp>& ops, COLORREF brush)
    {
        // A Rectangle's args are left, top, right and bottom, in that order.
        std::vector<CRect> bars;
        for (const RecordedOp& op : Named(ops, "Rectangle"))
            if (op.state.brushColor == brush)
                bars.emplace_back(op.args[0], op.args[1], op.args[2], op.args[3]);
        return bars;
    }

    // The channel's colour in view 0 for this run, given how many runs are shown; with two runs
    // both share it, as TiledStrips checks.
    COLORREF Colour(const char* name, int run = 0) const
    {
        return m_profile->GetChannelColour(0, run, m_doc.GetShownRunCount(), name);
    }
};

// AxisMaxOf gives the next multiple of 5 strictly above: 12.3 → 15, 15 → 20, 0 and 0.8 → 5.
// SpanFormat picks decimals by the span's magnitude: 100 and up none, from 10 one, from 1 two,
// below three, so -150 takes none and -0.5 three.
TEST(CWndHistoGraphScaleTest, TheBarScaleIsTheNextMultipleOf5AndLabelsFollowTheSpan)
{
    for (const auto& [max, axis] : {std::pair{12.3f, 15.0f}, {15.0f, 20.0f}, {0.8f, 5.0f}, {0.0f, 5.0f}})
        EXPECT_FLOAT_EQ(CWndHistoGraph::AxisMaxOf(max), axis) << max;
    for (const auto& [span, format] : {std::pair{1700.0, "%.0f"}, {100.0, "%.0f"}, {99.9, "%.1f"}, {10.0, "%.1f"},
                                       {5.0, "%.2f"}, {1.0, "%.2f"}, {0.8, "%.3f"}, {-150.0, "%.0f"}, {-0.5, "%.3f"}})
        EXPECT_STREQ(CWndHistoGraph::SpanFormat(span), format) << span;
}

// RPM 0..10000 in 20 bins makes each bin 500 wide; 22 bars are under range (0), bins 1..20 and
// over range (21). 5432 falls into bin 10, bar 11, 5000 to 5500, whose value 0.25 × 11 / 11 =
// 0.250 s is shown; exactly 10000 counts as over range, while the float just below it stays in bar
// 20, 9500 to 10000.
TEST(CWndHistoGraphScaleTest, TheOverlayNamesTheCursorsBinAndItsBar)
{
    CStoredMeas rpm;
    rpm.iniz = 0;
    rpm.fine = 10000;
    rpm.fmt = "%.0f";
    std::vector<CWndHistoGraph::Bar> bars(22);
    for (int r = 0; r < 22; ++r)
        bars[static_cast<size_t>(r)].value = 0.25f * static_cast<float>(r) / 11;
    struct Case
    {
        float v;
        int type;
        const char* fmt;
        const char* text;
        int chosen;
    };
    const Case cases[] = {
        {5432, 0, "%.0f", "RPM 5432 (5000 to 5500 0.250 [s] )", 11},
        {10000, 0, "%.0f", "RPM 5432 ( over 10000 0.477 [s] )", 21},
        {-1, 1, "%.0f", "RPM 5432 ( under 0 0.0 [%] )", 0},
        {0, 1, "%.0f", "RPM 5432 (0 to 500 0.0 [%] )", 1},
        {std::nextafter(10000.0f, 0.0f), 0, "%.0f", "RPM 5432 (9500 to 10000 0.455 [s] )", 20},
        {5432, 0, "%s%n", "RPM 5432 (5000.00 to 5500.00 0.250 [s] )", 11},  // a refused format
    };
    for (const Case& c : cases) {
        rpm.fmt = c.fmt;
        int chosen = -1;
        // The value shown after the name is the text argument "5432", not c.v; type 0 gives
        // seconds with three decimals and type 1 percent with one. The refused "%s%n" makes the
        // range fall back to two decimals.
        EXPECT_EQ(CWndHistoGraph::OverlayText("RPM", "5432", c.v, rpm, 20, bars, c.type, &chosen), c.text);
        EXPECT_EQ(chosen, c.chosen) << c.text;
    }
}

// Value axis labels span 0 to the bar scale in ten steps; the bin axis adds one bin below and one
// above its range.
TEST_F(CWndHistoGraphTest, TheValueAxisSpansTheBarScaleAndBinAxesReachOneBinBeyondTheirScale)
{
    ShowTenSeconds();
    Show("Temp", 0, 100).fmt = "%.0f";
    struct Case
    {
        int type;
        std::vector<std::string> values;
    };
    // Type 1: each bin holds 10 % of the time, so the scale is 15 and the steps 1.5. Type 0: each
    // bin holds 1 s, so the scale is 5 and the steps 0.5.
    const Case cases[] = {
        {1, {"0.0", "1.5", "3.0", "4.5", "6.0", "7.5", "9.0", "10.5", "12.0", "13.5", "15.0"}},  // 10 %
        {0, {"0.00", "0.50", "1.00", "1.50", "2.00", "2.50", "3.00", "3.50", "4.00", "4.50", "5.00"}},  // 1 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        m_profile->HistoType[0] = c.type;
        // Each case builds a fresh graph and loads its settings, so the new HistoType is taken up.
        CWndHistoGraph graph(0, m_profile, &m_doc);
        graph.LoadSettings();
        const std::vector<RecordedOp> ops = DrawPass(graph);
        EXPECT_EQ(TextsIn(ops, m_profile->ViewColours[0].Grid), c.values);
        EXPECT_EQ(TextsIn(ops, Colour("Temp")),
                  (std::vector<std::string>{"-10", "0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100",
                                            "110"}));  // the span of 12 bins, 120, takes no decimals
    }

    // 15 bins of 0..1500: 17 rows, labelled -100 to 1600 (the span 1700 takes no decimals).
    m_profile->NBeans[0] = 15;
    // Temp is hidden so RPM's axis is the only one drawn.
    m_profile->FindStoredMeas(0, "Temp")->shown = 0;
    Show("RPM", 0, 1500);
    CWndHistoGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    const std::vector<RecordedOp> ops = DrawPass(graph);
    std::vector<std::string> expected;
    for (int v = -100; v <= 1600; v += 100)
        expected.push_back(std::to_string(v));
    EXPECT_EQ(TextsIn(ops, Colour("RPM")), expected);
    // The first label stands above the bottom line, the last below the top one (whose boundary,
    // rounded half up from the bottom, lies one pixel inside the strip).
    const CRect area(graph.GetCursorRecords()[0].rcArea);
    // The label y positions are TextOut's second argument.
    EXPECT_EQ(FindText(ops, "-100")->args[1], area.bottom - 16);
    EXPECT_EQ(FindText(ops, "1600")->args[1], area.top + 1);
}

// Tiled placement gives each shown channel its own strip; record i belongs to strip i % 3 of run i
// / 3, and each bar's length is its histogram time.
TEST_F(CWndHistoGraphTest, TiledStripsHoldEachRunsBarsAsLongAsTheHistogramSays)
{
    std::unique_ptr<CDRK> second = OpenRunFile("Second.drk", true);
    Show("Temp", 0, 100);
    Show("Speed", 0, 2000);
    Show("RPM", 0, 20000);
    for (int runs : {1, 2}) {
        SCOPED_TRACE(runs);
        if (runs == 1)
            ShowTenSeconds();
        else
            m_doc.ShowTwoRuns(Run(*m_file, 0), Run(*second, 0), FALSE);
        CWndHistoGraph graph(0, m_profile, &m_doc);
        graph.LoadSettings();
        const std::vector<RecordedOp> ops = DrawPass(graph);
        const CRect plot = graph.GetPlotRect();
        // The plot rect is the same with one or two runs, ending at 400 - 16 - 7 = 377.
        EXPECT_EQ(plot, CRect(50, 1, 800, 400 - 16 - 7));
        ASSERT_EQ(graph.GetCursorRecords().GetSize(), 3 * runs);
        const double axisMax = CWndHistoGraph::AxisMaxOf(graph.GetScaleMax());
        for (int i = 0; i < 3 * runs; ++i) {
            const CWndHistoGraph::ProCursore& record = graph.GetCursorRecords()[i];
            const int strip = i % 3;
            const int run = i / 3;
            const CRect area = PlotGeometry::Row(plot, strip, 3);
            EXPECT_EQ(CRect(record.rcArea), area) << i;
            EXPECT_EQ(record.nRun, run);
            const CIstogramma& h = *record.pCursorChannel->GetHistogram();
            // pitch is negative, since top lies above bottom, so row r is stacked upwards from
            // area.bottom.
            const double pitch = (area.top - area.bottom) / 12.0;
            const std::vector<CRect> bars = Bars(ops, Colour(record.pMeas->nome, run));
            ASSERT_EQ(bars.size(), 12u * static_cast<size_t>(runs));  // both runs share the colour
            for (int r = 0; r < 12; ++r) {
                // Row 0 is the time below the range, row 11 the time above it, and rows 1..10 bins
                // 0..9.
                const float v = r == 0 ? h.GetTimeBelow() : r == 11 ? h.GetTimeAbove() : h.GetBinTime(r - 1);
                const CRect& bar = record.bars[static_cast<size_t>(r)].rect;
                // Width = seconds × strip width / axis maximum, rounded; e.g. 1000 ms in a 750-px
                // strip with scale 5 gives 150 px.
                EXPECT_EQ(bar.Width(), static_cast<int>(v / 1000 * area.Width() / axisMax + 0.5)) << r;
                // One run fills the row; with two, run 0 takes its lower half and run 1 the upper.
                const int rowBottom = area.bottom + static_cast<int>(r * pitch + 0.5);
                const int rowTop = area.bottom + static_cast<int>((r + 1) * pitch + 0.5);
                const int middle = area.bottom + static_cast<int>(r * pitch + pitch / 2 + 0.5);
                EXPECT_EQ(bar.bottom, runs == 1 || run == 0 ? rowBottom : middle) << r;
                EXPECT_EQ(bar.top, runs == 1 || run == 1 ? rowTop : middle) << r;
            }
        }
    }
}

// Overlapped placement puts all six records in the whole plot and splits every row into six slots,
// slot = run × 3 + position in the channel list.
TEST_F(CWndHistoGraphTest, OverlappedBarsShareEachRowInListOrderRunByRun)
{
    std::unique_ptr<CDRK> second = OpenRunFile("Second.drk", true);
    m_doc.ShowTwoRuns(Run(*m_file, 0), Run(*second, 0), FALSE);
    Show("Temp", 0, 100);
    Show("Speed", 0, 2000);
    Show("RPM", 0, 20000).axOvlpd = 0;
    m_profile->Placement[0] = 1;
    CWndHistoGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    const std::vector<RecordedOp> ops = DrawPass(graph);
    const CRect plot = graph.GetPlotRect();
    EXPECT_EQ(plot, CRect(50, 1, 750, 377));  // one left and one right bin axis
    ASSERT_EQ(graph.GetCursorRecords().GetSize(), 6);
    const double pitch = (plot.top - plot.bottom) / 12.0;
    const char* order[] = {"Temp", "Speed", "RPM"};
    for (int slot = 0; slot < 6; ++slot) {
        const CWndHistoGraph::ProCursore& record = graph.GetCursorRecords()[slot];
        EXPECT_EQ(record.pMeas->nome, order[slot % 3]);
        EXPECT_EQ(record.nRun, slot / 3);
        EXPECT_EQ(CRect(record.rcArea), plot);
        const CRect& bar = record.bars[5].rect;
        // Row 5's slot s runs from 5 × pitch + s × pitch / 6 to one sixth further up.
        EXPECT_EQ(bar.bottom, plot.bottom + static_cast<int>(5 * pitch + slot * pitch / 6 + 0.5)) << slot;
        EXPECT_EQ(bar.top, plot.bottom + static_cast<int>(5 * pitch + (slot + 1) * pitch / 6 + 0.5)) << slot;
    }
    // Temp's axis on the left draws the grid across the plot, Speed's stands on the right.
    ASSERT_NE(FindText(ops, "-10"), nullptr);
    EXPECT_LT(FindText(ops, "-10")->args[0], plot.left);
    ASSERT_NE(FindText(ops, "-200"), nullptr);
    EXPECT_GT(FindText(ops, "-200")->args[0], plot.right);
}

// With the colour channel on, each RPM bar is drawn as segments, one per Temp band, sized by that
// bin's sub-histogram.
TEST_F(CWndHistoGraphTest, TheColourChannelSplitsEachBarByItsBands)
{
    ShowTenSeconds();
    Show("RPM", 0, 20000);
    CStoredMeas& temp = Show("Temp", 0, 100);
    temp.shown = 0;
    // Temp becomes the colour channel while being hidden itself (shown = 0).
    m_profile->SetMeasure3D(0, "Temp");
    m_profile->b3D[0] = 1;
    m_profile->NBands3D[0] = 5;
    CWndHistoGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    const std::vector<RecordedOp> ops = DrawPass(graph);
    ASSERT_EQ(graph.GetCursorRecords().GetSize(), 1);
    const CWndHistoGraph::ProCursore& record = graph.GetCursorRecords()[0];
    const CIstogramma& h = *record.pCursorChannel->GetHistogram();
    EXPECT_TRUE(Bars(ops, Colour("RPM")).empty());  // the bars themselves are not filled

    // RPM 2000..12000 in bins of 2000: bins 1..5 each hold two seconds, Temp two bands' worth.
    const std::vector<RecordedOp> rects = Named(ops, "Rectangle");
    int checked = 0;
    for (int bin = 1; bin <= 5; ++bin) {
        // Bin b is bar b + 1, since bar 0 is the time below the range.
        const CRect& bar = record.bars[static_cast<size_t>(bin + 1)].rect;
        const CIstogramma* sub = h.GetSubHistogram(bin);
        ASSERT_NE(sub, nullptr);
        float sum = 0;
        for (int k = 0; k < 5; ++k)
            sum += sub->GetBinTime(k);
        int x = bar.left;
        for (int k = 0; k < 5; ++k) {
            // Segment width = bar width × band time / total bin time, rounded; the colour is the
            // band's for values 10, 30, 50, 70, 90, inside each of five 20-wide bands.
            const int width = static_cast<int>(bar.Width() / sum * sub->GetBinTime(k) + 0.5);
            bool used = false;
            const COLORREF colour = m_profile->GetBandColourForValue(0, 10 + 20 * k, used);
            EXPECT_TRUE(std::any_of(rects.begin(), rects.end(), [&](const RecordedOp& op) {
                return op.args == std::vector<LONG>{x, bar.top, x + width, bar.bottom} && op.state.brushColor == colour;
            })) << bin << " " << k;
            x += width;
            ++checked;
        }
        // Rounding each segment separately lets the last one end up to 3 px from the bar's right
        // edge.
        EXPECT_NEAR(x, bar.right, 3);
    }
    // Five bins with five bands each.
    EXPECT_EQ(checked, 25);
}

// A print pass draws in HIMETRIC with paper colours and leaves the screen pass's records
// untouched.
TEST_F(CWndHistoGraphTest, PrintingUsesPaperColoursAndUnitsAndKeepsTheScreenPass)
{
    ShowTenSeconds();
    Show("Temp", 0, 100);
    m_profile->PrintColours[0].Cursor = 0x00AA00;
    CWndHistoGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    DrawPass(graph);
    const CRect screenPlot = graph.GetPlotRect();
    // Screen values saved before printing, to compare afterwards.
    const CRect screenBar = graph.GetCursorRecords()[0].bars[3].rect;

    // The page's y axis points up, so top 20000 lies above bottom 1000.
    const CRect page(1000, 20000, 28000, 1000);  // 0.01 mm, y upwards
    const std::vector<RecordedOp> ops = DrawPass(graph, true, page);
    const std::vector<RecordedOp> fills = Named(ops, "FillSolidRect");
    ASSERT_GE(fills.size(), 2u);
    // The last argument of the first fill is its colour: a white page.
    EXPECT_EQ(fills[0].args.back(), 0xFFFFFF);
    std::set<COLORREF> gridColours;
    for (const RecordedOp& op : ops) {
        EXPECT_EQ(op.state.mapMode, MM_HIMETRIC) << op.name;
        if (op.name == "LineTo" && op.state.penColor != Colour("Temp"))
            gridColours.insert(op.state.penColor);
        if (op.name == "TextOut")
            EXPECT_GT(op.args[1], page.bottom) << op.text;  // the value axis stays on the graph
    }
    EXPECT_EQ(gridColours, std::set<COLORREF>{0x808080});
    for (const RecordedOp& bar : Named(ops, "Rectangle")) {
        EXPECT_EQ(bar.state.penColor, 0x00AA00);
        // 1200 in 0.01 mm is the 12-mm bin axis.
        EXPECT_GE(bar.args[0], page.left + 1200);  // right of the 12-mm bin axis
    }
    // The screen's records and bars stay for the overlay and the tooltip.
    EXPECT_EQ(graph.GetPlotRect(), screenPlot);
    EXPECT_EQ(graph.GetCursorRecords()[0].bars[3].rect, screenBar);
}

// With no shown run only the two background fills are drawn and the missing colour channel name is
// kept; once a run is shown, the draw pass replaces it.
TEST_F(CWndHistoGraphTest, AMissingColourChannelGivesWayAndWithoutARunNothingIsDrawn)
{
    Show("RPM", 0, 20000).shown = 0;
    Show("Temp", 0, 100);
    m_profile->Measure3D1[0].nome = "Nope";
    CWndHistoGraph graph(0, m_profile, &m_doc);
    graph.LoadSettings();
    const std::vector<RecordedOp> empty = DrawPass(graph);
    EXPECT_EQ(Named(empty, "FillSolidRect").size(), 2u);
    EXPECT_TRUE(Named(empty, "LineTo").empty());
    EXPECT_EQ(m_profile->Measure3D1[0].nome, "Nope");

    ShowTenSeconds();
    // "Other" is not in the file, so it gets no record and no bars.
    Show("Other", 0, 10);  // not in this file: no bars, no record
    DrawPass(graph);
    // After the pass the missing name "Nope" has become "RPM", a measure of the file, even though
    // RPM is hidden.
    EXPECT_EQ(m_profile->Measure3D1[0].nome, "RPM");
    ASSERT_EQ(graph.GetCursorRecords().GetSize(), 1);
    EXPECT_EQ(graph.GetCursorRecords()[0].pMeas->nome, "Temp");
}

} // namespace
} // namespace trov::test
