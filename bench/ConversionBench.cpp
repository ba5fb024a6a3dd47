// Converting the raw samples of one long channel, against a loop that only widens the counts.

#include "app/UnitSystem.h"
#include "channels/CConversioneSensori.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr DWORD SAMPLES = 20'000'000;

const std::vector<WORD>& RawSamples()
{
    static const std::vector<WORD> raw = [] {
        std::vector<WORD> samples(SAMPLES);
        uint32_t state = 12345;
        for (auto& sample : samples) {
            state = state * 1664525u + 1013904223u;
            sample = static_cast<WORD>(1000 + (state >> 20) % 3000);
        }
        return samples;
    }();
    return raw;
}

void WideningLoop(benchmark::State& state)
{
    const auto& raw = RawSamples();
    std::vector<float> out(SAMPLES);
    for (auto _ : state) {
        for (DWORD i = 0; i < SAMPLES; ++i)
            out[i] = static_cast<float>(raw[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * SAMPLES);
}

// A channel without descriptor: the per-code routine with the unit system's switches.
void ConvertChannel(benchmark::State& state)
{
    const auto& raw = RawSamples();
    std::vector<float> out(SAMPLES);
    UnitSystem units;
    units.SetUnitsForRaceLength(0);
    CConversioneSensori converter(&units, nullptr);
    const float params[SENSOR_PARAMS] = {};
    char unitField[UNIT_FIELD_SIZE] = "C";
    auto code = static_cast<SHORT>(state.range(0));
    for (auto _ : state) {
        converter.ConvertChannel(code, params, unitField, raw.data(), SAMPLES, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * SAMPLES);
}

} // namespace

BENCHMARK(WideningLoop)->Unit(benchmark::kMillisecond);
// 45: a linear temperature formula; 59: a polynomial of the input volts; 81: a thermistor table.
BENCHMARK(ConvertChannel)->Arg(45)->Arg(59)->Arg(81)->Unit(benchmark::kMillisecond);
