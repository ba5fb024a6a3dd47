/*
 * Checks the signal filters against numpy and scipy reference values computed on the shared test
 * signal. The filters covered are a centred moving average, FIR and IIR filters whose first
 * outputs copy the input, a smoothing filter that finds its delay by correlation and removes it, a
 * Butterworth low-pass, a clamp followed by averaging, and a polynomial spike remover. The filters
 * work in place, or into an output array the caller provides. Refused inputs (too short, a cutoff
 * at or above half the rate, too low an order) leave the data as it was.
 */
#include "channels/CFiltri.h"

#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using trov::test::ModularSignal;

// Compares expected[i] with actual[offset + i], so actual must hold at least offset +
// expected.size() values; the message names the index in actual.
void ExpectNear(const std::vector<float>& actual, const std::vector<double>& expected,
                double tolerance, size_t offset = 0)
{
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[offset + i], expected[i], tolerance) << "at " << offset + i;
}

// Narrows the size to the 32-bit count the filters take.
uint32_t Count(const std::vector<float>& v)
{
    return static_cast<uint32_t>(v.size());
}

} // namespace

// Interior values from numpy.convolve(x, ones(5) / 5, 'valid'); the two ends keep the input.
TEST(CFiltri, MovingAverageMatchesConvolutionInsideAndKeepsTheEnds)
{
    const std::vector<float> input = ModularSignal(20);
    std::vector<float> data = input;
    // Half width 2 averages the five samples around each index from 2 to 17; index 2, for example,
    // is the mean of inputs 0 to 4.
    CFiltri().MovingAverage(data.data(), Count(data), 2);
    ExpectNear(data,
               {-0.1, 0.1375, 0.375, 0.6125, -0.3625, -0.125, 0.1125, -0.8625, -0.625, -0.3875,
                -0.15, 0.0875, 0.325, 0.5625, 0.8, -0.175},
               1e-6, 2);
    for (size_t i : {0u, 1u, 18u, 19u})
        EXPECT_EQ(data[i], input[i]);
}

TEST(CFiltri, MovingAverageLeavesShortOrZeroWidthDataUnchanged)
{
    struct Case
    {
        size_t count;
        uint32_t halfWidth;
    };
    // Width 0 divides each value by 1; count k + 1 is refused; k + 2 <= count < 2k + 1 has no
    // sample with k neighbours on both sides.
    for (const Case& c : {Case{10, 0}, Case{4, 3}, Case{5, 3}, Case{6, 3}, Case{1, 0}}) {
        const std::vector<float> input = ModularSignal(c.count);
        std::vector<float> data = input;
        CFiltri().MovingAverage(data.data(), Count(data), c.halfWidth);
        EXPECT_EQ(data, input) << c.count << " samples, half width " << c.halfWidth;
    }
    float one = 1.0f;
    // The largest 32-bit half width, where adding 1 wraps to 0, must still leave a lone sample as
    // it was.
    CFiltri().MovingAverage(&one, 1, 0xFFFFFFFFu);
    EXPECT_EQ(one, 1.0f);
}

// Reference: scipy.signal.lfilter with the first outputs set to the inputs.
TEST(CFiltri, FirAndIirFiltersMatchLfilterAfterCopiedStart)
{
    const std::vector<float> input = ModularSignal(20);
    const uint32_t count = Count(input);
    std::vector<float> out(count);

    const float taps[] = {0.25f, 0.5f, 0.125f, -0.0625f};
    // With four taps the first four outputs, one per tap, are copies of the input. From index 4
    // each output is 0.25 x[n] + 0.5 x[n-1] + 0.125 x[n-2] - 0.0625 x[n-3].
    CFiltri().FirFilter(input.data(), &count, out.data(), taps, 4);
    ExpectNear(out,
               {-3, 0.875, -1.3125, 2.5625, 1.15625, 0.13671875, -0.50390625, 0.75, -0.26953125,
                -0.91015625, 0.34375, -0.67578125, -1.31640625, -0.0625, 0.43359375, 1.30859375,
                0.2890625, -0.3515625, 0.90234375, -0.1171875},
               1e-6);

    const float b[] = {0.2f, 0.3f, 0.1f};
    const float a[] = {99.0f, -0.5f, 0.25f};  // a[0] is never read
    // The first three outputs are copied. From index 3, y[n] = 0.2 x[n] + 0.3 x[n-1] + 0.1 x[n-2]
    // + 0.5 y[n-1] - 0.25 y[n-2], which is lfilter's recursion with a[0] taken as 1.
    CFiltri().IirFilter(input.data(), &count, out.data(), b, a, 3);
    ExpectNear(out,
               {-3, 0.875, -1.3125, -0.66875, 0.70625, 0.5265625, -0.00703125, 0.27734375,
                -0.153320312, -0.539746094, -0.119042969, -0.518334961, -0.923156738, -0.519494629,
                0.28979187, 1.09976959, 0.596186829, 0.0419010162, 0.396903801, 0.00672664642},
               1e-5);
}

TEST(CFiltri, FiltersShorterThanTheirTapsCopyTheInput)
{
    const std::vector<float> input = ModularSignal(3);
    const uint32_t count = Count(input);
    // The output starts at 7, so any value the filter failed to write would show; with fewer
    // samples than coefficients every output is a copy.
    std::vector<float> out(count, 7.0f);
    const float taps[] = {0.5f, 0.5f, 0.5f, 0.5f};
    CFiltri().FirFilter(input.data(), &count, out.data(), taps, 4);
    EXPECT_EQ(out, input);
    std::fill(out.begin(), out.end(), 7.0f);
    // The same four values serve as both b and a; none is applied, because no output gets past the
    // copied start.
    CFiltri().IirFilter(input.data(), &count, out.data(), taps, taps, 4);
    EXPECT_EQ(out, input);
}

// The filter's delay (6 samples for a symmetric bump) is found by correlation and removed;
// expected values from a single-precision numpy transcription of the filter.
TEST(CFiltri, SmoothFir13RemovesItsDelay)
{
    std::vector<float> data(30, 0.0f);
    const float bump[] = {1, 3, 6, 8, 6, 3, 1};
    std::copy(std::begin(bump), std::end(bump), data.begin() + 10);
    // The smoothed peak stays at index 13, where the bump's 8 is, with equal values at 12 and 14.
    // Indices 4 to 6 hold the bump's first values 1, 3, 6, moved six places earlier from the
    // unfiltered start, and the trailing values repeat the last one.
    CFiltri().SmoothFir13(data.data(), Count(data));
    ExpectNear(data,
               {0, 0, 0, 0, 1, 3, 6, 0.16805464, 0.092968151, 0.0879529566, 0.844633758,
                3.02771091, 5.94017458, 7.3569746, 5.94017458, 3.02771091, 0.844633758,
                0.0879529789, 0.0929681361, 0.168054655, 0.11813736, 0.0377953164, 0.00408715708,
                0, 0, 0, 0, 0, 0, 0},
               1e-6);
}

TEST(CFiltri, SmoothFir13ShiftsByTheBestLagAndRepeatsTheLastValue)
{
    std::vector<float> data(40);
    for (size_t k = 0; k < data.size(); ++k)
        data[k] = static_cast<float>(static_cast<int>((k * k * 31) % 17) - 8) / 8.0f + k / 8.0f;
    // Input 12 is (4464 mod 17 - 8) / 8 + 12 / 8 = 1.75, which becomes data[0]. The lag of 12
    // brings unfiltered sample 12 to the front, filtered values follow from index 1, and the 12
    // places past the end take data[27].
    CFiltri().SmoothFir13(data.data(), Count(data));
    // A rising ramp correlates best with the latest filtered values: lag 12.
    ExpectNear(data,
               {1.75, 1.04014015, 1.25888705, 1.38388717, 1.41514015, 1.56314671, 1.55372477,
                1.32302034, 1.41657805, 1.83516717, 2.03170419, 2.08026767, 2.28170443, 2.33516693,
                2.16657805, 2.3230207, 2.803725, 3.06314659, 3.16513991, 3.38388753, 3.50888729,
                3.54014063, 3.68814659, 3.678725, 3.44802094, 3.54157853, 3.96016717, 4.15670443},
               1e-5);
    for (size_t k = 28; k < 40; ++k)
        EXPECT_EQ(data[k], data[27]);
}

TEST(CFiltri, SmoothFir13EdgeCases)
{
    std::vector<float> short14 = ModularSignal(14);
    const std::vector<float> input14 = short14;
    // Fourteen samples come back unchanged, while fifteen are filtered in the constant case below.
    CFiltri().SmoothFir13(short14.data(), Count(short14));
    EXPECT_EQ(short14, input14);

    // Constant in, constant out: the taps have unit gain, whichever lag is chosen.
    for (size_t count : {15u, 40u}) {
        std::vector<float> constant(count, 3.5f);
        CFiltri().SmoothFir13(constant.data(), Count(constant));
        for (float v : constant)
            EXPECT_NEAR(v, 3.5f, 1e-5f);
    }

    // No correlation is positive (the correlated stretch is all zero): no shift.
    std::vector<float> unshifted = {0, 0, 0, 2, -4, 1, -1, -1, -2, -1, -4, -4, -2, 2, -4, -2};
    // With no shift the first 13 values stay as the input, and only indices 13 to 15 hold filtered
    // values.
    CFiltri().SmoothFir13(unshifted.data(), Count(unshifted));
    ExpectNear(unshifted,
               {0, 0, 0, 2, -4, 1, -1, -1, -2, -1, -4, -4, -2, -0.926286221, -1.2805078,
                -2.07109451},
               1e-6);
}

// Once the start-up transient has died away the output equals scipy.signal.lfilter with
// scipy.signal.butter(order, 0.2): fs = 100 Hz, fc = 10 Hz, 400 samples, the last 10 compared.
TEST(CFiltri, ButterworthLowPassMatchesScipyButter)
{
    struct Case
    {
        int order;
        std::vector<double> tail;
    };
    const Case cases[] = {
        {2, {-0.932713816, -0.652683378, -0.0785096621, 0.280876639, 0.273342299, 0.344037004,
             0.246663813, -0.0751007817, -0.175014081, -0.337674145}},
        {4, {-0.726835828, -0.835839736, -0.805816642, -0.585397128, -0.238846802, 0.101735809,
             0.340313892, 0.41910198, 0.325374625, 0.115407041}},
    };
    const float sampleRate = 100.0f;
    const float cutoff = 10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        std::vector<float> data = ModularSignal(400);
        // Only indices 390 to 399 are compared, once the copied start's effect has died away.
        CFiltri().ButterworthLowPass(data.data(), Count(data), &sampleRate, &cutoff, c.order);
        ExpectNear(data, c.tail, 2e-5, 390);
    }
}

// An odd order keeps only its second-order sections: order 3 is the one section at pi / 6.
TEST(CFiltri, ButterworthOddOrderIsOneSectionAtASixthOfPi)
{
    const float sampleRate = 100.0f;
    const float cutoff = 10.0f;
    std::vector<float> data = ModularSignal(200);
    const std::vector<float> input = data;
    CFiltri().ButterworthLowPass(data.data(), Count(data), &sampleRate, &cutoff, 3);

    const float pi = 3.14159265f;
    // w = tan(π/10) ≈ 0.3249, so w² ≈ 0.1056, m ≈ 2 × 0.3249 × 0.8660 ≈ 0.5628 and d ≈ 1.6684,
    // which gives b[0] ≈ 0.0633.
    const float w = std::tan(pi / (sampleRate / cutoff));
    const float w2 = w * w;
    const float m = 2.0f * w * std::cos(pi / 6.0f);
    const float d = 1.0f + m + w2;
    const float b[3] = {w2 / d, 2.0f * w2 / d, w2 / d};
    // a[0] is a placeholder the filter never reads; a[1] and a[2] are the section's feedback terms
    // divided by d.
    const float a[3] = {0.0f, 2.0f * (w2 - 1.0f) / d, (w2 + 1.0f - m) / d};
    std::vector<float> expected(input.size());
    const uint32_t count = Count(input);
    // Running the section through IirFilter reproduces the copied first three outputs as well, so
    // the whole signal can be compared.
    CFiltri().IirFilter(input.data(), &count, expected.data(), b, a, 3);
    for (size_t i = 0; i < data.size(); ++i)
        EXPECT_NEAR(data[i], expected[i], 1e-5) << i;
}

TEST(CFiltri, ButterworthLowPassRefusesCutoffAtNyquistAndLowOrders)
{
    const std::vector<float> input = ModularSignal(50);
    const float sampleRate = 100.0f;
    struct Case
    {
        float cutoff;
        int order;
    };
    // At a 100 Hz rate, 50 Hz is exactly half the rate and 70 Hz lies above it; orders 1 and 0 are
    // refused as well.
    for (const Case& c : {Case{50.0f, 2}, Case{70.0f, 4}, Case{10.0f, 1}, Case{10.0f, 0}}) {
        std::vector<float> data = input;
        CFiltri().ButterworthLowPass(data.data(), Count(data), &sampleRate, &c.cutoff, c.order);
        EXPECT_EQ(data, input) << c.cutoff << " Hz, order " << c.order;
    }
}

TEST(CFiltri, ClampThenAverageReplacesOutOfBandSamplesFirst)
{
    std::vector<float> data = {1, 2, 100, 4, -50, 6};
    // In the band 0 to 10, 100 and -50 are first replaced by 5, giving 1, 2, 5, 4, 5, 6. Half
    // width 1 then averages each inner sample with its neighbours, e.g. index 2 = (2 + 5 + 4) / 3
    // = 11/3, and both ends are kept.
    CFiltri().ClampThenAverage(data.data(), Count(data), 0.0f, 10.0f, 5.0f, 1);
    ExpectNear(data, {1, 8.0 / 3, 11.0 / 3, 14.0 / 3, 5, 6}, 1e-6);
}

// Expected values from a numpy transcription using numpy.polyfit on each window.
TEST(CFiltri, RemoveSpikesReplacesAnIsolatedSpikeByTheFit)
{
    std::vector<float> data(12);
    for (size_t k = 0; k < data.size(); ++k)
        data[k] = 0.5f * k;
    data[3] = 10.0f;
    // With window 7, degree 2 and threshold 3, only index 3 is replaced, by 4.333 from the fit;
    // every other sample lies on 0.5 k and stays.
    CFiltri::RemoveSpikes(data.data(), Count(data), 7, 2, 3.0f);
    ExpectNear(data, {0, 0.5, 1, 4.33333349, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5}, 1e-6);
}

TEST(CFiltri, RemoveSpikesLeavesDataWithoutAWindowOrAFitAlone)
{
    std::vector<float> input(7);
    for (size_t k = 0; k < input.size(); ++k)
        input[k] = 0.5f * k;
    input[3] = 10.0f;
    struct Case
    {
        size_t count;
        uint32_t window;
        int degree;
    };
    // Count equal to the window; a window of degree + 1 points (every fit refused); windows
    // too small to compare a centre with anything.
    for (const Case& c : {Case{7, 7, 2}, Case{7, 3, 2}, Case{7, 1, 0}, Case{7, 0, 0}}) {
        std::vector<float> data(input.begin(), input.begin() + c.count);
        // A threshold of 1 would flag the spike at index 3, so an unchanged result shows that no
        // window was tested.
        CFiltri::RemoveSpikes(data.data(), Count(data), c.window, c.degree, 1.0f);
        EXPECT_EQ(data, input) << "window " << c.window << ", degree " << c.degree;
    }
}
