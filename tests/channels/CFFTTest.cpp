#include "channels/CFFT.h"

#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using trov::test::ModularSignal;

void Compute(CFFT& spectrum, const std::vector<float>& samples, int16_t periodMs)
{
    const uint32_t count = static_cast<uint32_t>(samples.size());
    spectrum.Compute(samples.data(), &count, &periodMs);
}

} // namespace

// 64 samples: the centred 32 (16..47) are analysed. Reference: numpy.fft.fft of that window,
// conjugated (the transform's sign is +), scaled 1/N for bin 0 and 2/N above, levels in dB
// smoothed over 11 bins with the 5 bins at each end kept.
TEST(CFFT, SpectrumMatchesNumpyWithPositiveSignAndSmoothedLevels)
{
    CFFT spectrum;
    Compute(spectrum, ModularSignal(64), 10);
    ASSERT_EQ(spectrum.GetBinCount(), 17);
    const double re[] = {-0.103515625, -0.159858435, -0.436001241, 0.124571532, 0.181989685,
                         -0.400986522, -0.230938643, 0.285688162, -0.0859375, -0.457563162,
                         0.0590636432, 0.229111537, -0.35386467, -0.296446532, 0.264126241,
                         -0.0120165581};
    const double im[] = {0, 0.182783842, -0.287035853, 0.358525425, 0.28241384, 0.14397499,
                         0.221449167, 0.0287608989, 0.29296875, 1.13465762, 0.292642117,
                         1.33052695, -1.06133616, -0.455954164, 0.127907112, -0.0248509049};
    const double level[] = {-19.6998825, -12.2940826, -5.64654779, -8.41460991, -9.47391415,
                            -9.33905888, -7.31112528, -6.10485888, -6.07248116, -6.27559042,
                            -8.24893093, 2.60737634, 0.974845052, -5.29038906, -10.6488142,
                            -31.1806507};
    for (int j = 0; j < 16; ++j) {
        EXPECT_NEAR(spectrum.GetRe()[j], re[j], 1e-6) << j;
        EXPECT_NEAR(spectrum.GetIm()[j], im[j], 1e-6) << j;
        EXPECT_NEAR(spectrum.GetLevelDb()[j], level[j], 1e-4) << j;
    }
    EXPECT_EQ(spectrum.GetRe()[16], 0.0f);
    EXPECT_EQ(spectrum.GetIm()[16], 0.0f);
    EXPECT_EQ(spectrum.GetLevelDb()[16], 0.0f);
    EXPECT_NEAR(*spectrum.GetMaxDb(), 2.6073763, 1e-4);
    EXPECT_NEAR(*spectrum.GetMinDb(), -31.18065, 1e-4);
    EXPECT_FLOAT_EQ(*spectrum.GetSampleRate(), 100.0f);
}

TEST(CFFT, SineOnABinHasItsAmplitude)
{
    // 9 samples analyse 8 (N/2 = 4 bins: too few to smooth); a sine of amplitude 2.5 on bin 1.
    const float amplitude = 2.5f;
    std::vector<float> samples(9);
    for (size_t k = 0; k < samples.size(); ++k)
        samples[k] = amplitude * std::sin(2.0 * std::numbers::pi * k / 8.0);
    CFFT spectrum;
    Compute(spectrum, samples, 5);
    ASSERT_EQ(spectrum.GetBinCount(), 5);
    const float power = spectrum.GetRe()[1] * spectrum.GetRe()[1] +
                        spectrum.GetIm()[1] * spectrum.GetIm()[1];
    EXPECT_NEAR(power, amplitude * amplitude, 1e-5);
    EXPECT_NEAR(spectrum.GetLevelDb()[1], 20.0 * std::log10(amplitude), 1e-5);
    EXPECT_FLOAT_EQ(*spectrum.GetSampleRate(), 200.0f);
}

// A constant: its mean in bin 0, no power elsewhere; those bins get the silent level, which
// the views can scale, in place of minus infinity.
TEST(CFFT, ConstantSignalHasOnlyTheMeanAndSilentBins)
{
    CFFT spectrum;
    Compute(spectrum, std::vector<float>(40, 1.5f), 10);
    ASSERT_EQ(spectrum.GetBinCount(), 17);
    EXPECT_FLOAT_EQ(spectrum.GetRe()[0], 1.5f);
    for (int j = 1; j < 16; ++j) {
        EXPECT_EQ(spectrum.GetRe()[j], 0.0f);
        EXPECT_EQ(spectrum.GetIm()[j], 0.0f);
        EXPECT_TRUE(std::isfinite(spectrum.GetLevelDb()[j]));
    }
    EXPECT_EQ(spectrum.GetLevelDb()[15], CFFT::SILENT_BIN_DB);
    EXPECT_EQ(*spectrum.GetMinDb(), CFFT::SILENT_BIN_DB);
    EXPECT_NEAR(*spectrum.GetMaxDb(), 20.0 * std::log10(1.5), 1e-5);
}

TEST(CFFT, SmallestWindowAndRefusedComputations)
{
    CFFT spectrum;
    // 4 samples: N = 2, samples 1 and 2; bin 0 is their mean, bin 1 (= N/2) is 0.
    Compute(spectrum, {10.0f, 2.0f, 4.0f, 10.0f}, 10);
    ASSERT_EQ(spectrum.GetBinCount(), 2);
    EXPECT_FLOAT_EQ(spectrum.GetRe()[0], 3.0f);
    EXPECT_EQ(spectrum.GetRe()[1], 0.0f);

    // Fewer than 4 samples leave the previous spectrum in place.
    Compute(spectrum, {1.0f, 2.0f, 3.0f}, 10);
    EXPECT_EQ(spectrum.GetBinCount(), 2);
    EXPECT_FLOAT_EQ(spectrum.GetRe()[0], 3.0f);

    spectrum.Free();
    EXPECT_EQ(spectrum.GetBinCount(), 0);
    EXPECT_EQ(spectrum.GetRe(), nullptr);
    EXPECT_FLOAT_EQ(*spectrum.GetSampleRate(), 100.0f);
    EXPECT_FALSE(spectrum.Allocate(1));
    EXPECT_TRUE(spectrum.Allocate(3));
    EXPECT_EQ(spectrum.GetLevelDb()[2], 0.0f);
}

TEST(CFFT, LevelAtFrequencyInterpolatesAndMapsToPixels)
{
    CFFT spectrum;
    float level = 0.0f;
    int pixel = -1;
    const float low = -40.0f;
    const float high = 0.0f;
    const float f = 10.0f;
    // Empty: the low end.
    EXPECT_EQ(spectrum.GetLevelAtFrequency(&f, &pixel, 100, 0, &low, &high), low);
    EXPECT_EQ(pixel, 100);

    // 9 samples at 8 ms: bins 0..4, sample rate 125 Hz, levels before smoothing.
    std::vector<float> samples(9);
    for (size_t k = 0; k < samples.size(); ++k)
        samples[k] = 0.1f * std::sin(2.0 * std::numbers::pi * k / 8.0);
    Compute(spectrum, samples, 8);
    const float* levels = spectrum.GetLevelDb();
    // pos = 5 x f / 125: f = 25 Hz is exactly bin 1 (-20 dB).
    const float onBin = 25.0f;
    level = spectrum.GetLevelAtFrequency(&onBin, &pixel, 100, 0, &low, &high);
    EXPECT_NEAR(level, levels[1], 1e-4);
    EXPECT_NEAR(level, -20.0f, 1e-4);
    EXPECT_EQ(pixel, 51);  // truncated toward zero: 100 + (int)(-49.5)
    // Above the sample rate, or a negative frequency: the low end.
    for (float outside : {126.0f, -1.0f}) {
        EXPECT_EQ(spectrum.GetLevelAtFrequency(&outside, &pixel, 100, 0, &low, &high), low);
        EXPECT_EQ(pixel, 100);
    }
    // Silent bins are held at the low end of the scale.
    const float silent = 75.0f;
    EXPECT_EQ(spectrum.GetLevelAtFrequency(&silent, &pixel, 100, 0, &low, &high), low);
    EXPECT_EQ(pixel, 100);
}
