// The lap objects and the model's lap queries.

#include "runfile/CDRKGiri.h"
#include "runfile/CDRK.h"
#include "tests/runfile/RunFileFixture.h"
#include "tests/runfile/InvalidArgument.h"

#include <gtest/gtest.h>

namespace trov::test {
namespace {

// Each test gets its own temporary folder and model. Load writes the version 451 sample with its
// lap list replaced and loads it into that model, which the lap collections then read.
class Laps : public ::testing::Test
{
protected:
    void Load(std::vector<RunFileLap> laps)
    {
        RunFileContent content = SampleRunFile(451);
        content.laps = std::move(laps);
        const std::string path = WriteRunFile(m_folder, "laps.drk", content);
        ASSERT_TRUE(m_model.LoadRecords(path));
    }

    TempFolder m_folder;
    LoadedModel m_model;
};

TEST_F(Laps, WrappedAccessAndItsInvalidIndex)
{
    Load({{.duration = 1000}, {.duration = 1000}, {.duration = 1000}});
    const CDRKGiri laps(&m_model);
    ASSERT_EQ(3, laps.GetCount());
    // Wrapped access folds the index by the lap count: index 7 of three laps is 7 mod 3 = 1.
    EXPECT_EQ(1, laps.GetAtWrapped(7)->GetIndex());
    EXPECT_EQ(&m_model, laps.GetAtWrapped(0)->GetOwner());
    EXPECT_EQ(0, laps.GetAtWrapped(0)->GetFlag());
    EXPECT_EQ(m_model.GetLapRecord(2), laps.GetAtWrapped(2)->GetLapRecord());
    // A negative index is not folded; it raises the invalid-argument error.
    EXPECT_TRUE(RaisesInvalidArgument([&] { laps.GetAtWrapped(-1); }));

    // A second model from the same sample holds no laps. There wrapped access gives nullptr
    // instead of raising, and the lap queries report 0 and -1.
    RunFileContent empty = SampleRunFile(451);
    empty.laps.clear();
    LoadedModel noLaps;
    ASSERT_TRUE(noLaps.LoadRecords(WriteRunFile(m_folder, "empty.drk", empty)));
    const CDRKGiri none(&noLaps);
    EXPECT_EQ(nullptr, none.GetAtWrapped(5));
    EXPECT_EQ(0, noLaps.CountIncludedLaps());
    EXPECT_EQ(-1, noLaps.FirstIncludedLap());
}

TEST_F(Laps, IteratorsSkipExcludedAndUntimedLaps)
{
    // Lap 1 is excluded, and lap 2 is included but has no duration, so the plain and the timed
    // iterators part ways at lap 2.
    Load({{.duration = 1000, .included = 1}, {.duration = 1000, .included = 0}, {.duration = 0, .included = 1},
          {.duration = 800, .included = 1}});
    const CDRKGiri laps(&m_model);

    int position = 0;
    // Each call returns the lap at the position and moves the position to the next included lap.
    // Here that skips the excluded lap 1 and lands on 2; after the last lap it is -1.
    EXPECT_EQ(0, laps.GetNextIncluded(&position)->GetIndex());
    EXPECT_EQ(2, position);
    EXPECT_EQ(2, laps.GetNextIncluded(&position)->GetIndex());
    EXPECT_EQ(3, position);
    EXPECT_EQ(3, laps.GetNextIncluded(&position)->GetIndex());
    EXPECT_EQ(-1, position);
    // At position -1 the iterator raises instead of returning nullptr.
    EXPECT_TRUE(RaisesInvalidArgument([&] { laps.GetNextIncluded(&position); }));

    position = 0;
    // The timed variant also skips lap 2, whose duration is 0, so from lap 0 it moves straight to
    // 3.
    laps.GetNextIncludedTimed(&position);
    EXPECT_EQ(3, position);

    position = 2;
    laps.GetNext(&position);
    EXPECT_EQ(3, position);
    laps.GetNext(&position);
    EXPECT_EQ(-1, position);

    EXPECT_EQ(3, m_model.CountIncludedLaps());
    EXPECT_EQ(0, m_model.FirstIncludedLap());
    m_model.GetLapRecord(0)->included = 0;
    EXPECT_FALSE(laps.GetAtWrapped(0)->IsIncluded()); // lap objects read the records
    // With lap 0 dropped, the first included lap is 2, but the first included timed lap is 3
    // because lap 2 has no duration.
    EXPECT_EQ(2, m_model.FirstIncludedLap());
    EXPECT_EQ(3, m_model.FirstIncludedTimedLap());
}

TEST_F(Laps, BestLapIsTheFastestOfTheSecondKindByNumberAndRun)
{
    // Laps 1 and 2 share the best duration of 900, so only the number and run ID in the file info
    // decide which one is best.
    Load({{.duration = 1000, .runId = 1}, {.duration = 900, .runId = 1}, {.duration = 900, .runId = 2}});
    m_model.GetFileInfo().bestLap2Number = 1;
    m_model.GetFileInfo().bestLap2RunId = 2;
    const CDRKGiri laps(&m_model);
    EXPECT_FALSE(laps.GetAtWrapped(0)->IsBestLap()); // lap 1 of run 1
    EXPECT_FALSE(laps.GetAtWrapped(1)->IsBestLap()); // lap 2 of run 1
    EXPECT_TRUE(laps.GetAtWrapped(2)->IsBestLap());  // lap 1 of run 2
}

TEST_F(Laps, LabelsCarryNumberRunAndLapTime)
{
    struct Case
    {
        int16_t lapNumber, runId;
        uint32_t time2;
        const char* lapWord;
        const char* runWord;
        const char* label;
    };
    // Each label starts as stale text that FormatLabel must replace, and an empty word drops its
    // part. 83456 ms is 1 min 23 s 456 ms. From 3600000 an hours field appears, so 3723004 is 1 h
    // 2 min 3 s 4 ms.
    const Case cases[] = {
        {3, 1, 83456, "Lap", "", "Lap 3 01.23.456"},
        {1, 2, 500, "Lap", "Run", "Lap 1 Run 2 00.00.500"},
        {1, 1, 3600000, "", "", "01.00.00.000"},
        {1, 1, 3599999, "", "", "59.59.999"},
        {1, 4, 3723004, "", "Run", "Run 4 01.02.03.004"},
    };
    std::vector<RunFileLap> lapList;
    for (const Case& c : cases)
        lapList.push_back({.duration = 1000, .runId = c.runId, .lapNumber = c.lapNumber, .time2 = c.time2});
    Load(lapList);
    const CDRKGiri laps(&m_model);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        CString label = "stale";
        laps.GetAtWrapped(i)->FormatLabel(&label, cases[i].lapWord, cases[i].runWord);
        EXPECT_STREQ(cases[i].label, label) << i;
    }
}

} // namespace
} // namespace trov::test
