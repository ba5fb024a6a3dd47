// Runs of a run file: the lap range, start and duration of a run, its records completed on
// construction, the distance arrays, the channels computed over a run's samples, and the figures
// a full open leaves in the runs, which a recomputation must reproduce.

#include "app/CVelloranApp.h"
#include "app/UnitSystem.h"
#include "channels/CConversioneSensori.h"
#include "runfile/CDRKRuns.h"
#include "runfile/CDRKTratti.h"
#include "tests/runfile/RunFileFixture.h"
#include "tests/runfile/RunModel.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace trov::test {
namespace {

// Each test gets its own temporary program home. The fixture also puts back theApp's unit system
// as it was when the fixture was built, because the channel test switches its length units.
class CDRKRuns_ : public ::testing::Test
{
protected:
    void TearDown() override { theApp.m_unitSystem = m_savedUnits; }

    TempProgramHome m_home;
    // This is initialized at construction, before the test body runs, so it holds the units that a
    // test is about to change.
    const UnitSystem m_savedUnits = theApp.m_unitSystem;
};

TEST_F(CDRKRuns_, LapRangeStartDurationAndCompletedRecord)
{
    DRK_RUN record = RunRecord(7, 0, {987, 0, 0, 0, 0});
    record.timeNew0330 = 55; // set: kept
    record.time0330 = 3000;
    // Laps 0 and 1 carry the default runId and fall to the first run. Laps 2 to 4 carry 7 and form
    // the second run, so it starts at 1000 + 1100 = 2100 ms and lasts 1200 + 1300 + 1400 = 3900
    // ms. Lap 5 carries 9, which no run record matches, so it stays out of that run's range.
    RunModel model({}, {{.duration = 1000}, {.duration = 1100}, {.duration = 1200, .runId = 7},
                        {.duration = 1300, .runId = 7}, {.duration = 1400, .runId = 7}, {.duration = 1500, .runId = 9}},
                   {RunRecord(1), record});
    CDRKRuns runs(&model, 4, 0);
    ASSERT_EQ(2, runs.GetCount());
    const CDRKRun& run = *runs.GetAt(1);
    EXPECT_EQ(2, run.GetFirstLap());
    EXPECT_EQ(4, run.GetLastLap());
    EXPECT_EQ(3, run.GetLapCount());
    EXPECT_EQ(2100u, run.GetStart());
    EXPECT_EQ(3900u, run.GetDuration());
    // Construction completes the model's run records. The unset timeNew0060 is filled with 9870
    // from the 987 given to RunRecord. timeNew0330, already set to 55, keeps its value even though
    // time0330 holds 3000.
    EXPECT_EQ(9870, +model.GetRunRecord(1)->timeNew0060);
    EXPECT_EQ(55, +model.GetRunRecord(1)->timeNew0330);
    EXPECT_EQ(2, runs.GetAt(0)->GetLapCount());
    // An index outside 0 to count - 1, whether negative or past the end, gives nullptr.
    EXPECT_EQ(nullptr, runs.GetAt(-1));
    EXPECT_EQ(nullptr, runs.GetAt(2));
}

TEST_F(CDRKRuns_, WindowAndCursorMoves)
{
    // The three laps of one run span 10000 + 12000 + 11000 = 33000 ms, which bounds every window
    // move below.
    RunModel model({}, {{.duration = 10000}, {.duration = 12000}, {.duration = 11000}}, {RunRecord(1)});
    // Built with 4, the collection gives the run one segment to move; the collection built with 0
    // further down gives none.
    CDRKRuns runs(&model, 4, 0);
    CDRKRun& run = *runs.GetAt(0);
    ASSERT_EQ(1, run.GetSegments()->GetCount());
    enum Move { Start, Duration, Cursor, Forward, Back };
    // Each step is one move: value is the argument of the call, and the other fields are the
    // window start, window length and cursor fraction expected after it.
    struct Step
    {
        Move move;
        double value;
        uint32_t start;
        uint32_t length;
        float cursor;
    };
    // The window never leaves the file's 33000 ms; the cursor stays inside the window.
    const Step steps[] = {
        {Duration, 50000, 0, 33000, 0.0f},
        {Duration, 5000, 0, 5000, 0.0f},
        {Start, 30000, 28000, 5000, 0.0f},
        {Cursor, 1.5, 28000, 5000, 1.0f},
        {Cursor, -0.2, 28000, 5000, 0.0f},
        {Cursor, 0.5, 28000, 5000, 0.5f},
        {Forward, 10, 28000, 5000, 0.502f},
        {Back, 3000, 28000, 5000, 0.0f},
        {Start, 1000, 1000, 5000, 0.0f},
    };
    // Traced through the table: a 50000 ms duration is cut to the file's 33000. A start of 30000
    // with a 5000 ms window is pulled back to 33000 - 5000 = 28000. Fractions 1.5 and -0.2 clamp
    // to 1 and 0. Forward 10 ms from 0.5 adds 10 / 5000 = 0.002. Back 3000 ms from 0.502, which is
    // 2510 ms into the window, stops at 0.
    for (const Step& step : steps) {
        switch (step.move) {
        case Start: run.SetSegmentStart(static_cast<uint32_t>(step.value), 0); break;
        case Duration: run.SetSegmentDuration(static_cast<uint32_t>(step.value), 0); break;
        case Cursor: run.SetCursorFraction(static_cast<float>(step.value), 0); break;
        case Forward: run.MoveCursorForward(static_cast<uint32_t>(step.value), 0); break;
        case Back: run.MoveCursorBack(static_cast<uint32_t>(step.value), 0); break;
        }
        // The move streams as its enum number; together with the value, it names the failing step.
        EXPECT_EQ(step.start, run.GetWindowStartTime(0)) << step.move << " " << step.value;
        EXPECT_EQ(step.length, run.GetWindowLength(0)) << step.move << " " << step.value;
        EXPECT_FLOAT_EQ(step.cursor, run.GetCursorFraction(0)) << step.move << " " << step.value;
    }

    // Segment numbers wrap as unsigned 16-bit values over the run's segments.
    ASSERT_TRUE(run.GetSegments()->AddSegment(0, 2000, 0.0f, 0.0f, 1.0f));
    // With two segments, 5 selects segment 1 (5 mod 2). Likewise 65537 truncates to 1, and -1
    // becomes 65535, which also lands on 1. 65536 truncates to 0, whose cursor is still the 0 the
    // table left.
    run.SetCursorFraction(0.25f, 5);
    EXPECT_FLOAT_EQ(0.25f, run.GetCursorFraction(1));
    EXPECT_FLOAT_EQ(0.25f, run.GetCursorFraction(65537));
    EXPECT_FLOAT_EQ(0.25f, run.GetCursorFraction(-1));
    EXPECT_FLOAT_EQ(0.0f, run.GetCursorFraction(65536));

    // Collections of other file types start without segments: nothing moves, nothing is read.
    CDRKRuns bare(&model, 0, 0);
    CDRKRun& plain = *bare.GetAt(0);
    EXPECT_EQ(0, plain.GetSegments()->GetCount());
    plain.SetSegmentDuration(1000, 0);
    plain.MoveCursorForward(10, 3);
    EXPECT_EQ(0u, plain.GetWindowStartTime(0));
    EXPECT_EQ(0.0f, plain.GetCursorFraction(0));
}

TEST_F(CDRKRuns_, RunSegmentsFollowTheChannelSet)
{
    TempFolder folder;
    // The version 600 sample file is opened in full; each run's segments hold one measure per
    // channel of the model.
    const std::string path = WriteRunFile(folder, "Set.drk", SampleRunFile(600));
    CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = -1;
    ASSERT_EQ(1, model.OpenRunFile(path.c_str(), 1, 1, 1, &result, 4, 0, 0)) << result;
    const CDRKTratto* window = model.GetRuns()->GetAt(1)->GetSegments()->GetAt(0);
    // The three measures are the sample file's two logged channels and its math channel.
    // RemoveMathChannels drops the math channel from the model and, as checked next, from the
    // run's segment too.
    ASSERT_EQ(3, window->GetMeasureCount());
    model.RemoveMathChannels();
    EXPECT_EQ(2, model.GetRuns()->GetAt(1)->GetSegments()->GetAt(0)->GetMeasureCount());
}

TEST_F(CDRKRuns_, DistanceArraysAndTheirBounds)
{
    RunModel model({}, {{.duration = 1000}}, {RunRecord(1)});
    CDRKRuns runs(&model, 4, 0);
    CDRKRun& run = *runs.GetAt(0);
    // A count of 1 and a period of 0 are both refused, and a refused call leaves no array.
    EXPECT_FALSE(run.AllocDistance(1, 10.0f));
    EXPECT_FALSE(run.AllocDistance(5, 0.0f));
    EXPECT_TRUE(run.GetDistance().empty());
    // Without a distance array the period reads 1000, and lookups at any time give 0.
    EXPECT_EQ(1000.0f, run.GetDistancePeriod());
    EXPECT_EQ(0.0f, run.GetDistanceAtTime(10));
    EXPECT_EQ(0.0f, run.GetPredictedSpeedAtTime(10));
    ASSERT_TRUE(run.AllocDistance(4, 10.0f));
    EXPECT_EQ(std::vector<float>(4, 0.0f), run.GetDistance());
    EXPECT_EQ(10.0f, run.GetDistancePeriod());
    // Freeing returns the period to 1000, the value of the unallocated state.
    run.FreeDistance();
    EXPECT_EQ(1000.0f, run.GetDistancePeriod());
    EXPECT_TRUE(run.AllocPredictedSpeed(3));
    EXPECT_EQ(3u, run.GetPredictedSpeed().size());
}

// The first logged channel of sensor code 77 is the source; each run writes its own samples only.
TEST_F(CDRKRuns_, ChannelsComputedOverEachRunsSamples)
{
    // Kilometres per hour make the shaft-speed figures below come out in km/h; the fixture
    // restores the units.
    theApp.m_unitSystem.SetLengthUnits(FALSE); // km/h
    std::vector<float> source;
    for (int i = 0; i < 40; ++i)
        source.push_back(6000.0f + 60.0f * static_cast<float>(i));
    const auto channels = [&source](float divisor) {
        return std::vector<RunModelChannel>{
            {.name = "Other", .sensorCode = 77, .samples = std::vector<float>(40, 1.0f)},
            {.name = "Shaft", .sensorCode = 77, .param0 = divisor, .samples = source},
            {.name = "Out", .samples = std::vector<float>(40, -5.0f)}};
    };
    // Both runs' channels start from "Other", the first source: make it the real one.
    std::vector<RunModelChannel> model1 = channels(2.0f);
    std::swap(model1[0], model1[1]);
    DRK_RUN geared = RunRecord(2);
    geared.driveNumber = 60;
    geared.drivenNumber = 20;
    geared.wheelCirc = 1500.0f;
    // Two laps of 200 ms at 10 ms per sample give 20 samples each: indices 0 to 19 belong to run
    // 1, and 20 to 39 to the geared run 2.
    RunModel model(model1, {{.duration = 200, .runId = 1}, {.duration = 200, .runId = 2}}, {RunRecord(1), geared});
    CDRKRuns runs(&model, 4, 0);
    const float* out = model.GetFloatSamples(2);

    ASSERT_TRUE(runs.ComputeScaledChannel(2));
    // 6000 / 2 = 3000, and the last sample is (6000 + 60 * 39) / 2.
    EXPECT_FLOAT_EQ(3000.0f, out[0]);
    EXPECT_FLOAT_EQ(3000.0f + 30.0f * 39, out[39]);

    // No teeth and no wheel in the first run: 18/80 and 1524 mm; 6000 rpm is 123.444 km/h.
    ASSERT_TRUE(runs.ComputeShaftSpeedChannel(2));
    // Worked: 6000 rpm × 18/80 = 1350 wheel rpm; × 1.524 m = 2057.4 m/min; × 0.06 = 123.444 km/h.
    EXPECT_NEAR(123.444f, out[0], 1e-3);
    // In run 2, 20 driven over 60 drive teeth and a 1500 mm wheel give 0.03 km/h per shaft rpm, so
    // 7500 rpm at index 25 is 225 km/h.
    EXPECT_NEAR(3.6 * 1500 * (source[25] / 60000.0 * 20) / 60, out[25], 1e-3);

    // 60 rpm more per 10-ms sample, in g; the first sample of each run is 0 before the smoothing.
    ASSERT_TRUE(runs.ComputeAccelerationChannel(2));
    // 60 rpm more per 10 ms is 100 rev/s². By the 20/60 ratio that is 33.3 rev/s² at the wheel,
    // which times 1.5 m is 50 m/s², about 5.099 g.
    const double g = 1500 * (20 * 0.016666668) * 0.101973176 / (10.0 * 60) * 60;
    EXPECT_NEAR(g, out[25], 1e-4);
    EXPECT_EQ(0.0f, out[20]);
    // The expected 2g/3 equals the mean of 0, g and g, the values at indices 20 to 22.
    EXPECT_NEAR(2.0 * g / 3.0, out[21], 1e-4);
    EXPECT_NEAR(0.0f, out[19], 1e-4) << "the first run has no teeth: no ratio, no acceleration";

    // A divisor of 0 gives 0, never infinities.
    model.GetMeasureRecord(0)->params[0] = 0.0f;
    ASSERT_TRUE(runs.ComputeScaledChannel(2));
    // Index 5 lies in run 1 and index 30 in run 2, so both runs give 0.
    EXPECT_EQ(0.0f, out[5]);
    EXPECT_EQ(0.0f, out[30]);

    // 3 is one past the three channels and -1 is negative; both are refused.
    EXPECT_FALSE(runs.ComputeScaledChannel(3));
    EXPECT_FALSE(runs.ComputeScaledChannel(-1));
    model.GetMeasureRecord(0)->sensorCode = 1;
    model.GetMeasureRecord(1)->sensorCode = 1;
    EXPECT_FALSE(runs.ComputeShaftSpeedChannel(2)) << "no source";
}

// A written file opened in full: its runs hold distances, predicted speeds, figures and split
// tables, and recomputing them from the loaded file gives the very same values.
TEST_F(CDRKRuns_, CacheEqualsRecomputation)
{
    TempFolder folder;
    RunFileContent content = SampleRunFile(600);
    RunFileChannel speed = content.channels[0];
    RunFileChannel rpm = content.channels[1];
    speed.rateCode = rpm.rateCode = 5; // 100 Hz
    speed.rawSamples.clear();
    rpm.rawSamples.clear();
    for (int t = 0; t < 38000; t += 10) {
        // moving stays 0 for the first 1000 ms of each 23000 ms cycle and then climbs. Run 1's
        // laps of 20000 + 3000 ms end at 23000, where the cycle and run 2 begin, so both runs
        // start standing. The 3800 samples cover the laps' 38000 ms.
        const int moving = std::max(0, (t % 23000) - 1000);
        speed.rawSamples.push_back(static_cast<uint16_t>(std::lround(30.0 * moving / 1000 / 1.466667)));
        rpm.rawSamples.push_back(static_cast<uint16_t>(5000 + (moving % 1500) * 2 + std::abs(800 - t % 23000)));
    }
    content.channels = {speed, rpm};
    content.laps = {{.duration = 20000, .runId = 1, .splits = {5000, 12000}},
                    {.duration = 3000, .runId = 1, .splits = {1000}},
                    {.duration = 15000, .runId = 2, .splits = {4000}}};
    for (DRK_RUN& record : content.runs) {
        record.runStartTime = 1000;
        record.time0060 = 2000;
        record.time0330 = 4690;
        record.time0660 = 6633;
    }
    content.deviceModel = 0;
    const std::string path = WriteRunFile(folder, "Cache.drk", content);

    CConversioneSensori converter(&theApp.m_unitSystem, nullptr);
    CDRK model(&converter, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = -1;
    // Opened with the converter, so the figures in the run records come from converted channel
    // values.
    ASSERT_EQ(1, model.OpenRunFile(path.c_str(), 1, 1, 0, &result, 4, 0, 0)) << result;
    ASSERT_EQ(2, model.GetRuns()->GetCount());

    struct Snapshot
    {
        std::vector<float> distance;
        std::vector<float> predicted;
        std::vector<SPLIT_SECTOR> sectors;
        DRK_RUN record;
    };
    // Each run's arrays come from the collection passed in, but its record comes from the model,
    // which holds the records for both collections.
    const auto take = [&model](const CDRKRuns& runs) {
        std::vector<Snapshot> all;
        for (int r = 0; r < runs.GetCount(); ++r) {
            const CDRKRun& run = *runs.GetAt(r);
            all.push_back({run.GetDistance(), run.GetPredictedSpeed(), run.GetSectorRecords(), *model.GetRunRecord(r)});
        }
        return all;
    };
    // This snapshot must be taken before fresh is built. Constructing a CDRKRuns completes the
    // model's records, as the first test shows, and ComputeAllPerformance rewrites them.
    const std::vector<Snapshot> cached = take(*model.GetRuns());
    ASSERT_FALSE(cached[0].distance.empty());
    EXPECT_NE(0.0f, +cached[0].record.maxRpm) << "figures come from converted channels";
    EXPECT_NE(1000, +cached[0].record.timeCarReaction) << "the reaction comes from the rpm, not from zeros";

    CDRKRuns fresh(&model, 4, 0);
    fresh.ComputeAllPerformance();
    const std::vector<Snapshot> recomputed = take(fresh);
    for (size_t r = 0; r < cached.size(); ++r) {
        EXPECT_EQ(cached[r].distance, recomputed[r].distance) << r;
        EXPECT_EQ(cached[r].predicted, recomputed[r].predicted) << r;
        // The comparison is byte for byte, so every field of the record must come out identical,
        // not just the fields checked above.
        EXPECT_EQ(0, std::memcmp(&cached[r].record, &recomputed[r].record, sizeof(DRK_RUN))) << r;
        ASSERT_EQ(cached[r].sectors.size(), recomputed[r].sectors.size()) << r;
        for (size_t s = 0; s < cached[r].sectors.size(); ++s) {
            EXPECT_EQ(cached[r].sectors[s].sector, recomputed[r].sectors[s].sector) << r << " " << s;
            EXPECT_EQ(cached[r].sectors[s].sectorDifference, recomputed[r].sectors[s].sectorDifference) << r << " " << s;
        }
    }
}

} // namespace
} // namespace trov::test
