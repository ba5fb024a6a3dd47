// The time graph painting through its own window: 8 channels of two runs of the 40 MB file
// (32 channels at 1 kHz), 1,600 pixels wide. A full redraw (tiled and overlapped), a cursor move
// that repaints from the cache, zooms to 2 s and 20 s, a 100 ms scroll step near the run's end,
// and colour-channel traces.

#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "bench/BenchRunFiles.h"
#include "channels/CConversioneSensori.h"
#include "platform/display/TestSession.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/CDRKRuns.h"
#include "tests/support/TempProgramHome.h"
#include "views/CWndTimeGraph.h"
#include "views/ViewSetProfile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int WIDTH = 1600;
constexpr int HEIGHT = 700;
constexpr int SHOWN_CHANNELS = 8;

class GraphBench
{
public:
    GraphBench()
    {
        int result = 0;
        m_file.OpenRunFile(trov::bench::TenMinuteFile(trov::bench::TenMinuteRuns::Two).c_str(), 1, 1, 0, &result, 4, 0, 1);
        m_doc.OnNewDocument();
        m_profile = m_doc.GetViewSetProfile();
        for (int c = 0; c < SHOWN_CHANNELS; ++c) {
            CStoredMeas m(c);
            m.nome.Format("Channel %d", c);
            m.fine = 100.0f;
            m.shown = 1;
            m.axOvlpd = 1;
            m.fmt = "%.0f";
            m_profile->StoreMeasure(0, m.nome, &m);
        }
        m_profile->SetMeasure3D(0, "Channel 7");
        m_doc.ShowTwoRuns(m_file.GetRuns()->GetAt(0), m_file.GetRuns()->GetAt(1), FALSE);
        m_doc.SetTimeWindow(10000, FALSE);
        m_frame.CreateEx(0, "AfxWnd", "Time graph", WS_POPUP | WS_VISIBLE, 0, 0, WIDTH, HEIGHT, nullptr, nullptr);
        m_graph = std::make_unique<CWndTimeGraph>(0, m_profile, &m_doc);
        m_graph->Create(nullptr, "", 0, CRect(0, 0, WIDTH, HEIGHT), &m_frame, 1783);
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
    // The whole picture drawn anew and painted.
    void Redraw()
    {
        m_graph->ResetCache();
        m_graph->UpdateWindow();
    }
    // Painted from the cache with the overlay, as after a cursor move.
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
    std::unique_ptr<CWndTimeGraph> m_graph;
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
