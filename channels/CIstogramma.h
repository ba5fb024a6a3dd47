#pragma once
// Value histogram of a channel over a stretch of its samples: counts, times and shares below
// a lower limit, in equal bins between the limits and at or above the upper limit, with the
// samples' range, mean, deviation and a tabulated normal curve per bin. The two-channel form
// also splits a second channel's paired samples by the bins of the first and histograms each
// group again (how channel B was distributed while channel A lay in each band).

#include "platform/core/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class CIstogramma
{
public:
    // Per-bin arrays exist when binCapacity > 1; sub-histograms (below, one per bin, above,
    // each of subBinCount bins) exist when in addition subBinCount > 1.
    CIstogramma(int binCapacity, int subBinCount);
    ~CIstogramma();
    CIstogramma(const CIstogramma&) = delete;
    CIstogramma& operator=(const CIstogramma&) = delete;

    // Histogram of sampleCount values into binCount bins between the limits (taken in either
    // order; the lower edge belongs to a bin, the upper limit counts as above). Times are
    // counts x samplePeriod. A bin count below 2 or above the capacity changes nothing.
    // Samples that are not numbers are left out as if they were absent.
    void Compute(const float* values, uint32_t sampleCount, int32_t samplePeriod, int32_t binCount,
                 const float* low, const float* high, bool smooth);

    // Compute of valuesA, and the paired valuesB of each group of A (below, each bin, above)
    // histogrammed into its sub-histogram with subBinCount bins between B's limits. A group of
    // fewer than two samples leaves its sub-histogram empty.
    void ComputeWithSecondChannel(const float* valuesA, const float* valuesB, uint32_t sampleCount,
                                  int32_t samplePeriod, int32_t binCount, int32_t subBinCount,
                                  const float* lowA, const float* highA, const float* lowB,
                                  const float* highB, bool smooth);

    // Share (0..1) of a standard normal population in a slice 0.1 deviations wide around x,
    // from a 69-row table between z = -3.4 and 3.4 with straight ramps to 0 at z = -10 and 10.
    static float NormalCurveValue(float x, float mean, float stdDev);

    float GetTimeBelow() const { return m_timeBelow; }
    float GetTimeAbove() const { return m_timeAbove; }
    float GetBinTime(int i) const;
    float GetPercentBelow() const { return m_percentBelow; }
    float GetPercentAbove() const { return m_percentAbove; }
    float GetBinPercent(int i) const;
    float GetMaxTime() const { return m_maxTime; }
    float GetMaxPercent() const { return m_maxPercent; }
    float GetMaxCount() const { return m_maxCount; }
    float GetCountBelow() const { return static_cast<float>(m_countBelow); }
    float GetCountAbove() const { return static_cast<float>(m_countAbove); }
    float GetBinCount(int i) const;
    float GetBinLowerEdge(int i) const;
    float GetBinNormal(int i) const;
    float GetMean() const { return m_mean; }
    float GetMaxValue() const { return m_maxValue; }
    CIstogramma* GetSubHistogramBelow() const { return m_subBelow.get(); }
    CIstogramma* GetSubHistogramAbove() const { return m_subAbove.get(); }
    CIstogramma* GetSubHistogram(int i) const;
    float GetSubHistogramMin(int i) const;
    float GetSubHistogramMax(int i) const;

    // Screen rectangle of each bar, kept here for the histogram window, which writes and reads
    // it; null without per-bin arrays.
    RECT* GetBinRects() { return m_binRect.empty() ? nullptr : m_binRect.data(); }

    float GetLowLimit() const { return m_lowLimit; }
    float GetHighLimit() const { return m_highLimit; }
    float GetMinValue() const { return m_minValue; }
    float GetStdDev() const { return m_stdDev; }
    uint32_t GetSampleCount() const { return m_sampleCount; }
    uint32_t GetInRangeCount() const { return m_inRangeCount; }

private:
    struct Range
    {
        float low;
        float high;
    };

    bool HasBin(int i) const { return m_valid && i >= 0 && i < m_capacity; }
    void Reset(const float* low, const float* high, uint32_t sampleCount);
    void Clear();
    int BinOf(float value, const Range& range, int32_t binCount) const;
    void CountSamples(const float* values, uint32_t sampleCount, const Range& range,
                      int32_t binCount);
    void RaiseMaxima(float count, float time, float percent);
    void FinishBins(int32_t samplePeriod, int32_t binCount, const Range& range, bool smooth);
    float Percent(int32_t count) const;

    bool m_valid = false;
    bool m_hasSubHistograms = false;
    float m_lowLimit = 0.0f;
    float m_highLimit = 0.0f;
    int32_t m_capacity = 0;
    int32_t m_subBinCount = 0;
    float m_maxCount = 0.0f;
    float m_maxTime = 0.0f;
    float m_maxPercent = 0.0f;
    uint32_t m_sampleCount = 0;
    uint32_t m_inRangeCount = 0;
    std::vector<float> m_binLow;
    int32_t m_countBelow = 0;
    std::vector<int32_t> m_binCount;
    int32_t m_countAbove = 0;
    float m_timeBelow = 0.0f;
    std::vector<float> m_binTime;
    float m_timeAbove = 0.0f;
    float m_percentBelow = 0.0f;
    std::vector<float> m_binPercent;
    float m_percentAbove = 0.0f;
    std::unique_ptr<CIstogramma> m_subBelow;
    std::vector<std::unique_ptr<CIstogramma>> m_subBin;
    std::unique_ptr<CIstogramma> m_subAbove;
    std::vector<RECT> m_binRect;
    float m_mean = 0.0f;
    float m_stdDev = 0.0f;
    std::vector<float> m_binNormal;
    float m_minValue = 0.0f;
    float m_maxValue = 0.0f;
};
