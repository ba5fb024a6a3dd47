// The traces of the time graph and the pairs of the XY graph, pixel for pixel, against the plain
// drawing the graphs stand for: a pen made for every segment or point of the colour channel, one
// MoveTo/LineTo or Ellipse at a time. On data random at every sample (every segment crosses the
// plot and changes colour) and on a demo season's passes.

#include "tests/views/TimeGraphFixture.h"

#include "platform/gdi/CBrush.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/core/FileSystem.h"
#include "tests/support/TempFolder.h"
#include "tools/demoseason/DemoSeason.h"
#include "views/CWndXYGraph.h"
#include "views/PlotGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace trov::test {
namespace {

constexpr int WIDTH = 900;
constexpr int HEIGHT = 420;
constexpr uint16_t RATE_1_KHZ = 8;
// Each lap lasts 20000 ms; the sample vectors hold two laps of these.
constexpr uint32_t RANDOM_LAP_MS = 20000;
// One colour for the plot background, the grid and the reference's fill, so any pixel of another
// colour is ink.
constexpr COLORREF BACKGROUND = RGB(250, 250, 240);

// Two runs of 20 s, four channels whose every sample is random.
std::unique_ptr<CDRK> OpenRandomFile(const std::string& path, CConversioneSensori* converter)
{
    RunFileContent content = SampleRunFile(DRK_VERSION_600);
    content.channels.clear();
    // A fixed seed makes the noise the same on every run of the test.
    uint32_t state = 2024;
    for (int c = 0; c < 4; ++c) {
        RunFileChannel channel;
        channel.name = "Noise " + std::to_string(c);
        channel.rateCode = RATE_1_KHZ;
        channel.rawSamples.resize(2 * RANDOM_LAP_MS);
        for (uint16_t& sample : channel.rawSamples) {
            // A linear congruential step, modulo 2^32 by unsigned wrap-around; the top 16 bits
            // become the sample since the low bits of such a generator repeat with short periods.
            state = state * 1664525u + 1013904223u;
            sample = static_cast<uint16_t>(state >> 16);
        }
        content.channels.push_back(std::move(channel));
    }
    // Two laps of 20000 ms with run ids 1 and 2, and matching run records with the same ids.
    content.laps.assign(2, RunFileLap{});
    content.laps[0].duration = content.laps[1].duration = RANDOM_LAP_MS;
    content.laps[0].runId = 1;
    content.laps[1].runId = 2;
    content.runs.assign(2, DRK_RUN{});
    content.runs[0].runId = 1;
    content.runs[1].runId = 2;
    // ASSERT cannot return a value from this function, so failures are recorded with EXPECT and
    // the file is returned regardless.
    EXPECT_TRUE(platform::core::WriteFileAtomically(path, AsText(BuildRunFile(content))));
    auto file = std::make_unique<CDRK>(converter, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = 0;
    EXPECT_EQ(file->OpenRunFile(path.c_str(), 1, 1, 1, &result, 4, 0, 0), 1) << result;
    return file;
}

// One of the demo season's full-scale files: two passes of a few seconds, smooth channels.
std::unique_ptr<CDRK> OpenDemoFile(const TempFolder& folder, CConversioneSensori* converter)
{
    std::string error;
    // The whole season is written into the temp folder and only FullScale_1.drk is opened from it.
    EXPECT_TRUE(demo::WriteDemoSeason(folder.Path(), error)) << error;
    auto file = std::make_unique<CDRK>(converter, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = 0;
    EXPECT_EQ(file->OpenRunFile((folder / "FullScale_1.drk").c_str(), 1, 1, 1, &result, 4, 0, 0), 1) << result;
    return file;
}

// What a plot is drawn from: the file, the names of the vertical, horizontal and colour
// channels, and the window.
struct Data
{
    const char* name;
    bool random;
    const char* y;
    const char* x;
    const char* colour;
    DWORD window;
};
// Both entries are drawn by each test, one after the other on the same fixture.
const Data DATA[] = {
    {"random", true, "Noise 0", "Noise 1", "Noise 2", 10000},
    {"demo", false, "RPM", "Speed", "Throttle", 6000},
};

// Files opened for each Data stay in m_files for the fixture's life, because the shown runs point
// back into them through GetOwner.
class GraphPictureTest : public TimeGraphFixture
{
protected:
    // Shows both runs of the data's file, its channels stored at scales that span their values.
    void ShowData(const Data& data)
    {
        m_files.push_back(data.random ? OpenRandomFile(m_home / "Random.drk", &m_converter)
                                      : OpenDemoFile(m_demoFolder, &m_converter));
        CDRK& file = *m_files.back();
        m_doc.ShowTwoRuns(Run(file, 0), Run(file, 1), FALSE);
        // The y channel of every Data is hidden first, so a trace left shown by the previous entry
        // does not draw into this picture.
        for (const Data& other : DATA)
            if (CStoredMeas* m = m_profile->FindStoredMeas(0, other.y))
                m->shown = 0;
        // Each channel's scale is the lowest and highest value of run 0 sampled every 10 ms, so
        // its trace fills the plot's height; only the vertical channel stays shown.
        for (const char* name : {data.y, data.x, data.colour}) {
            CDRKRun* run = Run(file, 0);
            const int channel = file.FindMeasure(name);
            ASSERT_GE(channel, 0) << name;
            float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
            for (uint32_t t = 0; t < run->GetDuration(); t += 10) {
                const float v = file.GetValueAtTime(channel, run->GetFirstLap(), t);
                low = std::min(low, v);
                high = std::max(high, v);
            }
            Show(name, low, high).shown = name == data.y ? 1 : 0;
        }
        m_profile->SetMeasureX1(0, data.x);
        m_profile->SetMeasureX2(0, data.x);
        // Band 3 off makes the colour-channel drawings break wherever the value falls in it, and
        // the references must leave the same gaps.
        m_profile->FindStoredMeas(0, data.colour)->Bands[3].SetUsed(false);  // gaps
        m_profile->SetMeasure3D(0, data.colour);
        m_profile->NBands3D[0] = 10;
        m_profile->Placement[0] = 1;
        m_profile->ViewColours[0].Background = BACKGROUND;
        m_profile->ViewColours[0].Grid = BACKGROUND;  // only the data inside the plot
        m_doc.SetTimeWindow(data.window, FALSE);
        // Run 0 is read from 500 on and run 1 from 0, so the two traces come from different
        // stretches of data.
        m_doc.SetRunWindowStart(500, 0, FALSE);
        m_doc.SetRunWindowStart(0, 1, FALSE);
    }

    // The graph's own picture of the whole rectangle.
    template <class Graph>
    void DrawGraph(Graph& graph, CDC& dc)
    {
        dc.Attach(platform::gdi::CreateImageDC(WIDTH, HEIGHT));
        CRect rect(0, 0, WIDTH, HEIGHT);
        graph.LoadSettings();
        graph.Draw(&dc, &rect);
    }

    // A picture of the plain drawing inside the plot (one pixel in from its edges, where the
    // plot's frame lies): the background, then whatever draw adds.
    static void DrawReference(CDC& dc, const CRect& plot, const std::function<void(CDC&)>& draw)
    {
        dc.Attach(platform::gdi::CreateImageDC(WIDTH, HEIGHT));
        dc.FillSolidRect(0, 0, WIDTH, HEIGHT, BACKGROUND);
        CRect inside = plot;
        // One pixel in from each edge leaves out the plot's frame, which the reference does not
        // draw.
        inside.DeflateRect(1, 1);
        dc.IntersectClipRect(&inside);
        draw(dc);
        dc.SelectClipRgn(nullptr);
    }

    // Counts the pixels inside the plot that differ, naming the first few; the plot must hold
    // data, not only its background.
    static int Differences(CDC& graph, CDC& reference, const CRect& plot)
    {
        int inked = 0;
        for (int y = plot.top + 1; y < plot.bottom - 1; ++y)
            for (int x = plot.left + 1; x < plot.right - 1; ++x)
                inked += graph.GetPixel(x, y) != BACKGROUND ? 1 : 0;
        // More than 200 inked pixels are required, or two empty plots would match trivially.
        EXPECT_GT(inked, 200);
        int wrong = 0;
        for (int y = plot.top + 1; y < plot.bottom - 1; ++y)
            for (int x = plot.left + 1; x < plot.right - 1; ++x)
                if (graph.GetPixel(x, y) != reference.GetPixel(x, y) && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << graph.GetPixel(x, y)
                                  << " drawn, " << reference.GetPixel(x, y) << " expected";
        return wrong;
    }

    // A band colour of the colour channel at a time, or false for an unused band.
    bool BandAt(CDRK& file, int lap, int64_t t, COLORREF& colour) const
    {
        bool used = false;
        // The colour channel is found by the name the profile stores as Measure3D1[0];
        // GetBandColourForValue sets used and gives the band's colour.
        const int channel = file.FindMeasure(m_profile->Measure3D1[0].nome);
        colour = m_profile->GetBandColourForValue(0, file.GetValueAtTime(channel, lap, static_cast<uint32_t>(t)), used);
        return used;
    }

    TempFolder m_demoFolder;
    std::vector<std::unique_ptr<CDRK>> m_files;
};

TEST_F(GraphPictureTest, ColourChannelTracesAreThePixelsOfAPenPerSegment)
{
    for (const Data& data : DATA) {
        SCOPED_TRACE(data.name);
        ShowData(data);
        m_profile->b3D[0] = 1;
        m_profile->LineWidth[0] = 3;
        CWndTimeGraph graph(0, m_profile, &m_doc);
        CDC drawn;
        DrawGraph(graph, drawn);
        ASSERT_EQ(graph.GetCursorRecords().GetSize(), 2);

        CDC reference;
        DrawReference(reference, graph.GetPlotRect(), [&](CDC& dc) {
            for (const CWndTimeGraph::ProCursore& record : graph.GetCursorRecords()) {
                CDRKRun* run = m_doc.GetShownRun(record.nRun);
                CDRK& file = *run->GetOwner();
                const int lap = run->GetFirstLap();
                const int channel = file.FindMeasure(record.pMeas->nome);
                const CRect area(record.rcArea);
                const int64_t start = m_doc.GetRunWindowStart(record.nRun);
                // Value at time t to a row inside the record's area, from the measure's iniz and
                // fine.
                const auto y = [&](int64_t t) {
                    return PlotGeometry::TraceValueToY(file.GetValueAtTime(channel, lap, static_cast<uint32_t>(t)),
                                                       record.pMeas->iniz, record.pMeas->fine, area.top, area.bottom);
                };
                // The trace starts uncoloured at the window's first time in the left column; each
                // later column draws a segment ending there.
                dc.MoveTo(area.left, y(start));
                for (int c = area.left + 1; c <= area.right; ++c) {
                    // Column c gives a time within the window, from its start and the profile's
                    // TimeWindow spread over the area's width.
                    const int64_t t = PlotGeometry::ColumnTime(c, start, m_profile->TimeWindow, area.left, area.right);
                    // Past the run's end nothing is drawn and the current point stays, so no line
                    // reaches beyond the data.
                    if (t > run->GetDuration())
                        continue;
                    COLORREF colour = 0;
                    // An unused band moves without drawing, so the segment ending at that column
                    // is left out.
                    if (!BandAt(file, lap, t, colour)) {
                        dc.MoveTo(c, y(t));
                        continue;
                    }
                    // A new pen for each segment, coloured by the band of the value at the
                    // segment's end; its width is the profile's LineWidth, set to 3 above.
                    CPen pen(PS_INSIDEFRAME, m_profile->LineWidth[0], colour);
                    CPen* old = dc.SelectObject(&pen);
                    dc.LineTo(c, y(t));
                    // The old pen goes back before this one is destroyed at the end of the
                    // iteration, as GDI objects must not be deleted while selected.
                    dc.SelectObject(old);
                }
            }
        });
        EXPECT_EQ(Differences(drawn, reference, graph.GetPlotRect()), 0);
    }
}

TEST_F(GraphPictureTest, XYPairsAreThePixelsOfEachLineAndPointDrawnAlone)
{
    struct Style
    {
        const char* name;
        int drawType;
        int lineDim;
        bool colourChannel;
    };
    // drawType 0 draws lines, 1 dots and 2 circles, as the branches below show; each is tried with
    // plain and colour-channel colours.
    const Style styles[] = {
        {"lines", 0, 1, false},          {"wide lines", 0, 3, false},    {"dots", 1, 1, false},
        {"circles", 2, 1, false},        {"coloured lines", 0, 1, true}, {"coloured wide lines", 0, 3, true},
        {"coloured dots", 1, 1, true},   {"coloured circles", 2, 1, true},
    };
    for (const Data& data : DATA) {
        ShowData(data);
        for (const Style& style : styles) {
            SCOPED_TRACE(std::string(data.name) + ", " + style.name);
            m_profile->DrawType[0] = style.drawType;
            m_profile->LineDim[0] = style.lineDim;
            // Sizes 2 for dots and 3 for circles match the half-widths d the reference uses.
            m_profile->DotsDim[0] = 2;
            m_profile->CirclesDim[0] = 3;
            m_profile->b3D[0] = style.colourChannel ? 1 : 0;
            CWndXYGraph graph(0, m_profile, &m_doc);
            CDC drawn;
            DrawGraph(graph, drawn);
            ASSERT_EQ(graph.GetCursorRecords().GetSize(), 2);

            CDC reference;
            DrawReference(reference, graph.GetPlotRect(), [&](CDC& dc) {
                for (const CWndXYGraph::ProCursore& record : graph.GetCursorRecords()) {
                    CDRKRun* run = m_doc.GetShownRun(record.nRun);
                    CDRK& file = *run->GetOwner();
                    const int lap = run->GetFirstLap();
                    const int ix = file.FindMeasure(record.pMeasX->nome), iy = file.FindMeasure(record.pMeasY->nome);
                    const CRect area(record.rcArea);
                    const CStoredMeas& mx = *record.pMeasX;
                    const CStoredMeas& my = *record.pMeasY;
                    const COLORREF plain = m_profile->GetChannelColour(0, record.nRun, 2, my.nome);
                    const int d = style.drawType == 1 ? 2 : 3;
                    bool first = true;
                    const int64_t start = m_doc.GetRunWindowStart(record.nRun);
                    // Samples every 10 from the window's start for TimeWindow; first is cleared by
                    // the loop's step after the first sample.
                    for (int64_t t = start; t < start + m_profile->TimeWindow; t += 10, first = false) {
                        const double vx = file.GetValueAtTime(ix, lap, static_cast<uint32_t>(t));
                        // x maps vx linearly across the area, rounds by adding 0.5 before
                        // truncating, then is clamped to the area: on a 0 to 100 scale over 800
                        // pixels, vx 25.1 gives 200.8 + 0.5 = 201.3 and so left + 201.
                        const int x = std::clamp(area.left + PlotGeometry::TruncToInt((vx - mx.iniz) * area.Width() /
                                                                                      (double(mx.fine) - mx.iniz) + 0.5),
                                                 int(area.left), int(area.right));
                        const int y = PlotGeometry::TraceValueToY(file.GetValueAtTime(iy, lap, static_cast<uint32_t>(t)),
                                                                  my.iniz, my.fine, area.top, area.bottom);
                        COLORREF colour = plain;
                        // The first sample of a line style only sets the start, and with a colour
                        // channel a value in an unused band moves without drawing, which for dots
                        // and circles just leaves that point out.
                        if ((style.colourChannel && !BandAt(file, lap, t, colour)) || (first && style.drawType == 0)) {
                            dc.MoveTo(x, y);
                            continue;
                        }
                        CPen pen(PS_INSIDEFRAME, style.lineDim, colour);
                        // Dots are filled with their colour; circles and lines get a background
                        // brush, so circles are drawn hollow.
                        CBrush brush(style.drawType == 1 ? colour : BACKGROUND);
                        CPen* oldPen = dc.SelectObject(&pen);
                        CBrush* oldBrush = dc.SelectObject(&brush);
                        if (style.drawType == 0)
                            dc.LineTo(x, y);
                        else
                            dc.Ellipse(x - d, y + d, x + d, y - d);
                        dc.SelectObject(oldBrush);
                        dc.SelectObject(oldPen);
                    }
                }
            });
            EXPECT_EQ(Differences(drawn, reference, graph.GetPlotRect()), 0);
        }
    }
}

} // namespace
} // namespace trov::test
