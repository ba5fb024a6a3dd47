// Value lookups of the run-file model that the math engine reads its inputs through.

#include "runfile/CDRK.h"

#include <algorithm>
#include <cstdint>
#include <vector>

void CDRK::GetResampledValues(int channel, uint32_t startSample, int16_t targetPeriodMs, float* out, int count)
{
    if (out == nullptr || count <= 0) {
        return;
    }
    std::fill(out, out + count, 0.0f);
    const DRK_MEASURE* record = GetMeasureRecord(channel);
    const DRK_MEASURE_RT* runtime = GetMeasureRuntime(channel);
    const float* samples = GetFloatSamples(channel);
    if (channel >= GetMeasureCount() || record == nullptr || runtime == nullptr || samples == nullptr) {
        return;
    }
    const int64_t period = runtime->periodMs;
    const int64_t target = targetPeriodMs;
    const int64_t sampleCount = record->sampleCount;
    // Without a period on either side there is no time base to map; past the last sample
    // nothing is available.
    if (period <= 0 || target <= 0 || static_cast<int64_t>(startSample) >= sampleCount) {
        return;
    }
    // A copy, so that the output may be the channel's own samples.
    const std::vector<float> source(samples, samples + sampleCount);
    const int64_t start = startSample;
    const int64_t available = (sampleCount - start) * period / target;
    const int64_t n = std::min<int64_t>(count, available);

    if (target == period) {
        std::copy(source.begin() + start, source.begin() + start + n, out);
        return;
    }
    const int64_t lastLower = std::max<int64_t>(sampleCount - 2, 0);
    for (int64_t i = 0; i < n; ++i) {
        const int64_t time = start * period + i * target;
        // Times in the last interval extrapolate from the last two samples.
        const int64_t lower = std::min(period * (time / period), period * lastLower);
        const int64_t a = lower / period;
        const int64_t b = std::min(a + 1, sampleCount - 1);
        const float slope = source[static_cast<size_t>(b)] - source[static_cast<size_t>(a)];
        out[i] = source[static_cast<size_t>(a)] +
                 slope * static_cast<float>(time - lower) / static_cast<float>(period);
    }
}
