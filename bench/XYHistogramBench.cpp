// The XY and histogram graphs painting through their own windows, 1,600 x 700 pixels, over the
// 40 MB file (32 channels at 1 kHz): 8 channels of two runs at a 20 s window (2,000 samples per
// pair; every window step rebuilds the picture), a cursor move and a mouse move that repaint from
// the cache, and one channel over a whole 10-minute run.

#include "bench/BenchRunFiles.h"
#include "bench/GraphWindowBench.h"
#include "views/CWndHistoGraph.h"
#include "views/CWndXYGraph.h"
#include "views/ViewSetProfile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr int WIDTH = trov::bench::GraphWindowBench<CWndXYGraph>::WIDTH;
constexpr int HEIGHT = trov::bench::GraphWindowBench<CWndXYGraph>::HEIGHT;
constexpr int SHOWN_CHANNELS = 8;
constexpr DWORD TWENTY_SECONDS = 20000;
constexpr DWORD TEN_MINUTES = 600000;

// A graph window over the two-run file (8 shown channels, two runs) or the one-run file (one
// shown channel against another over the whole run).
template <class Graph>
class GraphBench : public trov::bench::GraphWindowBench<Graph>
{
public:
    explicit GraphBench(trov::bench::TenMinuteRuns runs) :
        trov::bench::GraphWindowBench<Graph>(
            runs, SHOWN_CHANNELS + 2, runs == trov::bench::TenMinuteRuns::Two ? SHOWN_CHANNELS : 1,
            runs == trov::bench::TenMinuteRuns::Two ? TWENTY_SECONDS : TEN_MINUTES, [](ViewSetProfile& profile) {
                profile.SetMeasureX1(0, "Channel 9");
                profile.SetMeasureX2(0, "Channel 9");
                profile.SetMeasure3D(0, "Channel 8");
                profile.Placement[0] = 1;
                profile.NBeans[0] = 20;
                profile.NBands3D[0] = 10;
                profile.LineDim[0] = 1;
                profile.DotsDim[0] = 2;
                profile.CirclesDim[0] = 3;
            })
    {
    }
    // The settings taken again and the whole picture drawn anew and painted.
    void Redraw()
    {
        this->Window().LoadSettings();
        this->Window().UpdateWindow();
    }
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
