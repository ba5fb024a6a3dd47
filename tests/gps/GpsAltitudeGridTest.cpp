#include "gps/GpsAltitudeGrid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

PSOL_SAMPLE At(uint32_t timeMs, double east, double north, double up)
{
    PSOL_SAMPLE s;
    s.week = 2000;
    s.ITOW = 1000000 + timeMs;
    s.GPSfix = 3;
    s.P_EAST = east;
    s.P_NORTH = north;
    s.P_UP = up;
    return s;
}

TEST(GridKey, RoundsToTheNearestHalfMetreTiesTowardZero)
{
    const double cases[][2] = {
        {1.3, 1.5}, {1.2, 1.0}, {1.25, 1.0}, {1.26, 1.5}, {-1.3, -1.5}, {-1.25, -1.0}, {-1.2, -1.0}, {0, 0}, {0.75, 0.5},
        {-0.76, -1.0}, {1e7 + 0.3, 1e7 + 0.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GridKey(c[0], 0).first, c[1]) << c[0];
        EXPECT_EQ(GridKey(0, c[0]).second, c[1]) << c[0];
    }
}

// A track from node (0,0) out east over fresh nodes and back to (0,0) at returnMs, where the
// altitude has drifted by 2 m.
std::vector<PSOL_SAMPLE> OutAndBack(uint32_t returnMs)
{
    std::vector<PSOL_SAMPLE> samples{At(0, 0, 0, 10)};
    for (uint32_t i = 1; i <= 4; ++i)
        samples.push_back(At(i * returnMs / 5, i * 10.0, 0, 10 + 0.5 * i));
    samples.push_back(At(returnMs, 0, 0, 12));
    return samples;
}

TEST(CloseAltitudeLoops, ARevisitAfterMoreThanTwentySecondsRemovesTheDrift)
{
    {
        std::vector<PSOL_SAMPLE> samples = OutAndBack(20000); // not a revisit
        ALTITUDE_GRID grid;
        CloseAltitudeLoops(grid, samples);
        EXPECT_EQ(+samples.back().P_UP, 12.0);
        EXPECT_EQ(+samples[2].P_UP, 11.0);
    }
    std::vector<PSOL_SAMPLE> samples = OutAndBack(20001);
    ALTITUDE_GRID grid;
    CloseAltitudeLoops(grid, samples);
    // The 2 m error goes in proportion to the time since the node's last visit.
    EXPECT_NEAR(samples.back().P_UP, 10.0, 1e-12);
    EXPECT_NEAR(samples[0].P_UP, 10.0, 1e-12);
    for (uint32_t i = 1; i <= 4; ++i) {
        const double share = 2.0 * (i * 20001 / 5) / 20001.0;
        EXPECT_NEAR(samples[i].P_UP, 10 + 0.5 * i - share, 1e-9) << i;
        // Node means follow their corrected samples.
        EXPECT_NEAR(grid.at(GridKey(i * 10.0, 0)).mean, samples[i].P_UP, 1e-9) << i;
    }
    EXPECT_NEAR(grid.at({0, 0}).mean, 10.0, 1e-9);
    EXPECT_EQ(grid.at({0, 0}).count, 2u);
}

TEST(CloseAltitudeLoops, StretchesStartAtTheLastVisitThenAtThePreviousClosure)
{
    // A sample before the loop's node is visited stays out of the first stretch.
    std::vector<PSOL_SAMPLE> samples{At(0, -50, 0, 5), At(1000, 0, 0, 10), At(11000, 10, 0, 11), At(22000, 0, 0, 12),
                                     // a second loop, closed at node (10,0) with a further 1 m drift
                                     At(37000, 20, 0, 12), At(52000, 10, 0, 13)};
    ALTITUDE_GRID grid;
    CloseAltitudeLoops(grid, samples);
    EXPECT_EQ(+samples[0].P_UP, 5.0);
    EXPECT_NEAR(samples[1].P_UP, 10.0, 1e-12);
    EXPECT_NEAR(samples[2].P_UP, 11.0 - 2.0 * 10000 / 21000, 1e-12);
    EXPECT_NEAR(samples[3].P_UP, 10.0, 1e-12);
    // The second stretch runs from the first closing sample (22 s) to 52 s, after the 2 m offset
    // of the first closure: the error left is 13 - 2 - mean of node (10,0).
    const double node10 = 11.0 - 2.0 * 10000 / 21000;
    EXPECT_NEAR(samples[3].P_UP, 10.0, 1e-12);
    EXPECT_NEAR(samples[4].P_UP, 12 - 2 - (11 - node10) * 15000 / 30000, 1e-9);
    EXPECT_NEAR(samples[5].P_UP, node10, 1e-9);
    EXPECT_NEAR(grid.at({10, 0}).mean, node10, 1e-9);
}

TEST(CloseAltitudeLoops, StandingStillNeverClosesAndEqualTimesDoNotDivideByZero)
{
    std::vector<PSOL_SAMPLE> standing;
    for (uint32_t i = 0; i < 600; ++i)
        standing.push_back(At(i * 100, 0.1, 0.1, 10 + 0.01 * i));
    ALTITUDE_GRID grid;
    CloseAltitudeLoops(grid, standing);
    EXPECT_EQ(+standing.back().P_UP, 10 + 0.01 * 599);

    // Two closures at the same instant: the second stretch spans 0 ms.
    std::vector<PSOL_SAMPLE> samples{At(0, 0, 0, 10), At(1000, 5, 0, 10), At(30000, 0, 0, 11), At(30000, 5, 0, 13)};
    grid.clear();
    CloseAltitudeLoops(grid, samples);
    for (const PSOL_SAMPLE& s : samples)
        EXPECT_TRUE(std::isfinite(s.P_UP));
    EXPECT_NEAR(samples[2].P_UP, 10.0, 1e-12);
    // The second closure has no time to spread over: its sample takes the whole error.
    EXPECT_NEAR(samples[3].P_UP, 10.0 - 1000.0 / 30000, 1e-12);
}

TEST(GridAltitude, WeighsTheNodesOfTheCell)
{
    ALTITUDE_GRID grid;
    grid[{1.0, 1.0}].mean = 10;
    grid[{1.5, 1.0}].mean = 20;
    grid[{1.5, 1.5}].mean = 40;
    double up = -1;
    // Exactly on a node: weight 1 there; the others weigh |dy| / |dx| (0 for the node due east).
    ASSERT_TRUE(GridAltitude(grid, 1.0, 1.0, up));
    EXPECT_NEAR(up, (10 * 1 + 20 * 1 + 40 * 1) / 3.0, 1e-12);
    // Inside the cell at (1.1, 1.2): nodes (1,1) [b/a = 0.2/0.1], (1.5,1) [0.2/0.4], (1.5,1.5) [0.3/0.4].
    ASSERT_TRUE(GridAltitude(grid, 1.1, 1.2, up));
    const double w1 = 0.2 / 0.1, w2 = 0.2 / 0.4, w3 = 0.3 / 0.4;
    EXPECT_NEAR(up, (10 * w1 + 20 * w2 + 40 * w3) / (w1 + w2 + w3), 1e-12);

    up = 7;
    EXPECT_FALSE(GridAltitude(grid, 50, 50, up)); // no node near: the altitude stays
    EXPECT_EQ(up, 7);
    std::vector<PSOL_SAMPLE> samples{At(0, 50, 50, 7)};
    ApplyGridAltitude(grid, samples);
    EXPECT_EQ(+samples[0].P_UP, 7.0);
}

} // namespace
