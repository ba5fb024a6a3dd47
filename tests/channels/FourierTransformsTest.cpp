#include "channels/FourierTransforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr double PI = std::numbers::pi;

std::vector<float> TestSignal(size_t count)
{
    std::vector<float> signal(count);
    for (size_t k = 0; k < count; ++k)
        signal[k] = static_cast<float>(static_cast<int>((k * 7919) % 97) - 48) / 16.0f;
    return signal;
}

// 16 complex points with exactly representable parts, interleaved.
std::vector<double> ComplexTestPoints()
{
    std::vector<double> a;
    for (int k = 0; k < 16; ++k) {
        a.push_back(((k * 37) % 23 - 11) / 4.0);
        a.push_back(((k * 53) % 19 - 9) / 8.0);
    }
    return a;
}

struct Transformed
{
    uint32_t count = 0;
    std::unique_ptr<float[]> re;
    std::unique_ptr<float[]> im;
};

Transformed RunComputeFft(const std::vector<float>& samples)
{
    Transformed t;
    t.count = static_cast<uint32_t>(samples.size());
    float* re = nullptr;
    float* im = nullptr;
    ComputeFft(samples.data(), &t.count, &re, &im);
    t.re.reset(re);
    t.im.reset(im);
    return t;
}

} // namespace

// numpy.fft.ifft(z) x 16 (sign +) and numpy.fft.fft(z) (sign -).
TEST(FourierTransforms, FftComplexMatchesNumpyInBothDirections)
{
    const double plusRe[] = {-3.5, -3.811531291705792, -3.8802038200428277, -12.154572333106049,
                             1.5, 1.2074791578502055, 7.5015241636024701, -8.4749538968278664,
                             -5, -5.9259055753706651, 2.1302038200428277, -0.58286453397040816,
                             0, -8.4700422907737476, -2.7515241636024701, -1.7876092360956752};
    const double plusIm[] = {0.375, -2.6858405603163455, -0.6234758363975299, 7.3553497049978276,
                             -2.375, 0.52785527827539669, 9.3765241636024701, -8.8778423795704242,
                             -3.125, 1.4484036932398872, -10.87652416360247, -4.8752721508020844,
                             -3.875, 0.70958158880106148, -0.8765241636024701, 0.39776482537468016};
    std::vector<double> plus = ComplexTestPoints();
    FftComplex(32, std::cos(PI / 16), std::sin(PI / 16), plus.data());
    std::vector<double> minus = ComplexTestPoints();
    FftComplex(32, std::cos(PI / 16), -std::sin(PI / 16), minus.data());
    for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(plus[2 * k], plusRe[k], 1e-12) << k;
        EXPECT_NEAR(plus[2 * k + 1], plusIm[k], 1e-12) << k;
        // The opposite sign gives the outputs in reversed order (X-(k) = X+(-k)).
        EXPECT_NEAR(minus[2 * k], plusRe[(16 - k) % 16], 1e-12) << k;
        EXPECT_NEAR(minus[2 * k + 1], plusIm[(16 - k) % 16], 1e-12) << k;
    }
}

TEST(FourierTransforms, FftBitReversePermutesAndIsAnInvolution)
{
    std::vector<double> a;
    for (int k = 0; k < 8; ++k) {
        a.push_back(k);
        a.push_back(-k);
    }
    const std::vector<double> original = a;
    FftBitReverse(16, a.data());
    const int reversed[] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(a[2 * k], reversed[k]);
        EXPECT_EQ(a[2 * k + 1], -reversed[k]);
    }
    FftBitReverse(16, a.data());
    EXPECT_EQ(a, original);
}

// 12 samples analyse the centred 8 (2..9); numpy.fft.fft of them, conjugated.
TEST(FourierTransforms, ComputeFftTransformsTheCentredPowerOfTwoWindow)
{
    const Transformed t = RunComputeFft(TestSignal(12));
    ASSERT_EQ(t.count, 8u);
    const double re[] = {1, 0.911834861, 2.6875, -7.66183486, -3.375, -7.66183486, 2.6875,
                         0.911834861};
    const double im[] = {0, 2.20136409, 2.6875, -3.17363591, 0, 3.17363591, -2.6875, -2.20136409};
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(t.re[k], re[k], 1e-6) << k;
        EXPECT_NEAR(t.im[k], im[k], 1e-6) << k;
    }
}

TEST(FourierTransforms, ComputeFftWindowSelection)
{
    struct Case
    {
        uint32_t count;
        uint32_t length;
        uint32_t start;
    };
    // Each sample holds its index, so bin 0 (the sum) tells which samples were taken.
    for (const Case& c : {Case{4, 2, 1}, Case{3, 2, 0}, Case{1024, 512, 256}, Case{1025, 1024, 0},
                          Case{2, 1, 0}}) {
        std::vector<float> samples(c.count);
        for (uint32_t k = 0; k < c.count; ++k)
            samples[k] = static_cast<float>(k);
        const Transformed t = RunComputeFft(samples);
        ASSERT_EQ(t.count, c.length) << c.count;
        const double sum = (c.start + (c.start + c.length - 1.0)) * c.length / 2.0;
        EXPECT_NEAR(t.re[0], sum, 1e-3) << c.count;
    }
    // Refused: nothing is written.
    const Transformed one = RunComputeFft({1.0f});
    EXPECT_EQ(one.count, 1u);
    EXPECT_EQ(one.re, nullptr);
}

// numpy.fft.fft and numpy.fft.ifft of 5 complex points.
TEST(FourierTransforms, DftDirectMatchesNumpy)
{
    const double inputRe[] = {1.0, -2.0, 0.5, 3.0, -1.5};
    const double inputIm[] = {0.25, 0.0, -1.0, 2.0, 0.5};
    struct Case
    {
        int direction;
        double re[5];
        double im[5];
    };
    const Case cases[] = {
        {1,
         {1, -5.1520029756496282, 7.4723958833638555, 2.3538420378854084, -0.67423494559963615},
         {1.75, 1.540482891691286, -1.9292401674041733, 2.2382571617791207, -2.3494998860662335}},
        {-1,
         {0.2, -0.13484698911992724, 0.47076840757708172, 1.4944791766727712, -1.0304005951299258},
         {0.35, -0.46989997721324672, 0.44765143235582416, -0.38584803348083468,
          0.30809657833825721}},
    };
    for (const Case& c : cases) {
        std::vector<double> re(std::begin(inputRe), std::end(inputRe));
        std::vector<double> im(std::begin(inputIm), std::end(inputIm));
        EXPECT_EQ(DftDirect(c.direction, 5, re.data(), im.data()), -1);
        for (int k = 0; k < 5; ++k) {
            EXPECT_NEAR(re[k], c.re[k], 1e-12) << c.direction << " " << k;
            EXPECT_NEAR(im[k], c.im[k], 1e-12) << c.direction << " " << k;
        }
    }
}

TEST(FourierTransforms, DftDirectRefusals)
{
    double re[] = {3.0};
    double im[] = {4.0};
    EXPECT_EQ(DftDirect(1, 1, re, nullptr), 0);
    EXPECT_EQ(re[0], 3.0);
    EXPECT_EQ(DftDirect(1, 1, re, im), 0);
    EXPECT_EQ(re[0], 0.0);
    EXPECT_EQ(im[0], 0.0);
}

// Two frames of 128 from 300 samples (block 22..277), mean removed; reference from numpy.
TEST(FourierTransforms, PowerSpectrumAveragedMatchesNumpyFrames)
{
    const std::vector<float> samples = TestSignal(300);
    auto record = std::make_unique<AVERAGED_SPECTRUM>();
    PowerSpectrumAveraged(samples.data(), 300, 10, record.get());
    EXPECT_EQ(record->frameLength, 128);
    EXPECT_EQ(record->frameCount, 2);
    EXPECT_EQ(record->blockStart, 22);
    EXPECT_EQ(record->block, samples.data() + 22);
    EXPECT_FLOAT_EQ(record->dt, 0.01f);
    EXPECT_FLOAT_EQ(record->nyquist, 50.0f);
    EXPECT_FLOAT_EQ(record->mean, -0.00390625f);
    EXPECT_NEAR(record->maxPower, 1.1710867480115021, 1e-5);
    const double scaled[] = {0, 0.0600361427, 0.50907833, 1.06067128, 10.5506339, 1.14130009,
                             0.0172438671, 1.08736815};
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(record->power[k], scaled[k], 1e-3) << k;
    EXPECT_FLOAT_EQ(record->power[46], 950.0f);
    EXPECT_NEAR(record->power[64], 0.0018463134765625, 1e-6);
    EXPECT_FLOAT_EQ(record->frequency[64], 50.0f);

    // Short input: the frame halves until it fits; period 0 does nothing.
    PowerSpectrumAveraged(samples.data(), 40, 10, record.get());
    EXPECT_EQ(record->frameLength, 32);
    EXPECT_EQ(record->blockStart, 4);
    auto untouched = std::make_unique<AVERAGED_SPECTRUM>();
    PowerSpectrumAveraged(samples.data(), 300, 0, untouched.get());
    EXPECT_EQ(untouched->frameLength, 0);
}
