// The shaft-speed and acceleration channels are computed from each run's wheel circumference and
// gear teeth. A file below version 600 holds those only in its catalogued rows: after the run
// manager's Load its channels are those of the figures the file took, while the runs' own figures
// (the shift point, the engine figures) stay as the rows hold them.

#include "tests/testdb/ui/LoadedRunInformationFixture.h"

#include "app/CVelloranApp.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"

#include <cmath>
#include <string>
#include <vector>

namespace trov::test {
namespace {

constexpr int SHAFT = 2;        // shaft speed, the file's speed channel
constexpr int ACCELERATION = 3;

// The samples of a channel of the file.
std::vector<float> Samples(CDRK& file, int channel)
{
    const float* samples = file.GetFloatSamples(channel);
    const uint32_t count = file.GetMeasureRecord(channel)->sampleCount;
    return samples ? std::vector<float>(samples, samples + count) : std::vector<float>{};
}

// The file's version and the race length (150 m selects metric units: the speed channel counts in
// km/h in place of mph).
struct ChannelsCase
{
    int version;
    int raceLength;
};
std::ostream& operator<<(std::ostream& out, const ChannelsCase& c)
{
    return out << "version " << c.version << ", race length " << c.raceLength;
}

class RunInfoChannelsAtLoad : public LoadedRunInformation, public ::testing::WithParamInterface<ChannelsCase>
{
protected:
    // The sensor database's converter turns the logged counts into values.
    RunInfoChannelsAtLoad()
    {
        CString error;
        EXPECT_TRUE(theApp.OpenSensorDatabase(error)) << error.GetString();
    }
    ~RunInfoChannelsAtLoad() override
    {
        // The run files hold the converter: they go before the sensor database closes.
        theApp.CloseAllDocuments(FALSE);
        theApp.CloseSensorDatabase();
    }

    // The catalogued file of the version, its "RPM" channel the driveshaft sensor that both
    // channels read; the rows give run 1 a wheel of 2200.5 mm and 14/48 teeth, run 2 2100.25 mm
    // and 15/47 (unlike the 1524 mm and 18/80 an empty record stands for).
    void WriteFile(int version)
    {
        WriteCataloguedFile(version, [](RunFileContent& content) {
            content.channels[1].sensorCode = 77;
            RunFileChannel& shaft = content.channels[SHAFT];
            shaft.name = "SHAFT";
            shaft.formula.clear();
            shaft.mathKind = 1;
            shaft.category = DRK_CATEGORY_SPEED;
            RunFileChannel acceleration = shaft;
            acceleration.name = "Acceleration";
            acceleration.mathKind = 4;
            acceleration.category = 0;
            content.channels.push_back(acceleration);
            content.speedChannel = SHAFT;
        });
        Sql("UPDATE TAB_RUN SET SHIFT_RPM_VALUE = 7777, SHIFT_RPM_DISTANCE = 123.5, SHIFT_RPM_TIME = 2500, "
            "TIMENEW_SHIFT_RPM_TIME = 25000, MAX_TEMP1 = 1234;");
    }
    // The channels of the file opened on its own, its run records given these wheels and teeth
    // (run 1, run 2), or left empty.
    std::vector<std::vector<float>> ChannelsOpenedWith(std::vector<DRK_RUN> figures = {})
    {
        CDRK file(theApp.GetConverter(), nullptr, DRK_DEFAULT_SEGMENTS);
        int result = 0;
        EXPECT_TRUE(file.OpenRunFile(m_path, 1, 1, 0, &result, 4, theApp.GetVehicleType(), theApp.GetRaceLengthType()));
        for (size_t i = 0; i < figures.size(); ++i) {
            DRK_RUN* record = file.GetRunRecord(static_cast<int>(i));
            record->wheelCirc = figures[i].wheelCirc;
            record->driveNumber = figures[i].driveNumber;
            record->drivenNumber = figures[i].drivenNumber;
        }
        file.ComputeMeasure(SHAFT, 0);
        file.ComputeMeasure(ACCELERATION, 0);
        return {Samples(file, SHAFT), Samples(file, ACCELERATION)};
    }
};

TEST_P(RunInfoChannelsAtLoad, AreThoseOfTheWheelAndTeethTheFileTook)
{
    UseRaceLength(GetParam().raceLength);
    WriteFile(GetParam().version);
    Load("Qualifier");
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    CDRK& file = *m_doc->GetLoadedFile(0);
    // Below version 451 a read gives every lap run 1: the row of run 2 has no run to fill.
    const bool twoRuns = GetParam().version > DRK_VERSION_450;
    ASSERT_EQ(file.GetRunRecordCount(), twoRuns ? 2 : 1);
    std::vector<DRK_RUN> runs;
    for (int i = 0; i < file.GetRunRecordCount(); ++i)
        runs.push_back(*file.GetRunRecord(i));
    const DRK_RUN& run1 = runs[0];
    ASSERT_EQ(+run1.wheelCirc, 2200.5f);
    if (twoRuns) {
        ASSERT_EQ(+runs[1].drivenNumber, 47);
    }

    const std::vector<float> shaft = Samples(file, SHAFT), acceleration = Samples(file, ACCELERATION);
    const std::vector<std::vector<float>> expected = ChannelsOpenedWith(runs);
    EXPECT_EQ(shaft, expected[0]);
    EXPECT_EQ(acceleration, expected[1]);
    const std::vector<std::vector<float>> ofEmptyRecords = ChannelsOpenedWith();
    EXPECT_NE(shaft, ofEmptyRecords[0]);
    EXPECT_NE(acceleration, ofEmptyRecords[1]);
    // The shaft's rpm as wheel speed: a 2200 mm wheel turning 14/48 of the shaft's turns.
    const int k = 30; // in run 1
    const float rpm = Samples(file, 1)[k];
    ASSERT_GT(rpm, 0.0f);
    EXPECT_NEAR(shaft[k], 2200.0f * rpm / 60000.0f * 14.0f / 48.0f / theApp.m_unitSystem.m_metresPerSecondPerSpeedUnit,
                std::fabs(shaft[k]) * 1e-5f);
    EXPECT_NE(acceleration[k], 0.0f);

    // The runs' figures stay as the rows hold them.
    EXPECT_EQ(+run1.shiftRpmValue, 7777.0f);
    EXPECT_EQ(+run1.shiftRpmDistance, 123.5f);
    EXPECT_EQ(+run1.timeNewShiftRpmTime, 25000);
    EXPECT_EQ(+run1.maxTemp1, 1234.0f);
    if (twoRuns) {
        EXPECT_EQ(+runs[1].shiftRpmValue, 7777.0f);
    }
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

INSTANTIATE_TEST_SUITE_P(VersionsAndUnits, RunInfoChannelsAtLoad,
                         ::testing::Values(ChannelsCase{DRK_VERSION_550, RACE_LENGTH_QUARTER_MILE},
                                           ChannelsCase{DRK_VERSION_550, RACE_LENGTH_150_METRES},
                                           ChannelsCase{DRK_VERSION_450, RACE_LENGTH_QUARTER_MILE}));

} // namespace
} // namespace trov::test
