#include "channels/FourierTransforms.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr double PI = std::numbers::pi;

bool IsPowerOfTwo(uint64_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

} // namespace

// --- The spectrum's path ---------------------------------------------------------------------

void ComputeFft(const float* samples, uint32_t* count, float** re, float** im)
{
    if (!samples || !count || !re || !im || *count < 2)
        return;
    const uint32_t n = *count;
    uint64_t power = 2;
    while (power < n)
        power *= 2;
    const uint32_t length = static_cast<uint32_t>(power / 2);
    const uint32_t start = (n - length) / 2;

    std::vector<double> buffer;
    std::unique_ptr<float[]> outRe(new (std::nothrow) float[length]);
    std::unique_ptr<float[]> outIm(new (std::nothrow) float[length]);
    try {
        buffer.assign(2 * static_cast<size_t>(length), 0.0);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (!outRe || !outIm)
        return;
    for (uint32_t k = 0; k < length; ++k)
        buffer[2 * k] = samples[start + k];

    FftComplex(static_cast<int>(2 * length), std::cos(PI / length), std::sin(PI / length),
               buffer.data());
    for (uint32_t k = 0; k < length; ++k) {
        outRe[k] = static_cast<float>(buffer[2 * k]);
        outIm[k] = static_cast<float>(buffer[2 * k + 1]);
    }
    *re = outRe.release();
    *im = outIm.release();
    *count = length;
}

void FftComplex(int length, double cosTheta, double sinTheta, double* a)
{
    const int points = length / 2;
    if (points < 2)
        return;
    // Angle of the current stage's base twiddle, doubled from pi / M before the first stage.
    double halfCos = cosTheta;
    double halfSin = sinTheta;
    for (int span = points; span >= 4; span /= 2) {
        const double stageCos = 1.0 - 2.0 * halfSin * halfSin;
        const double stageSin = 2.0 * halfSin * halfCos;
        halfCos = stageCos;
        halfSin = stageSin;
        const int half = span / 2;
        // w^j by the three-term recurrence, started from w^0 = 1 and w^1.
        double previousCos = 1.0;
        double previousSin = 0.0;
        double currentCos = stageCos;
        double currentSin = stageSin;
        for (int j = 0; j < half; ++j) {
            double wCos = 1.0;
            double wSin = 0.0;
            if (j == 1) {
                wCos = stageCos;
                wSin = stageSin;
            } else if (j >= 2) {
                const double nextCos = previousCos - 2.0 * stageSin * currentSin;
                const double nextSin = previousSin + 2.0 * stageSin * currentCos;
                previousCos = currentCos;
                previousSin = currentSin;
                currentCos = nextCos;
                currentSin = nextSin;
                wCos = currentCos;
                wSin = currentSin;
            }
            for (int block = 0; block < points; block += span) {
                double* top = a + 2 * (block + j);
                double* bottom = a + 2 * (block + j + half);
                const double diffRe = top[0] - bottom[0];
                const double diffIm = top[1] - bottom[1];
                top[0] += bottom[0];
                top[1] += bottom[1];
                bottom[0] = diffRe * wCos - diffIm * wSin;
                bottom[1] = diffRe * wSin + diffIm * wCos;
            }
        }
    }
    for (int k = 0; k < points; k += 2) {
        double* first = a + 2 * k;
        double* second = first + 2;
        const double sumRe = first[0] + second[0];
        const double sumIm = first[1] + second[1];
        second[0] = first[0] - second[0];
        second[1] = first[1] - second[1];
        first[0] = sumRe;
        first[1] = sumIm;
    }
    if (points > 2)
        FftBitReverse(length, a);
}

void FftBitReverse(int length, double* a)
{
    const int points = length / 2;
    for (int i = 0, reversed = 0; i < points; ++i) {
        if (i < reversed) {
            std::swap(a[2 * i], a[2 * reversed]);
            std::swap(a[2 * i + 1], a[2 * reversed + 1]);
        }
        // Increment the bit-reversed counter: carry from the top bit downwards.
        int bit = points / 2;
        while (bit >= 1 && (reversed & bit)) {
            reversed ^= bit;
            bit /= 2;
        }
        reversed |= bit;
    }
}

// --- Direct DFT and averaged power spectrum --------------------------------------------------

int DftDirect(int direction, uint32_t n, double* re, double* im)
{
    if (!re || !im)
        return 0;
    const auto clear = [&] {
        for (uint32_t k = 0; k < n; ++k) {
            re[k] = 0.0;
            im[k] = 0.0;
        }
    };
    if (n <= 1) {
        clear();
        return 0;
    }
    std::vector<double> outRe;
    std::vector<double> outIm;
    try {
        outRe.assign(n, 0.0);
        outIm.assign(n, 0.0);
    } catch (const std::bad_alloc&) {
        clear();
        return 0;
    }
    for (uint32_t k = 0; k < n; ++k) {
        double sumRe = 0.0;
        double sumIm = 0.0;
        for (uint32_t j = 0; j < n; ++j) {
            // j k taken modulo n keeps the angle small and exact.
            const uint64_t turn = static_cast<uint64_t>(j) * k % n;
            const double angle = -direction * 2.0 * PI * static_cast<double>(turn) / n;
            const double c = std::cos(angle);
            const double s = std::sin(angle);
            sumRe += re[j] * c - im[j] * s;
            sumIm += re[j] * s + im[j] * c;
        }
        outRe[k] = sumRe;
        outIm[k] = sumIm;
    }
    const double scale = direction == 1 ? 1.0 : 1.0 / n;
    for (uint32_t k = 0; k < n; ++k) {
        re[k] = outRe[k] * scale;
        im[k] = outIm[k] * scale;
    }
    return -1;
}

namespace {

// Forward (exp(-i)) radix-2 FFT of `length` complex floats: bit reversal, then butterflies.
void FrameFft(float* re, float* im, int length)
{
    for (int i = 0, reversed = 0; i < length; ++i) {
        if (i < reversed) {
            std::swap(re[i], re[reversed]);
            std::swap(im[i], im[reversed]);
        }
        int bit = length / 2;
        while (bit >= 1 && (reversed & bit)) {
            reversed ^= bit;
            bit /= 2;
        }
        reversed |= bit;
    }
    float twiddleCos[AVERAGED_FRAME_LENGTH / 2];
    float twiddleSin[AVERAGED_FRAME_LENGTH / 2];
    for (int j = 0; j < length / 2; ++j) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) /
                            static_cast<float>(length);
        twiddleCos[j] = std::cos(angle);
        twiddleSin[j] = -std::sin(angle);
    }
    for (int span = 2; span <= length; span *= 2) {
        const int half = span / 2;
        const int stride = length / span;
        for (int block = 0; block < length; block += span) {
            for (int j = 0; j < half; ++j) {
                const float wr = twiddleCos[j * stride];
                const float wi = twiddleSin[j * stride];
                const int top = block + j;
                const int bottom = top + half;
                const float tr = re[bottom] * wr - im[bottom] * wi;
                const float ti = re[bottom] * wi + im[bottom] * wr;
                re[bottom] = re[top] - tr;
                im[bottom] = im[top] - ti;
                re[top] += tr;
                im[top] += ti;
            }
        }
    }
}

} // namespace

void PowerSpectrumAveraged(const float* samples, int n, int samplePeriodMs,
                           AVERAGED_SPECTRUM* record)
{
    if (!samples || !record || samplePeriodMs == 0 || n < 2)
        return;
    int frame = AVERAGED_FRAME_LENGTH;
    while (frame > n)
        frame /= 2;
    const int frames = n / frame;
    const int start = (n - frames * frame) / 2;
    record->frameLength = frame;
    record->frameCount = frames;
    record->blockStart = start;
    record->dt = static_cast<float>(samplePeriodMs) / 1000.0f;
    record->nyquist = 0.5f / record->dt;
    record->block = samples + start;

    float sum = 0.0f;
    for (int k = 0; k < frames * frame; ++k)
        sum += record->block[k];
    record->mean = sum / static_cast<float>(frames * frame);

    for (int k = 0; k < AVERAGED_FRAME_LENGTH; ++k) {
        record->re[k] = 0.0f;
        record->im[k] = 0.0f;
    }
    float re[AVERAGED_FRAME_LENGTH];
    float im[AVERAGED_FRAME_LENGTH];
    for (int f = 0; f < frames; ++f) {
        for (int k = 0; k < frame; ++k) {
            re[k] = record->block[f * frame + k] - record->mean;
            im[k] = 0.0f;
        }
        FrameFft(re, im, frame);
        for (int k = 0; k < frame; ++k) {
            record->re[k] += re[k];
            record->im[k] += im[k];
        }
    }
    for (int k = 0; k < frame; ++k) {
        record->re[k] /= static_cast<float>(frames);
        record->im[k] /= static_cast<float>(frames);
    }

    const float scale = static_cast<float>(frame) * static_cast<float>(frame);
    const auto power = [&](int k) { return record->re[k] * record->re[k] + record->im[k] * record->im[k]; };
    const int half = frame / 2;
    for (int k = 0; k <= AVERAGED_FRAME_LENGTH / 2; ++k) {
        record->power[k] = 0.0f;
        record->frequency[k] = 0.0f;
    }
    record->power[0] = power(0) / scale;
    for (int k = 1; k < half; ++k)
        record->power[k] = (power(k) + power(frame - k)) / scale;
    if (half > 0)
        record->power[half] = power(half) / scale;
    for (int k = 0; k <= half; ++k)
        record->frequency[k] = static_cast<float>(k) / (static_cast<float>(frame) * record->dt);

    float largest = 0.0f;
    for (int k = 0; k < half; ++k)
        largest = std::max(largest, record->power[k]);
    record->maxPower = largest;
    // A block without variation has no power to scale.
    if (largest > 0.0f) {
        for (int k = 0; k < half; ++k)
            record->power[k] = record->power[k] * 950.0f / largest;
    }
}
