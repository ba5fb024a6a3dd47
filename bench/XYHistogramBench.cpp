// The XY and histogram graphs painting through their own windows, 1,600 x 700 pixels, over the
// 40 MB file (32 channels at 1 kHz): 8 channels of two runs at a 20 s window (2,000 samples per
// pair; every window step rebuilds the picture), a cursor move and a mouse move that repaint from
// the cache, and one channel over a whole 10-minute run.

#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "bench/BenchRunFiles.h"
#include "channels/CConversioneSensori.h"
#include "platform/display/TestSession.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/CDRKRuns.h"
#include "tests/support/TempProgramHome.h"
#include "views/CWndHistoGraph.h"
#include "views/CWndXYGraph.h"
#include "views/ViewSetProfile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr int WIDTH = 1600;
constexpr int HEIGHT = 700;
constexpr int SHOWN_CHANNELS = 8;
constexpr DWORD TWENTY_SECONDS = 20000;
constexpr DWORD TEN_MINUTES = 600000;

// A graph window over the two-run file (8 shown channels, two runs) or the one-run file (one
// shown channel against another over the whole run).
template <class Graph>
class GraphBench
{
public:
    explicit GraphBench(trov::bench::TenMinuteRuns runs)
    {
        int result = 0;
        m_file.OpenRunFile(trov::bench::TenMinuteFile(runs).c_str(), 1, 1, 0, &result, 4, 0, 1);
        m_doc.OnNewDocument();
        m_profile = m_doc.GetViewSetProfile();
        const bool two = runs == trov::bench::TenMinuteRuns::Two;
        for (int c = 0; c < SHOWN_CHANNELS + 2; ++c) {
            CStoredMeas m(c);
            m.nome.Format("Channel %d", c);
            m.fine = 100.0f;
            m.shown = c < (two ? SHOWN_CHANNELS : 1) ? 1 : 0;
            m.axOvlpd = 1;
            m.fmt = "%.0f";
            m_profile->StoreMeasure(0, m.nome, &m);
        }
        m_profile->SetMeasureX1(0, "Channel 9");
        m_profile->SetMeasureX2(0, "Channel 9");
        m_profile->SetMeasure3D(0, "Channel 8");
        m_profile->Placement[0] = 1;
        m_profile->NBeans[0] = 20;
        m_profile->NBands3D[0] = 10;
        m_profile->LineDim[0] = 1;
        m_profile->DotsDim[0] = 2;
        m_profile->CirclesDim[0] = 3;
        if (two)
            m_doc.ShowTwoRuns(m_file.GetRuns()->GetAt(0), m_file.GetRuns()->GetAt(1), FALSE);
        else
            m_doc.ShowOneRun(m_file.GetRuns()->GetAt(0), FALSE);
        m_doc.SetTimeWindow(two ? TWENTY_SECONDS : TEN_MINUTES, FALSE);
        m_frame.CreateEx(0, "AfxWnd", "Graph", WS_POPUP | WS_VISIBLE, 0, 0, WIDTH, HEIGHT, nullptr, nullptr);
        m_graph = std::make_unique<Graph>(0, m_profile, &m_doc);
        m_graph->Create(nullptr, "", 0, CRect(0, 0, WIDTH, HEIGHT), &m_frame, 1784);
        m_graph->LoadSettings();
        m_session.Pump();
    }
    ~GraphBench()
    {
        m_graph->DestroyWindow();
        m_frame.DestroyWindow();
    }

    CVelloranDoc& Doc() { return m_doc; }
    ViewSetProfile& Profile() { return *m_profile; }
    Graph& Window() { return *m_graph; }
    platform::headless::TestSession& Session() { return m_session; }
    // The settings taken again and the whole picture drawn anew and painted.
    void Redraw()
    {
        m_graph->LoadSettings();
        m_graph->UpdateWindow();
    }
    void Repaint()
    {
        m_graph->Invalidate(FALSE);
        m_graph->UpdateWindow();
    }

private:
    trov::test::TempProgramHome m_home;
    platform::headless::TestSession m_session;
    CConversioneSensori m_converter{&theApp.m_unitSystem, nullptr};
    CDRK m_file{&m_converter, nullptr, DRK_DEFAULT_SEGMENTS};
    CVelloranDoc m_doc;
    ViewSetProfile* m_profile = nullptr;
    CWnd m_frame;
    std::unique_ptr<Graph> m_graph;
};

// One bench at a time holds the headless session: making one releases the one before.
std::function<void()>& ReleaseCurrentBench()
{
    static std::function<void()> release;
    return release;
}

template <class Graph>
GraphBench<Graph>& Bench(trov::bench::TenMinuteRuns runs)
{
    static std::unique_ptr<GraphBench<Graph>> bench;
    static trov::bench::TenMinuteRuns made = runs;
    if (bench == nullptr || made != runs) {
        if (ReleaseCurrentBench())
            ReleaseCurrentBench()();
        bench = std::make_unique<GraphBench<Graph>>(runs);
        made = runs;
        ReleaseCurrentBench() = [] { bench.reset(); };
        // Released at exit before the window layer's own statics, which its making set up.
        static const bool releasedAtExit = std::atexit([] { ReleaseCurrentBench()(); }) == 0;
        (void)releasedAtExit;
    }
    return *bench;
}

// Every step moves both windows by 100 ms, so each picture is drawn anew.
template <class Graph>
void StepWindows(GraphBench<Graph>& bench, int& step)
{
    const int start = 10000 + 100 * (step++ % 50);
    bench.Doc().SetRunWindowStart(start, 0, FALSE);
    if (bench.Doc().GetShownRunCount() == 2)
        bench.Doc().SetRunWindowStart(start, 1, FALSE);
}

void XYTwoRuns(benchmark::State& state)
{
    auto& bench = Bench<CWndXYGraph>(trov::bench::TenMinuteRuns::Two);
    bench.Profile().DrawType[0] = static_cast<int>(state.range(0));
    int step = 0;
    for (auto _ : state) {
        StepWindows(bench, step);
        bench.Redraw();
    }
}
BENCHMARK(XYTwoRuns)->Arg(0)->Arg(1)->Arg(2)->ArgName("draw_type")->Unit(benchmark::kMillisecond);

void XYCursorAndReadouts(benchmark::State& state)
{
    auto& bench = Bench<CWndXYGraph>(trov::bench::TenMinuteRuns::Two);
    bench.Profile().DrawType[0] = 0;
    bench.Redraw();
    const HWND hwnd = bench.Window().GetSafeHwnd();
    float cursor = 0.0f;
    int x = 100;
    for (auto _ : state) {
        cursor = cursor > 0.9f ? 0.0f : cursor + 0.01f;
        bench.Doc().SetCursorPosition(cursor, FALSE);
        x = x > WIDTH - 100 ? 100 : x + 7;
        bench.Session().MouseMove(hwnd, CPoint(x, HEIGHT / 2));
        bench.Window().UpdateWindow();
    }
}
BENCHMARK(XYCursorAndReadouts)->Unit(benchmark::kMillisecond);

void XYWholeRun(benchmark::State& state)
{
    auto& bench = Bench<CWndXYGraph>(trov::bench::TenMinuteRuns::One);
    bench.Profile().DrawType[0] = static_cast<int>(state.range(0));
    for (auto _ : state)
        bench.Redraw();
}
BENCHMARK(XYWholeRun)->Arg(0)->Arg(1)->ArgName("draw_type")->Unit(benchmark::kMillisecond);

void HistogramTwoRuns(benchmark::State& state)
{
    auto& bench = Bench<CWndHistoGraph>(trov::bench::TenMinuteRuns::Two);
    bench.Profile().b3D[0] = static_cast<BYTE>(state.range(0));
    int step = 0;
    for (auto _ : state) {
        StepWindows(bench, step);
        bench.Redraw();
    }
    bench.Profile().b3D[0] = 0;
}
BENCHMARK(HistogramTwoRuns)->Arg(0)->Arg(1)->ArgName("colour_channel")->Unit(benchmark::kMillisecond);

void HistogramWholeRun(benchmark::State& state)
{
    auto& bench = Bench<CWndHistoGraph>(trov::bench::TenMinuteRuns::One);
    bench.Profile().b3D[0] = static_cast<BYTE>(state.range(0));
    for (auto _ : state)
        bench.Redraw();
    bench.Profile().b3D[0] = 0;
}
BENCHMARK(HistogramWholeRun)->Arg(0)->Arg(1)->ArgName("colour_channel")->Unit(benchmark::kMillisecond);

} // namespace
