// The demo season reads back as the program reads it, and its channels tell the same story as its
// time slips: the distance the speed channel covers reaches the finish line at the slip's ET, the
// engine drops at the recorded shift, and the figures are those of real dragsters.

#include "app/GpsLoadStep.h"
#include "channels/CConversioneSensori.h"
#include "runfile/CDRK.h"
#include "tests/support/TempFolder.h"
#include "tools/demoseason/DemoSeason.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kMph = 2.2369363;

class DemoSeasonTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = new trov::test::TempFolder;
        std::string error;
        ASSERT_TRUE(demo::WriteDemoSeason(s_folder->Path() + "/Trov demo season", error)) << error;
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }
    static std::string PathOf(const std::string& name) { return s_folder->Path() + "/Trov demo season/" + name; }

    static std::unique_ptr<CDRK> Open(const std::string& name)
    {
        auto file = std::make_unique<CDRK>(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        int result = 0;
        EXPECT_TRUE(file->OpenRunFile(PathOf(name).c_str(), 1, 1, 0, &result, 4, 0, 0)) << name << ": " << result;
        return file;
    }
    // A channel's values in metric units, as the sensor code reads its counts.
    static std::vector<float> Values(CDRK& file, const char* name, double& period)
    {
        for (int c = 0; c < file.GetMeasureCount(); ++c) {
            const DRK_MEASURE* m = file.GetMeasureRecord(c);
            if (std::string(m->name) != name)
                continue;
            std::vector<float> values(m->sampleCount);
            BYTE error = 0;
            CConversioneSensori::ConvertBySensorCode(static_cast<SHORT>(m->sensorCode), file.GetRawSamples(c),
                                                     values.data(), m->params, m->sampleCount, 0, 0, 0, &error,
                                                     m->gain, m->offset);
            EXPECT_EQ(error, 0) << name;
            const double rates[] = {1, 2, 10, 20, 50, 100, 200, 500, 1000, 5};
            period = 1.0 / rates[m->rateCode];
            return values;
        }
        ADD_FAILURE() << "no channel " << name;
        return {};
    }

    static trov::test::TempFolder* s_folder;
};

trov::test::TempFolder* DemoSeasonTest::s_folder = nullptr;

TEST_F(DemoSeasonTest, TwelveRunFilesOfTwoTestsOpenWithTheirPassesAndChannels)
{
    std::vector<demo::RunFilePlan> plan = demo::SeasonPlan();
    ASSERT_EQ(plan.size(), 12u);
    int logs = 0;
    for (const demo::RunFilePlan& entry : plan) {
        auto file = Open(entry.name);
        EXPECT_EQ(+file->GetHeader().version, DRK_VERSION_600) << entry.name;
        EXPECT_EQ(file->GetRunRecordCount(), 2) << entry.name;
        short laps = 0;
        file->GetLapCount(&laps);
        EXPECT_EQ(laps, 2) << entry.name;
        EXPECT_EQ(file->GetMeasureCount(), 7) << entry.name;
        EXPECT_STREQ(file->GetDescription().testName,
                     entry.vehicle == demo::Vehicle::Junior ? "Junior test day" : "Full scale test day");
        CTime date;
        EXPECT_TRUE(file->GetTestDate(&date)) << entry.name;
        logs += s_folder->Exists("Trov demo season/" + entry.name.substr(0, entry.name.size() - 4) + ".rrk");
    }
    EXPECT_EQ(logs, 1);
}

TEST_F(DemoSeasonTest, ChannelsAndTimeSlipsFollowOneQuarterMilePhysics)
{
    struct Case {
        const char* file;
        double raceFeet;
        double etLo, etHi;    // s
        double mphLo, mphHi;  // finish speed
        bool shifts;
    } cases[] = {
        {"Junior_1.drk", 660, 7.4, 9.5, 70, 95, false},
        {"Junior_6.drk", 660, 7.4, 9.5, 70, 95, false},
        {"FullScale_1.drk", 1320, 7.8, 9.6, 140, 175, true},
        {"FullScale_4.drk", 1320, 7.8, 9.6, 140, 175, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto file = Open(c.file);
        const DRK_RUN& run = *file->GetRunRecord(0);
        const double launch = run.runStartTime / 1000.0;
        const double et = (c.raceFeet == 660 ? run.timeNew0660 : run.timeNew1320) / 10000.0;
        EXPECT_GT(et, c.etLo);
        EXPECT_LT(et, c.etHi);
        // Fields of the packed record are read as values.
        EXPECT_LT(+run.time0060, +run.time0330);
        EXPECT_LT(+run.time0330, +run.time0660);
        if (c.raceFeet == 1320) {
            EXPECT_LT(+run.time0660, +run.time1000);
            EXPECT_LT(+run.time1000, +run.time1320);
        }
        const double finishMph = c.raceFeet == 660 ? run.speed0660 : run.speed1320;
        EXPECT_GT(finishMph, c.mphLo);
        EXPECT_LT(finishMph, c.mphHi);

        // The distance the speed channel covers from the launch reaches the line at the ET.
        double period = 0;
        std::vector<float> kmh = Values(*file, "Speed", period);
        double metres = 0, crossed = 0, topMph = 0;
        for (size_t i = 0; i + 1 < kmh.size() && i * period < launch + 20; ++i) {
            topMph = std::max(topMph, kmh[i] / 3.6 * kMph);
            if (i * period < launch || crossed > 0)
                continue;
            metres += (kmh[i] + kmh[i + 1]) / 2 / 3.6 * period;
            if (metres >= c.raceFeet * 0.3048)
                crossed = (i + 1) * period - launch;
        }
        EXPECT_NEAR(crossed, et, 0.03);
        EXPECT_NEAR(topMph, run.maxSpeed, 1.0);

        // The engine: the launch speed the slip records, the drop of the shift where it says.
        std::vector<float> rpm = Values(*file, "RPM", period);
        EXPECT_NEAR(rpm[static_cast<size_t>(launch / period)], run.launchRpm, 100);
        float highest = *std::max_element(rpm.begin(), rpm.end());
        EXPECT_NEAR(highest, run.maxRpm, 60);
        // A full-scale car shifts once, at the speed a two-speed transmission shifts at; a junior
        // never does.
        int drops = 0;
        double shiftMph = 0;
        for (size_t i = 1; i < rpm.size(); ++i)
            if (rpm[i - 1] - rpm[i] > 1500 && i * period > launch && i * period < launch + et) {
                ++drops;
                shiftMph = kmh[std::min(kmh.size() - 1, i)] / 3.6 * kMph;
            }
        EXPECT_EQ(drops, c.shifts ? 1 : 0);
        if (c.shifts) {
            EXPECT_GT(shiftMph, 80);
            EXPECT_LT(shiftMph, 100);
        }

        // The converter or clutch slips fully at the launch and little at the line.
        std::vector<float> slip = Values(*file, "Slip", period);
        EXPECT_GT(slip[static_cast<size_t>(launch / period)], 90);
        EXPECT_LT(slip[static_cast<size_t>((launch + et) / period) - 1], 10);
        std::vector<float> exhaust = Values(*file, "EGT", period);
        EXPECT_GT(*std::max_element(exhaust.begin(), exhaust.end()), 600);
    }
}

TEST_F(DemoSeasonTest, TheReceiverLogGivesItsRunFileGpsChannels)
{
    auto file = Open("FullScale_1.drk");
    const int before = file->GetMeasureCount();
    RunGpsLoadStep(*file, PathOf("FullScale_1.drk").c_str(), 1);
    EXPECT_TRUE(s_folder->Exists("Trov demo season/FullScale_1.gpk"));
    EXPECT_EQ(file->GetMeasureCount(), before + 7);
}

}  // namespace
