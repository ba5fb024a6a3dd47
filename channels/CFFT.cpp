/*
 * Turns a window of samples into a one-sided amplitude spectrum: Compute scales the transform from
 * ComputeFft into N/2 + 1 bins, converts them to decibels, smooths the levels with CFiltri's
 * moving average and records their range; GetLevelAtFrequency later interpolates those levels and
 * maps them onto pixels.
 */
#include "channels/CFFT.h"

#include "channels/CFiltri.h"
#include "channels/FourierTransforms.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Levels are smoothed over 2 x 5 + 1 bins.
constexpr uint32_t LEVEL_SMOOTHING_HALF_WIDTH = 5;

float LevelDb(float re, float im)
{
    // 10 log10 of the power is 20 log10 of the amplitude, so an amplitude of 0.1 gives -20 dB.
    const float power = re * re + im * im;
    if (power == 0.0f)
        return CFFT::SILENT_BIN_DB;
    return 10.0f * std::log10(power);
}

} // namespace

CFFT::~CFFT()
{
    Free();
}

void CFFT::Free()
{
    m_re.reset();
    m_im.reset();
    m_levelDb.reset();
    m_binCount = 0;
}

bool CFFT::Allocate(uint32_t bins)
{
    Free();
    // The count must fit the int32_t field, and interpolation needs at least two bins.
    if (bins <= 1 || bins > static_cast<uint32_t>(INT32_MAX))
        return false;
    m_re.reset(new (std::nothrow) float[bins]());
    m_im.reset(new (std::nothrow) float[bins]());
    m_levelDb.reset(new (std::nothrow) float[bins]());
    if (!m_re || !m_im || !m_levelDb) {
        Free();
        return false;
    }
    m_binCount = static_cast<int32_t>(bins);
    return true;
}

void CFFT::Compute(const float* samples, const uint32_t* count, const int16_t* samplePeriodMs)
{
    if (*count < 4)
        return;
    uint32_t length = *count;
    float* transformRe = nullptr;
    float* transformIm = nullptr;
    ComputeFft(samples, &length, &transformRe, &transformIm);
    // ComputeFft hands its arrays over; they are freed here whatever happens next.
    const std::unique_ptr<float[]> ownedRe(transformRe);
    const std::unique_ptr<float[]> ownedIm(transformIm);
    if (!transformRe || !transformIm)
        return;

    const uint32_t half = length / 2;
    // Bin N/2 keeps the zero that Allocate wrote, because the loops below stop before it.
    if (!Allocate(half + 1))
        return;
    m_sampleRate = 1000.0f / static_cast<float>(*samplePeriodMs);

    const float n = static_cast<float>(length);
    // Bin 0 is divided by N and the others by N/2, so a constant c reads c and a cosine of
    // amplitude A on a bin reads A.
    m_re[0] = transformRe[0] / n;
    m_im[0] = transformIm[0] / n;
    for (uint32_t j = 1; j < half; ++j) {
        m_re[j] = 2.0f * transformRe[j] / n;
        m_im[j] = 2.0f * transformIm[j] / n;
    }
    for (uint32_t j = 0; j < half; ++j)
        m_levelDb[j] = LevelDb(m_re[j], m_im[j]);

    CFiltri filters;
    // Fewer than 7 bins are left unsmoothed; otherwise the first and last five bins keep their own
    // levels.
    filters.MovingAverage(m_levelDb.get(), half, LEVEL_SMOOTHING_HALF_WIDTH);

    m_maxDb = m_levelDb[0];
    m_minDb = m_levelDb[0];
    for (uint32_t j = 1; j < half; ++j) {
        m_maxDb = std::max(m_maxDb, m_levelDb[j]);
        m_minDb = std::min(m_minDb, m_levelDb[j]);
    }
}

float CFFT::GetLevelAtFrequency(const float* frequency, int* pixel, int pixelLow, int pixelHigh,
                                const float* levelLow, const float* levelHigh) const
{
    const float f = *frequency;
    const float low = *levelLow;
    const float high = *levelHigh;
    // A negative (or not-a-number) frequency has no bin: it is treated like one past the range.
    if (m_binCount == 0 || !(f >= 0.0f) || f > m_sampleRate || low == high) {
        *pixel = pixelLow;
        return low;
    }
    // Example: 513 bins at 500 Hz and a frequency of 100 Hz give position 102.6, so the result is
    // bin 102's level plus 0.6 of the step to bin 103.
    const float position = static_cast<float>(m_binCount) * f / m_sampleRate;
    const int whole = static_cast<int>(std::floor(position));
    const int lower = std::min(whole, m_binCount - 2);
    const int upper = std::min(whole + 1, m_binCount - 1);
    float value = m_levelDb[lower] + (m_levelDb[upper] - m_levelDb[lower]) *
                                         (position - static_cast<float>(whole));
    value = std::clamp(value, std::min(low, high), std::max(low, high));

    // Example: levels -100..0 mapped on pixels 300..0 put -25 at 300 + (int)(-224.5) = 76, because
    // the cast truncates toward zero.
    const int place = pixelLow + static_cast<int>((value - low) *
                                                      static_cast<float>(pixelHigh - pixelLow) /
                                                      (high - low) +
                                                  0.5f);
    *pixel = std::clamp(place, std::min(pixelLow, pixelHigh), std::max(pixelLow, pixelHigh));
    return value;
}
