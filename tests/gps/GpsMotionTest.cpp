#include "gps/CGPSRun.h"
#include "gps/GpsMotion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Processed samples 100 ms apart moving north at `speed`, with the given fixes.
void Fill(CGPSRun& run, const std::vector<uint8_t>& fixes, double speed)
{
    for (size_t i = 0; i < fixes.size(); ++i) {
        PSOL_SAMPLE s;
        s.week = 2000;
        s.ITOW = static_cast<uint32_t>(100 * i);
        s.masterClk_ms = static_cast<uint32_t>(100 * i);
        s.GPSfix = fixes[i];
        s.P_NORTH = speed * 0.1 * static_cast<double>(i);
        s.V_NORTH = speed;
        run.Samples().push_back(s);
    }
}

TEST(ComputeMotion, SamplesWithoutAFixCarryTheLastThreeDimensionalOne)
{
    CGPSRun run(0);
    Fill(run, {3, 3, 3, 3, 0, 0, 3, 3, 3}, 10);
    run.Samples()[3].V_EAST = 1; // a slight turn to the right at sample 3
    const std::vector<double> speeds(9, 9.5);
    ComputeMotion(run, speeds);
    const std::vector<PSOL_SAMPLE>& s = run.Samples();
    for (size_t i : {4, 5}) {
        EXPECT_EQ(+s[i].heading, +s[3].heading) << i;
        EXPECT_EQ(+s[i].Pendenza, +s[3].Pendenza) << i;
        EXPECT_EQ(+s[i].Omega, +s[3].Omega) << i;
        EXPECT_EQ(+s[i].ACC_L, +s[3].ACC_L) << i;
        EXPECT_EQ(+s[i].ACC_T, +s[3].ACC_T) << i;
        EXPECT_EQ(+s[i].Vel, 9.5) << i; // the generation speed, as every sample
    }
    // One step beyond the last 3-D sample, and the same step again for the next one.
    const double vel3 = std::sqrt(1 + 100.0);
    EXPECT_NEAR(s[4].Distanza, s[3].Distanza + vel3 * 0.1, 1e-9);
    EXPECT_EQ(+s[5].Distanza, +s[4].Distanza);
    EXPECT_GT(+s[3].heading, 0);
    EXPECT_NE(+s[3].Omega, 0);
    // Bounds come from the 3-D samples only.
    EXPECT_EQ(run.GetBounds().minNorth, 0);
    EXPECT_NEAR(run.GetBounds().maxNorth, 8.0, 1e-12);
    EXPECT_EQ(run.GetBounds().maxEast, 0);
}

TEST(ComputeMotion, StationaryVehicleHasNoDirectionOrAcceleration)
{
    CGPSRun run(0);
    Fill(run, {3, 3, 3, 3, 3, 3, 3}, 1.5);
    ComputeMotion(run, std::vector<double>(7, 1.5));
    for (const PSOL_SAMPLE& s : run.Samples()) {
        EXPECT_EQ(+s.heading, 0.0);
        EXPECT_EQ(+s.Pendenza, 0.0);
        EXPECT_EQ(+s.ACC_L, 0.0);
        EXPECT_EQ(+s.ACC_T, 0.0);
        EXPECT_EQ(+s.Omega, 0.0);
    }
}

TEST(ComputeMotion, ShortListsStoreZeroForWhatTheWindowCannotReach)
{
    // Fewer than five 3-D samples: entries beyond the list count as absent. With fewer than
    // three there is no step, so the distance stays 0; every sample is still emitted.
    struct Case
    {
        size_t count;
        double lastDistance;
    };
    const Case cases[] = {{1, 0}, {2, 0}, {3, 3.0}, {4, 4.0}};
    for (const Case& c : cases) {
        CGPSRun run(0);
        Fill(run, std::vector<uint8_t>(c.count, 3), 10);
        ComputeMotion(run, std::vector<double>(c.count, 10));
        ASSERT_EQ(run.Samples().size(), c.count);
        for (const PSOL_SAMPLE& s : run.Samples()) {
            EXPECT_EQ(+s.Vel, 10.0) << c.count;
            EXPECT_EQ(+s.heading, 0.0) << c.count;
            EXPECT_EQ(+s.ACC_L, 0.0) << c.count;
            EXPECT_EQ(+s.Omega, 0.0) << c.count;
        }
        EXPECT_NEAR(run.Samples().back().Distanza, c.lastDistance, 1e-9) << c.count;
    }

    CGPSRun none(0);
    Fill(none, {2, 2, 0}, 10);
    none.SetBounds(1, 2, 3, 4, 5, 6);
    ComputeMotion(none, {});
    EXPECT_EQ(none.GetBounds().minEast, 1); // no 3-D sample: no bounds stored
    EXPECT_EQ(+none.Samples()[2].Vel, 0.0);
}

TEST(ComputeMotion, VerticalMotionHasNoLateralDirection)
{
    // Straight up at 5 m/s, speeding up: over 2 m/s, but no horizontal velocity to be lateral to.
    CGPSRun run(0);
    Fill(run, {3, 3, 3, 3, 3, 3}, 0);
    for (size_t i = 0; i < run.Samples().size(); ++i)
        run.Samples()[i].V_UP = 5 + 0.1 * static_cast<double>(i);
    ComputeMotion(run, std::vector<double>(6, 5));
    for (const PSOL_SAMPLE& s : run.Samples()) {
        EXPECT_EQ(+s.ACC_T, 0.0);
        EXPECT_NEAR(s.ACC_L, 1.0, 1e-9);
    }
}

} // namespace
