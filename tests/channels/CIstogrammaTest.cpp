/*
 * Tests of CIstogramma, which sorts samples into equal bins between two limits plus a below and an
 * above count, and derives times, percentages, mean, standard deviation, a normal curve and, for a
 * second channel, sub-histograms per band of the first. Each test fills instances through Compute
 * or ComputeWithSecondChannel and then reads the results through getters, so every check relies on
 * a compute call having run first. Expected numbers come from numpy or from hand counts traced in
 * the comments.
 */
#include "channels/CIstogramma.h"

#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using trov::test::ModularSignal;

// The limits span 4.5, so 9 bins give a bin width of 0.5 and lower edges LOW + 0.5 * j.
constexpr float LOW = -2.0f;
constexpr float HIGH = 2.5f;
constexpr int BINS = 9;
// Each sample stands for PERIOD time units, so a bin's time is its count times 20.
constexpr int PERIOD = 20;

// Passes the limits by address and the sample count as uint32_t, always with PERIOD as the sample
// period.
void Compute(CIstogramma& h, const std::vector<float>& values, float low, float high, int bins,
             bool smooth = false)
{
    h.Compute(values.data(), static_cast<uint32_t>(values.size()), PERIOD, bins, &low, &high,
              smooth);
}

// Adds the below, above and bin shares; unsmoothed, these add up to 100 because every sample that
// is a number lands in exactly one of them.
float PercentTotal(const CIstogramma& h, int bins)
{
    float total = h.GetPercentBelow() + h.GetPercentAbove();
    for (int j = 0; j < bins; ++j)
        total += h.GetBinPercent(j);
    return total;
}

} // namespace

// 200 samples in -3..3 (steps of 1/16), limits -2..2.5 in 9 bins of 0.5. Counts from
// numpy.histogram over the in-range samples (two samples lie exactly on each limit: those at
// -2 fall in bin 0, those at 2.5 count as above); mean and std(ddof=1) from numpy.
TEST(CIstogramma, MatchesNumpyHistogramWithUpperLimitAbove)
{
    CIstogramma h(50, 20);
    Compute(h, ModularSignal(200), LOW, HIGH, BINS);
    // 148 in-range samples in all, matching GetInRangeCount; with 33 below and 19 above the total
    // is 200.
    const int counts[BINS] = {17, 17, 16, 16, 17, 17, 16, 16, 16};
    for (int j = 0; j < BINS; ++j) {
        EXPECT_EQ(h.GetBinCount(j), counts[j]) << j;
        EXPECT_FLOAT_EQ(h.GetBinLowerEdge(j), LOW + 0.5f * j);
        EXPECT_FLOAT_EQ(h.GetBinTime(j), counts[j] * PERIOD);
        EXPECT_FLOAT_EQ(h.GetBinPercent(j), counts[j] * 100.0f / 200.0f);
    }
    EXPECT_EQ(h.GetCountBelow(), 33.0f);
    EXPECT_EQ(h.GetCountAbove(), 19.0f);
    EXPECT_FLOAT_EQ(h.GetTimeBelow(), 33.0f * PERIOD);
    // 19 of 200 samples above is 9.5 percent.
    EXPECT_FLOAT_EQ(h.GetPercentAbove(), 9.5f);
    EXPECT_NEAR(PercentTotal(h, BINS), 100.0f, 1e-4);
    EXPECT_EQ(h.GetInRangeCount(), 148u);
    EXPECT_NEAR(h.GetMean(), 0.200168919, 1e-6);
    EXPECT_NEAR(h.GetStdDev(), 1.30365214, 1e-5);
    // The range covers all samples, also those outside the limits.
    EXPECT_EQ(h.GetMinValue(), -3.0f);
    EXPECT_EQ(h.GetMaxValue(), 3.0f);
    // Maxima come from below, the bins and above alike.
    EXPECT_EQ(h.GetMaxCount(), 33.0f);
    EXPECT_FLOAT_EQ(h.GetMaxTime(), 33.0f * PERIOD);
    EXPECT_FLOAT_EQ(h.GetMaxPercent(), 16.5f);
    // The normal curve at each bin's centre, in percent.
    for (int j = 0; j < BINS; ++j) {
        EXPECT_FLOAT_EQ(h.GetBinNormal(j),
                        100.0f * CIstogramma::NormalCurveValue(LOW + 0.5f * j + 0.25f, h.GetMean(),
                                                               h.GetStdDev()));
    }
    // Bin 4's centre, 0.25, is near the mean of about 0.2, while bin 0's centre, -1.75, is about
    // 1.5 deviations away, so the curve is higher at bin 4.
    EXPECT_GT(h.GetBinNormal(4), h.GetBinNormal(0));
}

// Reversed limits give the same counts, but the getters still return the limits in the order they
// were passed.
TEST(CIstogramma, SwappedLimitsCountTheSameAndKeepTheirOrder)
{
    CIstogramma ordered(50, 20);
    CIstogramma swapped(50, 20);
    Compute(ordered, ModularSignal(200), LOW, HIGH, BINS);
    Compute(swapped, ModularSignal(200), HIGH, LOW, BINS);
    for (int j = 0; j < BINS; ++j)
        EXPECT_EQ(swapped.GetBinCount(j), ordered.GetBinCount(j));
    EXPECT_EQ(swapped.GetCountBelow(), ordered.GetCountBelow());
    EXPECT_EQ(swapped.GetLowLimit(), HIGH);
    EXPECT_EQ(swapped.GetHighLimit(), LOW);
}

// With both limits at 0.5 there is no width: -1 is below, while both 0.5 samples and 2.0 count as
// above, like a sample on the upper limit.
TEST(CIstogramma, EqualLimitsPutEverySampleBelowOrAbove)
{
    CIstogramma h(10, 0);
    Compute(h, {-1.0f, 0.5f, 0.5f, 2.0f}, 0.5f, 0.5f, 4);
    EXPECT_EQ(h.GetCountBelow(), 1.0f);
    EXPECT_EQ(h.GetCountAbove(), 3.0f);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(h.GetBinCount(j), 0.0f);
        EXPECT_EQ(h.GetBinNormal(j), 0.0f);
    }
    // No sample is in range, so the mean and deviation stay zero and the normal curve gives zero
    // in every bin.
    EXPECT_EQ(h.GetMean(), 0.0f);
    EXPECT_EQ(h.GetStdDev(), 0.0f);
    EXPECT_FLOAT_EQ(PercentTotal(h, 4), 100.0f);
}

// Smoothing takes a three-bin average of the percentages of inner bins only; the edge bins and the
// bin times keep their raw values.
TEST(CIstogramma, SmoothingAveragesInnerPercentagesOnly)
{
    CIstogramma raw(50, 0);
    CIstogramma smoothed(50, 0);
    const std::vector<float> values = ModularSignal(200);
    Compute(raw, values, LOW, HIGH, BINS);
    Compute(smoothed, values, LOW, HIGH, BINS, true);
    EXPECT_EQ(smoothed.GetBinPercent(0), raw.GetBinPercent(0));
    EXPECT_EQ(smoothed.GetBinPercent(BINS - 1), raw.GetBinPercent(BINS - 1));
    for (int j = 1; j + 1 < BINS; ++j) {
        EXPECT_FLOAT_EQ(smoothed.GetBinPercent(j), (raw.GetBinPercent(j - 1) + raw.GetBinPercent(j) +
                                                    raw.GetBinPercent(j + 1)) /
                                                       3.0f);
        EXPECT_EQ(smoothed.GetBinTime(j), raw.GetBinTime(j));
    }
    // Here the maximum share is the below count's 16.5 percent, which smoothing does not touch.
    EXPECT_EQ(smoothed.GetMaxPercent(), raw.GetMaxPercent());
}

TEST(CIstogramma, RefusedBinCountsAndArraylessHistograms)
{
    CIstogramma h(5, 0);
    // Bin width 1 over 0..4: the samples 1, 2 and 3 fall in bins 1, 2 and 3.
    Compute(h, {1.0f, 2.0f, 3.0f}, 0.0f, 4.0f, 4);
    // The instance was built with 5, and both 1 and 6 bins are refused: the earlier result stays,
    // so bin 1 keeps its count and the -9 samples are never counted below.
    for (int bins : {1, 6}) {
        Compute(h, {-9.0f, -9.0f}, 0.0f, 4.0f, bins);
        EXPECT_EQ(h.GetBinCount(1), 1.0f) << bins;
        EXPECT_EQ(h.GetCountBelow(), 0.0f) << bins;
        EXPECT_EQ(h.GetHighLimit(), 4.0f) << bins;
    }
    // Built with 0 as its second argument, the histogram has no sub-histograms.
    EXPECT_EQ(h.GetSubHistogramBelow(), nullptr);
    EXPECT_EQ(h.GetSubHistogram(0), nullptr);

    // Built with 1, the histogram takes no samples at all: counts stay zero and every array getter
    // returns null.
    CIstogramma empty(1, 20);
    Compute(empty, {1.0f, 2.0f}, 0.0f, 4.0f, 2);
    EXPECT_EQ(empty.GetSampleCount(), 0u);
    EXPECT_EQ(empty.GetBinCount(0), 0.0f);
    EXPECT_EQ(empty.GetBinRects(), nullptr);
    EXPECT_EQ(empty.GetSubHistogramAbove(), nullptr);
    EXPECT_EQ(empty.GetSubHistogramMin(0), 0.0f);
}

// A sample that is not a number has no place in the histogram: it is left out entirely.
TEST(CIstogramma, NotANumberSamplesAreLeftOut)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CIstogramma h(4, 0);
    Compute(h, {nan, 0.5f, nan, 1.5f, 3.0f, nan}, 0.0f, 2.0f, 2);
    // The three NaNs drop out, so percentages are shares of 3 samples.
    EXPECT_EQ(h.GetSampleCount(), 3u);
    EXPECT_EQ(h.GetBinCount(0), 1.0f);
    EXPECT_EQ(h.GetBinCount(1), 1.0f);
    EXPECT_EQ(h.GetCountAbove(), 1.0f);
    EXPECT_EQ(h.GetCountBelow(), 0.0f);
    EXPECT_FLOAT_EQ(PercentTotal(h, 2), 100.0f);
    EXPECT_EQ(h.GetMinValue(), 0.5f);
    EXPECT_EQ(h.GetMaxValue(), 3.0f);
    // The mean takes only in-range samples: (0.5 + 1.5) / 2 = 1, not the 1.67 it would be with the
    // 3.0 above.
    EXPECT_FLOAT_EQ(h.GetMean(), 1.0f);
}

// The curve is the program's own 69-row table with ramps, not the exact normal density
// (at z = -3.0 the table holds 0.0003 where the exact slice is about 0.00044).
TEST(CIstogramma, NormalCurveFollowsItsTableAndRamps)
{
    struct Case
    {
        float z;
        float expected;
    };
    const Case cases[] = {
        {-10.5f, 0.0f},     {-10.0f, 0.0f},        {-6.7f, 0.0001f},     {-3.4f, 0.0002f},
        {-3.0f, 0.0003f},   {-0.25f, 0.03805f},    {0.05f, 0.0398f},     {1.0f, 0.0254f},
        {3.35f, 0.0002f},   {5.0f, 0.000151515f},  {10.0f, 0.0f},        {12.0f, 0.0f},
    };
    // x is built as mean + z * stdDev, so each case reads the curve at that z.
    const float mean = 1.0f;
    const float stdDev = 2.0f;
    for (const Case& c : cases)
        EXPECT_NEAR(CIstogramma::NormalCurveValue(mean + c.z * stdDev, mean, stdDev), c.expected,
                    1e-6)
            << "z = " << c.z;
    // A zero deviation gives zero instead of dividing by it.
    EXPECT_EQ(CIstogramma::NormalCurveValue(1.0f, 1.0f, 0.0f), 0.0f);
}

// Channel B grouped by channel A's bins; each group histogrammed in 4 bins over -2..2.
// Expected groups from numpy.
TEST(CIstogramma, SecondChannelIsHistogrammedPerBandOfTheFirst)
{
    const std::vector<float> a = ModularSignal(200);
    // The second channel, B, is a different signal of the same length, so each sample pairs with
    // the A sample at the same index.
    const std::vector<float> b = ModularSignal(200, 101, 53, 26, 8.0f);
    const float lowB = -2.0f;
    const float highB = 2.0f;
    CIstogramma h(50, 20);
    h.ComputeWithSecondChannel(a.data(), b.data(), 200, PERIOD, BINS, 4, &LOW, &HIGH, &lowB,
                               &highB, false);
    struct Group
    {
        const CIstogramma* sub;
        int size;
        int counts[4];
        int below;
        int above;
    };
    // Group sizes equal channel A's counts in the first test: 33 below, 19 above, 17 in bin 0 and
    // 16 in bins 3 and 8. Within a group the bins, below and above add up to its size, e.g. 4 + 5
    // + 4 + 5 + 7 + 8 = 33.
    const Group groups[] = {
        {h.GetSubHistogramBelow(), 33, {4, 5, 4, 5}, 7, 8},
        {h.GetSubHistogramAbove(), 19, {3, 1, 3, 5}, 3, 4},
        {h.GetSubHistogram(0), 17, {2, 3, 4, 2}, 4, 2},
        {h.GetSubHistogram(3), 16, {3, 3, 2, 0}, 3, 5},
        {h.GetSubHistogram(8), 16, {3, 4, 3, 2}, 2, 2},
    };
    for (const Group& g : groups) {
        ASSERT_NE(g.sub, nullptr);
        EXPECT_EQ(g.sub->GetSampleCount(), static_cast<uint32_t>(g.size));
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(g.sub->GetBinCount(j), g.counts[j]) << g.size << " bin " << j;
        EXPECT_EQ(g.sub->GetCountBelow(), g.below);
        EXPECT_EQ(g.sub->GetCountAbove(), g.above);
        // Shares of the group's own samples.
        EXPECT_FLOAT_EQ(g.sub->GetPercentAbove(), g.above * 100.0f / g.size);
    }
    // Both values lie outside B's limits of -2..2, so the sub-histogram range takes in B samples
    // beyond the limits, as GetMinValue does for one channel.
    EXPECT_EQ(h.GetSubHistogramMin(0), -3.125f);
    EXPECT_EQ(h.GetSubHistogramMax(2), 3.25f);
    // The first channel's own histogram is the one-channel result.
    CIstogramma single(50, 20);
    Compute(single, a, LOW, HIGH, BINS);
    // Adding a second channel leaves the first channel's own results unchanged.
    EXPECT_EQ(h.GetBinCount(4), single.GetBinCount(4));
    EXPECT_FLOAT_EQ(h.GetStdDev(), single.GetStdDev());
    EXPECT_FLOAT_EQ(h.GetBinNormal(2), single.GetBinNormal(2));
}

TEST(CIstogramma, SecondChannelGroupsOfTwoCountAndSmallerOnesAreEmptied)
{
    // The second argument caps the sub-bin count: 3 is allowed below, while 4 is refused.
    CIstogramma h(4, 3);
    const float low = 0.0f;
    const float high = 2.0f;
    const float lowB = 0.0f;
    const float highB = 3.0f;
    // Bin 0 holds three A samples, bin 1 two.
    std::vector<float> a = {0.1f, 0.2f, 0.3f, 1.1f, 1.2f};
    std::vector<float> b = {0.5f, 1.5f, 2.5f, 0.5f, 2.5f};
    h.ComputeWithSecondChannel(a.data(), b.data(), 5, 10, 2, 3, &low, &high, &lowB, &highB, false);
    EXPECT_EQ(h.GetSubHistogram(0)->GetSampleCount(), 3u);
    EXPECT_EQ(h.GetSubHistogram(1)->GetBinCount(0), 1.0f);
    EXPECT_EQ(h.GetSubHistogram(1)->GetBinCount(2), 1.0f);
    // Bin 1's B samples are 0.5 and 2.5: mean 1.5, squared deviations 1 + 1 = 2, divided by n - 1
    // = 1, gives a deviation of sqrt(2).
    EXPECT_EQ(h.GetSubHistogram(1)->GetStdDev(), std::sqrt(2.0f));

    // Now bin 0 keeps one sample: its sub-histogram does not keep the old result.
    a = {0.1f, 1.3f, 1.4f, 1.1f, 1.2f};
    h.ComputeWithSecondChannel(a.data(), b.data(), 5, 10, 2, 3, &low, &high, &lowB, &highB, false);
    // The one-sample group is cleared rather than histogrammed.
    EXPECT_EQ(h.GetSubHistogram(0)->GetSampleCount(), 0u);
    EXPECT_EQ(h.GetSubHistogram(0)->GetBinCount(0), 0.0f);
    EXPECT_EQ(h.GetSubHistogram(1)->GetSampleCount(), 4u);

    // A sub-bin count outside 2..subBinCount changes nothing.
    for (int m : {1, 4}) {
        // The channels are swapped, so running would change the groups; both sub-bin counts are
        // refused and bin 1 still reports 4 samples.
        h.ComputeWithSecondChannel(b.data(), a.data(), 5, 10, 2, m, &low, &high, &lowB, &highB,
                                   false);
        EXPECT_EQ(h.GetSubHistogram(1)->GetSampleCount(), 4u) << m;
    }
}
