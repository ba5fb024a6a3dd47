/*
 * Drives CGPSDataManager from receiver log to track file and resampled channels. ReadRrkFile must
 * come first: it stores the raw segments that BuildGpkFile merges onto the given run start clocks,
 * processes into the run with the given id, writes to the track file and releases, so
 * GetRawSegments returns null afterwards. FindRun returns the processed run, ResampleRun fills its
 * channels on a time base for GetRunChannels, and LoadGpkFile reads a written track file back into
 * a fresh manager. Other tests cover which segments each run start takes, empty logs, the
 * reference position choice and each failure's exception code.
 */
#include "gps/CGPSDataManager.h"
#include "gps/CGpkFile.h"
#include "gps/CParserException.h"
#include "tests/support/ReceiverLogWriter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

using namespace trov::test;

// Receiver solutions sampled from the simulated drag run from time 0 to its end, with clocks
// beginning at startClock.
std::vector<ReceiverSolution> DragSolutions(const SimulatedDragRun& drag, uint32_t startClock = 0)
{
    SolutionOptions options;
    options.startClock = startClock;
    return SimulateSolutions([&drag](double t) { return drag.At(t); }, drag.EndTime(), options);
}

// Processed sample count of a segment alone, through a manager of its own.
size_t ProcessedCount(const std::vector<ReceiverSolution>& segment, const TempFolder& folder)
{
    folder.WriteFile("alone.rrk", BuildReceiverLog({segment}));
    CGPSDataManager manager;
    manager.ReadRrkFile(folder / "alone.rrk");
    manager.BuildGpkFile(folder / "alone.gpk", 0, {0});
    return manager.FindRun(0)->Samples().size();
}

TEST(CGPSDataManager, ReceiverLogToTrackFileAndChannels)
{
    TempFolder folder;
    const SimulatedDragRun drag;
    const std::string rrk = folder / "run.rrk", gpk = folder / "run.gpk";
    folder.WriteFile("run.rrk", BuildReceiverLog({DragSolutions(drag)}));
    ASSERT_TRUE(CGPSDataManager::FileExists(rrk));
    EXPECT_FALSE(CGPSDataManager::FileExists(gpk));
    EXPECT_FALSE(CGPSDataManager::FileExists(folder.Path()));

    CGPSDataManager manager;
    manager.ReadRrkFile(rrk);
    ASSERT_NE(manager.GetRawSegments(), nullptr);
    manager.BuildGpkFile(gpk, 2, {0});
    EXPECT_EQ(manager.GetRawSegments(), nullptr); // freed by the merge
    ASSERT_TRUE(CGPSDataManager::FileExists(gpk));
    const CGPSRun* merged = manager.FindRun(2);
    ASSERT_NE(merged, nullptr);
    // The test expects 96 bytes plus 144 per processed sample; a run with no samples gives the 96
    // alone, as a later test checks.
    EXPECT_EQ(std::filesystem::file_size(gpk), 96 + 144 * merged->Samples().size());

    // The run file's time base: 10 samples a second for 20 s.
    const GPS_TIMEBASE base{10, 200, 0};
    // Run 7 was never built, so resampling fails and it has no channels.
    EXPECT_FALSE(manager.ResampleRun(7, base));
    EXPECT_EQ(manager.GetRunChannels(7), nullptr);
    ASSERT_TRUE(manager.ResampleRun(2, base));
    ASSERT_NE(manager.GetRunChannels(2), nullptr);
    const GPS_CHANNEL_MAP& channels = *manager.GetRunChannels(2);
    // One channel per resampled quantity, each with one value per time-base point, 200 here.
    ASSERT_EQ(channels.size(), 7u);
    const std::vector<float>& speed = channels.at(GPS_KEY_SPEED);
    ASSERT_EQ(speed.size(), 200u);
    for (size_t i = 0; i < speed.size(); ++i) {
        const double t = 0.1 * static_cast<double>(i);
        // Within 0.3 s of the launch, the finish and the stop the simulated acceleration steps and
        // the fitted speed rounds it off, so speed is checked only away from them.
        const bool nearStep = std::fabs(t - drag.standSeconds) < 0.3 || std::fabs(t - drag.FinishTime()) < 0.3
            || std::fabs(t - drag.StopTime()) < 0.3;
        if (!nearStep)
            EXPECT_NEAR(speed[i], drag.SpeedAt(t), 0.02) << t;
        EXPECT_EQ(channels.at(GPS_KEY_NSAT)[i], 9.0f) << t;
        // Longitudinal acceleration and heading are checked only while accelerating, half a second
        // clear of the launch and the finish.
        if (t > drag.standSeconds + 0.5 && t < drag.FinishTime() - 0.5) {
            EXPECT_NEAR(channels.at(GPS_KEY_LON_ACC)[i], drag.AccelerationAt(t), 0.08) << t;
            EXPECT_NEAR(channels.at(GPS_KEY_HEADING)[i], drag.azimuth, 0.001) << t;
        }
    }

    // A later load reads the track file back as it was written.
    CGPSDataManager later;
    later.LoadGpkFile(gpk, 2);
    const CGPSRun* read = later.FindRun(2);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Samples().size(), merged->Samples().size());
    // The samples must match byte for byte, so every field survives the write and the read.
    EXPECT_EQ(std::memcmp(read->Samples().data(), merged->Samples().data(),
                          merged->Samples().size() * sizeof(PSOL_SAMPLE)), 0);
    ASSERT_TRUE(later.ResampleRun(2, base));
    // Resampling the loaded run gives channels equal to those of the run built in memory.
    EXPECT_EQ(*later.GetRunChannels(2), channels);
}

TEST(CGPSDataManager, SegmentsMergeOntoTheRunStarts)
{
    TempFolder folder;
    SimulatedDragRun short1;
    short1.trackLength = 100;
    SimulatedDragRun short2 = short1;
    short2.standSeconds = 1;
    const std::vector<ReceiverSolution> first = DragSolutions(short1), second = DragSolutions(short2);
    const size_t firstCount = ProcessedCount(first, folder), secondCount = ProcessedCount(second, folder);
    // The log holds three segments: first, second, then first again.
    folder.WriteFile("run.rrk", BuildReceiverLog({first, second, first}));

    struct Case
    {
        const char* what;
        std::vector<uint32_t> starts;
        size_t expected;
    };
    // Starts pair with segments in order: with {0, 30000} the second segment is shifted to 30000,
    // a fourth start beyond the three segments adds nothing, and no start merges no segment,
    // leaving run 0 empty.
    const Case cases[] = {
        {"one run: the first segment only", {0}, firstCount},
        {"two runs", {0, 30000}, firstCount + secondCount},
        {"more runs than segments", {0, 30000, 60000, 90000}, 2 * firstCount + secondCount},
        {"no run", {}, 0},
    };
    for (const Case& c : cases) {
        CGPSDataManager manager;
        manager.ReadRrkFile(folder / "run.rrk");
        manager.BuildGpkFile(folder / "run.gpk", 0, c.starts);
        const std::vector<PSOL_SAMPLE>& merged = manager.FindRun(0)->Samples();
        ASSERT_EQ(merged.size(), c.expected) << c.what;
        EXPECT_EQ(+manager.FindRun(0)->GetProvRecord().sampleCount, c.expected) << c.what;
        if (c.starts.size() >= 2) {
            // The second segment's clocks are shifted by the second run's start.
            EXPECT_EQ(+merged[firstCount].masterClk_ms, 30000u) << c.what;
            // The first piece's last processed sample is 50 ms after its last solution, since
            // processing doubles the rate and adds one step past the end; its start of 0 leaves it
            // unshifted.
            EXPECT_EQ(+merged[firstCount - 1].masterClk_ms, first.back().masterClk_ms + 50) << c.what;
        }
    }
}

TEST(CGPSDataManager, LogsWithoutProcessedSamplesStillWriteATrackFile)
{
    TempFolder folder;
    folder.WriteFile("run.rrk", BuildReceiverLog({{}, {}}));
    CGPSDataManager manager;
    manager.ReadRrkFile(folder / "run.rrk");
    manager.BuildGpkFile(folder / "run.gpk", 1, {0, 1000});
    EXPECT_EQ(std::filesystem::file_size(folder / "run.gpk"), 96u);
    // A run without samples cannot be resampled, so ResampleRun returns false.
    EXPECT_FALSE(manager.ResampleRun(1, {10, 100, 0}));

    // Without raw segments nothing is built.
    CGPSDataManager empty;
    empty.BuildGpkFile(folder / "other.gpk", 1, {0});
    EXPECT_FALSE(CGPSDataManager::FileExists(folder / "other.gpk"));
    EXPECT_EQ(empty.FindRun(1), nullptr);
}

TEST(CGPSDataManager, ReferencePositionPrefersFastThreeDimensionalFixes)
{
    // Each position is (x, -x, 2x), so one expected x fixes all three coordinates; only the Y
    // velocity carries the speed.
    const auto sample = [](uint8_t fix, double x, double speed) {
        NAV_SOL_SAMPLE s;
        s.GPSfix = fix;
        s.ECEF_X = x;
        s.ECEF_Y = -x;
        s.ECEF_Z = 2 * x;
        s.ECEFVY = speed;
        return s;
    };
    struct Case
    {
        const char* what;
        std::vector<std::vector<NAV_SOL_SAMPLE>> segments;
        double expectedX;
    };
    // Fast means above 10: the 3-D fixes at 11 and 20 average to x = 2 across both segments,
    // leaving out the one at 10 and the 2-D fix. Without any, all 2-D fixes average regardless of
    // speed, (4 + 8) / 2 = 6; without those, the first sample of the first segment is taken
    // whatever its fix, and an empty first segment gives zero even if later segments hold samples.
    const Case cases[] = {
        {"fast 3-D over all segments", {{sample(3, 1, 11), sample(2, 50, 0)}, {sample(3, 3, 20), sample(3, 90, 10)}}, 2},
        {"else the 2-D fixes", {{sample(3, 1, 10), sample(2, 4, 0)}, {sample(2, 8, 30)}}, 6},
        {"else the first sample", {{sample(0, 5, 0), sample(3, 7, 1)}}, 5},
        {"else zero", {{}, {sample(3, 7, 1)}}, 0},
        {"no segment", {}, 0},
    };
    for (const Case& c : cases) {
        GPS_RAW_SEGMENT_LIST list;
        for (const auto& samples : c.segments)
            list.push_back({HEAD_RECORD{}, samples});
        const GPS_VECTOR3 r = CGPSDataManager::ComputeReferencePosition(list);
        EXPECT_EQ(r.x, c.expectedX) << c.what;
        EXPECT_EQ(r.y, -c.expectedX) << c.what;
        EXPECT_EQ(r.z, 2 * c.expectedX) << c.what;
    }
}

TEST(CGPSDataManager, FailuresRaiseTheReadersCodes)
{
    TempFolder folder;
    // Returns the CParserException code thrown by the action, or -1 if it finishes.
    const auto code = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const CParserException& e) {
            return e.GetCode();
        }
        return -1;
    };
    std::string log = BuildReceiverLog({DragSolutions(SimulatedDragRun{}), {}});
    log.resize(log.size() - 20); // the second segment's NSOL chunk is cut
    folder.WriteFile("cut.rrk", log);
    folder.WriteFile("bad.gpk", std::string(200, '\0'));

    CGPSDataManager manager;
    EXPECT_EQ(code([&] { manager.ReadRrkFile(folder / "missing.rrk"); }), CParserException::RAW_OPEN);
    // The read fails in the second segment yet leaves two segments with the manager: the first
    // complete, the second as far as it was read.
    EXPECT_EQ(code([&] { manager.ReadRrkFile(folder / "cut.rrk"); }), CParserException::RAW_STRUCTURE);
    ASSERT_NE(manager.GetRawSegments(), nullptr); // what was read stays with the manager
    EXPECT_EQ(manager.GetRawSegments()->size(), 2u);
    EXPECT_EQ(code([&] { manager.LoadGpkFile(folder / "missing.gpk", 0); }), CParserException::GPS_OPEN);
    // Two hundred zero bytes open but hold no valid track-file structure, so loading raises
    // GPS_STRUCTURE rather than GPS_OPEN.
    EXPECT_EQ(code([&] { manager.LoadGpkFile(folder / "bad.gpk", 1); }), CParserException::GPS_STRUCTURE);
    // The track file cannot be created in a folder that does not exist, so BuildGpkFile raises
    // GPS_OPEN after processing the segments left by the failed read.
    EXPECT_EQ(code([&] { manager.BuildGpkFile(folder / "no/folder/run.gpk", 2, {0}); }),
              CParserException::GPS_OPEN);
    EXPECT_NE(manager.FindRun(2), nullptr); // processed and kept; only the file is missing
}

} // namespace
