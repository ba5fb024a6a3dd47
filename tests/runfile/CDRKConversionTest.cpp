// Conversion steps, the speed channel and the distance table integrated from it.

#include "app/CVelloranApp.h"
#include "app/UnitSystem.h"
#include "channels/CConversioneSensori.h"
#include "tests/runfile/ChannelModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sched.h>
#include <vector>

namespace trov::test {
namespace {

constexpr uint16_t RATE_5HZ = 9;
constexpr uint16_t RATE_10HZ = 2;
constexpr uint16_t RATE_20HZ = 3;
constexpr uint16_t RATE_1HZ = 0;

// Sensor code 0 converts a count to itself, so raw counts are the speeds in km/h.
class Conversion : public ::testing::Test
{
protected:
    // The application starts imperial; these cases are written in metric units.
    void SetUp() override { UseMetricUnits(); }
    void UseMetricUnits() { m_units.SetLengthUnits(FALSE); m_units.SetTemperatureUnits(FALSE); m_units.SetPressureUnits(FALSE); }
    void TearDown() override { m_units = m_savedUnits; }
    ModelChannel Speed(uint16_t rateCode, std::vector<uint16_t> raw)
    {
        return {.sensorCode = 0, .rateCode = rateCode, .category = DRK_CATEGORY_SPEED, .raw = std::move(raw)};
    }
    void ConvertAll()
    {
        for (int c = 0; c < m_model.GetLoggedMeasureCount(); ++c)
            ASSERT_TRUE(m_model.ConvertLoggedChannel(c, FALSE)) << c;
    }
    std::vector<float> Table()
    {
        // Entry k is the distance at k x 100 ms, which the interpolation returns exactly.
        std::vector<float> table;
        for (uint32_t k = 0; k * 100 <= 100000; ++k) {
            const float at = m_model.GetTableDistanceAtTime(k * 100);
            if (k > 0 && at == table.back() && m_model.GetTableDistanceAtTime(k * 100 + 50) == at)
                break; // past the last entry
            table.push_back(at);
        }
        return table;
    }

    // The application's unit system, put back after each test.
    UnitSystem& m_units = theApp.m_unitSystem;
    const UnitSystem m_savedUnits = theApp.m_unitSystem;
    CConversioneSensori m_converter{&m_units, nullptr};
    ChannelModel m_model{&m_converter};
};

TEST(DeStep, PlateausShorterThanTwoSecondsBecomeRamps)
{
    struct Case
    {
        const char* what;
        std::vector<float> samples;
        std::vector<float> expected; // the first samples after de-stepping
    };
    std::vector<float> rampThenFlat = {10, 10, 10, 10, 20};
    rampThenFlat.resize(25, 20.0f);
    std::vector<float> zeros(25, 0.0f);
    zeros[4] = 20.0f;
    // Only the last 19 samples before a change ramp: the rest of a longer plateau stays.
    std::vector<float> longPlateau(30, 10.0f);
    longPlateau[25] = 20.0f;
    std::vector<float> tooShort = {10, 10, 10, 10, 20};
    const Case cases[] = {
        {"steps at 100 ms", rampThenFlat, {10, 12.5f, 15, 17.5f, 20, 20}},
        {"zeros stay", zeros, {0, 0, 0, 0, 20}},
        {"two seconds of one value stay", longPlateau, std::vector<float>(7, 10.0f)},
        {"no more than two seconds of samples", tooShort, {10, 10, 10, 10, 20}},
    };
    ChannelModel model;
    for (const Case& c : cases) {
        std::vector<float> samples = c.samples;
        model.DeStep(samples.data(), static_cast<uint32_t>(samples.size()), 100);
        EXPECT_EQ(std::vector<float>(samples.begin(), samples.begin() + c.expected.size()), c.expected) << c.what;
    }
    std::vector<float> any = rampThenFlat;
    model.DeStep(any.data(), static_cast<uint32_t>(any.size()), 0); // no period: untouched
    EXPECT_EQ(any, rampThenFlat);
}

// The rule taken one sample at a time: a sample followed by two seconds of itself is kept, else the
// samples up to the next change ramp towards it.
void DeStepSampleBySample(std::vector<float>& samples, int64_t window)
{
    const int64_t n = static_cast<int64_t>(samples.size());
    for (int64_t i = 0; i < n - window;) {
        const float v = samples[static_cast<size_t>(i)];
        int64_t j = 1;
        while (v != 0.0f && j < window && samples[static_cast<size_t>(i + j)] == v)
            ++j;
        if (v == 0.0f || j >= window) {
            ++i;
            continue;
        }
        const float next = samples[static_cast<size_t>(i + j)];
        for (int64_t k = i + 1; k < i + j; ++k)
            samples[static_cast<size_t>(k)] = v + static_cast<float>(k - i) * (next - v) / static_cast<float>(j);
        i += j;
    }
}

TEST(DeStep, LongPlateausEndAsTheSampleBySampleRuleEndsThem)
{
    // At 10 ms two seconds are 200 samples: plateaus just under, at and far over that, steps,
    // zeros and a plateau that runs to the end of the samples.
    std::vector<float> samples;
    for (auto [value, length] : std::vector<std::pair<float, int>>{
             {5, 199}, {6, 200}, {7, 201}, {0, 500}, {8, 3000}, {9, 3}, {10, 7}, {8, 5000}, {11, 12000}})
        samples.insert(samples.end(), static_cast<size_t>(length), value);
    std::vector<float> expected = samples;
    DeStepSampleBySample(expected, 200);
    ChannelModel model;
    model.DeStep(samples.data(), static_cast<uint32_t>(samples.size()), 10);
    EXPECT_EQ(samples, expected);
}

// Reference values: numpy cumsum of max(v / 3.6, 0.001) / f over the samples from the second on.
TEST_F(Conversion, DistanceTableAt20HzMatchesNumpy)
{
    std::vector<uint16_t> raw(200);
    for (size_t s = 0; s < raw.size(); ++s)
        raw[s] = static_cast<uint16_t>((s * 7) % 130);
    m_model.Build({Speed(RATE_20HZ, raw)}, {}, {10000});
    m_model.GetHeader().speedChannel = 0;
    ConvertAll();
    const std::vector<float> table = Table();
    ASSERT_EQ(table.size(), 102u);
    const struct
    {
        int entry;
        float distance;
    } expected[] = {{0, 0.0f}, {1, 0.2916667f}, {2, 0.97222227f}, {37, 67.56945f}, {99, 174.8195f},
                    {100, 176.11118f}, {101, 176.11217f}};
    for (const auto& e : expected)
        EXPECT_NEAR(table[e.entry], e.distance, 2e-4) << "entry " << e.entry;
    for (size_t k = 1; k < table.size(); ++k)
        EXPECT_LT(table[k - 1], table[k]) << "a stopped vehicle still advances, entry " << k;
    EXPECT_NEAR(+(m_model.GetLapDistanceRecord(0)->lapDistance), table[100], 1e-3);
}

TEST_F(Conversion, DistanceTableBelowAndAt10Hz)
{
    // 10 Hz: entries 1 .. n - 1 from the samples, n and n + 1 continue the last step.
    m_model.Build({Speed(RATE_10HZ, {0, 360, 720})}, {}, {300});
    m_model.GetHeader().speedChannel = 0;
    ConvertAll();
    const float expected10Hz[] = {0, 10, 30, 50, 70};
    ASSERT_EQ(Table().size(), std::size(expected10Hz));
    for (uint32_t k = 0; k < std::size(expected10Hz); ++k)
        EXPECT_NEAR(m_model.GetTableDistanceAtTime(k * 100), expected10Hz[k], 1e-4) << k;

    // 5 Hz: one sample every 200 ms counts twice; numpy reference.
    ChannelModel slow(&m_converter);
    slow.Build({Speed(RATE_5HZ, {36, 72, 0, 108, 36, 144})}, {}, {1200});
    slow.GetHeader().speedChannel = 0;
    ASSERT_TRUE(slow.ConvertLoggedChannel(0, FALSE));
    const float expected[] = {0, 1.0f, 2.0f, 4.0f, 6.0f, 6.0001f, 6.0002f, 9.0002f, 12.0002f, 13.0002f, 14.0002f,
                              18.0002f, 22.0002f, 22.0012f};
    for (uint32_t k = 0; k < std::size(expected); ++k)
        EXPECT_NEAR(slow.GetTableDistanceAtTime(k * 100), expected[k], 1e-4) << k;
}

TEST_F(Conversion, DistanceTableFollowsTheLengthUnit)
{
    m_units.SetLengthUnits(TRUE);
    m_model.Build({Speed(RATE_10HZ, {0, 100, 100})}, {}, {300});
    m_model.GetHeader().speedChannel = 0;
    ConvertAll();
    // 100 speed units for 100 ms, in the length unit.
    const double expected = 100 * m_units.m_metresPerSecondPerSpeedUnit / 10 * m_units.m_lengthUnitsPerMetre;
    EXPECT_NEAR(m_model.GetTableDistanceAtTime(100), expected, 1e-4);
}

TEST_F(Conversion, SpeedChannelChoiceAndTableFailures)
{
    ModelChannel other{.sensorCode = 0, .rateCode = RATE_10HZ, .category = 4, .raw = {1, 2, 3}};
    m_model.Build({other, Speed(RATE_10HZ, {10})}, {}, {300});
    ConvertAll();

    EXPECT_FALSE(m_model.SetSpeedMeasure(0)) << "category 4 is not a speed";
    EXPECT_EQ(m_model.GetSpeedMeasureIndex(), -1);
    EXPECT_FALSE(m_model.SetSpeedMeasure(2));
    EXPECT_EQ(m_model.GetValidSpeedMeasure(), 1);
    // One sample gives no table: the choice falls back and no table stays.
    EXPECT_FALSE(m_model.SetSpeedMeasure(1));
    EXPECT_FALSE(m_model.HasDistanceTable());
    EXPECT_EQ(m_model.GetSpeedMeasureIndex(), -1);
    EXPECT_TRUE(m_model.FindSpeedMeasure(TRUE));
    EXPECT_EQ(m_model.GetSpeedMeasureIndex(), 1);
    EXPECT_FALSE(m_model.BuildDistanceTable());
}

TEST_F(Conversion, ThermocoupleGainsTheAmbientTemperature)
{
    // Ambient code 45 at 1 Hz: count 2413 reads 20 degrees, 2493 reads 30.
    const ModelChannel thermocouple{.sensorCode = 3, .rateCode = RATE_10HZ, .raw = std::vector<uint16_t>(20, 400)};
    const ModelChannel ambient{.sensorCode = 45, .rateCode = RATE_1HZ, .raw = {2413, 2493}};
    ChannelModel alone(&m_converter);
    alone.Build({thermocouple}, {}, {2000});
    alone.GetHeader().totalDuration = 2000;
    ASSERT_TRUE(alone.ConvertLoggedChannel(0, FALSE));
    const float plain = alone.GetFloatSamples(0)[0];

    m_model.Build({thermocouple, ambient}, {}, {2000});
    m_model.GetHeader().totalDuration = 2000;
    ConvertAll();
    const float* samples = m_model.GetFloatSamples(0);
    EXPECT_FLOAT_EQ(samples[0], plain + 20.0f);
    EXPECT_FLOAT_EQ(samples[9], plain + 20.0f);
    EXPECT_FLOAT_EQ(samples[10], plain + 30.0f);
    EXPECT_FLOAT_EQ(samples[19], plain + 30.0f);
}

TEST_F(Conversion, ConversionRefusalsAndRawValues)
{
    const ModelChannel logged{.sensorCode = 0, .rateCode = RATE_10HZ, .raw = {5, 7}};
    ModelChannel shaft{.rateCode = RATE_10HZ, .mathSampleCount = 2};
    m_model.Build({logged}, {shaft}, {200});
    m_model.GetMeasureRecord(1)->mathKind = 1;
    EXPECT_FALSE(m_model.ConvertLoggedChannel(1, FALSE)) << "a math channel";
    EXPECT_FALSE(m_model.ComputeMathChannelSamples(0)) << "a logged channel";
    EXPECT_FALSE(m_model.ComputeMathChannelSamples(1)) << "no runs to compute from";
    EXPECT_TRUE(m_model.ConvertLoggedChannel(0, TRUE));
    EXPECT_EQ(m_model.GetFloatSamples(0)[1], 7.0f);

    ChannelModel noConverter;
    noConverter.Build({logged}, {}, {200});
    noConverter.GetFloatSamples(0)[0] = 3.0f;
    EXPECT_FALSE(noConverter.ConvertLoggedChannel(0, TRUE));
    EXPECT_EQ(noConverter.GetFloatSamples(0)[0], 0.0f);
}

TEST_F(Conversion, SampleCountAtRateRoundsHalfUp)
{
    m_model.Build({{.rateCode = RATE_10HZ, .raw = std::vector<uint16_t>(25)}, {.rateCode = RATE_5HZ, .raw = {1}}}, {},
                  {2500});
    const struct
    {
        int16_t rate;
        uint32_t count;
    } cases[] = {{10, 25}, {4, 10}, {5, 13}, {1, 3}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(m_model.GetSampleCountAtRate(c.rate), c.count) << c.rate << " Hz";
    EXPECT_EQ(m_model.GetLongestDuration(), 2500u);
}

// Logged channels are computed on as many threads as the process has processors, the ambient
// channel and the thermocouples in channel order on one of them: the samples and the distance
// table come out as when every channel is computed alone in turn, whether the process may use one
// processor or all of them.
TEST_F(Conversion, ChannelsComputedTogetherEqualChannelsComputedInTurn)
{
    std::vector<ModelChannel> logged;
    uint32_t seed = 7;
    const auto counts = [&seed](uint16_t low, uint16_t span) {
        std::vector<uint16_t> raw(200);
        for (uint16_t& count : raw) {
            seed = seed * 1103515245u + 12345u;
            count = static_cast<uint16_t>(low + (seed >> 16) % span);
        }
        return raw;
    };
    logged.push_back({.sensorCode = 3, .raw = counts(300, 200)});
    logged.push_back(Speed(RATE_10HZ, counts(0, 120)));
    logged.push_back({.sensorCode = 45, .raw = counts(2400, 100)});
    for (int c = 0; c < 8; ++c)
        logged.push_back({.raw = counts(0, 4000)});
    logged.push_back({.sensorCode = 4, .raw = counts(300, 200)});
    const auto computed = [&](bool together) {
        ChannelModel model(&m_converter);
        model.Build(logged, {}, {20000});
        model.GetHeader().totalDuration = 20000;
        EXPECT_TRUE(model.SetSpeedMeasure(1));
        if (together) {
            model.ComputeLoggedMeasures(FALSE);
        } else {
            for (int c = 0; c < model.GetLoggedMeasureCount(); ++c)
                model.ComputeMeasure(c, FALSE);
        }
        std::vector<float> values;
        for (int c = 0; c < model.GetLoggedMeasureCount(); ++c)
            values.insert(values.end(), model.GetFloatSamples(c), model.GetFloatSamples(c) + 200);
        for (uint32_t t = 0; t <= 20000; t += 100)
            values.push_back(model.GetTableDistanceAtTime(t));
        return values;
    };
    const std::vector<float> inTurn = computed(false);
    ASSERT_GT(inTurn.back(), 0.0f) << "the speed channel gives a distance table";

    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    for (const cpu_set_t* allowed : {&all, &one}) {
        ASSERT_EQ(sched_setaffinity(0, sizeof *allowed, allowed), 0);
        EXPECT_EQ(computed(true), inTurn) << CPU_COUNT(allowed) << " processors";
    }
    sched_setaffinity(0, sizeof all, &all);
}

} // namespace
} // namespace trov::test
