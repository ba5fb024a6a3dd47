#include "channels/CFiltri.h"

#include "channels/CPolyFit.h"

#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <vector>

namespace {

constexpr uint32_t FIR13_TAP_COUNT = 13;
constexpr uint32_t CORRELATION_LANES = 16;
constexpr float FIR13_TAPS[FIR13_TAP_COUNT] = {
    0.00424066f,  0.02649283f, 0.017651847f, -0.07147145f, -0.03242356f, 0.3044619f, 0.53965306f,
    0.3044619f,   -0.03242356f, -0.07147145f, 0.017651847f, 0.02649283f, 0.00424066f};

// Work buffers are optional: a filter that cannot get one leaves the data as it is.
bool TryAllocate(std::vector<float>& buffer, size_t count)
{
    try {
        buffer.resize(count);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The first `leading` outputs of the FIR and IIR filters copy the input: the filters start
// from the signal rather than from zero.
void CopyLeadingSamples(const float* in, float* out, uint32_t count, uint32_t leading)
{
    const uint32_t copied = count < leading ? count : leading;
    std::memcpy(out, in, copied * sizeof(float));
}

} // namespace

void CFiltri::MovingAverage(float* data, uint32_t count, uint32_t halfWidth)
{
    const uint64_t k = halfWidth;
    if (count < k + 2)
        return;
    std::vector<float> averaged;
    if (!TryAllocate(averaged, count))
        return;
    std::memcpy(averaged.data(), data, count * sizeof(float));
    const float width = static_cast<float>(2 * k + 1);
    for (uint64_t i = k; i + k < count; ++i) {
        float sum = data[i];
        for (uint64_t j = 1; j <= k; ++j) {
            sum += data[i - j];
            sum += data[i + j];
        }
        averaged[i] = sum / width;
    }
    std::memcpy(data, averaged.data(), count * sizeof(float));
}

void CFiltri::SmoothFir13(float* data, uint32_t count)
{
    if (count < 15)
        return;
    // Room past the end lets the correlations below run over whole vectors of 16 lags.
    std::vector<float> work;
    if (!TryAllocate(work, static_cast<size_t>(count) + CORRELATION_LANES - FIR13_TAP_COUNT))
        return;

    float tapSum = 0.0f;
    for (float tap : FIR13_TAPS)
        tapSum += tap;
    float taps[FIR13_TAP_COUNT];
    for (uint32_t j = 0; j < FIR13_TAP_COUNT; ++j)
        taps[j] = FIR13_TAPS[j] / tapSum;
    FirFilter(data, &count, work.data(), taps, FIR13_TAP_COUNT);

    // The filter delays the signal; the lag of best correlation with the input undoes that.
    // The 13 correlations are summed side by side, each in sample order.
    // (The lanes past the 13th are computed and ignored.)
    float correlation[CORRELATION_LANES] = {};
    const float* filtered = work.data();
    for (size_t h = 0; h + 14 <= count; ++h) {
        const float sample = data[h];
        for (size_t candidate = 0; candidate < CORRELATION_LANES; ++candidate)
            correlation[candidate] += sample * filtered[h + candidate];
    }
    float bestCorrelation = 0.0f;
    uint32_t lag = 0;
    for (uint32_t candidate = 0; candidate < FIR13_TAP_COUNT; ++candidate) {
        if (correlation[candidate] > bestCorrelation) {
            bestCorrelation = correlation[candidate];
            lag = candidate;
        }
    }
    if (lag >= 1) {
        std::memmove(work.data(), work.data() + lag, (count - lag) * sizeof(float));
        const float last = work[count - lag - 1];
        for (uint32_t i = count - lag; i < count; ++i)
            work[i] = last;
    }
    std::memcpy(data, work.data(), count * sizeof(float));
}

void CFiltri::FirFilter(const float* in, const uint32_t* count, float* out, const float* taps,
                        uint32_t tapCount)
{
    const uint32_t n = *count;
    CopyLeadingSamples(in, out, n, tapCount);
    // Each output sums its terms in tap order; running the taps over a block of outputs at a
    // time keeps that order (and so every result) while the outputs advance side by side.
    constexpr uint32_t BLOCK = 1024;
    for (uint32_t first = tapCount; first < n; first += BLOCK) {
        const uint32_t last = n - first < BLOCK ? n : first + BLOCK;
        for (uint32_t i = first; i < last; ++i)
            out[i] = 0.0f;
        float* block = out + first;
        const size_t length = last - first;
        for (uint32_t j = 0; j < tapCount; ++j) {
            const float tap = taps[j];
            const float* delayed = in + (first - j);
            for (size_t i = 0; i < length; ++i)
                block[i] += tap * delayed[i];
        }
    }
}

void CFiltri::IirFilter(const float* in, const uint32_t* count, float* out, const float* b,
                        const float* a, uint32_t order)
{
    const uint32_t n = *count;
    CopyLeadingSamples(in, out, n, order);
    for (uint32_t i = order; i < n; ++i) {
        float sum = 0.0f;
        for (uint32_t j = 0; j < order; ++j) {
            sum += b[j] * in[i - j];
            if (j >= 1)
                sum -= a[j] * out[i - j];
        }
        out[i] = sum;
    }
}

void CFiltri::ButterworthLowPass(float* data, uint32_t count, const float* sampleRate,
                                 const float* cutoff, int order)
{
    const float fs = *sampleRate;
    const float fc = *cutoff;
    if (fc >= fs / 2.0f || order < 2)
        return;
    std::vector<float> signal;
    std::vector<float> filtered;
    if (!TryAllocate(signal, count) || !TryAllocate(filtered, count))
        return;
    std::memcpy(signal.data(), data, count * sizeof(float));

    const float pi = std::numbers::pi_v<float>;
    const float w = std::tan(pi / (fs / fc));
    const float w2 = w * w;
    const auto runSection = [&](const float* b, const float* a, uint32_t sectionOrder) {
        IirFilter(signal.data(), &count, filtered.data(), b, a, sectionOrder);
        signal.swap(filtered);
    };

    // Second-order sections with their pole pairs at (2k + 1) pi / 2N. An odd order gets no
    // first-order section: order 3 is one section at pi / 6, as the filter has always been.
    for (int k = 0; k < order / 2; ++k) {
        const float theta = static_cast<float>(2 * k + 1) * pi / static_cast<float>(2 * order);
        const float m = 2.0f * w * std::cos(theta);
        const float d = 1.0f + m + w2;
        const float b[3] = {w2 / d, 2.0f * w2 / d, w2 / d};
        const float a[3] = {0.0f, 2.0f * (w2 - 1.0f) / d, (w2 + 1.0f - m) / d};
        runSection(b, a, 3);
    }
    std::memcpy(data, signal.data(), count * sizeof(float));
}

void CFiltri::ClampThenAverage(float* data, uint32_t count, float low, float high,
                               float replacement, uint32_t halfWidth)
{
    for (uint32_t i = 0; i < count; ++i) {
        if (data[i] < low || data[i] > high)
            data[i] = replacement;
    }
    MovingAverage(data, count, halfWidth);
}

void CFiltri::RemoveSpikes(float* data, uint32_t count, uint32_t window, int degree, float factor)
{
    // A window needs a centre and at least one other point to compare it with.
    if (window < 2 || count < static_cast<uint64_t>(window) + 1)
        return;
    const uint32_t centre = window / 2;
    std::vector<double> x(window);
    std::vector<double> y(window);
    // A degree the window cannot carry is refused by the fit, which then writes nothing.
    const bool fittable = degree >= 0 && static_cast<uint32_t>(degree) + 1 < window;
    std::vector<double> coefficients(fittable ? degree + 1 : 1, 0.0);
    std::vector<double> fitted(window, 0.0);
    std::vector<double> residuals(window, 0.0);
    std::vector<double> scaledResiduals(window, 0.0);
    for (uint32_t k = 0; k < window; ++k)
        x[k] = k;

    CPolyFit fit;
    for (uint32_t start = 0; start + window < count; ++start) {
        for (uint32_t k = 0; k < window; ++k)
            y[k] = data[start + k];
        bool failed = false;
        fit.Fit(x.data(), y.data(), static_cast<int>(window), degree, coefficients.data(),
                fitted.data(), residuals.data(), scaledResiduals.data(), &failed);
        double others = 0.0;
        for (uint32_t k = 0; k < window; ++k) {
            if (k != centre)
                others += std::fabs(residuals[k]);
        }
        const double meanResidual = others / (window - 1);
        if (std::fabs(residuals[centre]) > meanResidual * factor)
            data[start + centre] = static_cast<float>(fitted[centre]);
    }
}
