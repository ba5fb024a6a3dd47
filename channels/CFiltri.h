#pragma once
// Filters that smooth a channel's single-precision samples, in place or from one array
// into another of the same length. The class holds no data; the run file derives from it.

#include <cstdint>

class CFiltri
{
public:
    // Centred moving average over 2 halfWidth + 1 input samples; the first and last
    // halfWidth samples keep their values. Fewer than halfWidth + 2 samples: no change.
    void MovingAverage(float* data, uint32_t count, uint32_t halfWidth);

    // Fixed 13-tap low-pass (unit gain at zero frequency) with its delay found by
    // correlation and removed. Fewer than 15 samples: no change.
    void SmoothFir13(float* data, uint32_t count);

    // out[i] = sum of taps[j] x in[i - j]; the first tapCount outputs copy the input.
    void FirFilter(const float* in, const uint32_t* count, float* out, const float* taps,
                   uint32_t tapCount);

    // Direct form I: out[i] = sum b[j] in[i - j] - sum (j >= 1) a[j] out[i - j];
    // the first order outputs copy the input. a[0] is not read.
    void IirFilter(const float* in, const uint32_t* count, float* out, const float* b,
                   const float* a, uint32_t order);

    // Butterworth low-pass of the given order from bilinear second-order sections (and one
    // first-order section for an odd order). Unchanged when the cutoff is at or above half
    // the sample rate or the order is below 2.
    void ButterworthLowPass(float* data, uint32_t count, const float* sampleRate,
                            const float* cutoff, int order);

    // Samples outside low..high become replacement, then the moving average runs.
    void ClampThenAverage(float* data, uint32_t count, float low, float high, float replacement,
                          uint32_t halfWidth);

    // Slides a window of `window` samples over the data and replaces its centre sample by a
    // local polynomial fit when its residual exceeds factor x the mean residual of the others.
    static void RemoveSpikes(float* data, uint32_t count, uint32_t window, int degree,
                             float factor);
};
