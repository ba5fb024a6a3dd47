// Computing a math channel with five operators and two channel references over a million
// samples: compile, resample both inputs, and evaluate every sample.

#include "channels/CMatematica.h"
#include "tests/support/MemoryRunFile.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int SAMPLES = 1000000;

void BM_ComputeMathChannel(benchmark::State& state)
{
    // Points TROV_HOME at a temporary folder for this function's scope before the engine is built.
    trov::test::TempFolder home;
    trov::test::ScopedEnv env("TROV_HOME", home.Path().c_str());
    CMatematica engine(nullptr);

    std::vector<float> speed(SAMPLES);
    // Engine holds half as many samples as Speed #1, so the formula's two inputs differ in length
    // and must be resampled before they can be combined.
    std::vector<float> engineRpm(SAMPLES / 2);
    for (int i = 0; i < SAMPLES; ++i)
        speed[static_cast<size_t>(i)] = 100.0f + 50.0f * std::sin(i * 1e-4f);
    for (int i = 0; i < SAMPLES / 2; ++i)
        engineRpm[static_cast<size_t>(i)] = 5000.0f + 2000.0f * std::cos(i * 2e-4f);
    // Channel 2 starts all zero and carries the formula; it is the output that ComputeMathChannel
    // fills.
    const auto runFile = trov::test::MakeMemoryRunFile(
        {{"Speed #1", 10, 100, speed, ""},
         {"Engine", 20, 50, engineRpm, ""},
         {"Math", 10, 100, std::vector<float>(SAMPLES), "(Speed #1 * 2 + Engine / 3 - 1) ^ 2"}},
        {{0, SAMPLES * 10u}}, &engine);

    for (auto _ : state) {
        // Each pass compiles, resamples and evaluates from scratch. A rejected formula ends the
        // run with an error.
        if (!engine.ComputeMathChannel(*runFile, 2))
            state.SkipWithError("the formula was rejected");
        benchmark::DoNotOptimize(runFile->GetFloatSamples(2)[SAMPLES - 1]);
    }
    // One item per output sample, so the reported rate is samples per second.
    state.SetItemsProcessed(state.iterations() * SAMPLES);
}
BENCHMARK(BM_ComputeMathChannel)->Unit(benchmark::kMillisecond);

} // namespace
