// Lookups of values and distances over time, lap distances and statistics, and the test date.

#include "app/CVelloranApp.h"
#include "app/UnitSystem.h"
#include "channels/CConversioneSensori.h"
#include "platform/core/CTime.h"
#include "tests/runfile/ChannelModel.h"
#include "tests/support/MemoryRunFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace trov::test {
namespace {

// A 10 Hz speed channel of 0, 360 and 720 km/h gives the table 0, 10, 30, 50, 70 m, and a
// second channel of 1, 2, 4 beside it; two laps of 150 ms.
class TimeDistance : public ::testing::Test
{
protected:
    // The units are switched to metric before Build and the conversions run, so the distances
    // expected by every test are in metres.
    void SetUp() override
    {
        // The application starts imperial; these distances are in metres.
        UseMetricUnits();
        m_model.Build({{.rateCode = 2, .category = DRK_CATEGORY_SPEED, .raw = {0, 360, 720}},
                       {.rateCode = 2, .raw = {1, 2, 4}}},
                      {}, {150, 150});
        // Channel 0 is marked as the speed channel before either channel is converted.
        m_model.GetHeader().speedChannel = 0;
        ASSERT_TRUE(m_model.ConvertLoggedChannel(0, FALSE));
        ASSERT_TRUE(m_model.ConvertLoggedChannel(1, FALSE));
        // The model is marked as opened here; LapStatistics clears this flag to check the
        // closed-model path.
        m_model.SetOpened(1);
    }
    // This restores the application's shared unit system so that no test's metric settings carry
    // over into the next test.
    void TearDown() override { m_units = m_savedUnits; }
    void UseMetricUnits() { m_units.SetLengthUnits(FALSE); m_units.SetTemperatureUnits(FALSE); m_units.SetPressureUnits(FALSE); }

    // The application's unit system, put back after each test.
    UnitSystem& m_units = theApp.m_unitSystem;
    // Members are set up in the order they are declared. This copy is therefore taken before SetUp
    // switches to metric, and m_converter exists before m_model receives its address.
    const UnitSystem m_savedUnits = theApp.m_unitSystem;
    CConversioneSensori m_converter{&m_units, nullptr};
    ChannelModel m_model{&m_converter};
};

TEST_F(TimeDistance, TableDistanceAndTimeAtDistance)
{
    const struct
    {
        uint32_t time;
        float distance;
    } distances[] = {{0, 0}, {150, 20}, {250, 40}, {399, 69.8f}, {400, 70}, {1000, 70}, {0xFFFFFFFF, 70}};
    for (const auto& c : distances)
        EXPECT_NEAR(m_model.GetTableDistanceAtTime(c.time), c.distance, 1e-4) << c.time << " ms";
    const struct
    {
        float distance;
        int time;
    } times[] = {{20, 150}, {10, 100}, {0, 0}, {69, 395}, {90, 500}, {-5, -49}};
    for (const auto& c : times)
        EXPECT_EQ(m_model.FindTimeAtDistance(&c.distance), c.time) << c.distance << " m";
}

TEST_F(TimeDistance, LapDistancesAndTimes)
{
    const LAP_DISTANCE* second = m_model.GetLapDistanceRecord(1);
    ASSERT_NE(second, nullptr);
    // Lap 1 starts at 150 ms, where the table reads 20 m. At its end, 300 ms, it reads 50 m, so
    // the lap is 30 m long.
    EXPECT_EQ(second->start, 150u);
    EXPECT_NEAR(second->startDistance, 20, 1e-4);
    EXPECT_NEAR(second->lapDistance, 30, 1e-4);
    EXPECT_NEAR(m_model.GetLapDistanceAtTime(50, 1), 10, 1e-4);
    // Times past the end are clamped to 299 ms. The table there reads 49.8 m, and 49.8 − 20 =
    // 29.8.
    EXPECT_NEAR(m_model.GetLapDistanceAtTime(500, 1), 29.8f, 1e-3) << "past the lap: its last millisecond";
    EXPECT_EQ(m_model.GetLapTimeAtDistance(20, 1), 100);
    // 100 m is cut to 29 m, which is 49 m in absolute terms. That is reached at 200 + (19 / 20) ×
    // 100 = 295 ms, so 145 ms into the lap.
    EXPECT_EQ(m_model.GetLapTimeAtDistance(100, 1), 145) << "past the lap: at lap distance - 1";
    EXPECT_NEAR(m_model.GetLapDistance(1), 30, 1e-4);
    EXPECT_NEAR(m_model.GetDistanceAtLapStart(1), 20, 1e-4);
    EXPECT_NEAR(m_model.GetDistanceSinceLapStart(100, 1), 20, 1e-4);
    EXPECT_EQ(m_model.ScanTimeAtLapDistance(20, 1), 100u);
    EXPECT_EQ(m_model.GetTotalTime(), 300u);
    EXPECT_NEAR(m_model.GetTotalDistance(), 50, 1e-4);
    // The scaled time follows the lap's second-kind time.
    m_model.GetLapRecord(1)->time2 = 300;
    // With time2 at 300 and a 150 ms lap, the factor is 2. The 100 ms found for 20 m therefore
    // scales to 200.
    EXPECT_FLOAT_EQ(m_model.GetLapTimeAtDistanceScaled(20, 1, 1000), 200);
    EXPECT_FLOAT_EQ(m_model.GetLapTimeAtDistanceScaled(20, 1, 0), 0) << "limited by the reference length";
    // A lap index of -1 and the lap count, 2, both give zero from every lookup.
    for (int bad : {-1, 2}) {
        EXPECT_EQ(m_model.GetLapDistanceAtTime(50, bad), 0);
        EXPECT_EQ(m_model.GetLapTimeAtDistance(5, bad), 0);
        EXPECT_EQ(m_model.GetLapDistance(bad), 0);
        EXPECT_EQ(m_model.ScanTimeAtLapDistance(5, bad), 0u);
    }
}

TEST_F(TimeDistance, LapStatistics)
{
    float value = -1, seconds = -1, distance = -1, mean = -1;
    // Lap 0 covers samples 0 .. 0 of the 10 Hz channel, lap 1 samples 1 .. 1: f = min(start / P, n - 2).
    EXPECT_TRUE(m_model.GetLapMaximum(1, 1, &value, &seconds, &distance));
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(seconds, 0.0f);
    EXPECT_EQ(distance, 0.0f);
    EXPECT_TRUE(m_model.GetLapMean(0, 1, &mean));
    EXPECT_EQ(mean, 1.0f);
    EXPECT_FALSE(m_model.GetLapMinimum(5, 1, &value, &seconds, &distance));
    m_model.SetOpened(0);
    // Once the model is closed, GetLapMinimum fails but still resets the value from 2 to 0.
    EXPECT_FALSE(m_model.GetLapMinimum(0, 1, &value, &seconds, &distance));
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(m_model.GetLapMean(0, 1, &mean));
}

TEST(TimeDistanceWithoutTable, EveryDistanceIsZero)
{
    ChannelModel model;
    // No channel has the speed category, so no distance table is built.
    model.Build({{.rateCode = 3, .raw = {5, 1, 3, 1, 9, 9}}}, {}, {300});
    model.SetOpened(1);
    const float samples[] = {5, 1, 3, 1, 9, 9};
    // The channel is never converted, so its float samples are written in directly.
    std::copy(std::begin(samples), std::end(samples), model.GetFloatSamples(0));
    model.BuildLapDistances(1);
    const float x = 10;
    EXPECT_FALSE(model.HasDistanceTable());
    EXPECT_EQ(model.GetTableDistanceAtTime(100), 0);
    EXPECT_EQ(model.FindTimeAtDistance(&x), 0);
    EXPECT_EQ(model.GetLapDistance(0), 0);
    EXPECT_EQ(+(model.GetLapDistanceRecord(0)->lapDistance), 0);
    EXPECT_EQ(model.GetValueAtDistance(0, 5), 0);
    float value = 0, seconds = 0, distance = 0;
    // 20 Hz: samples 0 .. 4 of the lap; the first of the equal minima wins.
    ASSERT_TRUE(model.GetLapMinimum(0, 0, &value, &seconds, &distance));
    EXPECT_EQ(value, 1.0f);
    EXPECT_FLOAT_EQ(seconds, 0.05f);
    // Without a distance table, the distance of an extremum is reported as -1.
    EXPECT_EQ(distance, -1.0f);
}

// Reference values: numpy.interp over the samples at 20-ms steps (it keeps the last value past
// the end, as the lookups do).
TEST(ValueLookup, InterpolatesLikeNumpyAndKeepsTheLastSample)
{
    const auto model = MakeMemoryRunFile(
        {{"s", 20, 50, {0.5f, 2.25f, -1.0f, 3.75f, 8.0f, 7.5f, -2.25f, 4.0f}, ""}, {"one", 10, 100, {7}, ""}},
        {{0, 100}, {100, 100}});
    const struct
    {
        uint32_t time;
        float value;
    } cases[] = {{0, 0.5f},  {7, 1.1125f}, {33, 0.1375f}, {59, 3.5125f}, {101, 7.0125f},
                 {139, 3.6875f}, {140, 4.0f}, {155, 4.0f}, {400, 4.0f}};
    for (const auto& c : cases) {
        const int channel = 0;
        EXPECT_NEAR(model->GetValueAtFileTime(&channel, &c.time), c.value, 1e-5) << c.time << " ms";
        // Lap 1 starts at 100 ms, so lap-relative time t − 100 must give the same value as file
        // time t.
        if (c.time >= 100)
            EXPECT_NEAR(model->GetValueAtTime(0, 1, c.time - 100), c.value, 1e-5) << c.time << " ms in lap 1";
    }
    // With one sample there is nothing to interpolate between, so the result is 0.
    EXPECT_EQ(model->GetValueAtTime(1, 0, 0), 0.0f) << "one sample";
    EXPECT_EQ(model->GetValueAtTime(2, 0, 0), 0.0f) << "no such channel";
    EXPECT_EQ(model->GetValueAtTime(0, 2, 0), 0.0f) << "no such lap";
}

TEST(ValueLookup, SamplePointersStayInsideTheSamples)
{
    const auto model = MakeMemoryRunFile({{"s", 10, 100, {1, 2, 4}, ""}}, {{0, 20}, {20, 10}});
    const float* samples = model->GetFloatSamples(0);
    EXPECT_EQ(model->GetSamplePointer(0, 1, 0), samples + 2);
    EXPECT_EQ(model->GetSamplePointer(0, 0, 15), samples + 1);
    EXPECT_EQ(model->GetSamplePointer(0, 1, 10), nullptr) << "past the last sample";
    EXPECT_EQ(model->GetSamplePointer(0, 2, 0), nullptr) << "lap index = lap count";
    EXPECT_EQ(model->GetSamplePointer(1, 0, 0), nullptr);
    EXPECT_EQ(model->GetLapSampleCount(0, 0), 2u);
    EXPECT_EQ(model->GetLapStepCount(0), 0u);
}

TEST(TestDate, ReadsTheHeaderDate)
{
    struct Case
    {
        const char* text;
        bool valid;
        int year, month, day, hour, minute, second;
    };
    // Dates read as day-month-year. Two-digit years give 2009 for 09 and 1995 for 95, a day of 40
    // is cut to 31, a four-digit year is used as written but capped at 2100, and a month of 0, an
    // hour of 24 or an empty text fail.
    const Case cases[] = {
        {"13-07-09 10:20:30", true, 2009, 7, 13, 10, 20, 30},
        {"01-01-95 00:00:00", true, 1995, 1, 1, 0, 0, 0},
        {"40-01-09 08:00:00", true, 2009, 1, 31, 8, 0, 0},   // day 40 becomes 31
        {"13-07-2009 10:20:30", true, 2009, 7, 13, 10, 20, 30}, // four digits: that year
        {"13-07-3000 10:20:30", true, 2100, 7, 13, 10, 20, 30},
        {"13-00-09 10:20:30", false},                           // month 0
        {"13-07-09 24:00:00", false},                           // hour 24
        {"", false},
    };
    ChannelModel model;
    for (const Case& c : cases) {
        // The field is cleared first so that a shorter text leaves no bytes behind from the
        // previous case.
        std::memset(model.GetHeader().testDate, 0, sizeof(model.GetHeader().testDate));
        std::memcpy(model.GetHeader().testDate, c.text, std::strlen(c.text));
        // A preset value is used so that a failed read can be seen to leave the date unchanged.
        CTime date(12345);
        ASSERT_EQ(model.GetTestDate(&date) != FALSE, c.valid) << c.text;
        if (!c.valid) {
            EXPECT_EQ(date.GetTime(), 12345) << c.text << " leaves the date as it was";
            continue;
        }
        EXPECT_EQ(date.GetYear(), c.year) << c.text;
        EXPECT_EQ(date.GetMonth(), c.month) << c.text;
        EXPECT_EQ(date.GetDay(), c.day) << c.text;
        EXPECT_EQ(date.GetHour(), c.hour) << c.text;
        EXPECT_EQ(date.GetMinute(), c.minute) << c.text;
        EXPECT_EQ(date.GetSecond(), c.second) << c.text;
    }
}

} // namespace
} // namespace trov::test
