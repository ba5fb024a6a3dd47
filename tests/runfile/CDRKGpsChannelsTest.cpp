// GPS channels in a run file: the time base asked of the GPS processing, the seven channels merged
// in and saved, removed again, the speed channel kept on its channel, files that cannot hold them,
// and the lap times handed to the GPS processing.

#include "app/CVelloranApp.h"
#include "app/UnitSystem.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKMisura.h"
#include "runfile/CDRKMisure.h"
#include "runfile/CDRKRun.h"
#include "runfile/CDRKRuns.h"
#include "tests/runfile/ChannelModel.h"
#include "tests/runfile/RunFileEngines.h"
#include "tests/runfile/RunFileFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace trov::test {
namespace {

// The rate code the merged 10 Hz GPS channels are expected to carry.
constexpr uint16_t RATE_10HZ = 2;

// A time base of n samples at 10 Hz and a map whose channel k holds value(k, i).
GPS_CHANNEL_MAP MakeChannels(uint32_t n, float (*value)(int key, uint32_t i))
{
    // One vector of n samples goes under each GPS key; tests cut or erase entries afterwards to
    // build incomplete maps.
    GPS_CHANNEL_MAP channels;
    for (int key = 0; key < GPS_CHANNEL_COUNT; ++key) {
        for (uint32_t i = 0; i < n; ++i)
            channels[key].push_back(value(key, i));
    }
    return channels;
}

// Speed equals the sample index, so sample 10 holds 10, which converts to the 36 km/h checked
// below.
float Steady(int key, uint32_t i)
{
    // Speed rises by 1 m/s each sample; the other channels hold a small value of their own.
    return key == GPS_KEY_SPEED ? static_cast<float>(i) : 0.5f * static_cast<float>(key);
}

std::vector<std::string> Names(CDRK& model)
{
    std::vector<std::string> names;
    for (int c = 0; c < model.GetMeasureCount(); ++c)
        names.emplace_back(model.GetMeasureRecord(c)->name);
    return names;
}

// The order the seven GPS channels take after a merge follows their map keys: GPS_Gyro, the
// seventh, carries key 6.
const std::vector<std::string> GPS_NAMES = {"GPS_Speed", "GPS_Nsat", "GPS_LatAcc", "GPS_LonAcc",
                                            "GPS_Slope", "GPS_Heading", "GPS_Gyro"};

class GpsChannels : public ::testing::Test
{
protected:
    // SetUp switches the application's global units to km/h, and TearDown puts back the copy made
    // when the fixture was built.
    void SetUp() override { theApp.m_unitSystem.SetUnitsForRaceLength(4); } // km/h
    void TearDown() override { theApp.m_unitSystem = m_savedUnits; }
    std::unique_ptr<CDRK> Open(const std::string& path) { return m_engines.Open(path); }
    // The merge as the document runs it.
    bool Merge(CDRK& model, GPS_CHANNEL_MAP& channels)
    {
        // Removing first makes a repeated merge replace the earlier GPS channels rather than add
        // seven more.
        GPS_TIMEBASE timeBase{};
        model.GetGpsSyncRequest(&timeBase);
        model.RemoveGpsMeasures();
        return model.AddGpsMeasures(&timeBase, &channels);
    }

    // Member initialisers run at construction, before SetUp changes the units, so this holds the
    // units the other tests expect.
    const UnitSystem m_savedUnits = theApp.m_unitSystem;
    RunFileEngines m_engines;
    TempFolder m_folder;
};

TEST_F(GpsChannels, MergedChannelsAreSavedBetweenTheLoggedAndTheMathChannels)
{
    // Versions 451 and 600 both take the same merge, save, reopen and second merge.
    for (int version : {451, 600}) {
        const std::string what = "version " + std::to_string(version);
        const RunFileContent content = SampleRunFile(version);
        const std::string path = WriteRunFile(m_folder, "Gps" + std::to_string(version) + ".drk", content);
        auto model = Open(path);
        // 30 samples at 10 Hz and 60 at 20 Hz: 3 s, 30 samples of the GPS time base.
        GPS_TIMEBASE timeBase{};
        model->GetGpsSyncRequest(&timeBase);
        EXPECT_EQ(10, +timeBase.rate) << what;
        EXPECT_EQ(30u, +timeBase.count) << what;
        EXPECT_EQ(0, +timeBase.syncValue) << what;

        // Each channel gets 30 samples, the count the time base asked for.
        GPS_CHANNEL_MAP channels = MakeChannels(30, Steady);
        ASSERT_TRUE(Merge(*model, channels)) << what;
        // The GPS channels go after the logged Speed and RPM and before the math channel Power,
        // which moves from index 2 to 9.
        std::vector<std::string> expected = {"Speed", "RPM"};
        expected.insert(expected.end(), GPS_NAMES.begin(), GPS_NAMES.end());
        expected.push_back("Power");
        EXPECT_EQ(expected, Names(*model)) << what;
        // The nine logged channels are the two from the file plus the seven GPS ones; the file
        // info counts only the seven.
        EXPECT_EQ(9, model->GetLoggedMeasureCount()) << what;
        EXPECT_EQ(7, +model->GetFileInfo().gpsChannelCount) << what;
        EXPECT_EQ(2, int{model->GetHeader().speedChannel}) << what << ": GPS_Speed replaces the logged speed";
        const DRK_MEASURE& speed = *model->GetMeasureRecord(2);
        EXPECT_EQ(DRK_ORIGIN_GPS, +speed.origin);
        EXPECT_EQ(DRK_MARK_GPS, +speed.originMark);
        EXPECT_EQ(3001, +speed.sensorCode);
        EXPECT_EQ(DRK_CATEGORY_SPEED, +speed.category);
        EXPECT_EQ(RATE_10HZ, +speed.rateCode);
        EXPECT_EQ(0x0B, +speed.unit[0]);
        EXPECT_EQ(4297, speed.unit[1] | (speed.unit[2] << 8));
        EXPECT_EQ(6, +model->GetMeasureRecord(8)->loggerChannel) << "the map key";
        // The converter reads the stored counts back: 10 m/s is 36 km/h.
        EXPECT_NEAR(36.0f, model->GetFloatSamples(2)[10], 0.05f) << what;
        EXPECT_EQ("km/h", std::string(model->GetMeasureUnitText(2))) << what;
        // The channel objects and the runs answer with the file's own unit text.
        CString unit;
        EXPECT_EQ("km/h", std::string(*model->GetMeasures()->GetAt(2)->GetUnitText(&unit))) << what;
        ASSERT_GT(model->GetRuns()->GetCount(), 0) << what;
        EXPECT_EQ("km/h", std::string(*model->GetRuns()->GetAt(0)->GetMeasureUnitText(&unit, 2))) << what;
        EXPECT_EQ("%.1f", std::string(model->GetMeasureFormat(2))) << what;
        EXPECT_EQ(4026.0f, model->GetFloatSamples(9)[1]) << what << ": the math channel follows RPM";
        EXPECT_TRUE(model->HasDistanceTable()) << what;
        // The stored file length must match the length computed from the merged contents.
        EXPECT_EQ(model->ComputeFileLength(), +model->GetHeader().fileLength) << what;

        // The merge saved the file.
        auto reopened = Open(path);
        EXPECT_EQ(expected, Names(*reopened)) << what;
        // The nine logged channels must match the ones read back, sample for sample, over each
        // channel's own sample count.
        for (int c = 0; c < 9; ++c) {
            const uint16_t* before = model->GetRawSamples(c);
            const uint16_t* after = reopened->GetRawSamples(c);
            const uint32_t count = model->GetMeasureRecord(c)->sampleCount;
            ASSERT_NE(nullptr, after) << what << " channel " << c;
            EXPECT_EQ(std::vector<uint16_t>(before, before + count), std::vector<uint16_t>(after, after + count))
                << what << " channel " << c;
        }
        // RPM, at 20 Hz, still holds the 60 samples the file was written with.
        EXPECT_EQ(content.channels[1].rawSamples, std::vector<uint16_t>(reopened->GetRawSamples(1), reopened->GetRawSamples(1) + 60));
        // Merged again from a fresh track, the saved channels are replaced, not added to.
        GPS_CHANNEL_MAP again = MakeChannels(30, Steady);
        // The reopened model must treat the saved GPS channels as GPS so the merge removes them;
        // the names therefore come out the same.
        ASSERT_TRUE(Merge(*reopened, again)) << what;
        EXPECT_EQ(expected, Names(*reopened)) << what;
    }
}

TEST_F(GpsChannels, ValuesAreClampedAndStoredAsCounts)
{
    struct Case
    {
        int key;
        float value;
        float clamped;
        uint16_t raw;
    };
    // Speed is stored at 36 counts per unit (880 gives 31680) and clamped to 0..880. Satellites
    // are clamped to 20. Accelerations span -100..100 as 0..32000, so 0 is 16000. Slope and
    // heading store 0 as 15707, and heading's clamp of pi as 31415, about 5000 counts per radian.
    // Yaw rate clamps at -2 pi, stored as 0.
    const Case cases[] = {
        {GPS_KEY_SPEED, 900.0f, 880.0f, 31680},
        {GPS_KEY_SPEED, -5.0f, 0.0f, 0},
        {GPS_KEY_NSAT, 25.0f, 20.0f, 20},
        {GPS_KEY_LAT_ACC, -100.0f, -100.0f, 0},
        {GPS_KEY_LAT_ACC, 0.0f, 0.0f, 16000},
        {GPS_KEY_LON_ACC, 100.0f, 100.0f, 32000},
        {GPS_KEY_SLOPE, 0.0f, 0.0f, 15707},
        {GPS_KEY_HEADING, 0.0f, 0.0f, 15707},
        {GPS_KEY_HEADING, 4.0f, 3.1415927f, 31415},
        {GPS_KEY_YAW_RATE, -7.0f, -6.2831855f, 0},
    };
    ChannelModel model;
    // One 10 Hz logged channel of ten samples and one lap; the GPS channel of key k lands at index
    // 1 + k.
    model.Build({{.rateCode = RATE_10HZ, .raw = std::vector<uint16_t>(std::size(cases), 1)}}, {}, {1000});
    // Every channel holds 0 except one value per row, placed under that case's key.
    GPS_CHANNEL_MAP channels = MakeChannels(std::size(cases), [](int, uint32_t) { return 0.0f; });
    for (size_t i = 0; i < std::size(cases); ++i)
        channels[cases[i].key][i] = cases[i].value;
    // Rate 10, one time-base sample per case, sync value 0.
    const GPS_TIMEBASE timeBase{10, static_cast<uint32_t>(std::size(cases)), 0};
    ASSERT_TRUE(model.AddGpsMeasures(&timeBase, &channels));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Clamping writes back into the caller's map as well as into the stored counts.
        EXPECT_EQ(c.clamped, channels[c.key][i]) << i;
        EXPECT_EQ(c.raw, model.GetRawSamples(1 + c.key)[i]) << i;
    }
}

TEST_F(GpsChannels, RemovingThemGivesBackTheFileWithoutThem)
{
    const RunFileContent content = SampleRunFile(600);
    const std::string path = WriteRunFile(m_folder, "Remove.drk", content);
    auto model = Open(path);
    const std::vector<std::string> original = Names(*model);
    // Power's 60 floats are copied now, to be compared once the GPS channels are gone.
    const std::vector<float> power(model->GetFloatSamples(2), model->GetFloatSamples(2) + 60);
    GPS_CHANNEL_MAP channels = MakeChannels(30, Steady);
    ASSERT_TRUE(Merge(*model, channels));
    // A second merge replaces the channels instead of adding seven more.
    GPS_CHANNEL_MAP again = MakeChannels(30, Steady);
    ASSERT_TRUE(Merge(*model, again));
    // Ten channels: the three of the file plus one set of seven.
    EXPECT_EQ(10, model->GetMeasureCount());

    model->RemoveGpsMeasures();
    EXPECT_EQ(original, Names(*model));
    EXPECT_EQ(0, +model->GetFileInfo().gpsChannelCount);
    EXPECT_EQ(0, int{model->GetHeader().speedChannel}) << "GPS_Speed gone: the logged speed channel again";
    EXPECT_TRUE(model->HasDistanceTable());
    EXPECT_EQ(content.channels[0].rawSamples, std::vector<uint16_t>(model->GetRawSamples(0), model->GetRawSamples(0) + 30));
    EXPECT_EQ(power, std::vector<float>(model->GetFloatSamples(2), model->GetFloatSamples(2) + 60));
    // The raw size is 2 bytes for each of the 30 + 60 logged samples. The float size is 4 bytes
    // for each of the 30 + 60 + 60 samples of all three channels.
    EXPECT_EQ(uint32_t{2 * (30 + 60)}, +model->GetHeader().rawSize);
    EXPECT_EQ(uint32_t{4 * (30 + 60 + 60)}, +model->GetHeader().floatSize);
    EXPECT_EQ(model->ComputeFileLength(), +model->GetHeader().fileLength);
}

TEST_F(GpsChannels, MathSpeedChannelStaysTheSpeedChannel)
{
    // The speed channel is a math channel of the speed category.
    RunFileContent content = SampleRunFile(600);
    // Clearing the category and sensor code of logged channel 0 leaves only the math channel
    // marked as speed.
    content.channels[0].category = 0;
    content.channels[0].sensorCode = 0;
    content.channels[2].name = "MathSpeed";
    content.channels[2].formula = "RPM/100";
    content.channels[2].category = DRK_CATEGORY_SPEED;
    content.speedChannel = 2;
    const std::string path = WriteRunFile(m_folder, "MathSpeed.drk", content);
    auto model = Open(path);
    ASSERT_EQ(2, int{model->GetHeader().speedChannel});

    GPS_CHANNEL_MAP channels = MakeChannels(30, Steady);
    ASSERT_TRUE(Merge(*model, channels));
    // The math speed channel moves from 2 to 9, behind the seven GPS channels, and stays the speed
    // channel; removal moves it back to 2.
    EXPECT_EQ(9, int{model->GetHeader().speedChannel});
    EXPECT_STREQ("MathSpeed", model->GetMeasureRecord(9)->name);
    model->RemoveGpsMeasures();
    EXPECT_EQ(2, int{model->GetHeader().speedChannel});
    EXPECT_STREQ("MathSpeed", model->GetMeasureRecord(2)->name);
}

TEST_F(GpsChannels, FilesThatCannotHoldThemAndIncompleteMapsAreLeftAlone)
{
    // Version 550 is refused: the merge fails, no channel is added and the file's bytes are
    // unchanged.
    const std::string path = WriteRunFile(m_folder, "Logger.drk", SampleRunFile(550));
    const std::vector<uint8_t> before = FileBytes(path);
    auto model = Open(path);
    GPS_CHANNEL_MAP channels = MakeChannels(30, Steady);
    EXPECT_FALSE(Merge(*model, channels));
    EXPECT_EQ(3, model->GetMeasureCount());
    EXPECT_EQ(before, FileBytes(path));

    auto current = Open(WriteRunFile(m_folder, "Short.drk", SampleRunFile(600)));
    GPS_TIMEBASE timeBase{};
    current->GetGpsSyncRequest(&timeBase);
    GPS_CHANNEL_MAP shortMap = MakeChannels(30, Steady);
    // A single channel one sample short of the time base, or a single missing key, is enough to
    // refuse the whole map.
    shortMap[GPS_KEY_HEADING].resize(29);
    EXPECT_FALSE(current->AddGpsMeasures(&timeBase, &shortMap));
    GPS_CHANNEL_MAP missing = MakeChannels(30, Steady);
    missing.erase(GPS_KEY_YAW_RATE);
    EXPECT_FALSE(current->AddGpsMeasures(&timeBase, &missing));
    EXPECT_EQ(3, current->GetMeasureCount());

    // A model with no channels cannot take GPS channels, even from a complete one-sample map.
    ChannelModel empty;
    GPS_CHANNEL_MAP any = MakeChannels(1, Steady);
    EXPECT_FALSE(empty.AddGpsMeasures(&timeBase, &any)) << "no samples held";
}

TEST(GpsTimes, TimeBaseLapMarksAndRunStarts)
{
    ChannelModel model;
    // 100 Hz for 10 s and 50 Hz for 12 s; the GPS time base covers the longer 12 s, which gives
    // 120 samples.
    model.Build({{.rateCode = 5, .raw = std::vector<uint16_t>(1000, 0)},  // 100 Hz
                 {.rateCode = 4, .raw = std::vector<uint16_t>(600, 0)}},  // 50 Hz
                {}, {10, 20, 30, 40, 50});
    GPS_TIMEBASE timeBase{};
    model.GetGpsSyncRequest(&timeBase);
    EXPECT_EQ(120u, +timeBase.count);

    // Laps of 10, 20, 30, 40 and 50 start at 0, 10, 30, 60 and 100 and end at 10, 30, 60, 100 and
    // 150.
    const int16_t runIds[] = {1, 1, 2, 2, 3};
    const BYTE kinds[] = {1, 2, 8, 0x81, 1};
    for (int l = 0; l < 5; ++l) {
        model.GetLapRecord(l)->runId = runIds[l];
        model.GetLapRecord(l)->kind = kinds[l];
    }
    std::vector<int> starts = {-1};
    // Run starts are appended after the -1 already in the vector: run 1 at lap 0 (0), run 2 at lap
    // 2 (30), run 3 at lap 4 (100).
    model.GetRunStartTimes(starts);
    EXPECT_EQ((std::vector<int>{-1, 0, 30, 100}), starts);

    CList<int, int> marks;
    // Of the five lap ends only 10, 60 and 150 come back as marks. Laps 1 and 3, of kinds 2 and
    // 0x81, end at 30 and 100.
    model.GetLapMarkTimes(marks);
    std::vector<int> markTimes;
    for (POSITION p = marks.GetHeadPosition(); p != nullptr;)
        markTimes.push_back(marks.GetNext(p));
    EXPECT_EQ((std::vector<int>{10, 60, 150}), markTimes);
}

} // namespace
} // namespace trov::test
