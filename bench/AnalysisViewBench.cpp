// The analysis view in a main frame, headless, about 1,600 x 900 pixels, on the two-run form of the
// 40 MB file (32 channels at 1 kHz): both runs shown, 16 channels drawn, 64 rows in the measures
// list. (1) the measures list refreshed and repainted after a cursor step; (2) the whole view
// after a cursor step (hint 5: caches copied, overlays drawn); (3) the whole view after a
// window-start step (hint 4: caches rebuilt), once and tied (two steps).

#include "app/ui/CVelloranDoc.h"
#include "bench/AnalysisViewSession.h"
#include "views/CView_Time.h"
#include "views/CXListCtrlMisure.h"

#include <benchmark/benchmark.h>

namespace {

class ViewBench : public trov::bench::AnalysisViewSession
{
public:
    float NextCursor()
    {
        m_cursor = m_cursor > 0.9f ? 0.05f : m_cursor + 0.01f;
        return m_cursor;
    }

private:
    float m_cursor = 0.05f;
};

ViewBench& Bench()
{
    static ViewBench bench;
    return bench;
}

void MeasuresListAfterCursorStep(benchmark::State& state)
{
    ViewBench& bench = Bench();
    CXListCtrlMisure* list = bench.View().GetMeasures();
    state.counters["rows"] = list->GetItemCount();
    for (auto _ : state) {
        bench.Doc().SetCursorPosition(bench.NextCursor(), FALSE);
        list->UpdateValues();
        list->UpdateWindow();
    }
}
BENCHMARK(MeasuresListAfterCursorStep)->Unit(benchmark::kMillisecond);

void WholeViewAfterCursorStep(benchmark::State& state)
{
    ViewBench& bench = Bench();
    CRect client;
    bench.View().GetClientRect(&client);
    state.counters["width"] = client.Width();
    state.counters["height"] = client.Height();
    for (auto _ : state) {
        bench.Doc().SetCursorPosition(bench.NextCursor(), TRUE);
        bench.Pump();
    }
}
BENCHMARK(WholeViewAfterCursorStep)->Unit(benchmark::kMillisecond);

void WholeViewAfterWindowStartStep(benchmark::State& state)
{
    ViewBench& bench = Bench();
    const bool tied = state.range(0) != 0;
    int step = 0;
    for (auto _ : state) {
        const int start = 10000 + 100 * (step++ % 100);
        bench.Doc().SetRunWindowStart(start, 0, TRUE);
        if (tied)
            bench.Doc().SetRunWindowStart(start + 500, 1, TRUE);
        bench.Pump();
    }
}
BENCHMARK(WholeViewAfterWindowStartStep)->Arg(0)->Arg(1)->ArgName("tied")->Unit(benchmark::kMillisecond);

} // namespace
