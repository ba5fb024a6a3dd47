// Value lookups at random times on a 1 kHz channel, and building the distance table of a
// 10-minute run file from a 1 kHz speed channel.

#include "runfile/CDRK.h"
#include "tests/support/MemoryRunFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Ten minutes in milliseconds; at one sample per millisecond the speed channel holds 600,000
// samples.
constexpr uint32_t TEN_MINUTES_MS = 600'000;
constexpr int LOOKUPS = 1'000'000;

std::unique_ptr<CDRK> TenMinuteFile()
{
    std::vector<float> speed(TEN_MINUTES_MS);
    // Speed swings between 50 and 250, with one cycle every 2π·5000, about 31,416 samples.
    for (size_t i = 0; i < speed.size(); ++i)
        speed[i] = static_cast<float>(150.0 + 100.0 * std::sin(static_cast<double>(i) / 5000.0));
    auto model = trov::test::MakeMemoryRunFile({{"Speed", 1, 1000, speed, ""}}, {{0, TEN_MINUTES_MS}});
    // Marks channel 0 as the file's speed channel, the one the distance-table benchmark builds
    // from.
    model->GetMeasureRecord(0)->category = DRK_CATEGORY_SPEED;
    model->GetHeader().speedChannel = 0;
    return model;
}

std::vector<uint32_t> RandomTimes()
{
    std::vector<uint32_t> times(LOOKUPS);
    // A 32-bit linear congruential generator with a fixed seed. Each run looks up the same million
    // times, and the modulo keeps every time within 0 to 599,999.
    uint32_t state = 12345;
    for (auto& t : times) {
        state = state * 1664525u + 1013904223u;
        t = state % TEN_MINUTES_MS;
    }
    return times;
}

void ValueAtRandomTimes(benchmark::State& state)
{
    const auto model = TenMinuteFile();
    const std::vector<uint32_t> times = RandomTimes();
    // The times are generated before the loop, so only the lookups are timed. The running sum goes
    // to DoNotOptimize so the calls cannot be dropped.
    for (auto _ : state) {
        float sum = 0.0f;
        for (uint32_t t : times)
            sum += model->GetValueAtTime(0, 0, t);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * LOOKUPS);
}
BENCHMARK(ValueAtRandomTimes)->Unit(benchmark::kMillisecond);

void BuildDistanceTableOfTenMinutes(benchmark::State& state)
{
    const auto model = TenMinuteFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(model->BuildDistanceTable());
    // One item per whole table built, so the rate is tables per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BuildDistanceTableOfTenMinutes)->Unit(benchmark::kMillisecond);

} // namespace
