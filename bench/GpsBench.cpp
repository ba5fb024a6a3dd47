// GPS processing of a one-hour receiver log at 10 Hz (36,000 solutions): a car lapping a 150 m
// circle at 20 m/s, so the altitude pass closes a loop every lap.

#include "gps/CDATFileParser.h"
#include "gps/CGPSDataManager.h"
#include "gps/CGPSRun.h"
#include "gps/CGPSTrackProcessor.h"
#include "tests/support/ReceiverLogWriter.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace trov::test;

const std::string& OneHourLog()
{
    static const std::string log = [] {
        const double radius = 150, speed = 20, rate = speed / radius;
        const auto lap = [=](double t) {
            const double a = rate * t;
            return LocalMotion{radius * (1 - std::cos(a)), radius * std::sin(a), 0.5 * std::sin(a),
                               speed * std::sin(a), speed * std::cos(a), 0.5 * rate * std::cos(a)};
        };
        // 3,599.9 s at 10 Hz: exactly 36,000 solutions.
        return BuildReceiverLog({SimulateSolutions(lap, 3599.9, {})});
    }();
    return log;
}

// The processing chain alone, on one parsed segment.
void BM_ProcessOneHourSegment(benchmark::State& state)
{
    GPS_RAW_SEGMENT_LIST segments;
    CDATFileParser::ParseRrk(OneHourLog(), segments);
    const GPS_VECTOR3 reference = CGPSDataManager::ComputeReferencePosition(segments);
    const GPS_FIT_PARAMS params;
    for (auto _ : state) {
        CGPSRun run(256);
        CGPSTrackProcessor(&segments[0], &run, &params, reference).Run();
        benchmark::DoNotOptimize(run.Samples().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segments[0].samples.size()));
}
BENCHMARK(BM_ProcessOneHourSegment)->Unit(benchmark::kMillisecond);

// What a run-file load does with the log: read it, process it, write the track file and
// resample the track onto an hour of the run file's 10 Hz time base.
void BM_ReceiverLogToChannels(benchmark::State& state)
{
    TempFolder folder;
    folder.WriteFile("run.rrk", OneHourLog());
    const GPS_TIMEBASE timeBase{10, 36000, 0};
    for (auto _ : state) {
        CGPSDataManager manager;
        manager.ReadRrkFile(folder / "run.rrk");
        manager.BuildGpkFile(folder / "run.gpk", 0, {0});
        benchmark::DoNotOptimize(manager.ResampleRun(0, timeBase));
    }
    state.SetItemsProcessed(state.iterations() * 36000);
}
BENCHMARK(BM_ReceiverLogToChannels)->Unit(benchmark::kMillisecond);

} // namespace
