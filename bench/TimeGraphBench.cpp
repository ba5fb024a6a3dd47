// The time graph painting through its own window: 8 channels of two runs of the 40 MB file
// (32 channels at 1 kHz), 1,600 pixels wide. A full redraw (tiled and overlapped), a cursor move
// that repaints from the cache, zooms to 2 s and 20 s, a 100 ms scroll step near the run's end,
// and colour-channel traces.

#include "bench/BenchRunFiles.h"
#include "bench/GraphWindowBench.h"
#include "views/CWndTimeGraph.h"
#include "views/ViewSetProfile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int SHOWN_CHANNELS = 8;

class GraphBench : public trov::bench::GraphWindowBench<CWndTimeGraph>
{
public:
    GraphBench() :
        GraphWindowBench(trov::bench::TenMinuteRuns::Two, SHOWN_CHANNELS, SHOWN_CHANNELS, 10000,
                         [](ViewSetProfile& profile) { profile.SetMeasure3D(0, "Channel 7"); })
    {
    }
    // The whole picture drawn anew and painted.
    void Redraw()
    {
        Window().ResetCache();
        Window().UpdateWindow();
    }
};

GraphBench& Bench()
{
    static GraphBench bench;
    return bench;
}

void FullRedraw(benchmark::State& state)
{
    GraphBench& bench = Bench();
    bench.Profile().Placement[0] = static_cast<int>(state.range(0));
    bench.Profile().b3D[0] = 0;
    bench.Doc().SetTimeWindow(10000, FALSE);
    for (auto _ : state)
        bench.Redraw();
}
BENCHMARK(FullRedraw)->Arg(0)->Arg(1)->ArgName("placement")->Unit(benchmark::kMillisecond);

void CursorMove(benchmark::State& state)
{
    GraphBench& bench = Bench();
    bench.Profile().Placement[0] = 1;
    bench.Profile().b3D[0] = 0;
    bench.Redraw();
    float cursor = 0.0f;
    for (auto _ : state) {
        cursor = cursor > 0.9f ? 0.0f : cursor + 0.01f;
        bench.Doc().SetCursorPosition(cursor, FALSE);
        bench.Repaint();
    }
}
BENCHMARK(CursorMove)->Unit(benchmark::kMillisecond);

void Zoom(benchmark::State& state)
{
    GraphBench& bench = Bench();
    bench.Profile().Placement[0] = 1;
    bench.Profile().b3D[0] = 0;
    bench.Doc().SetTimeWindow(static_cast<DWORD>(state.range(0)), FALSE);
    for (auto _ : state)
        bench.Redraw();
    bench.Doc().SetTimeWindow(10000, FALSE);
}
BENCHMARK(Zoom)->Arg(2000)->Arg(20000)->ArgName("window_ms")->Unit(benchmark::kMillisecond);

void ScrollNearTheEnd(benchmark::State& state)
{
    GraphBench& bench = Bench();
    bench.Profile().Placement[0] = 1;
    bench.Profile().b3D[0] = 0;
    bench.Doc().SetTimeWindow(10000, FALSE);
    int step = 0;
    for (auto _ : state) {
        const int start = 285000 + 100 * (step++ % 50);
        bench.Doc().SetRunWindowStart(start, 0, FALSE);
        bench.Doc().SetRunWindowStart(start, 1, FALSE);
        bench.Redraw();
    }
}
BENCHMARK(ScrollNearTheEnd)->Unit(benchmark::kMillisecond);

void ColourChannelTraces(benchmark::State& state)
{
    GraphBench& bench = Bench();
    bench.Profile().Placement[0] = 1;
    bench.Profile().b3D[0] = 1;
    bench.Doc().SetTimeWindow(10000, FALSE);
    for (auto _ : state)
        bench.Redraw();
    bench.Profile().b3D[0] = 0;
}
BENCHMARK(ColourChannelTraces)->Unit(benchmark::kMillisecond);

} // namespace
