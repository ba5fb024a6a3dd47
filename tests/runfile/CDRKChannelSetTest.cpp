// The channel set of a run file: computing channels, math channels added, changed and removed,
// the math-channel file's definitions applied on open, the predefined channels of logger models
// and the stored file length.

#include "app/CVelloranApp.h"
#include "app/UnitSystem.h"
#include "channels/CFiltri.h"
#include "channels/MathChannelFile.h"
#include "runfile/CDRK.h"
#include "tests/runfile/ChannelModel.h"
#include "tests/runfile/RunFileEngines.h"
#include "tests/runfile/RunFileFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace trov::test {
namespace {

// Rate codes as the measure records store them: over the same time, code 3 gives twice the samples
// of code 2, as the counts below show (60 against 30).
constexpr uint16_t RATE_10HZ = 2;
constexpr uint16_t RATE_20HZ = 3;

// Builds a math-channel definition with a fixed 0 to 100 range. Name and formula are cut to one
// byte short of their arrays, so the zero left by the value-initialised struct always ends them.
MATH_CHANNEL_DEF Definition(const char* name, const char* formula, int16_t frequency)
{
    MATH_CHANNEL_DEF d{};
    std::strncpy(d.Name, name, sizeof(d.Name) - 1);
    std::strncpy(d.Formula, formula, sizeof(d.Formula) - 1);
    d.Frequency = frequency;
    d.Zero = 0.0f;
    d.Span = 100.0f;
    return d;
}

// Copies a channel's converted samples, as many as its record counts, or gives an empty vector
// when the model has no float buffer for it.
std::vector<float> Values(CDRK& model, int channel)
{
    const float* samples = model.GetFloatSamples(channel);
    return samples ? std::vector<float>(samples, samples + model.GetMeasureRecord(channel)->sampleCount)
                   : std::vector<float>();
}

std::string NameOf(CDRK& model, int channel) { return model.GetMeasureRecord(channel)->name; }

// Every channel's samples lie one after the other in the float buffer, as the header counts them.
void ExpectConsistentCounts(CDRK& model)
{
    // all sums every channel; physical sums only the logged channels, which come first. Each float
    // sample takes 4 bytes, and each raw sample takes 2 bytes but exists only for logged channels.
    uint64_t all = 0;
    uint64_t physical = 0;
    for (int c = 0; c < model.GetMeasureCount(); ++c) {
        all += model.GetMeasureRecord(c)->sampleCount;
        if (c < model.GetLoggedMeasureCount())
            physical += model.GetMeasureRecord(c)->sampleCount;
    }
    const DRK_HEADER& header = model.GetHeader();
    EXPECT_EQ(4 * all, uint64_t{header.floatSize});
    EXPECT_EQ(2 * physical, uint64_t{header.rawSize});
    EXPECT_EQ(+header.channelCount, header.loggedCount + header.mathCount);
    // The stored file length must equal the length computed from the current counts, so every add,
    // change or removal below has to update it.
    EXPECT_EQ(model.ComputeFileLength(), +header.fileLength);
}

// Snapshots the application's unit system at construction and puts it back in TearDown, since some
// tests change it. m_engines opens run files and holds the math engine whose saved definitions are
// applied when a file opens.
class ChannelSet : public ::testing::Test
{
protected:
    void TearDown() override { theApp.m_unitSystem = m_savedUnits; }
    std::unique_ptr<CDRK> Open(const std::string& path) { return m_engines.Open(path); }

    const UnitSystem m_savedUnits = theApp.m_unitSystem;
    RunFileEngines m_engines;
    TempFolder m_folder;
};

TEST_F(ChannelSet, MathChannelAddedChangedAndRemovedIsSavedWithTheFile)
{
    // The version-600 sample has two logged channels (speed at index 0, RPM at index 1) and one
    // math channel, Power, with formula RPM*2.
    const std::string path = WriteRunFile(m_folder, "Math.drk", SampleRunFile(600));
    auto model = Open(path);
    const std::vector<float> rpm = Values(*model, 1);
    ASSERT_EQ(60u, rpm.size());

    // Added at 20 Hz: as many samples as the longest logged channel gives at that rate.
    ASSERT_EQ(1, model->AddMathMeasure(Definition("Half", "RPM/2", RATE_20HZ), 0, 0));
    // The added channel lands at index 3, after the existing math channel, which raises the math
    // count from 1 to 2.
    ASSERT_EQ(4, model->GetMeasureCount());
    EXPECT_EQ(2, int{model->GetHeader().mathCount});
    const DRK_MEASURE& added = *model->GetMeasureRecord(3);
    EXPECT_EQ(60u, +added.sampleCount);
    EXPECT_EQ(DRK_SENSOR_CODE_MATH, +added.sensorCode);
    EXPECT_EQ(DRK_MARK_MATH, +added.originMark);
    EXPECT_EQ(DRK_ORIGIN_MATH, +added.origin);
    // RPM is also at 20 Hz, so sample 7 of the new channel is computed from RPM's sample 7.
    EXPECT_EQ(rpm[7] / 2, Values(*model, 3)[7]);
    EXPECT_EQ(1, model->IsModified());
    ExpectConsistentCounts(*model);

    // Changed to 10 Hz: half the samples; the logged channels are computed again into the new buffer.
    ASSERT_EQ(1, model->SetMathMeasure(Definition("Half", "RPM/4", RATE_10HZ), 3));
    EXPECT_EQ(30u, +model->GetMeasureRecord(3)->sampleCount);
    EXPECT_STREQ("RPM/4", model->GetMeasureRecord(3)->formula);
    // RPM comes out of the recompute unchanged. At 10 Hz, sample 1 lies at 100 ms, which is RPM's
    // sample 2 at 20 Hz; hence rpm[2] / 4.
    EXPECT_EQ(rpm, Values(*model, 1));
    EXPECT_EQ(rpm[2] / 4, Values(*model, 3)[1]);
    ExpectConsistentCounts(*model);

    // Removing the first math channel moves the later one down with its samples.
    const std::vector<float> half = Values(*model, 3);
    // RemoveMeasure returns 0 on success. Removing index 2 lies after the speed channel, so the
    // speed index stays 0.
    ASSERT_EQ(0, model->RemoveMeasure(2));
    ASSERT_EQ(3, model->GetMeasureCount());
    EXPECT_EQ("Half", NameOf(*model, 2));
    EXPECT_EQ(half, Values(*model, 2));
    EXPECT_EQ(0, int{model->GetHeader().speedChannel});
    ExpectConsistentCounts(*model);
    // Index -1, and 3, which is one past the last channel, both return -1 and leave the channel
    // count as it was.
    for (int bad : {-1, 3}) {
        EXPECT_EQ(-1, model->RemoveMeasure(bad)) << bad;
        EXPECT_EQ(3, model->GetMeasureCount()) << bad;
    }

    int result = -1;
    // Saving and reopening proves that the math channel's definition and its recomputed samples
    // persist in the file.
    ASSERT_TRUE(model->SaveAnalysis(&result, -1)) << result;
    auto reopened = Open(path);
    ASSERT_EQ(3, reopened->GetMeasureCount());
    EXPECT_EQ("Half", NameOf(*reopened, 2));
    EXPECT_STREQ("RPM/4", reopened->GetMeasureRecord(2)->formula);
    EXPECT_EQ(half, Values(*reopened, 2));
}

TEST_F(ChannelSet, RemovedLoggedChannelTakesItsSamplesAndTheSpeedIndexFollows)
{
    // RPM before the speed channel: removing it moves the speed index down onto the same channel;
    // removing the speed channel leaves none, as no other channel is of the speed category.
    RunFileContent content = SampleRunFile(451);
    // Swapping puts RPM at index 0 and the speed channel at index 1, and the header is told so.
    std::swap(content.channels[0], content.channels[1]);
    content.speedChannel = 1;
    const std::string path = WriteRunFile(m_folder, "Logged.drk", content);
    auto model = Open(path);
    const std::vector<float> speed = Values(*model, 1);
    ASSERT_EQ(0, model->RemoveMeasure(0));
    EXPECT_EQ(0, int{model->GetHeader().speedChannel});
    EXPECT_EQ(1, model->GetLoggedMeasureCount());
    // The raw buffer shifts with the removal: the first 30 raw values now belong to the speed
    // channel.
    EXPECT_EQ(content.channels[1].rawSamples, std::vector<uint16_t>(model->GetRawSamples(0), model->GetRawSamples(0) + 30));
    EXPECT_EQ(speed, Values(*model, 0));
    ExpectConsistentCounts(*model);

    int result = -1;
    ASSERT_TRUE(model->SaveAnalysis(&result, -1));
    auto reopened = Open(path);
    EXPECT_EQ(2, reopened->GetMeasureCount());
    EXPECT_EQ(speed, Values(*reopened, 0));

    // Removing the only speed-category channel leaves the speed index at -1, and the distance
    // table is gone with it.
    ASSERT_EQ(0, reopened->RemoveMeasure(0));
    EXPECT_EQ(-1, int{reopened->GetHeader().speedChannel});
    EXPECT_FALSE(reopened->HasDistanceTable());
}

TEST_F(ChannelSet, MathFileDefinitionsAreAppliedOnOpen)
{
    struct Case
    {
        const char* what;
        MATH_CHANNEL_DEF definition;
        int channels;
        const char* powerFormula;
        int speedChannel;
    };
    // Sets the definition's insert, correct, speed-reference and sensor-category fields for each
    // case.
    auto with = [](MATH_CHANNEL_DEF d, int insert, int correct, int speedReference, int16_t category) {
        d.Insert = insert;
        d.Correct = correct;
        d.SpdRef = speedReference;
        d.CatSensor = category;
        return d;
    };
    // Insert adds a definition whose name is new. Correct replaces the formula of a channel whose
    // name matches regardless of case, so POWER matches Power. With correct off, Power keeps
    // RPM*2. A speed reference with the speed category makes the added channel, index 3, the speed
    // channel.
    const Case cases[] = {
        {"new name inserted", with(Definition("Triple", "RPM*3", RATE_20HZ), 1, 0, 0, 1), 4, "RPM*2", 0},
        {"not inserted", with(Definition("Triple", "RPM*3", RATE_20HZ), 0, 1, 0, 1), 3, "RPM*2", 0},
        {"same name corrected", with(Definition("POWER", "RPM*4", RATE_20HZ), 1, 1, 0, 1), 3, "RPM*4", 0},
        {"same name kept", with(Definition("Power", "RPM*5", RATE_20HZ), 1, 0, 0, 1), 3, "RPM*2", 0},
        {"speed reference", with(Definition("Faster", "Speed*2", RATE_10HZ), 1, 0, 1, DRK_CATEGORY_SPEED), 4, "RPM*2", 3},
    };
    for (const Case& c : cases) {
        MathDefinitionList definitions;
        definitions.Add(new MATH_CHANNEL_DEF(c.definition)); // freed below
        // The definitions must be copied into the engine and saved to the math file before Open,
        // because opening reads that file.
        m_engines.MathEngine()->CopyDefinitionsFrom(definitions);
        FreeMathDefinitions(definitions);
        ASSERT_TRUE(m_engines.MathEngine()->SaveMathFile()) << c.what;

        // The run file is rewritten for every case, so each open starts from the same three
        // channels.
        const std::string path = WriteRunFile(m_folder, "Defs.drk", SampleRunFile(600));
        auto model = Open(path);
        EXPECT_EQ(c.channels, model->GetMeasureCount()) << c.what;
        EXPECT_STREQ(c.powerFormula, model->GetMeasureRecord(2)->formula) << c.what;
        EXPECT_EQ(c.speedChannel, int{model->GetHeader().speedChannel}) << c.what;
        if (std::string(c.powerFormula) == "RPM*4")
            EXPECT_EQ(Values(*model, 1)[3] * 4, Values(*model, 2)[3]) << c.what;
        if (c.channels == 4) {
            // A 20 Hz definition gets twice channel 0's sample count and a 10 Hz one the same
            // count, as both span the same time.
            EXPECT_EQ(Values(*model, 0).size() * (c.definition.Frequency == RATE_20HZ ? 2 : 1),
                      Values(*model, 3).size()) << c.what;
            ExpectConsistentCounts(*model);
        }
    }
}

TEST_F(ChannelSet, PredefinedChannelsFollowTheLoggerModel)
{
    theApp.m_unitSystem.SetUnitsForRaceLength(4); // metric: 1 / speed factor prints as 3.6000
    struct Case
    {
        uint32_t model;
        const char* name;      // nullptr: no channel added
        const char* formula;
        int kind;
    };
    // Each logger model adds one math channel built from the channels named Shaft and Engine. 18
    // and 318 both give SpeedCalc, and model 1234 adds nothing. The 3.6000 in the formulas is
    // printed from the metric units set above.
    const Case cases[] = {
        {48, "Speed", "(Shaft / 60000) * 18 * 1524 * 3.6000 / 80", 1},
        {56, "CVT", "Engine / Shaft", 2},
        {59, "Drive", "(1 - ((Engine - Shaft) / Engine)) * 100", 3},
        {60, "Linear", "(deriv((((Shaft / 60000) * 18) * 1524) / 80) * 0.1020)", 4},
        {18, "SpeedCalc", "Shaft / 40.0000", 5},
        {318, "SpeedCalc", "Shaft / 40.0000", 5},
        {1234, nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        RunFileContent content = SampleRunFile(600);
        content.deviceModel = c.model;
        content.channels[0].name = "Shaft";
        content.channels[0].sensorCode = 77;
        content.channels[0].params[0] = 2000.0f; // above 1000: the scaled speed divides by 40
        content.channels[1].name = "Engine";
        const std::string path = WriteRunFile(m_folder, "Model.drk", content);
        auto model = Open(path);
        // For a model without a predefined channel, the three channels of the file stay as they
        // were.
        if (c.name == nullptr) {
            EXPECT_EQ(3, model->GetMeasureCount()) << c.model;
            continue;
        }
        ASSERT_EQ(4, model->GetMeasureCount()) << c.model;
        const DRK_MEASURE& added = *model->GetMeasureRecord(3);
        EXPECT_STREQ(c.name, added.name) << c.model;
        EXPECT_STREQ(c.formula, added.formula) << c.model;
        EXPECT_EQ(c.kind, +added.mathKind) << c.model;
        EXPECT_EQ(DRK_ORIGIN_PREDEFINED_MATH, +added.origin) << c.model;
        ExpectConsistentCounts(*model);
    }
}

TEST_F(ChannelSet, PredefinedSpeedIsNotAddedTwice)
{
    theApp.m_unitSystem.SetUnitsForRaceLength(4);
    // A logged channel named "Speed" keeps the model from adding one; a math channel named
    // "speed" gets the formula instead of a second channel.
    for (const bool loggedSpeed : {true, false}) {
        RunFileContent content = SampleRunFile(600);
        content.deviceModel = 48;
        content.channels[0].name = loggedSpeed ? "Speed" : "Shaft";
        content.channels[0].sensorCode = 77;
        content.channels[2].name = "speed";
        content.channels[2].formula = "Shaft*1";
        const std::string path = WriteRunFile(m_folder, "Twice.drk", content);
        auto model = Open(path);
        // Neither naming adds a fourth channel. With a logged Speed present, the math channel
        // keeps its own formula, Shaft*1.
        ASSERT_EQ(3, model->GetMeasureCount()) << loggedSpeed;
        EXPECT_STREQ(loggedSpeed ? "Shaft*1" : "(Shaft / 60000) * 18 * 1524 * 3.6000 / 80",
                     model->GetMeasureRecord(2)->formula) << loggedSpeed;
    }
}

TEST(ChannelCompute, UserFilterGainAndProcessingFlag)
{
    // Sensor code 0 converts counts to themselves; a speed channel with 100 ms steps.
    const std::vector<uint16_t> raw = {0, 0, 0, 90, 90, 90, 90, 10, 10, 10, 50, 50, 50, 50, 50, 50, 0, 0, 0, 0};
    struct Case
    {
        const char* what;
        uint16_t filterBits;
        uint16_t category;
        bool processing;
        int passes;      // 13-tap passes expected
        bool deStepped;
    };
    // As the cases show, the low bits hold the pass count and bit 0x0400 turns the filter off,
    // while 11 passes gives no filtering at all. De-stepping applies only to the speed category
    // and only with processing on, but filtering still runs with processing off.
    const Case cases[] = {
        {"filter off bit", 0x0403, 0, true, 0, false},
        {"three passes", 0x0003, 0, true, 3, false},
        {"eleven is out of range", 0x000B, 0, true, 0, false},
        {"speed de-stepped", 0x0001, DRK_CATEGORY_SPEED, true, 1, true},
        {"processing off", 0x0001, DRK_CATEGORY_SPEED, false, 1, false},
    };
    CConversioneSensori converter(&theApp.m_unitSystem, nullptr);
    for (const Case& c : cases) {
        ChannelModel model(&converter);
        // One logged channel at 10 Hz, no math channels, and one lap of 2000 ms, which holds the
        // 20 raw samples.
        model.Build({{.sensorCode = 0, .rateCode = RATE_10HZ, .category = c.category, .raw = raw}}, {}, {2000});
        model.GetMeasureRecord(0)->userFilter = c.filterBits;
        model.GetMeasureRecord(0)->gain = 2.0f;
        model.GetMeasureRecord(0)->offset = 1.0f;
        model.SetProcessingOn(c.processing ? 1 : 0);
        model.ComputeMeasure(0, 0);

        // The expected samples replay the steps in the order the compute uses: de-step at 100 ms,
        // then gain times value plus offset, then the filter passes. EXPECT_EQ compares floats
        // exactly, so any other order would fail.
        std::vector<float> expected(raw.begin(), raw.end());
        if (c.deStepped)
            model.DeStep(expected.data(), static_cast<uint32_t>(expected.size()), 100);
        for (float& v : expected)
            v = 2.0f * v + 1.0f;
        CFiltri filters;
        for (int p = 0; p < c.passes; ++p)
            filters.SmoothFir13(expected.data(), static_cast<uint32_t>(expected.size()));
        EXPECT_EQ(expected, Values(model, 0)) << c.what;
    }
}

TEST(ChannelFileLength, Version600CountsBlocksAndRawBytes)
{
    // 2 channels, 3 laps, 1 run, no CC records and 1000 raw bytes: 32 x (66 + 129 + 27 + 71) + 1000.
    ChannelModel model;
    model.GetFileInfo().runCount = 1;
    const std::vector<uint16_t> samples(250, 1);
    model.Build({{.raw = samples}, {.raw = samples}}, {}, {100, 100, 100});
    // 32 x (66 + 129 + 27 + 71) = 32 x 293 = 9376, plus 1000 raw bytes gives 10376.
    EXPECT_EQ(10376u, model.ComputeFileLength());
    model.GetHeader().version = DRK_VERSION_451;
    // For version 451 the sum is 510 + 1336 + 402 + 1000 = 3248 bytes.
    EXPECT_EQ(510u + 668 * 2 + 134 * 3 + 1000, model.ComputeFileLength());
    model.GetHeader().version = DRK_VERSION_500;
    // For version 500 this model gives a fixed 65536, whatever its counts.
    EXPECT_EQ(65536u, model.ComputeFileLength());
}

} // namespace
} // namespace trov::test
