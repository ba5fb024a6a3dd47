#include "gps/CDATFileParser.h"
#include "gps/CGPSDataManager.h"
#include "gps/CGPSRun.h"
#include "gps/CGPSTrackProcessor.h"
#include "tests/support/ReceiverLogWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace trov::test;

constexpr double PI = 3.141592653589793;

// Processes one simulated segment the way the manager does.
std::unique_ptr<CGPSRun> Process(const std::vector<ReceiverSolution>& solutions)
{
    GPS_RAW_SEGMENT_LIST segments;
    CDATFileParser::ParseRrk(BuildReceiverLog({solutions}), segments);
    auto run = std::make_unique<CGPSRun>(256);
    const GPS_FIT_PARAMS params;
    CGPSTrackProcessor(&segments[0], run.get(), &params, CGPSDataManager::ComputeReferencePosition(segments)).Run();
    return run;
}

double SecondsOf(const PSOL_SAMPLE& s, uint32_t startClock = 0) { return (s.masterClk_ms - startClock) / 1000.0; }

struct Worst
{
    double error = 0;
    double at = 0;
    void Take(double e, double t)
    {
        if (std::fabs(e) > std::fabs(error)) {
            error = e;
            at = t;
        }
    }
};

TEST(CGPSTrackProcessor, DragRunFollowsTheSpeedProfile)
{
    const SimulatedDragRun drag;
    const auto run = Process(SimulateSolutions([&drag](double t) { return drag.At(t); }, drag.EndTime(), {}));
    const std::vector<PSOL_SAMPLE>& samples = run->Samples();
    ASSERT_EQ(samples.size(), 2 * run->RawSamples().size()); // upsampled by two
    const double finish = drag.FinishTime();
    const double stop = drag.StopTime();

    Worst speed, distance, longitudinal, lateral, turn, heading;
    for (const PSOL_SAMPLE& s : samples) {
        const double t = SecondsOf(s);
        // Near the launch, the finish line and the stop the acceleration steps; the fits round it.
        const bool nearStep = std::fabs(t - drag.standSeconds) < 0.3 || std::fabs(t - finish) < 0.3
            || std::fabs(t - stop) < 0.3;
        if (!nearStep)
            speed.Take(s.Vel - drag.SpeedAt(t), t);
        lateral.Take(s.ACC_T, t);
        if (drag.SpeedAt(t) > 3)
            turn.Take(s.Omega, t);
        if (t > finish + 0.5)
            continue; // the distance is checked to the finish line
        distance.Take(s.Distanza - drag.DistanceAt(t), t);
        // Accelerations away from the launch and braking steps, which the window smooths.
        if (t > drag.standSeconds + 0.5 && t < finish - 0.5)
            longitudinal.Take(s.ACC_L - drag.AccelerationAt(t), t);
        if (drag.SpeedAt(t) > 3)
            heading.Take(s.heading - drag.azimuth, t);
    }
    EXPECT_LT(std::fabs(speed.error), 0.02) << "at " << speed.at;
    // The distance sums speed times step at each sample's own speed: half a step ahead of the
    // integral at most, about 1.4 m at the finish line's 56 m/s and 50 ms steps.
    EXPECT_LT(std::fabs(distance.error), 1.5) << "at " << distance.at;
    EXPECT_LT(std::fabs(longitudinal.error), 0.08) << "at " << longitudinal.at;
    EXPECT_LT(std::fabs(lateral.error), 0.05) << "at " << lateral.at;
    EXPECT_LT(std::fabs(turn.error), 0.01) << "at " << turn.at;
    EXPECT_LT(std::fabs(heading.error), 0.001) << "at " << heading.at;

    // Braking shows as a negative longitudinal acceleration; standing still as 0.
    for (const PSOL_SAMPLE& s : samples) {
        const double t = SecondsOf(s);
        if (t > finish + 0.5 && t < stop - 1.0)
            EXPECT_NEAR(s.ACC_L, -drag.braking, 0.1) << t;
        if (t < drag.standSeconds - 0.5 || t > stop + 0.5) {
            EXPECT_EQ(+s.ACC_L, 0.0) << t;
            EXPECT_EQ(+s.heading, 0.0) << t;
            EXPECT_EQ(+s.Pendenza, 0.0) << t;
        }
    }
    const double finalDistance = samples.back().Distanza;
    EXPECT_NEAR(finalDistance, drag.DistanceAt(drag.EndTime()), 2.0);
}

// Straight lines at constant velocity: heading, slope, speed and distance, no turn, no acceleration.
TEST(CGPSTrackProcessor, ConstantVelocityLines)
{
    struct Case
    {
        const char* what;
        double vEast, vNorth, vUp;
        double heading, slope, speed;
    };
    const Case cases[] = {
        {"north", 0, 10, 0, 0, 0, 10},
        {"south", 0, -10, 0, PI, 0, 10},
        {"east", 10, 0, 0, PI / 2, 0, 10},
        {"west", -10, 0, 0, PI / 2, 0, 10},
        {"climbing", 0, 4, 3, 0, std::atan2(3.0, 4.0), 5},
        {"slow", 1, 1, 0, 0, 0, std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        const auto motion = [&c](double t) {
            return LocalMotion{c.vEast * t, c.vNorth * t, c.vUp * t, c.vEast, c.vNorth, c.vUp};
        };
        const auto run = Process(SimulateSolutions(motion, 6.0, {}));
        const std::vector<PSOL_SAMPLE>& samples = run->Samples();
        ASSERT_EQ(samples.size(), 122u) << c.what;
        for (size_t i = 0; i < samples.size(); ++i) {
            const PSOL_SAMPLE& s = samples[i];
            EXPECT_NEAR(s.heading, c.heading, 2e-3) << c.what << i;
            EXPECT_NEAR(s.Pendenza, c.slope, 2e-3) << c.what << i;
            EXPECT_NEAR(s.Vel, c.speed, 0.01) << c.what << i;
            EXPECT_NEAR(s.Omega, 0, 1e-3) << c.what << i;
            EXPECT_NEAR(s.ACC_L, 0, 0.01) << c.what << i;
            EXPECT_NEAR(s.ACC_T, 0, 0.01) << c.what << i;
            const double distance = c.speed * 0.05 * static_cast<double>(i + 1); // a step of 50 ms each
            EXPECT_NEAR(s.Distanza, distance, 0.01 + 0.005 * distance) << c.what << i;
        }
    }
}

TEST(CGPSTrackProcessor, ClockwiseBendTurnsRight)
{
    // A circle driven clockwise seen from above at 20 m/s, radius 100 m.
    const double radius = 100, speed = 20, rate = speed / radius;
    const auto motion = [=](double t) {
        const double a = rate * t; // angle from north, clockwise
        return LocalMotion{radius * (1 - std::cos(a)), radius * std::sin(a), 0, speed * std::sin(a),
                           speed * std::cos(a), 0};
    };
    const auto run = Process(SimulateSolutions(motion, 10.0, {}));
    for (const PSOL_SAMPLE& s : run->Samples()) {
        const double t = SecondsOf(s);
        if (t < 0.5 || t > 9.5)
            continue;
        EXPECT_NEAR(s.Omega, rate, 0.005) << t;
        EXPECT_NEAR(s.ACC_T, speed * speed / radius, 0.05) << t;
        EXPECT_NEAR(s.ACC_L, 0, 0.05) << t;
        EXPECT_NEAR(s.Vel, speed, 0.02) << t;
    }
    const GPS_BOUNDS& b = run->GetBounds();
    // Two radians of the circle, and the last solution upsampled 50 ms beyond: 100 (1 - cos 2.01) m
    // east and 100 m north of the start at most.
    EXPECT_NEAR(b.maxEast - b.minEast, radius * (1 - std::cos(2.01)), 0.1);
    EXPECT_NEAR(b.maxNorth - b.minNorth, radius, 0.1);
}

TEST(CGPSTrackProcessor, SegmentsWithoutThreeDimensionalFixes)
{
    // No samples at all.
    {
        const auto run = Process({});
        EXPECT_TRUE(run->Samples().empty());
        EXPECT_EQ(+run->GetProvRecord().sampleCount, 0u);
        EXPECT_EQ(run->GetSamplePeriod(), 125);
    }
    // Only 2-D fixes: every sample holds the first 2-D position, at rest.
    {
        SolutionOptions options;
        options.fix = 2;
        const auto motion = [](double t) { return LocalMotion{3 + 10 * t, 0, 0, 10, 0, 0}; };
        const auto run = Process(SimulateSolutions(motion, 2.0, options));
        const GPS_VECTOR3 firstFix = run->GetFirstFixPosition();
        ASSERT_EQ(run->Samples().size(), 21u);
        for (const PSOL_SAMPLE& s : run->Samples()) {
            EXPECT_EQ(+s.P_EAST, firstFix.x);
            EXPECT_EQ(+s.P_NORTH, firstFix.y);
            EXPECT_EQ(+s.V_EAST, 0.0);
            EXPECT_EQ(+s.Vel, 0.0);
            EXPECT_EQ(+s.Distanza, 0.0);
        }
        // The reference is the 2-D mean, so the first 2-D sample lies 10 m west of it.
        EXPECT_NEAR(firstFix.x, -10, 0.02);
    }
    // A first sample without a fix and a later 3-D one: the first-fix position is the 3-D sample's.
    {
        std::vector<ReceiverSolution> solutions =
            SimulateSolutions([](double t) { return LocalMotion{20 * t, 0, 0, 20, 0, 0}; }, 2.0, {});
        solutions[0].fix = 0;
        solutions[1].fix = 2;
        const auto run = Process(solutions);
        // Processed samples 2 and 3 come from the first 3-D solution, 2 at its own time.
        EXPECT_NEAR(run->GetFirstFixPosition().x, run->Samples()[2].P_EAST, 0.02);
        EXPECT_EQ(+run->Samples()[0].P_EAST, run->GetFirstFixPosition().x);
        EXPECT_EQ(+run->Samples()[1].P_EAST, run->GetFirstFixPosition().x);
    }
}

} // namespace
