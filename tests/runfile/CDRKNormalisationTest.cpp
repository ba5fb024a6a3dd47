// Normalisation of records loaded from written files: header counts, old math channels, channel
// records, laps, run records and the fastest laps.

#include "platform/core/CFile.h"
#include "platform/core/Clock.h"
#include "tests/runfile/RunFileFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace trov::test {
namespace {

// Each test writes a content description to a run file in a temporary folder and loads its records
// into m_model. The test can then edit header fields in memory before it calls the normalising
// step under test.
class Normalisation : public ::testing::Test
{
protected:
    // Every Load writes to the same file name, so a loop that calls it repeatedly reuses one path.
    // A failed ASSERT here returns from this helper only, not from the test.
    void Load(const RunFileContent& content)
    {
        m_path = WriteRunFile(m_folder, "normalise.drk", content);
        ASSERT_TRUE(m_model.LoadRecords(m_path));
    }
    std::vector<int> RunIds()
    {
        std::vector<int> ids;
        for (int i = 0; i < m_model.GetLapRecordCount(); ++i)
            ids.push_back(m_model.GetLapRecord(i)->runId);
        return ids;
    }
    std::vector<int> LapNumbers()
    {
        std::vector<int> numbers;
        for (int i = 0; i < m_model.GetLapRecordCount(); ++i)
            numbers.push_back(m_model.GetLapRecord(i)->lapNumber);
        return numbers;
    }
    // Builds laps of 1000 each with the given run ids, all sharing one lap number.
    static std::vector<RunFileLap> Laps(std::vector<int16_t> runIds, int16_t lapNumber = 0)
    {
        std::vector<RunFileLap> laps;
        for (int16_t id : runIds)
            laps.push_back({.duration = 1000, .runId = id, .lapNumber = lapNumber});
        return laps;
    }

    TempFolder m_folder;
    std::string m_path;
    LoadedModel m_model;
};

// Run ids are kept while they do not fall. For example, 2, 2, 1, 1 becomes 2, 2, 3, 3, with the
// lower ids raised past the run before them. Loggers of family 3, firmware 0x100000, or family 5
// below revision 0x0137 have every lap put into run 1.
TEST_F(Normalisation, RunIdsRiseUnlessTheLoggerHasOneRun)
{
    struct Case
    {
        const char* what;
        BYTE family;
        uint32_t firmware;
        uint16_t revision;
        std::vector<int16_t> ids;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"ids kept, then raised", 4, 0x300000, 0, {2, 2, 1, 1}, {2, 2, 3, 3}},
        {"old firmware: one run", 4, 0x100000, 0, {2, 2, 1, 1}, {1, 1, 1, 1}},
        {"family 3: one run", 3, 0x300000, 0, {1, 2, 3}, {1, 1, 1}},
        {"family 5, old revision: one run", 5, 0x300000, 0x0136, {1, 2}, {1, 1}},
        {"family 5, new revision: kept", 5, 0x300000, 0x0137, {1, 2}, {1, 2}},
    };
    for (const Case& c : cases) {
        RunFileContent content = SampleRunFile(DRK_VERSION_550);
        content.loggerFamily = c.family;
        content.laps = Laps(c.ids);
        Load(content);
        // LoadRecords reads these fields from the file, so they are overwritten afterwards. A
        // total duration of 100000 stops the 1000-long laps from being cut.
        m_model.GetHeader().firmwareVersion = c.firmware;
        m_model.GetHeader().loggerRevision = c.revision;
        m_model.GetHeader().totalDuration = 100000;
        m_model.NormaliseLaps();
        EXPECT_EQ(RunIds(), c.expected) << c.what;
    }
}

TEST_F(Normalisation, LapNumbersStartsAndSecondKindTimes)
{
    RunFileContent content = SampleRunFile(DRK_VERSION_451);
    content.laps = Laps({1, 1, 1}, 1);
    // Lap 1's second-kind time is left unset, and NormaliseLaps fills it with the lap's duration
    // of 1000.
    content.laps[1].time2 = DRK_LAP_TIME2_UNSET;
    content.laps[2].duration = 600;
    Load(content);
    // This start is overwritten: lap 2 starts at the sum of the earlier durations, 1000 + 1000 =
    // 2000.
    m_model.GetLapRecord(2)->start = 77; // starts are recomputed from the durations
    m_model.NormaliseLaps();
    EXPECT_EQ(LapNumbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(+(m_model.GetLapRecord(1)->time2), 1000u);
    EXPECT_EQ(+(m_model.GetLapRecord(2)->start), 2000u);
    // The fastest lap of both kinds is the short third lap.
    EXPECT_EQ(+(m_model.GetHeader().bestLapNumber), 3);
    EXPECT_EQ(+(m_model.GetHeader().bestLapTime), 600u);
    EXPECT_EQ(+(m_model.GetFileInfo().bestLap2Time), 600u);
}

TEST_F(Normalisation, LapsAreCutAtTheTotalDuration)
{
    RunFileContent content = SampleRunFile(DRK_VERSION_550);
    content.loggerFamily = 3;
    content.laps = Laps({1, 1, 1});
    Load(content);
    // With a total of 2500 and laps of 1000, lap 2 starts at 2000 and is cut to 500. Its sample
    // tally becomes 500 ms × (10 + 20) Hz / 1000 = 15.
    m_model.GetHeader().totalDuration = 2500;
    m_model.NormaliseLaps();
    EXPECT_EQ(+(m_model.GetLapRecord(1)->duration), 1000u);
    EXPECT_EQ(+(m_model.GetLapRecord(2)->duration), 500u);
    EXPECT_EQ(+(m_model.GetLapRecord(2)->sampleTally), 500u * 30 / 1000) << "10 Hz + 20 Hz logged";
}

TEST_F(Normalisation, FastestLapWithoutTimedLaps)
{
    RunFileContent content = SampleRunFile(DRK_VERSION_451);
    // The first kind skips the zero-length lap and the excluded 700 lap, which leaves 800, lap
    // number 4 counted from 1. The second kind takes lap 2's duration of 0.
    content.laps = {{.duration = 900, .kind = 0}, {.duration = 0, .kind = 0}, {.duration = 700, .kind = 0, .included = 0},
                    {.duration = 800, .kind = 0}};
    Load(content);
    m_model.FindBestRunTimes();
    EXPECT_EQ(+(m_model.GetHeader().bestLapTime), 800u) << "smallest nonzero duration of an included lap";
    EXPECT_EQ(+(m_model.GetHeader().bestLapNumber), 4);
    EXPECT_EQ(+(m_model.GetFileInfo().bestLap2Time), 0u) << "the second kind takes any included lap";
}

TEST_F(Normalisation, RunRecordsFollowTheLaps)
{
    // The fake clock fixes the time read when a run record is created, so a new record's dateTime
    // can be compared exactly.
    platform::core::FakeClock clock(1750000000);
    RunFileContent old = SampleRunFile(DRK_VERSION_451);
    old.laps = Laps({1, 1});
    Load(old);
    // Version 451 keeps no run records in the file, so SyncRunRecords makes one for run 1, the
    // only run the laps name.
    ASSERT_EQ(m_model.SyncRunRecords(), 1);
    ASSERT_EQ(m_model.GetRunRecordCount(), 1);
    EXPECT_EQ(+(m_model.GetRunRecord(0)->runId), 1);
    EXPECT_EQ(+(m_model.GetRunRecord(0)->dateTime), 1750000000) << "dated with the time of the open";

    RunFileContent content = SampleRunFile(DRK_VERSION_600);
    content.laps = Laps({1, 1, 4});
    // The file holds records for runs 4 and 7. After syncing, run 1 gains a new record and run 4
    // keeps its own. Run 7 has no laps and is gone, which leaves 2 records.
    content.runs.assign(2, DRK_RUN{});
    content.runs[0].runId = 4;
    content.runs[0].maxRpm = 9000.0f;
    content.runs[1].runId = 7;
    LoadedModel model;
    const std::string path = WriteRunFile(m_folder, "runs.drk", content);
    ASSERT_TRUE(model.LoadRecords(path));
    ASSERT_EQ(model.SyncRunRecords(), 1);
    ASSERT_EQ(model.GetRunRecordCount(), 2);
    EXPECT_EQ(+(model.GetRunRecord(0)->runId), 1);
    EXPECT_EQ(+(model.GetRunRecord(0)->dateTime), 1750000000);
    EXPECT_EQ(+(model.GetRunRecord(1)->runId), 4);
    EXPECT_EQ(+(model.GetRunRecord(1)->maxRpm), 9000.0f) << "an existing record is kept";
    EXPECT_EQ(+(model.GetHeader().fileLength), model.ComputeFileLength());
    int first = -1, last = -1;
    // With TRUE the first argument picks the run record by position: position 1 is run 4, whose
    // only lap is lap 2. With FALSE it picks by run id: run 1 has two laps and run 9 has none, so
    // the call returns 0.
    EXPECT_EQ(model.GetRunLapRange(1, TRUE, &first, &last), 1);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(model.GetRunLapCount(1, FALSE), 2);
    EXPECT_EQ(model.GetRunLapRange(9, FALSE, &first, &last), 0);
    EXPECT_EQ(model.GetRunLongestLap(0, TRUE), 1000u);
}

TEST_F(Normalisation, ExcludingLaps)
{
    RunFileContent content = SampleRunFile(DRK_VERSION_451);
    content.laps = {{.duration = 900}, {.duration = 700}, {.duration = 800, .included = 0}};
    Load(content);
    m_model.FindBestRunTimes();
    ASSERT_EQ(+(m_model.GetHeader().bestLapNumber), 2);

    // Excluding lap 1, the fastest at 700, triggers a new search. Lap 1 at 900 then becomes the
    // best, and lap 3 stays excluded.
    EXPECT_TRUE(m_model.SetLapIncluded(1, FALSE));
    EXPECT_EQ(+(m_model.GetHeader().bestLapNumber), 1) << "the fastest lap is found again";
    EXPECT_EQ(+(m_model.GetHeader().bestLapTime), 900u);
    EXPECT_EQ(m_model.IsModified(), 1);
    // Excluding the last included lap is refused and leaves it included. Index 3 is past the three
    // laps, so setting it returns FALSE.
    EXPECT_FALSE(m_model.SetLapIncluded(0, FALSE)) << "the only included lap stays";
    EXPECT_EQ(+(m_model.GetLapRecord(0)->included), 1);
    EXPECT_TRUE(m_model.SetLapIncluded(2, TRUE));
    EXPECT_FALSE(m_model.SetLapIncluded(3, TRUE));
}

TEST_F(Normalisation, HeaderCountsAndChannelRecords)
{
    RunFileContent content = SampleRunFile(DRK_VERSION_600);
    content.channels[1].name = "  ";
    content.channels[1].sensorCode = 0;
    content.channels[0].sensorCode = 93;
    content.channels[0].category = 0;
    content.loggerFamily = 4;
    content.channels[2].mathSampleCount = 5;
    Load(content);
    DRK_HEADER& header = m_model.GetHeader();
    // The in-memory header counts are spoiled so that RepairHeaderCounts must rebuild them.
    // mathCount returns to the one math channel, rawSize to 2 bytes × (30 + 60) logged samples,
    // and totalDuration to 30 samples at 10 Hz, which is 3000.
    header.mathCount = 7;
    header.rawSize = 10;
    header.floatSize = 0;
    header.totalDuration = 0;
    m_model.RepairHeaderCounts();
    EXPECT_EQ(+(header.mathCount), 1);
    EXPECT_EQ(+(header.rawSize), 2u * (30 + 60));
    EXPECT_EQ(+(m_model.GetMeasureRecord(2)->sampleCount), 60u) << "the math channel at its 20 Hz";
    EXPECT_EQ(+(header.totalDuration), 3000u);
    // ((20 + 30) / 30) x raw size x 2 is more than 4 x the samples.
    EXPECT_EQ(+(header.floatSize), static_cast<uint32_t>(50.0 / 30.0 * 180 * 2));

    // A blank name becomes "ch_" followed by the channel index. Sensor code 93 with no category
    // gets the speed category. For family 4, a zero sensor code on the second channel becomes '['.
    // The runtime period and frequency are filled from each channel's rate.
    m_model.NormaliseMeasureRecords();
    EXPECT_STREQ(m_model.GetMeasureRecord(1)->name, "ch_1");
    EXPECT_EQ(+(m_model.GetMeasureRecord(0)->category), DRK_CATEGORY_SPEED) << "code 93";
    EXPECT_EQ(+(m_model.GetMeasureRecord(1)->sensorCode), '[') << "family 4: the second channel";
    EXPECT_EQ(+(m_model.GetMeasureRecord(1)->category), 1);
    EXPECT_EQ(m_model.GetMeasureRuntime(1)->periodMs, 50);
    EXPECT_EQ(m_model.GetMeasureRuntime(0)->frequencyHz, 10);
}

TEST_F(Normalisation, MathChannelsOfTheOlderLayoutAreDropped)
{
    RunFileContent content = SampleRunFile(DRK_VERSION_451);
    content.channels.push_back({.name = "Old", .rateCode = 3, .math = true, .formula = "RPM", .mathSampleCount = 60});
    content.speedChannel = 3; // a math channel that goes
    std::vector<uint8_t> bytes = BuildRunFile(content);
    // This is the third channel record, the first math channel. Zeroing its madeBySystem mark
    // makes the file read as the older math layout.
    const size_t madeBySystem = DRK_FIXED_SIZE_V400 + 2 * sizeof(DRK_MEASURE) + offsetof(DRK_MEASURE, madeBySystem);
    bytes[madeBySystem] = 0;
    m_path = WriteRunFile(m_folder, "old-math.drk", bytes);
    ASSERT_TRUE(m_model.LoadRecords(m_path));

    CFile file;
    ASSERT_TRUE(file.Open(m_path.c_str(), CFile::modeRead));
    file.Seek(DRK_FIXED_SIZE_V400, CFile::begin);
    // The first math channel tells the layout of all of them.
    EXPECT_EQ(m_model.DropOldMathChannels(file), 2);
    EXPECT_EQ(file.GetPosition(), DRK_FIXED_SIZE_V400);
    EXPECT_EQ(m_model.GetMeasureCount(), 2);
    EXPECT_EQ(+(m_model.GetHeader().mathCount), 0);
    EXPECT_EQ(+(m_model.GetHeader().speedChannel), 0) << "the first speed channel";
    EXPECT_EQ(+(m_model.GetHeader().fileLength), m_model.ComputeFileLength());
    EXPECT_EQ(m_model.IsModified(), 1);
    // Nothing is left to drop.
    EXPECT_EQ(m_model.DropOldMathChannels(file), 0);
}

} // namespace
} // namespace trov::test
