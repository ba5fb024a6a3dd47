/*
 * Tests GenerateSamples, which turns a run's local NAV_SOL solutions into processed PSOL samples
 * plus one speed per sample, and SmoothSamples. Samples before the first 3-D fix hold the
 * first-fix position and give one output each. After that, each solution gives one sample at its
 * own time and one half-way to the next solution, and non-3-D solutions carry the last fitted
 * position and velocity. The tests also cover windows that cannot be fitted, ITOW wrapping at the
 * end of a week, and a quadratic track that smoothing should leave unchanged.
 */
#include "gps/CGPSRun.h"
#include "gps/GpsSampleGeneration.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A local sample moving east at 10 m/s, 100 ms apart.
NAV_SOL_SAMPLE Local(uint32_t index, uint8_t fix)
{
    // Each index gets distinct accuracies, satellite count, flags and frac, so every output sample
    // can be traced back to the solution it came from. ECEF_X is used as the east position, which
    // here equals the index in metres.
    NAV_SOL_SAMPLE s;
    s.masterClk_ms = 1000 + 100 * index;
    s.week = 2000;
    s.ITOW = 50000 + 100 * index;
    s.frac = 0x12345 + static_cast<int32_t>(index);
    s.GPSfix = fix;
    s.Flags = static_cast<uint8_t>(index);
    s.ECEF_X = index; // East, m
    s.ECEFVX = 10;
    s.Pacc = 0.5 + index * 0.01;
    s.Sacc = 0.1 + index * 0.01;
    s.numSV = static_cast<uint8_t>(4 + index);
    s.noiseRatio = 0.25f;
    return s;
}

struct Generated
{
    CGPSRun run{256};
    std::vector<double> speeds;
};

// Each call checks two rules: one speed per output sample, and every colour set to the default.
void Generate(Generated& g, const std::vector<uint8_t>& fixes)
{
    for (size_t i = 0; i < fixes.size(); ++i)
        g.run.LocalSamples().push_back(Local(static_cast<uint32_t>(i), fixes[i]));
    // Samples produced before the first 3-D fix take this position.
    g.run.SetFirstFixPosition(-7, 8, -9);
    GenerateSamples(g.run, GPS_FIT_PARAMS{}, g.speeds);
    ASSERT_EQ(g.speeds.size(), g.run.Samples().size());
    ASSERT_EQ(g.run.Colours(), std::vector<uint32_t>(g.speeds.size(), GPS_DEFAULT_COLOUR));
}

TEST(GenerateSamples, SamplesBeforeTheFirstFixHoldTheFirstFixPosition)
{
    Generated g;
    Generate(g, {0, 2, 2, 0, 3, 3, 3, 3, 3, 3});
    const std::vector<PSOL_SAMPLE>& out = g.run.Samples();
    // Four solutions before the first 3-D fix give one sample each, and six 3-D solutions give two
    // each, for 4 + 12 = 16.
    ASSERT_EQ(out.size(), 4u + 2 * 6u);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(+out[i].masterClk_ms, 1000 + 100 * i);
        EXPECT_EQ(+out[i].P_EAST, -7.0);
        EXPECT_EQ(+out[i].P_NORTH, 8.0);
        EXPECT_EQ(+out[i].V_EAST, 0.0);
        // P_StDev comes from the solution's Pacc and V_StDev from its Sacc, so sample i carries
        // 0.5 + 0.01*i and 0.1 + 0.01*i.
        EXPECT_EQ(+out[i].P_StDev, 0.5 + i * 0.01);
        EXPECT_EQ(+out[i].V_StDev, 0.1 + i * 0.01);
        EXPECT_EQ(g.speeds[i], 0.0);
    }
    // Fitted samples: one at the solution's time, one half-way to the next.
    EXPECT_EQ(+out[4].masterClk_ms, 1400u);
    // The half-way sample lies half of the 100 ms interval after solution 4: clock 1400 + 50 and
    // ITOW 50400 + 50.
    EXPECT_EQ(+out[5].masterClk_ms, 1450u);
    EXPECT_EQ(+out[5].ITOW, 50450u);
    EXPECT_NEAR(out[4].P_EAST, 4.0, 1e-9);
    EXPECT_NEAR(out[5].P_EAST, 4.5, 1e-9);
    EXPECT_NEAR(out[5].V_EAST, 10.0, 1e-9);
    EXPECT_NEAR(g.speeds[5], 10.0, 1e-9);
    // The last solution steps by the interval from the one before it.
    EXPECT_EQ(+out.back().masterClk_ms, 1950u);
    EXPECT_NEAR(out.back().P_EAST, 9.5, 1e-9);
    // Every sample keeps its own solution's fix, flags, satellites and bits of frac.
    for (size_t i = 4; i < out.size(); ++i) {
        // Outputs 4 and 5 come from solution 4, outputs 6 and 7 from solution 5, and so on.
        // fracLow holds the low 16 bits of frac.
        const uint32_t source = 4 + static_cast<uint32_t>(i - 4) / 2;
        EXPECT_EQ(+out[i].numSV, 4 + source) << i;
        EXPECT_EQ(+out[i].Flags, source) << i;
        EXPECT_EQ(+out[i].fracLow, (0x12345 + source) & 0xFFFF) << i;
        EXPECT_EQ(+out[i].noiseRatio, 0.25f) << i;
    }
}

TEST(GenerateSamples, SamplesWithoutAFixCarryTheLastFittedValues)
{
    Generated g;
    // All seven solutions give two samples each, 14 in total. Solution 3 has fix 2 and fills
    // outputs 6 and 7.
    Generate(g, {3, 3, 3, 2, 3, 3, 3});
    const std::vector<PSOL_SAMPLE>& out = g.run.Samples();
    ASSERT_EQ(out.size(), 14u);
    const PSOL_SAMPLE& last3d = out[5]; // half-way after solution 2
    for (size_t i : {6, 7}) {
        EXPECT_EQ(+out[i].P_EAST, last3d.P_EAST) << i;
        EXPECT_EQ(+out[i].V_EAST, last3d.V_EAST) << i;
        EXPECT_EQ(+out[i].GPSfix, 2) << i;
        // Fix, satellite count (4 + 3) and P_StDev (0.5 + 0.03) come from solution 3 itself.
        // Position and velocity come from output 5.
        EXPECT_EQ(+out[i].numSV, 7) << i;
        EXPECT_EQ(+out[i].P_StDev, 0.53) << i;
    }
    EXPECT_EQ(+out[6].masterClk_ms, 1300u);
    EXPECT_EQ(+out[7].masterClk_ms, 1350u);
}

TEST(GenerateSamples, WindowsThatCannotBeFitted)
{
    // A single 3-D solution: no span, so one sample with the raw local values.
    {
        Generated g;
        Generate(g, {3});
        ASSERT_EQ(g.run.Samples().size(), 1u);
        EXPECT_EQ(+g.run.Samples()[0].P_EAST, 0.0);
        EXPECT_EQ(+g.run.Samples()[0].V_EAST, 10.0);
        EXPECT_EQ(g.speeds[0], 10.0);
    }
    // No 3-D solution at all.
    {
        Generated g;
        // Neither solution has a 3-D fix, so both hold the first-fix north of 8, and SmoothSamples
        // then changes no byte of either sample.
        Generate(g, {2, 2});
        ASSERT_EQ(g.run.Samples().size(), 2u);
        EXPECT_EQ(+g.run.Samples()[1].P_NORTH, 8.0);
        std::vector<PSOL_SAMPLE> before = g.run.Samples();
        SmoothSamples(g.run.Samples(), GPS_FIT_PARAMS{});
        EXPECT_EQ(std::memcmp(before.data(), g.run.Samples().data(), 2 * sizeof(PSOL_SAMPLE)), 0);
    }
    // A gap of 10 s inside the window: no fit, raw values, no upsampling.
    {
        Generated g;
        g.run.LocalSamples() = {Local(0, 3), Local(1, 3)};
        // Adding 10000 to ITOW puts a 10 s gap between the two solutions.
        g.run.LocalSamples()[1].ITOW += 10000;
        GenerateSamples(g.run, GPS_FIT_PARAMS{}, g.speeds);
        ASSERT_EQ(g.run.Samples().size(), 2u);
        EXPECT_EQ(+g.run.Samples()[1].P_EAST, 1.0);
    }
    // Accuracies of 0 make the fits unusable: the fitted values become 0, the chain goes on.
    {
        Generated g;
        // Six solutions still give 12 samples. Every position comes out as 0 while velocity stays
        // at 10.
        for (uint32_t i = 0; i < 6; ++i) {
            g.run.LocalSamples().push_back(Local(i, 3));
            g.run.LocalSamples().back().Pacc = 0;
        }
        GenerateSamples(g.run, GPS_FIT_PARAMS{}, g.speeds);
        ASSERT_EQ(g.run.Samples().size(), 12u);
        for (const PSOL_SAMPLE& s : g.run.Samples()) {
            EXPECT_EQ(+s.P_EAST, 0.0);
            EXPECT_NEAR(s.V_EAST, 10.0, 1e-9);
        }
    }
}

TEST(GenerateSamples, UpsampledTimesCrossTheEndOfAWeek)
{
    Generated g;
    for (uint32_t i = 0; i < 4; ++i) {
        NAV_SOL_SAMPLE s = Local(i, 3);
        // The times step by 200 ms from 604799800. The second solution lands exactly on 604800000
        // and is moved to week 2000 at ITOW 0.
        s.ITOW = 604799800 + 200 * i;
        s.week = 1999;
        if (s.ITOW >= 604800000) {
            s.ITOW -= 604800000;
            s.week = 2000;
        }
        g.run.LocalSamples().push_back(s);
    }
    GenerateSamples(g.run, GPS_FIT_PARAMS{}, g.speeds);
    const std::vector<PSOL_SAMPLE>& out = g.run.Samples();
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(+out[1].week, 1999);
    EXPECT_EQ(+out[1].ITOW, 604799900u);
    // The half-way sample after solution 0 is at 604799900 in week 1999. The next sample is
    // solution 1 at ITOW 0 in week 2000, followed by its half-way sample at ITOW 100.
    EXPECT_EQ(+out[2].week, 2000);
    EXPECT_EQ(+out[2].ITOW, 0u);
    EXPECT_EQ(+out[3].week, 2000);
    EXPECT_EQ(+out[3].ITOW, 100u);
}

TEST(SmoothSamples, ReproducesAQuadraticTrackAndCarriesGaps)
{
    // Positions on an exact parabola: the degree-2 smoothing leaves them as they are.
    std::vector<PSOL_SAMPLE> samples(20);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = 0.05 * static_cast<double>(i);
        PSOL_SAMPLE& s = samples[i];
        s.week = 2000;
        s.ITOW = static_cast<uint32_t>(50 * i);
        s.GPSfix = 3;
        s.P_EAST = 3 + 2 * t + 1.5 * t * t;
        s.V_EAST = 2 + 3 * t;
        s.P_StDev = 0.5;
        s.V_StDev = 0.1;
    }
    // Sample 7 is marked as not 3-D and given a far-off position. After smoothing it must equal
    // sample 6, which is why the check uses t of index 6 for it.
    samples[7].GPSfix = 2;
    samples[7].P_EAST = 1000; // replaced by the last smoothed 3-D values
    SmoothSamples(samples, GPS_FIT_PARAMS{});
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = 0.05 * static_cast<double>(i == 7 ? 6 : i);
        EXPECT_NEAR(samples[i].P_EAST, 3 + 2 * t + 1.5 * t * t, 1e-9) << i;
        EXPECT_NEAR(samples[i].V_EAST, 2 + 3 * t, 1e-9) << i;
    }
}

} // namespace
