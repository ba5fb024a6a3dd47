/*
 * Times two signal routines on the same synthetic signal: a CFFT spectrum of a 65,536-sample
 * window with a 10 ms sample period, and CFiltri's 13-tap smoothing over 10 million samples in
 * place. Signal builds the input once per benchmark, outside the timed loop.
 */
#include "channels/CFFT.h"
#include "channels/CFiltri.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// A slow sine with a period of about 628 samples plus a tenth-amplitude fast one at 1.3 radians
// per sample, so k = 0 gives 0. It is deterministic, so every run filters and analyses the same
// values.
std::vector<float> Signal(size_t count)
{
    std::vector<float> samples(count);
    for (size_t k = 0; k < count; ++k)
        samples[k] = static_cast<float>(std::sin(0.01 * k) + 0.1 * std::sin(1.3 * k));
    return samples;
}

// A channel window of 65,536 samples (the spectrum analyses the centred 32,768).
void SpectrumOf65536Samples(benchmark::State& state)
{
    const std::vector<float> samples = Signal(65536);
    const uint32_t count = static_cast<uint32_t>(samples.size());
    const int16_t periodMs = 10;
    CFFT spectrum;
    for (auto _ : state) {
        // The count and the period go in by pointer. The one CFFT object is reused, so each
        // iteration runs the whole computation again on unchanged input.
        spectrum.Compute(samples.data(), &count, &periodMs);
        benchmark::DoNotOptimize(spectrum.GetLevelDb());
    }
}
BENCHMARK(SpectrumOf65536Samples)->Unit(benchmark::kMillisecond);

// The 13-tap low-pass with its delay search over 10 million samples, in place.
void LowPass13TapsOver10MillionSamples(benchmark::State& state)
{
    const std::vector<float> original = Signal(10'000'000);
    std::vector<float> samples;
    CFiltri filters;
    for (auto _ : state) {
        // The filter overwrites its input, so the original is copied back outside the timing.
        // Without this, each pass would smooth data already smoothed, and the 40 MB copy would
        // count as filter time.
        state.PauseTiming();
        samples = original;
        state.ResumeTiming();
        filters.SmoothFir13(samples.data(), static_cast<uint32_t>(samples.size()));
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(LowPass13TapsOver10MillionSamples)->Unit(benchmark::kMillisecond);

} // namespace
