// Count and lookup queries of the model on records loaded from written files.

#include "runfile/CDRK.h"
#include "tests/runfile/RunFileFixture.h"

#include <gtest/gtest.h>

namespace trov::test {
namespace {

class Queries : public ::testing::Test
{
protected:
    // A failed ASSERT here ends only this helper; the calling test goes on.
    void Load(const RunFileContent& content)
    {
        const std::string path = WriteRunFile(m_folder, "queries.drk", content);
        ASSERT_TRUE(m_model.LoadRecords(path));
    }

    // Builds a channel with the given sensor code and category and four raw samples of 1.
    static RunFileChannel Channel(const char* name, uint16_t code, uint16_t category = 0)
    {
        RunFileChannel c;
        c.name = name;
        c.sensorCode = code;
        c.category = category;
        c.rawSamples.assign(4, 1);
        return c;
    }

    TempFolder m_folder;
    LoadedModel m_model;
};

TEST_F(Queries, RunRecordsAndLapsOfRuns)
{
    RunFileContent content = SampleRunFile(600);
    content.laps = {{.duration = 1000, .runId = 1}, {.duration = 1500, .runId = 3}, {.duration = 500, .runId = 3}};
    content.runs.assign(3, DRK_RUN{});
    content.runs[0].runId = 1;
    content.runs[1].runId = 3;
    content.runs[2].runId = 3;
    Load(content);

    int out = -7;
    // Runs 1 and 2 both carry id 3; the first match, index 1, is given.
    EXPECT_EQ(1, m_model.FindRunRecord(3, &out));
    EXPECT_EQ(1, out);
    EXPECT_EQ(-1, m_model.FindRunRecord(2, &out));
    EXPECT_EQ(1, m_model.CountLapsOfRun(3, &out));
    EXPECT_EQ(2, out);
    // An unknown run gives -1 and sets the count to 0.
    EXPECT_EQ(-1, m_model.CountLapsOfRun(9, &out));
    EXPECT_EQ(0, out);
    // Lap 2 starts after the two laps before it: 1000 + 1500 = 2500; index 3 or -1 lies outside
    // the three laps and gives 0.
    EXPECT_EQ(1, m_model.GetLapStart(2, &out));
    EXPECT_EQ(2500, out);
    EXPECT_EQ(0, m_model.GetLapStart(3, &out));
    EXPECT_EQ(0, m_model.GetLapStart(-1, &out));

    short count = 0;
    EXPECT_EQ(1, m_model.GetChannelCount(&count));
    EXPECT_EQ(3, count);
    EXPECT_EQ(1, m_model.GetLapCount(&count));
    EXPECT_EQ(3, count);

    // With no file loaded the run records are not searched.
    m_model.SetOpened(0);
    EXPECT_EQ(-1, m_model.FindRunRecord(1, &out));
}

TEST_F(Queries, LapsBeforeALapInTheFirstRun)
{
    RunFileContent content = SampleRunFile(451);
    content.laps = {{.duration = 1000, .runId = 1}, {.duration = 1000, .runId = 1}, {.duration = 1000, .runId = 1}};
    Load(content);
    int out = -7;
    // In run 1, lap 2 has laps 0 and 1 before it; run 5 does not exist, giving -1 and 0.
    EXPECT_EQ(1, m_model.CountLapsBeforeInRun(1, 2, &out));
    EXPECT_EQ(2, out);
    EXPECT_EQ(-1, m_model.CountLapsBeforeInRun(5, 2, &out));
    EXPECT_EQ(0, out);
}

TEST_F(Queries, ChannelFindersBySensorCodeAndCategory)
{
    RunFileContent content;
    content.version = 600;
    content.channels = {Channel("a", 43), Channel("b", 7), Channel("c", 10), Channel("d", 78, 3),
                        Channel("e", 3007), Channel("f", 198), Channel("g", 44), Channel("h", 30)};
    content.laps = {{.duration = 1000}};
    content.runs.assign(1, DRK_RUN{});
    content.runs[0].runId = 1;
    Load(content);

    struct Case
    {
        const char* finder;
        int (CDRK::*find)(int) const;
        int from, expected;
    };
    // Each finder searches from the channel after from: code 43 sits at 0, so from -1 finds it and
    // from 0 does not; Codes7 from 1 skips b and lands on h (code 30), Codes42 matches e (3007),
    // and the speed finder matches d by its category 3.
    const Case cases[] = {
        {"43", &CDRK::FindNextChannelOfCode43, -1, 0},      {"43 past it", &CDRK::FindNextChannelOfCode43, 0, -1},
        {"7", &CDRK::FindNextChannelOfCodes7, 1, 7},        {"10", &CDRK::FindNextChannelOfCodes10, 0, 2},
        {"42", &CDRK::FindNextChannelOfCodes42, 0, 4},      {"198", &CDRK::FindNextChannelOfCode198, 0, 5},
        {"44", &CDRK::FindNextChannelOfCode44, 0, 6},       {"44 from last", &CDRK::FindNextChannelOfCode44, 7, -1},
        {"speed", &CDRK::FindNextSpeedCategoryChannel, 0, 3}, {"beyond", &CDRK::FindNextChannelOfCode43, 50, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, (m_model.*c.find)(c.from)) << c.finder;

    EXPECT_TRUE(m_model.IsChannelOfCodes7(7));
    // Index 8 is past the eight channels.
    EXPECT_FALSE(m_model.IsChannelOfCodes7(8));
    EXPECT_TRUE(m_model.IsSpeedCategoryChannel(3));
    EXPECT_FALSE(m_model.IsSpeedCategoryChannel(-1));

    // Channels c (code 10) and d (code 78) form the pair, so the swap exchanges their codes.
    EXPECT_TRUE(m_model.HasChannelPair());
    m_model.SwapChannelPairCodes();
    EXPECT_EQ(78, +m_model.GetMeasureRecord(2)->sensorCode);
    EXPECT_EQ(10, +m_model.GetMeasureRecord(3)->sensorCode);

    // With no file open, the channel queries answer as if no channel matched.
    m_model.SetOpened(0);
    EXPECT_FALSE(m_model.IsChannelOfCodes7(7));
    EXPECT_EQ(-1, m_model.FindNextChannelOfCodes7(1));
}

TEST_F(Queries, SwapWithOneChannelOfThePairChangesNothing)
{
    RunFileContent content;
    content.version = 451;
    content.channels = {Channel("a", 79), Channel("b", 1)};
    content.laps = {{.duration = 1000}};
    Load(content);
    EXPECT_FALSE(m_model.HasChannelPair());
    m_model.SwapChannelPairCodes();
    EXPECT_EQ(79, +m_model.GetMeasureRecord(0)->sensorCode);
}

TEST_F(Queries, SamplePointersFollowTheChannelsAndStayInsideTheBuffers)
{
    RunFileContent content = SampleRunFile(600);
    content.channels[0].params[0] = 2.5f;
    Load(content);
    // Both flags set, so raw and float pointers are bound alike.
    m_model.BindSamplePointers(TRUE, TRUE);
    ASSERT_NE(nullptr, m_model.GetRawSamples(0));
    // Channel 0 holds 30 raw samples, so channel 1's raw samples start 30 values further on.
    EXPECT_EQ(m_model.GetRawSamples(0) + 30, m_model.GetRawSamples(1));
    EXPECT_EQ(nullptr, m_model.GetRawSamples(2)); // a math channel has no raw samples
    EXPECT_EQ(nullptr, m_model.GetRawSamples(3));
    // Channel 2's floats start 90 values after channel 0's, behind those of channels 0 and 1.
    EXPECT_EQ(m_model.GetFloatSamples(0) + 90, m_model.GetFloatSamples(2));
    ASSERT_NE(nullptr, m_model.GetSensorParameters(0));
    EXPECT_EQ(2.5f, m_model.GetSensorParameters(0)[0]);
    // Channel 3 has no sensor parameters.
    EXPECT_EQ(nullptr, m_model.GetSensorParameters(3));

    // A channel whose samples would run past the buffers gets no pointer.
    m_model.GetMeasureRecord(1)->sampleCount = 100000;
    m_model.BindSamplePointers(TRUE, TRUE);
    EXPECT_NE(nullptr, m_model.GetRawSamples(0));
    // Channel 1 loses its pointer, and so do channel 2's floats, which sit behind channel 1's in
    // the buffer.
    EXPECT_EQ(nullptr, m_model.GetRawSamples(1));
    EXPECT_EQ(nullptr, m_model.GetFloatSamples(2));
}

} // namespace
} // namespace trov::test
