/*
 * Builds the histogram in two passes over the samples. CountSamples takes the extremes, the counts
 * below, per bin and above, and the mean of the in-range samples. A second loop sums squared
 * deviations from that mean to get the sample deviation. FinishBins then turns the counts into
 * times, percentages, bin edges and normal-curve values, and tracks the maxima. Reset must run
 * first, because the passes only add to the counts and extremes that it clears. The two-channel
 * form also gathers the second channel's samples by the first channel's group during its deviation
 * pass, then runs each group through a sub-histogram's own Compute before finishing its own bins.
 */
#include "channels/CIstogramma.h"

#include <algorithm>
#include <cmath>

namespace {

// Share of a standard normal population in the slice at z = -3.4 + 0.1 r, r = 0..34; rows
// 35..68 mirror rows 34..1.
constexpr float NORMAL_HALF_TABLE[35] = {
    0.0002f, 0.0002f, 0.0002f, 0.0003f, 0.0003f, 0.0006f, 0.0007f, 0.0009f, 0.0012f,
    0.0015f, 0.0020f, 0.0025f, 0.0032f, 0.0040f, 0.0049f, 0.0059f, 0.0072f, 0.0087f,
    0.0102f, 0.0120f, 0.0140f, 0.0160f, 0.0183f, 0.0206f, 0.0230f, 0.0254f, 0.0278f,
    0.0301f, 0.0323f, 0.0342f, 0.0361f, 0.0375f, 0.0386f, 0.0395f, 0.0398f};
// Row 34 is z = 0, so the table spans rows 0..68, z = -3.4..3.4 in steps of 0.1.
constexpr int NORMAL_ROWS = 69;
// The ramps start at the table's end value 0.0002 and fall to 0 over the 6.6 deviations from |z| =
// 3.4 to |z| = 10, so the curve has no jump where the table ends.
constexpr double RAMP_HEIGHT = 0.0002;
constexpr double RAMP_LENGTH = 6.6;

float NormalTableP(int row)
{
    // A row above 34 is reflected into the stored half: row 35 reads entry 34 and row 68 reads
    // entry 1.
    return NORMAL_HALF_TABLE[row <= 34 ? row : NORMAL_ROWS - row];
}

float NormalTableZ(int row)
{
    // Row 0 gives -3.4, row 34 gives 0 and row 68 gives 3.4.
    return static_cast<float>((row - 34) / 10.0);
}

} // namespace

CIstogramma::CIstogramma(int binCapacity, int subBinCount)
    : m_capacity(binCapacity), m_subBinCount(subBinCount)
{
    // With a capacity of 0 or 1 no arrays are built and m_valid stays false, so HasBin rejects
    // every index and every bin getter returns 0.
    if (binCapacity <= 1)
        return;
    m_binLow.assign(binCapacity, 0.0f);
    m_binCount.assign(binCapacity, 0);
    m_binTime.assign(binCapacity, 0.0f);
    m_binPercent.assign(binCapacity, 0.0f);
    m_binNormal.assign(binCapacity, 0.0f);
    m_binRect.assign(binCapacity, RECT{0, 0, 0, 0});
    m_valid = true;
    if (subBinCount <= 1)
        return;
    // Each sub-histogram is built with a sub-bin count of 0, so it never gets sub-histograms of
    // its own.
    m_subBelow = std::make_unique<CIstogramma>(subBinCount, 0);
    m_subBin.reserve(binCapacity);
    for (int i = 0; i < binCapacity; ++i)
        m_subBin.push_back(std::make_unique<CIstogramma>(subBinCount, 0));
    m_subAbove = std::make_unique<CIstogramma>(subBinCount, 0);
    m_hasSubHistograms = true;
}

CIstogramma::~CIstogramma() = default;

float CIstogramma::NormalCurveValue(float x, float mean, float stdDev)
{
    // With a deviation of 0, any x other than the mean gives an infinite z, and the range test
    // below returns 0 for it.
    const float z = (x - mean) / stdDev;
    // Not a number (no deviation and x at the mean): no curve.
    if (std::isnan(z) || z < -10.0 || z >= 10.0)
        return 0.0f;
    if (z < -3.4)
        return static_cast<float>((z + 10.0) * RAMP_HEIGHT / RAMP_LENGTH);
    if (z >= 3.4)
        return static_cast<float>(RAMP_HEIGHT - (z - 3.4) * RAMP_HEIGHT / RAMP_LENGTH);
    // Adding 0.05 before truncating rounds to the nearest row. The clamp to 67 keeps row + 1
    // inside the 69 rows. Example: z = -0.05 gives 33.55, so row 33; it interpolates halfway
    // between 0.0395 and 0.0398 and returns 0.03965.
    const int row = std::clamp(static_cast<int>((z + 3.4) * 10.0 + 0.05), 0, NORMAL_ROWS - 2);
    const double p0 = NormalTableP(row);
    const double p1 = NormalTableP(row + 1);
    const double z0 = NormalTableZ(row);
    const double z1 = NormalTableZ(row + 1);
    return static_cast<float>(p0 + (p1 - p0) * (z - z0) / (z1 - z0));
}

void CIstogramma::Reset(const float* low, const float* high, uint32_t sampleCount)
{
    m_mean = 0.0f;
    m_stdDev = 0.0f;
    // These opposite extremes let the first sample replace both the minimum and the maximum.
    m_minValue = 1e30f;
    m_maxValue = -1e30f;
    // The limits are stored as given, even when the caller passed them in reverse order.
    m_lowLimit = *low;
    m_highLimit = *high;
    m_countBelow = 0;
    m_countAbove = 0;
    std::fill(m_binCount.begin(), m_binCount.end(), 0);
    m_maxCount = 0.0f;
    m_maxTime = 0.0f;
    m_maxPercent = 0.0f;
    m_sampleCount = sampleCount;
    m_inRangeCount = 0;
}

void CIstogramma::Clear()
{
    const float zero = 0.0f;
    Reset(&zero, &zero, 0);
    // An empty group reports 0 as its minimum and maximum rather than the ±1e30 starting values.
    m_minValue = 0.0f;
    m_maxValue = 0.0f;
    m_timeBelow = m_timeAbove = 0.0f;
    m_percentBelow = m_percentAbove = 0.0f;
    for (auto* values : {&m_binLow, &m_binTime, &m_binPercent, &m_binNormal})
        std::fill(values->begin(), values->end(), 0.0f);
}

int CIstogramma::BinOf(float value, const Range& range, int32_t binCount) const
{
    const double position = (static_cast<double>(value) - range.low) /
                            (static_cast<double>(range.high) - range.low) * binCount;
    // Rounding can reach binCount just below the upper limit, and infinite limits give no
    // position at all: the index is kept inside the bins.
    if (!(position >= 0.0))
        return 0;
    // Example: for limits 0 and 10 with 5 bins, a value just below 10 can give a position of 5.0,
    // which is clamped to bin 4.
    return std::min(static_cast<int>(position), binCount - 1);
}

void CIstogramma::CountSamples(const float* values, uint32_t sampleCount, const Range& range,
                               int32_t binCount)
{
    float inRangeSum = 0.0f;
    for (uint32_t k = 0; k < sampleCount; ++k) {
        const float v = values[k];
        if (std::isnan(v)) {
            // A sample that is not a number also leaves the denominator used by Percent, so the
            // shares are taken over the numeric samples only.
            --m_sampleCount;
            continue;
        }
        if (v > m_maxValue)
            m_maxValue = v;
        if (v < m_minValue)
            m_minValue = v;
        if (v < range.low) {
            ++m_countBelow;
        } else if (v >= range.high) {
            ++m_countAbove;
        } else {
            ++m_binCount[BinOf(v, range, binCount)];
            ++m_inRangeCount;
            inRangeSum += v;
        }
    }
    // The mean covers only the samples between the limits; values below or above still widen the
    // minimum and maximum.
    m_mean = m_inRangeCount > 0 ? inRangeSum / static_cast<float>(m_inRangeCount) : 0.0f;
}

float CIstogramma::Percent(int32_t count) const
{
    if (m_sampleCount == 0)
        return 0.0f;
    // Example: 3 samples out of 12 give 25.
    return static_cast<float>(count * 100.0 / m_sampleCount);
}

void CIstogramma::RaiseMaxima(float count, float time, float percent)
{
    m_maxCount = std::max(m_maxCount, count);
    m_maxTime = std::max(m_maxTime, time);
    m_maxPercent = std::max(m_maxPercent, percent);
}

void CIstogramma::FinishBins(int32_t samplePeriod, int32_t binCount, const Range& range,
                             bool smooth)
{
    // The maxima cover the below and above groups as well as the bins, so a scale drawn from them
    // fits every bar.
    m_percentBelow = Percent(m_countBelow);
    m_timeBelow = static_cast<float>(static_cast<double>(m_countBelow) * samplePeriod);
    RaiseMaxima(static_cast<float>(m_countBelow), m_timeBelow, m_percentBelow);
    m_percentAbove = Percent(m_countAbove);
    m_timeAbove = static_cast<float>(static_cast<double>(m_countAbove) * samplePeriod);
    RaiseMaxima(static_cast<float>(m_countAbove), m_timeAbove, m_percentAbove);

    const double width = static_cast<double>(range.high) - range.low;
    for (int32_t j = 0; j < binCount; ++j) {
        // The edges are spaced evenly across the width: for limits 0..10 and 4 bins they are 0,
        // 2.5, 5 and 7.5.
        m_binLow[j] = static_cast<float>(range.low + j * width / binCount);
        m_binPercent[j] = Percent(m_binCount[j]);
        m_binTime[j] = static_cast<float>(static_cast<double>(m_binCount[j]) * samplePeriod);
        RaiseMaxima(static_cast<float>(m_binCount[j]), m_binTime[j], m_binPercent[j]);
        const float centre = static_cast<float>(range.low + (j + 0.5) * width / binCount);
        // The curve is taken at the bin's centre and scaled by 100 so that it reads as a
        // percentage, like m_binPercent.
        m_binNormal[j] = 100.0f * NormalCurveValue(centre, m_mean, m_stdDev);
    }
    if (smooth) {
        // The averages read from a copy, so a value already smoothed never feeds its neighbour.
        // The first and last bins keep their raw values, and m_maxPercent stays the unsmoothed
        // maximum. Example: 3, 6, 9 gives 6 in the middle.
        const std::vector<float> raw(m_binPercent.begin(), m_binPercent.begin() + binCount);
        for (int32_t j = 1; j + 1 < binCount; ++j)
            m_binPercent[j] = (raw[j - 1] + raw[j] + raw[j + 1]) / 3.0f;
    }
}

void CIstogramma::Compute(const float* values, uint32_t sampleCount, int32_t samplePeriod,
                          int32_t binCount, const float* low, const float* high, bool smooth)
{
    // Bins beyond binCount keep whatever an earlier call left in them, and the getters still
    // return those values up to the capacity.
    if (binCount < 2 || binCount > m_capacity)
        return;
    Reset(low, high, sampleCount);
    const Range range{std::min(*low, *high), std::max(*low, *high)};
    CountSamples(values, sampleCount, range, binCount);

    float sumOfSquares = 0.0f;
    for (uint32_t k = 0; k < sampleCount; ++k) {
        const float v = values[k];
        // A sample that is not a number fails both comparisons, so it is left out here just as
        // CountSamples left it out.
        if (v >= range.low && v < range.high) {
            const double deviation = static_cast<double>(v) - m_mean;
            sumOfSquares += static_cast<float>(deviation * deviation);
        }
    }
    // The divisor is n - 1, so the deviation is that of a sample; with one or no in-range value it
    // is 0.
    m_stdDev = m_inRangeCount > 1
                   ? std::sqrt(sumOfSquares / static_cast<float>(m_inRangeCount - 1))
                   : 0.0f;
    FinishBins(samplePeriod, binCount, range, smooth);
}

void CIstogramma::ComputeWithSecondChannel(const float* valuesA, const float* valuesB,
                                           uint32_t sampleCount, int32_t samplePeriod,
                                           int32_t binCount, int32_t subBinCount,
                                           const float* lowA, const float* highA,
                                           const float* lowB, const float* highB, bool smooth)
{
    // Passing these bounds also guarantees that the sub-histograms exist: both counts at
    // construction must then have been at least 2.
    if (binCount < 2 || binCount > m_capacity || subBinCount < 2 || subBinCount > m_subBinCount)
        return;
    Reset(lowA, highA, sampleCount);
    const Range rangeA{std::min(*lowA, *highA), std::max(*lowA, *highA)};
    const Range rangeB{std::min(*lowB, *highB), std::max(*lowB, *highB)};
    CountSamples(valuesA, sampleCount, rangeA, binCount);

    // Groups of fewer than two samples get no list and no sub-histogram.
    std::vector<float> below;
    std::vector<float> above;
    std::vector<std::vector<float>> inBin(binCount);
    // A group of fewer than two samples gets no capacity here and, through the matching tests
    // below, no entries, so fill clears its sub-histogram.
    below.reserve(m_countBelow >= 2 ? m_countBelow : 0);
    above.reserve(m_countAbove >= 2 ? m_countAbove : 0);
    for (int32_t j = 0; j < binCount; ++j)
        inBin[j].reserve(m_binCount[j] >= 2 ? m_binCount[j] : 0);

    float sumOfSquares = 0.0f;
    for (uint32_t k = 0; k < sampleCount; ++k) {
        const float a = valuesA[k];
        const float b = valuesB[k];
        if (std::isnan(a))
            continue;
        if (a < rangeA.low) {
            if (m_countBelow >= 2)
                below.push_back(b);
        } else if (a >= rangeA.high) {
            if (m_countAbove >= 2)
                above.push_back(b);
        } else {
            // This is the same deviation sum as in Compute, taken here in the same pass that sorts
            // the B samples into groups.
            const double deviation = static_cast<double>(a) - m_mean;
            sumOfSquares += static_cast<float>(deviation * deviation);
            const int bin = BinOf(a, rangeA, binCount);
            if (m_binCount[bin] >= 2)
                inBin[bin].push_back(b);
        }
    }
    m_stdDev = m_inRangeCount > 1
                   ? std::sqrt(sumOfSquares / static_cast<float>(m_inRangeCount - 1))
                   : 0.0f;

    // Each group is histogrammed between B's limits, already put in order, with its size as the
    // sample count. Only the first binCount per-bin sub-histograms are refilled.
    const auto fill = [&](CIstogramma& sub, const std::vector<float>& group) {
        if (group.empty()) {
            sub.Clear();
            return;
        }
        sub.Compute(group.data(), static_cast<uint32_t>(group.size()), samplePeriod, subBinCount,
                    &rangeB.low, &rangeB.high, smooth);
    };
    fill(*m_subBelow, below);
    for (int32_t j = 0; j < binCount; ++j)
        fill(*m_subBin[j], inBin[j]);
    fill(*m_subAbove, above);

    FinishBins(samplePeriod, binCount, rangeA, smooth);
}

float CIstogramma::GetBinTime(int i) const
{
    // The test is against the capacity, not the bin count of the last Compute.
    return HasBin(i) ? m_binTime[i] : 0.0f;
}

float CIstogramma::GetBinPercent(int i) const
{
    return HasBin(i) ? m_binPercent[i] : 0.0f;
}

float CIstogramma::GetBinCount(int i) const
{
    return HasBin(i) ? static_cast<float>(m_binCount[i]) : 0.0f;
}

float CIstogramma::GetBinLowerEdge(int i) const
{
    return HasBin(i) ? m_binLow[i] : 0.0f;
}

float CIstogramma::GetBinNormal(int i) const
{
    return HasBin(i) ? m_binNormal[i] : 0.0f;
}

CIstogramma* CIstogramma::GetSubHistogram(int i) const
{
    // Returns null when the object was built without sub-histograms or the index is outside the
    // capacity.
    return m_hasSubHistograms && HasBin(i) ? m_subBin[i].get() : nullptr;
}

float CIstogramma::GetSubHistogramMin(int i) const
{
    const CIstogramma* sub = GetSubHistogram(i);
    // An empty group reads 0 here, because Clear zeroes its extremes; a missing sub-histogram also
    // reads 0.
    return sub ? sub->m_minValue : 0.0f;
}

float CIstogramma::GetSubHistogramMax(int i) const
{
    const CIstogramma* sub = GetSubHistogram(i);
    return sub ? sub->m_maxValue : 0.0f;
}
