// Run performance: distances calibrated to the time-slip marks of every race length, the values at
// those marks, the ET prediction against a hand-built reference, launch and maximum values, the
// shift and 1:1 points, car reaction and start detection, and the distance without a race length.

#include "app/CVelloranApp.h"
#include "app/UnitSystem.h"
#include "runfile/CDRKRuns.h"
#include "tests/runfile/RunModel.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace trov::test {
namespace {

constexpr double FEET_PER_SECOND_PER_MPH = 1.466667;
constexpr int16_t PERIOD = 10;

// A vehicle that stands until its start and then accelerates at a constant rate; its speed sensor
// reads a few per cent high, so the distances only pass the marks once calibrated.
struct Drag
{
    double acceleration = 30.0;   // ft/s^2
    int32_t start = 1000;         // ms from the start of the lap
    double overRead = 1.04;

    double Mph(int64_t t) const
    {
        return overRead * acceleration * std::max<int64_t>(t - start, 0) / 1000.0 / FEET_PER_SECOND_PER_MPH;
    }
    // ms from the start to the distance, feet
    int32_t MarkTime(double feet) const
    {
        return static_cast<int32_t>(std::lround(std::sqrt(2.0 * feet / acceleration) * 1000.0));
    }
    std::vector<float> Samples(uint32_t duration) const
    {
        std::vector<float> samples;
        for (int64_t t = 0; t < duration; t += PERIOD)
            samples.push_back(static_cast<float>(Mph(t)));
        return samples;
    }
};

RunModelChannel SpeedChannel(std::vector<float> samples)
{
    return {.name = "Speed", .periodMs = PERIOD, .frequencyHz = 100, .category = DRK_CATEGORY_SPEED,
            .samples = std::move(samples)};
}

class CDRKRunPerformance : public ::testing::Test
{
protected:
    CDRKRun& MakeRun(std::vector<RunModelChannel> channels, std::vector<RunModelLap> laps, const DRK_RUN& record,
                     int raceLength, uint32_t modelCode = 0)
    {
        m_runs.reset();
        m_model = std::make_unique<RunModel>(channels, laps, std::vector<DRK_RUN>{record}, 0, modelCode);
        m_runs = std::make_unique<CDRKRuns>(m_model.get(), 4, raceLength);
        return *m_runs->GetAt(0);
    }
    CDRKRun& MakeDragRun(const Drag& drag, const DRK_RUN& record, int raceLength)
    {
        return MakeRun({SpeedChannel(drag.Samples(23000))}, {{.duration = 20000}, {.duration = 3000}}, record,
                       raceLength);
    }

    TempProgramHome m_home;
    std::unique_ptr<RunModel> m_model;
    std::unique_ptr<CDRKRuns> m_runs;
};

TEST_F(CDRKRunPerformance, DistancesPassEveryTimeSlipMarkOfEachRaceLength)
{
    const Drag drag;
    const auto at = [&drag](double feet) { return drag.MarkTime(feet); };
    struct Case
    {
        const char* what;
        int raceLength;
        std::array<int32_t, 5> marks;             // 60, 330, 660, 1000, 1320 ft fields
        std::vector<std::pair<int32_t, double>> expected; // mark time from the start, distance
    };
    const Case cases[] = {
        {"1/8 mile", 0, {at(60), at(330), at(660), 0, 0}, {{at(60), 60}, {at(330), 330}, {at(660), 660}}},
        {"1/4 mile", 1, {at(60), at(330), at(660), at(1000), at(1320)},
         {{at(60), 60}, {at(330), 330}, {at(660), 660}, {at(1000), 1000}, {at(1320), 1320}}},
        {"330 feet", 2, {at(60), at(330), 0, 0, 0}, {{at(60), 60}, {at(330), 330}}},
        {"500 feet", 3, {at(60), 0, at(500), 0, 0}, {{at(60), 60}, {at(500), 500}}},
        // Known limit: the 150-m section aims at 150 in the feet it integrates, at the 150-m time.
        {"150 m", 4, {at(60), 0, at(492.126), 0, 0}, {{at(60), 60}, {at(492.126), 150}}},
        {"race length outside 0..4 is the 1/8 mile", 9, {at(60), at(330), at(660), 0, 0},
         {{at(60), 60}, {at(330), 330}, {at(660), 660}}},
    };
    for (const Case& c : cases) {
        CDRKRun& run = MakeDragRun(drag, RunRecord(1, drag.start, c.marks), c.raceLength);
        run.ComputePerformance();
        ASSERT_EQ(2300u, run.GetDistance().size()) << c.what; // both laps of the run
        EXPECT_EQ(0.0f, run.GetDistanceAtTime(drag.start - 10)) << c.what;
        for (const auto& [mark, feet] : c.expected)
            EXPECT_NEAR(feet + 0.005, run.GetDistanceAtTime(drag.start + mark), 0.006) << c.what << " at " << feet;
        // Past the last mark the distance keeps rising with the last section's factor.
        EXPECT_GT(run.GetDistanceAtTime(19000), run.GetDistanceAtTime(18000)) << c.what;
        EXPECT_EQ(run.GetDistance().back(), run.GetDistanceAtTime(60000)) << c.what;
    }

    // Without marks no section runs: the speed is integrated as it reads.
    CDRKRun& unmarked = MakeDragRun(drag, RunRecord(1, drag.start), 0);
    unmarked.ComputePerformance();
    EXPECT_NEAR(drag.overRead * 60.0, unmarked.GetDistanceAtTime(drag.start + at(60)), 0.5);
}

TEST_F(CDRKRunPerformance, ChannelValuesAtTheTimeSlipMarks)
{
    const Drag drag;
    const auto at = [&drag](double feet) { return drag.MarkTime(feet); };
    CDRKRun& run = MakeDragRun(drag, RunRecord(1, drag.start, {at(60), at(330), at(660), at(1000), at(1320)}), 1);
    float cleared = -1, atStart = -1, at60 = -1, at330 = -1, at660 = -1, at1000 = -1, at1320 = -1;
    // Without a distance array there are no values yet.
    EXPECT_EQ(0, run.GetMeasureAtTimeSlipMarks(0, &cleared, &atStart, &at60, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0.0f, at60);

    run.ComputePerformance();
    ASSERT_EQ(1, run.GetMeasureAtTimeSlipMarks(0, &cleared, &atStart, &at60, &at330, &at660, &at1000, &at1320));
    EXPECT_EQ(0.0f, cleared);
    EXPECT_EQ(0.0f, atStart);
    const std::pair<float, double> values[] = {{at60, 60}, {at330, 330}, {at660, 660}, {at1000, 1000}, {at1320, 1320}};
    for (const auto& [value, feet] : values)
        EXPECT_NEAR(drag.Mph(drag.start + at(feet)), value, 1e-3) << feet;

    // A requested mark without its time gives nothing at all.
    m_model->GetRunRecord(0)->time1000 = 0;
    at60 = -1;
    EXPECT_EQ(0, run.GetMeasureAtTimeSlipMarks(0, &cleared, &atStart, &at60, nullptr, nullptr, &at1000, nullptr));
    EXPECT_EQ(0.0f, at60);
    EXPECT_EQ(0.0f, at1000);
    EXPECT_EQ(1, run.GetMeasureAtTimeSlipMarks(0, &cleared, &atStart, &at60, nullptr, nullptr, nullptr, nullptr));
}

// A reference table of the run's own shape (speed rising with the square root of the distance)
// predicts the time the run really took from 60 to 660 feet.
TEST_F(CDRKRunPerformance, EtPredictionAgainstAHandBuiltReference)
{
    Drag drag;
    drag.overRead = 1.0;
    std::string table;
    char line[128];
    for (int i = 0; i < 400; ++i) {
        const double t = i * 0.05;
        std::snprintf(line, sizeof line, "%d\t%f\t%f\t%f\n", i, 0.5 * drag.acceleration * t * t,
                      drag.acceleration * t / FEET_PER_SECOND_PER_MPH, 0.0);
        table += line;
    }
    std::filesystem::create_directories(m_home / "ETpred");
    m_home.Folder().WriteFile("ETpred/Hand.etp", table);
    ASSERT_TRUE(theApp.WriteEtReference("Hand"));

    const auto at = [&drag](double feet) { return drag.MarkTime(feet); };
    // The run first in the file, and the run after a lap of another run: the predicted speeds are
    // kept from the run's first sample on, as the run reads them.
    for (uint32_t lead : {0u, 5000u}) {
        std::vector<float> speeds(lead / PERIOD, 0.0f);
        const std::vector<float> run = drag.Samples(23000);
        speeds.insert(speeds.end(), run.begin(), run.end());
        std::vector<RunModelLap> laps = {{.duration = 20000}, {.duration = 3000}};
        if (lead > 0)
            laps.insert(laps.begin(), {.duration = lead, .runId = 7});
        CDRKRun& dragRun = MakeRun({SpeedChannel(speeds)}, laps,
                                   RunRecord(1, drag.start, {at(60), at(330), at(660), 0, 0}), 0);
        ASSERT_EQ(lead, dragRun.GetStart());
        dragRun.ComputePerformance();
        const DRK_RUN& record = *m_model->GetRunRecord(0);
        EXPECT_NEAR(at(660), +record.predictedEt, 20) << lead;
        EXPECT_EQ(static_cast<uint32_t>(record.predictedEt) < static_cast<uint32_t>(at(660)) ? 1 : 0,
                  +record.etPredictionPresent);
        EXPECT_NEAR(drag.Mph(drag.start + at(660)), +record.etMaxSpeed, 0.5) << lead;
        EXPECT_TRUE(dragRun.HasEtPrediction() == (record.etPredictionPresent == 1));
        // The predicted speeds follow the run up to its finish, then end.
        EXPECT_NEAR(drag.Mph(drag.start + at(330)), dragRun.GetPredictedSpeedAtTime(drag.start + at(330)), 1.0)
            << lead;
        EXPECT_EQ(0.0f, dragRun.GetPredictedSpeedAtTime(drag.start + record.predictedEt + 10)) << lead;
    }
}

TEST_F(CDRKRunPerformance, FailedOrMissingPredictionLeavesTheStoredEt)
{
    const Drag drag;
    const auto at = [&drag](double feet) { return drag.MarkTime(feet); };
    struct Case
    {
        const char* what;
        int raceLength;
        std::array<int32_t, 5> marks;
        bool removeTables;
    };
    const Case cases[] = {
        {"no reference table loads", 0, {at(60), at(330), at(660), 0, 0}, true},
        {"1/4 mile without its 1320-ft time", 1, {at(60), at(330), at(660), at(1000), 0}, false},
    };
    for (const Case& c : cases) {
        DRK_RUN record = RunRecord(1, drag.start, c.marks);
        record.predictedEt = 4321;
        CDRKRun& run = MakeDragRun(drag, record, c.raceLength);
        if (c.removeTables) {
            std::filesystem::remove_all(m_home / "ETpred");
            ASSERT_TRUE(theApp.WriteEtReference("Missing"));
        }
        run.ComputePerformance();
        EXPECT_EQ(4321, +m_model->GetRunRecord(0)->predictedEt) << c.what;
        EXPECT_EQ(0, +m_model->GetRunRecord(0)->etPredictionPresent) << c.what;
        EXPECT_NEAR(660.005, run.GetDistanceAtTime(drag.start + at(660)), 0.006) << c.what;
    }
}

// Engine figures of a 1/8-mile run with rpm, clutch, two temperatures and shaft rpm.
class EngineFigures : public CDRKRunPerformance
{
protected:
    static constexpr int32_t START = 1000;

    // Before the start the rpm dips to its lowest at 800 ms (a parabola, which the cubic fit of the
    // car reaction follows exactly); after it, 5000 rising to 9000 at the shift, 1.5 s later, then
    // 7000 rising by 200 per second. The shaft turns at 2500 per second from the start on.
    static double Rpm(int64_t t)
    {
        if (t <= START)
            return 5000.0 + (t - 800.0) * (t - 800.0) / 100.0;
        const double x = static_cast<double>(t - START);
        return x <= 1500 ? 5400.0 + 3600.0 * x / 1500.0 : 7000.0 + 0.2 * (x - 1500.0);
    }
    static double Shaft(int64_t t) { return 2.5 * std::max<int64_t>(t - START, 0); }

    std::vector<RunModelChannel> Channels() const
    {
        const Drag drag;
        std::vector<float> rpm, shaft, clutch, egt, cht;
        for (int64_t t = 0; t < 20000; t += PERIOD) {
            rpm.push_back(static_cast<float>(Rpm(t)));
            shaft.push_back(static_cast<float>(Shaft(t)));
        }
        for (int64_t t = 0; t < 20000; t += 100) {
            clutch.push_back(t >= 600 ? 5000.0f : 0.0f);
            egt.push_back(300.0f + static_cast<float>(t / 100));
            cht.push_back(200.0f);
        }
        const auto slow = [](const char* name, std::vector<float> samples) {
            return RunModelChannel{.name = name, .periodMs = 100, .frequencyHz = 10, .samples = std::move(samples)};
        };
        return {SpeedChannel(drag.Samples(20000)),
                {.name = "RPM", .samples = rpm},
                slow("CLUTCH", clutch),
                slow("EGT", egt),
                slow("CHT", cht),
                {.name = "SHAFT", .samples = shaft}};
    }
    DRK_RUN Record(int32_t start) const
    {
        const Drag drag;
        return RunRecord(1, start, {drag.MarkTime(60), drag.MarkTime(330), drag.MarkTime(660), 0, 0});
    }
};

TEST_F(EngineFigures, LaunchMaximaShiftOneToOneAndCarReaction)
{
    DRK_RUN preset = Record(START);
    preset.maxTemp2 = 123.0f; // set by the user: kept
    CDRKRun& run = MakeRun(Channels(), {{.duration = 20000}}, preset, 0);
    run.ComputePerformance();
    const DRK_RUN& record = *m_model->GetRunRecord(0);

    double launch = 0.0;
    for (int64_t t = 0; t < 700; t += PERIOD)
        launch += Rpm(t);
    EXPECT_NEAR(launch / 70.0, +record.launchRpm, 0.05);
    EXPECT_FLOAT_EQ(303.0f, +record.launchTemp1);     // mean of 300..306
    EXPECT_FLOAT_EQ(200.0f, +record.launchTemp2);

    const int32_t finish = START + Drag().MarkTime(660);
    EXPECT_FLOAT_EQ(9000.0f, +record.maxRpm);
    EXPECT_FLOAT_EQ(300.0f + static_cast<float>(finish / 100 - 1), +record.maxTemp1);
    EXPECT_FLOAT_EQ(123.0f, +record.maxTemp2);

    EXPECT_FLOAT_EQ(9000.0f, +record.shiftRpmValue);
    EXPECT_EQ(START + 1500, +record.shiftRpmTime);
    EXPECT_EQ(10 * (START + 1500), +record.timeNewShiftRpmTime);
    EXPECT_FLOAT_EQ(run.GetDistanceAtTime(START + 1500), +record.shiftRpmDistance);
    EXPECT_NEAR(33.75, +record.shiftRpmDistance, 0.5);

    // rpm 7000 + 0.2 (x - 1500) falls below the shaft's 2.5 x first at the sample of x = 2920 ms.
    EXPECT_EQ(START + 2920, +record.rpm121Time);
    EXPECT_EQ(10 * (START + 2920), +record.timeNewRpm121Time);
    EXPECT_NEAR(7284.0f, +record.rpm121Value, 0.01);
    EXPECT_FLOAT_EQ(run.GetDistanceAtTime(START + 2920), +record.rpm121Distance);

    EXPECT_EQ(200, +record.timeCarReaction);          // the fit's lowest point is at 800 ms
    EXPECT_EQ(2000, +record.timeNewCarReaction);
    EXPECT_EQ(START, +record.runStartTime);            // kept: model 0 detects only a start of 0
}

TEST_F(EngineFigures, StartDetectionByLoggerModel)
{
    struct Case
    {
        uint32_t model;
        int32_t expected;
    };
    // 18: the speed channel above 40 mph, armed from its first movement; 48: channel 2 (the
    // clutch, on from 600 ms) above 4000; others: the first movement of the speed channel.
    const Case cases[] = {{18, START}, {48, 500}, {0, START}};
    for (const Case& c : cases) {
        CDRKRun& run = MakeRun(Channels(), {{.duration = 20000}}, Record(0), 0, c.model);
        run.ComputePerformance();
        EXPECT_EQ(c.expected, +m_model->GetRunRecord(0)->runStartTime) << "model " << c.model;
    }
}

TEST_F(EngineFigures, WithoutShaftOrRpmTheirPointsStayAsTheyWere)
{
    std::vector<RunModelChannel> channels = Channels();
    channels[5].name = "AXLE";
    DRK_RUN preset = Record(START);
    preset.rpm121Time = 77;
    CDRKRun& run = MakeRun(channels, {{.duration = 20000}}, preset, 0);
    run.ComputePerformance();
    EXPECT_EQ(77, +m_model->GetRunRecord(0)->rpm121Time);
    EXPECT_EQ(START + 1500, +m_model->GetRunRecord(0)->shiftRpmTime);
}

TEST_F(CDRKRunPerformance, WithoutRaceLengthTheSpeedIsIntegratedInTheLengthUnit)
{
    const UnitSystem saved = theApp.m_unitSystem;
    theApp.m_unitSystem.SetLengthUnits(FALSE);    // km/h and metres
    std::vector<float> speeds(300, 36.0f);        // 10 m/s
    std::fill(speeds.begin() + 200, speeds.end(), 0.0f);
    CDRKRun& run = MakeRun({SpeedChannel(speeds)}, {{.duration = 3000}}, RunRecord(1), -1);
    run.ComputePerformance();
    ASSERT_EQ(300u, run.GetDistance().size());
    EXPECT_FLOAT_EQ(0.0f, run.GetDistance()[0]);
    EXPECT_NEAR(10.0f, run.GetDistanceAtTime(1000), 1e-4);
    EXPECT_NEAR(20.0f + 0.001f * 0.5f, run.GetDistanceAtTime(2500), 1e-4); // a stopped car creeps
    EXPECT_TRUE(run.GetPredictedSpeed().empty());
    theApp.m_unitSystem = saved;
}

TEST_F(CDRKRunPerformance, SavedAsEtReferenceFromItsLapsButTheLast)
{
    const Drag drag;
    const auto at = [&drag](double feet) { return drag.MarkTime(feet); };
    DRK_RUN record = RunRecord(1, drag.start, {at(60), at(330), at(660), 0, 0});
    std::strncpy(record.runName, "Final", sizeof record.runName);
    CDRKRun& run = MakeDragRun(drag, record, 0);
    std::strncpy(m_model->GetDescription().testName, "Spring", sizeof m_model->GetDescription().testName);
    EXPECT_FALSE(run.SaveAsEtReference(660)) << "no distances yet";
    run.ComputePerformance();
    ASSERT_TRUE(run.SaveAsEtReference(660));
    const std::string saved = m_home.Folder().ReadFile("ETpred/Final_Spring.etp");
    EXPECT_EQ(2000, std::count(saved.begin(), saved.end(), '\n'));   // 20000 ms of the first lap

    // A run of one lap has nothing before its last lap.
    CDRKRun& single = MakeRun({SpeedChannel(drag.Samples(20000))}, {{.duration = 20000}}, record, 0);
    single.ComputePerformance();
    EXPECT_FALSE(single.SaveAsEtReference(660));
}

} // namespace
} // namespace trov::test
