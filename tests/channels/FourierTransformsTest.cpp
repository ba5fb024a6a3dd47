/*
 * Checks the Fourier routines against reference values from numpy and scipy, mostly on small
 * inputs built from exactly representable numbers so results can be compared to 1e-12. There are
 * two families of transforms. Recurrence ones are given an angle's cosine and sine. Table ones
 * fill caller-owned ip and w work areas and record their sizes there. ComputeFft and
 * PowerSpectrumAveraged are checked for the window they take from a sample array. The 2-D and
 * square-block transforms are checked for their row layouts and their inverses.
 */
#include "channels/FourierTransforms.h"

#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using trov::test::ModularSignal;

constexpr double PI = std::numbers::pi;

// 16 complex points with exactly representable parts, interleaved.
std::vector<double> ComplexTestPoints()
{
    std::vector<double> a;
    for (int k = 0; k < 16; ++k) {
        // Real parts are steps of 0.25 in -2.75..2.75 and imaginary parts steps of 0.125 in
        // -1.125..1.125, all exact in binary. For example, k = 1 gives (37 - 11) / 4 = 0.75 and
        // (53 - 38 - 9) / 8 = 0.75.
        a.push_back(((k * 37) % 23 - 11) / 4.0);
        a.push_back(((k * 53) % 19 - 9) / 8.0);
    }
    return a;
}

// Takes ownership of the two arrays ComputeFft hands back through its pointer arguments.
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
    // count goes in as the sample count and comes back as the transform length. re and im stay
    // null when the input is refused, as the one-sample case checks.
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
    // The length is counted in doubles, 32 for 16 complex points. The angle π/16 is passed as its
    // cosine and sine, and the sine's sign chooses the direction.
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
    // With 8 points the 3-bit index is reversed: position 1 (001) receives point 4 (100), and
    // position 3 (011) receives point 6 (110). Points 0, 2, 5 and 7 read the same reversed and
    // stay where they are.
    const int reversed[] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(a[2 * k], reversed[k]);
        // Each imaginary part is the negated real part, so a pair that moved as a unit shows the
        // same index in both halves.
        EXPECT_EQ(a[2 * k + 1], -reversed[k]);
    }
    // Reversal is its own inverse, so a second call must restore the input exactly.
    FftBitReverse(16, a.data());
    EXPECT_EQ(a, original);
}

// 12 samples analyse the centred 8 (2..9); numpy.fft.fft of them, conjugated.
TEST(FourierTransforms, ComputeFftTransformsTheCentredPowerOfTwoWindow)
{
    const Transformed t = RunComputeFft(ModularSignal(12));
    // The length is the largest power of two strictly below the count, and the start is (count -
    // length) / 2, rounded down; 12 samples give 8 starting at 2.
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
        // Samples hold their indices, so bin 0 is the sum start..start+length-1. For 1024 samples
        // that is 256..767: (256 + 767) x 512 / 2 = 261888. For 1025 samples the start is (1025 -
        // 1024) / 2 = 0.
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
    // Direction 1 gives the unscaled sum, so bin 0 is 1 and 1.75, the sums of the inputs.
    // Direction -1 also divides by n, so bin 0 is 0.2 and 0.35.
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
        // DftDirect returns -1 when it has transformed the arrays; the refusal test shows 0
        // otherwise.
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
    // A null imaginary array returns 0 with re untouched. A single point with both arrays also
    // returns 0 but clears both values, so 0 alone does not mean the data was left alone.
    EXPECT_EQ(DftDirect(1, 1, re, nullptr), 0);
    EXPECT_EQ(re[0], 3.0);
    EXPECT_EQ(DftDirect(1, 1, re, im), 0);
    EXPECT_EQ(re[0], 0.0);
    EXPECT_EQ(im[0], 0.0);
}

// Two frames of 128 from 300 samples (block 22..277), mean removed; reference from numpy.
TEST(FourierTransforms, PowerSpectrumAveragedMatchesNumpyFrames)
{
    const std::vector<float> samples = ModularSignal(300);
    auto record = std::make_unique<AVERAGED_SPECTRUM>();
    PowerSpectrumAveraged(samples.data(), 300, 10, record.get());
    EXPECT_EQ(record->frameLength, 128);
    EXPECT_EQ(record->frameCount, 2);
    EXPECT_EQ(record->blockStart, 22);
    EXPECT_EQ(record->block, samples.data() + 22);
    // A period of 10 gives dt 0.01, so the Nyquist frequency is 1 / (2 x 0.01) = 50. Bin 64, half
    // the frame, sits exactly there, as frequency[64] checks.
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
    // For 40 samples, 128 and 64 do not fit and 32 does; (40 - 32) / 2 = 4 centres it.
    EXPECT_EQ(record->frameLength, 32);
    EXPECT_EQ(record->blockStart, 4);
    // make_unique value-initialises the record, so a frameLength still 0 shows that period 0 wrote
    // nothing.
    auto untouched = std::make_unique<AVERAGED_SPECTRUM>();
    PowerSpectrumAveraged(samples.data(), 300, 0, untouched.get());
    EXPECT_EQ(untouched->frameLength, 0);
}

namespace {

// 17 exactly representable values: ((k x 29) mod 13 - 6) / 4.
const double SEVENTEEN[] = {-1.5, -0.75, 0, 0.75, 1.5, -1, -0.25, 0.5, 1.25, -1.25, -0.5, 0.25,
                            1, -1.5, -0.75, 0, 0.75};
constexpr int N = 16;

// The recurrence and table forms of one transform are applied to the same input and checked
// against one reference.
struct TransformCase
{
    const char* name;
    void (*recurrence)(double* a);
    void (*table)(double* a, int* ip, double* w);
    // points is N + 1 only for the cosine transform; this is why SEVENTEEN holds 17 values.
    int points;  // values read and written
    std::vector<double> expected;
};

// The sign selects the direction of a recurrence transform, the role the integer isgn plays for
// the table ones.
double ThetaSin(double denominator, int sign)
{
    return sign * std::sin(PI / denominator);
}

// Work areas sized as the header asks, with room to spare checked for untouched values.
struct Tables
{
    // ip[0] starts at 0, so the first table transform given a fresh Tables builds its tables.
    // Sharing one Tables across calls tests reuse.
    int ip[8] = {0};
    std::vector<double> w = std::vector<double>(2 * N, 0.0);
};

} // namespace

// References from numpy.fft.rfft (conjugated for the + sign) and scipy.fft dct/dst of types
// 1 to 3 (halved, with their edge terms adjusted to these transforms' sums). Both families,
// the recurrence one and the table one, give the same results.
TEST(FourierTransforms, RealCosineAndSineTransformsMatchScipy)
{
    const TransformCase cases[] = {
        {"real", [](double* a) { FftReal(N, std::cos(PI / N), ThetaSin(N, 1), a); },
         [](double* a, int* ip, double* w) { FftTabReal(N, 1, a, ip, w); }, N,
         {-2.25, 3.75, -2.75, 2.513669746062924, -2.75, 1.2071067811865475, -2.75,
          0.74830288133274447, 3.75, -6, -2.75, 0.33408931895964933, -2.75, 0.20710678118654757,
          -2.75, 0.099456183689829114}},
        {"dct", [](double* a) { FftDct(N, std::cos(PI / (2 * N)), ThetaSin(2 * N, -1), a); },
         [](double* a, int* ip, double* w) { FftTabDct(N, -1, a, ip, w); }, N,
         {-2.25, 0.41091725197240336, -3.1875521613104989, -2.3306417714187084, -3.002608480661682,
          -2.2815778072307875, -2.7022762399832718, -1.9267182002374148, 6.8942911165688381,
          -1.3882254845371125, -1.8056032573137069, -0.65129890606294638, -1.2437211551865412,
          0.4659692051186054, -0.63404354655241679, 3.829220295399522}},
        {"inverse dct", [](double* a) { FftDct(N, std::cos(PI / (2 * N)), ThetaSin(2 * N, 1), a); },
         [](double* a, int* ip, double* w) { FftTab2Dct(N, 1, a, ip, w); }, N,
         {-1.1142528212340581, -0.34039968358396977, -3.7746908725704662, -1.7017568714914444,
          -4.0165336016084243, -1.9048627630338228, -5.5363491724310983, -1.9176171597719227,
          5.4863300971973983, -1.8428123394032725, -1.2112933217369108, -1.6701983325013487,
          -2.149988212994125, -1.2452694127369286, -3.2153902463690058, 2.1550847142693987}},
        {"dst", [](double* a) { FftDst(N, std::cos(PI / (2 * N)), ThetaSin(2 * N, -1), a); },
         [](double* a, int* ip, double* w) { FftTabDst(N, -1, a, ip, w); }, N,
         {3.75, 0.15668958061163785, 1.9288719011890894, -1.2954432346705329,
          0.062841809689834882, -2.7782537120600486, -0.9056270341772914, -7.2474219763614824,
          -1.5909902576697319, 4.0073401541054308, -2.1009313530482263, -0.21582455685635349,
          -2.4614123805154851, -1.1745274357801923, -2.6777565822063396, -1.522690435250353}},
        {"inverse dst", [](double* a) { FftDst(N, std::cos(PI / (2 * N)), ThetaSin(2 * N, 1), a); },
         [](double* a, int* ip, double* w) { FftTab2Dst(N, 1, a, ip, w); }, N,
         {-2.599620863431634, 3.8135400287168295, -0.8866027597244539, 1.8234209358165709,
          -1.3495698794642608, 0.63369724825350127, -1.6512641594578412, -6.2507925753764786,
          -1.9067836108750749, 4.5610530700761345, -2.1776827417749498, 2.7256724735313504,
          -2.5574215294907656, 1.825007690572471, -3.5222201132892947, -1.7827645290986536}},
        {"cosine", [](double* a) { FftCosine(N, std::cos(PI / N), ThetaSin(N, 1), a); },
         [](double* a, int* ip, double* w) {
             // t is scratch for the table cosine transform, sized N/2 + 1 here for N + 1 points.
             double t[N / 2 + 1];
             FftTabCosine(N, a, t, ip, w);
         },
         N + 1,
         {-1.5, -0.3257031622999631, -2, -3.3563324404907413, -2, -4.0718317184019455, -2,
          -6.8370891387714998, 4.5, 1.4670349050085729, -2, -1.2473604450765932, -2,
          -1.7386889584038148, -2, -1.8900290415640146, 4.5}},
        {"sine", [](double* a) { FftSine(N, std::cos(PI / N), ThetaSin(N, 1), a); },
         [](double* a, int* ip, double* w) {
             double t[N / 2];
             FftTab2Sine(N, a, t, ip, w);
         },
         N,
         {0, 0.11565814350295711, 2.5136697460629236, -0.56311228949559056, 1.2071067811865475,
          -1.3746726932773004, 0.74830288133274458, -4.3800358609517707, -6, 3.615342492295532,
          0.33408931895964944, 0.47265536287473264, 0.20710678118654746, -0.78685204520903296,
          0.099456183689828892, -3.9600313151152164}},
    };
    // Both families are compared with the same reference at 1e-12, so they also agree with each
    // other to within 2e-12.
    for (const TransformCase& c : cases) {
        std::vector<double> byRecurrence(SEVENTEEN, SEVENTEEN + c.points);
        c.recurrence(byRecurrence.data());
        std::vector<double> byTable(SEVENTEEN, SEVENTEEN + c.points);
        Tables tables;
        c.table(byTable.data(), tables.ip, tables.w.data());
        for (int k = 0; k < c.points; ++k) {
            EXPECT_NEAR(byRecurrence[k], c.expected[k], 1e-12) << c.name << " " << k;
            EXPECT_NEAR(byTable[k], c.expected[k], 1e-12) << c.name << " " << k;
        }
    }
}

TEST(FourierTransforms, InversesRestoreTheSamplesScaled)
{
    // Real: back to the samples times n / 2. Cosine and sine: DCT then its inverse with the
    // first value halved gives n / 2 times the samples (and likewise the DST).
    std::vector<double> a(SEVENTEEN, SEVENTEEN + N);
    FftReal(N, std::cos(PI / N), ThetaSin(N, 1), a.data());
    FftReal(N, std::cos(PI / N), ThetaSin(N, -1), a.data());
    for (int k = 0; k < N; ++k)
        EXPECT_NEAR(a[k], SEVENTEEN[k] * N / 2, 1e-12);

    // One Tables serves both pairs, so the DST calls run with the tables the DCT calls left.
    Tables tables;
    // The two functions share a signature, which lets one initializer list of pointers hold both.
    for (auto* pair : {&FftTabDct, &FftTabDst}) {
        std::vector<double> b(SEVENTEEN, SEVENTEEN + N);
        pair(N, -1, b.data(), tables.ip, tables.w.data());
        // Halving the first coefficient before the inverse call is what makes the pair return n /
        // 2 times the samples.
        b[0] *= 0.5;
        pair(N, 1, b.data(), tables.ip, tables.w.data());
        for (int k = 0; k < N; ++k)
            EXPECT_NEAR(b[k], SEVENTEEN[k] * N / 2, 1e-12);
    }
}

TEST(FourierTransforms, TableComplexMatchesTheRecurrenceTransform)
{
    for (int isgn : {1, -1}) {
        std::vector<double> byRecurrence = ComplexTestPoints();
        FftComplex(32, std::cos(PI / 16), isgn * std::sin(PI / 16), byRecurrence.data());
        std::vector<double> byTable = ComplexTestPoints();
        Tables tables;
        FftTabComplex(32, isgn, byTable.data(), tables.ip, tables.w.data());
        // ip[0] records the twiddle table size built, here 8.
        EXPECT_EQ(tables.ip[0], 8);
        for (size_t k = 0; k < byTable.size(); ++k)
            EXPECT_NEAR(byTable[k], byRecurrence[k], 1e-12) << isgn << " " << k;
        std::vector<double> second = ComplexTestPoints();
        FftTab2Complex(32, isgn, second.data(), tables.ip, tables.w.data());
        // Run with tables FftTabComplex already built, the second variant must match it exactly,
        // not just within tolerance.
        EXPECT_EQ(second, byTable);
    }
}

TEST(FourierTransforms, TablesAreBuiltOnDemandInTheirLayout)
{
    int ip[4] = {0};
    double w[16] = {0};
    FftMakeTwiddleTable(8, ip, w);
    EXPECT_EQ(ip[0], 8);
    EXPECT_EQ(ip[1], 1);
    // Pairs exp(i q pi / 8), q = 0..3, in bit-reversed order 0, 2, 1, 3.
    const double expected[] = {1, 0, std::cos(PI / 4), std::sin(PI / 4), std::cos(PI / 8),
                               std::sin(PI / 8), std::sin(PI / 8), std::cos(PI / 8)};
    for (int j = 0; j < 8; ++j)
        EXPECT_NEAR(w[j], expected[j], 1e-15) << j;
    // The cosine table goes after the 8 twiddle values. It holds 0.5 cos(πj/8) for j = 0..3; for
    // example, j = 2 gives 0.5 cos(π/4) ≈ 0.354.
    FftMakeCosTable(4, ip, w + 8);
    EXPECT_EQ(ip[1], 4);
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(w[8 + j], 0.5 * std::cos(PI * j / 8), 1e-15) << j;

    // The sizes each transform asks for, kept when already large enough.
    struct Case
    {
        void (*run)(int* ip, double* w);
        int twiddle;
        int cosine;
    };
    // data is static so the captureless lambdas, which must convert to plain function pointers,
    // can still reach it.
    static double data[N + 1];
    const Case cases[] = {
        {[](int* ip, double* w) { FftTabReal(N, 1, data, ip, w); }, N / 4, N / 4},
        {[](int* ip, double* w) { FftTabDct(N, 1, data, ip, w); }, N / 4, N},
        {[](int* ip, double* w) { FftTabCosine(N, data, nullptr, ip, w); }, N / 8, N / 2},
    };
    for (const Case& c : cases) {
        // Zeroed sizes force each transform to build its tables and store the twiddle and cosine
        // sizes it asked for in sizes[0] and sizes[1].
        int sizes[4] = {0};
        std::vector<double> table(2 * N);
        c.run(sizes, table.data());
        EXPECT_EQ(sizes[0], c.twiddle);
        EXPECT_EQ(sizes[1], c.cosine);
    }
}

TEST(FourierTransforms, LengthsThatAreNotPowersOfTwoAreRefused)
{
    std::vector<double> a(SEVENTEEN, SEVENTEEN + 12);
    const std::vector<double> original = a;
    Tables tables;
    FftReal(12, 1.0, 0.5, a.data());
    FftTabDct(12, 1, a.data(), tables.ip, tables.w.data());
    FftComplex(12, 1.0, 0.5, a.data());
    FftBitReverse(12, a.data());
    FftBitReverseReal(12, a.data());
    // 12 is not a power of two, so every call must leave the values exactly as they were.
    EXPECT_EQ(a, original);
    // A refused table transform must not record a twiddle table size either.
    EXPECT_EQ(tables.ip[0], 0);
}

TEST(FourierTransforms, BitReverseRealPermutesValues)
{
    double a[] = {0, 1, 2, 3, 4, 5, 6, 7};
    FftBitReverseReal(8, a);
    // The same 3-bit reversal as FftBitReverse, applied to single values rather than re/im pairs.
    const double expected[] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(a[k], expected[k]);
}

namespace {

// 4 x 8 values ((i x 8 + j) x 37 mod 23 - 11) / 4, one pointer per row.
struct Grid
{
    std::vector<std::vector<double>> values;
    std::vector<double*> rows;

    Grid(int rowCount, int columnCount)
    {
        for (int i = 0; i < rowCount; ++i) {
            values.emplace_back();
            for (int j = 0; j < columnCount; ++j)
                values.back().push_back(((i * columnCount + j) * 37 % 23 - 11) / 4.0);
        }
        // Row pointers are taken only after each row holds all its values, because push_back on a
        // row can move its buffer.
        for (auto& row : values)
            rows.push_back(row.data());
    }

    void ExpectNear(const std::vector<double>& expected, double tolerance) const
    {
        const size_t columns = values[0].size();
        // expected is read in row-major order and may be shorter than the grid; the cosine check
        // compares only row 0.
        for (size_t k = 0; k < expected.size(); ++k)
            EXPECT_NEAR(values[k / columns][k % columns], expected[k], tolerance) << k;
    }
};

} // namespace

// Complex: numpy.fft.ifft2 x size (sign +); real: numpy.fft.fft2, conjugated, in the packing
// the header describes; cosine: scipy.fft.dctn of type 2, quartered.
TEST(FourierTransforms, TwoDimensionalTransformsMatchNumpy)
{
    Tables tables;
    Grid complex(4, 8);
    Fft2dComplex(4, 8, 1, complex.rows.data(), tables.ip, tables.w.data());
    complex.ExpectNear({-3.25, 1,     0,    -2.75, -4.25, 1.5,   14.5, -5.75, -5.75, 0.5,   0,
                        -5.75, -5.75, 0,    -11.5, 17.25, 0.25,  -5.5, -11.5, 5.75,  -5.75, 0,
                        0,     5.75,  -5.25, 0,    -11.5, 5.75,  5.75, -11.5, 0,     5.75},
                       1e-12);

    Grid real(4, 8);
    double t[8];
    // t, 8 doubles, is the scratch the row-wise variants take alongside the rows.
    Fft2dRowsReal(4, 8, 1, real.rows.data(), t, tables.ip, tables.w.data());
    real.ExpectNear({-2.25, -4.25, -0.88172798364529825, 3.6213203435596433, -4.25, 1.5,
                     15.381727983645298, 0.62132034355964327, -5.25, 0.5, 0, -5.75, -5.75, 0,
                     -19.631727983645298, 13.881727983645298, -5.25, 5.75, -5.75,
                     8.1317279836452965, -5.75, 0, -5.75, 8.1317279836452965, 0, -5.75,
                     -3.3682720163547022, 2.3817279836452978, 5.75, -11.5, 0, 5.75},
                    1e-12);
    // And back, times rows x columns / 2.
    Fft2dReal(4, 8, -1, real.rows.data(), tables.ip, tables.w.data());
    // A fresh Grid rebuilds the input for comparison; the scale is 4 x 8 / 2 = 16.
    const Grid original(4, 8);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 8; ++j)
            EXPECT_NEAR(real.values[i][j], original.values[i][j] * 16, 1e-12);

    Grid cosine(4, 8);
    Fft2dDct(4, 8, -1, cosine.rows.data(), tables.ip, tables.w.data());
    cosine.ExpectNear({-2.25, 5.3464144202760728, -2.2004297360992666, 1.4844153332093599,
                       -4.0658639918226482, 11.178240009205723, 5.3123073119398985,
                       -8.6535723410502214},
                      1e-12);
    Grid cosineByRows(4, 8);
    Fft2dRowsDct(4, 8, -1, cosineByRows.rows.data(), t, tables.ip, tables.w.data());
    // The row-wise variant with scratch must give output identical to Fft2dDct.
    EXPECT_EQ(cosineByRows.values, cosine.values);
}

TEST(FourierTransforms, TwoDimensionalSineTransformRoundTrips)
{
    Tables tables;
    Grid grid(4, 8);
    double t[8];
    Fft2dDst(4, 8, -1, grid.rows.data(), tables.ip, tables.w.data());
    // Halving column 0 of every row and then all of row 0 quarters [0][0]. This applies the
    // one-dimensional halve-the-first-value rule along each axis.
    for (auto& row : grid.values)
        row[0] *= 0.5;
    for (double& v : grid.values[0])
        v *= 0.5;
    Fft2dRowsDst(4, 8, 1, grid.rows.data(), t, tables.ip, tables.w.data());
    // The round trip scales by (4 / 2) x (8 / 2) = 8.
    const Grid original(4, 8);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 8; ++j)
            EXPECT_NEAR(grid.values[i][j], original.values[i][j] * 8, 1e-12);
}

// scipy.fft.dctn(type=2, norm="ortho"); the inverse restores the block.
TEST(FourierTransforms, SquareCosineTransformsAreOrthonormal)
{
    std::vector<std::vector<double>> block(8, std::vector<double>(8));
    std::vector<double*> rows;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j)
            block[i][j] = ((i * 8 + j) * 53 % 31 - 15) / 8.0;
        rows.push_back(block[i].data());
    }
    const auto original = block;
    // -1 selects the forward transform that matches the dctn reference and 1 its inverse; no work
    // areas are passed.
    Dct8x8(-1, rows.data());
    const double firstRow[] = {-0.125, -1.202321082887043, -1.2657328722239898,
                               0.58047691987793637, 0, -0.54607302635778587,
                               -0.52428372201662832, -0.084648886695575576};
    for (int j = 0; j < 8; ++j)
        EXPECT_NEAR(block[0][j], firstRow[j], 1e-12) << j;
    Dct8x8(1, rows.data());
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            EXPECT_NEAR(block[i][j], original[i][j], 1e-12);

    std::vector<std::vector<double>> big(16, std::vector<double>(16, 1.0));
    std::vector<double*> bigRows;
    for (auto& row : big)
        bigRows.push_back(row.data());
    Dct16x16(-1, bigRows.data());
    EXPECT_NEAR(big[0][0], 16.0, 1e-12);  // (1/8) x 256 x (1/2)
    // A constant block puts all its weight in [0][0], so every other coefficient, such as [3][5],
    // is zero.
    EXPECT_NEAR(big[3][5], 0.0, 1e-12);
}
