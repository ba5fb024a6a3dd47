/*
 * Tests the sensor-code converter in both directions. ConvertBySensorCode turns raw 16-bit counts
 * into values from a sensor code, five float parameters, three unit flags, a gain and an offset.
 * EncodeChannel turns values back into counts, and may rewrite the code, the category and the
 * parameters as it does. Small helpers build the parameter block and wrap the long argument lists,
 * so each case fits on one table row. The encoder tests decode what they encoded, so a change on
 * either side shows up in the round trip.
 */
#include "app/UnitSystem.h"
#include "channels/CConversioneSensori.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct Params
{
    // Zero-initialised, so a case written as {} converts with every parameter at zero.
    float p[SENSOR_PARAMS] = {0, 0, 0, 0, 0};
};

// The parameter block holding ten 16-bit gear values.
Params GearParams(const std::vector<int>& values)
{
    // Value 2k goes in the low 16 bits and value 2k+1 in the high 16 bits of parameter k. The bit
    // pattern is copied into the float rather than converted to it. The loop reads two values per
    // parameter, so the vector needs at least twice SENSOR_PARAMS entries.
    Params params;
    for (int k = 0; k < SENSOR_PARAMS; ++k) {
        uint32_t bits = static_cast<uint32_t>(values[2 * k]) | (static_cast<uint32_t>(values[2 * k + 1]) << 16);
        std::memcpy(&params.p[k], &bits, sizeof bits);
    }
    return params;
}

// The three flags are passed to the converter in this order as the imperial, Fahrenheit and PSI
// switches. All zero gives the metric, Celsius and bar readings that most cases expect.
struct Flags
{
    int imperial = 0, fahrenheit = 0, psi = 0;
};

struct ForwardCase
{
    const char* what;
    SHORT code;
    WORD raw;
    Params params;
    Flags flags;
    float gain, offset;
    float expected;
};

float Convert(SHORT code, WORD raw, const Params& params, Flags flags = {}, float gain = 1, float offset = 0,
              BYTE* error = nullptr)
{
    // Starting at -999 means a conversion that writes nothing shows up as a wrong value instead of
    // passing as a leftover zero.
    float out = -999;
    BYTE ignored = 0;
    // Converts a single sample. When no error pointer is given, the flag goes to a local variable,
    // so the converter always has a place to write it.
    CConversioneSensori::ConvertBySensorCode(code, &raw, &out, params.p, 1, flags.imperial, flags.fahrenheit,
                                             flags.psi, error ? error : &ignored, gain, offset);
    return out;
}

TEST(SensorCodeConversionTest, ConvertsEachCodeFamily)
{
    const Flags C{}, F{0, 1, 0}, IMP{1, 0, 0}, PSI{0, 0, 1};
    // Each row gives the code, raw count, parameters, flags, gain and offset. Unit flags change
    // the result, as the paired cases show: -10 C reads as 14 F, and 100 km/h reads as 62.13712
    // mph. Code 999 maps counts 0..65535 linearly from parameter 0 to parameter 1, so the two ends
    // give -10 and 10.
    const ForwardCase cases[] = {
        {"45 at 2173 in Celsius", 45, 2173, {}, C, 1, 0, -10.0f},
        {"45 at 2173 in Fahrenheit", 45, 2173, {}, F, 1, 0, 14.0f},
        {"45 with gain and offset", 45, 2173 + 80, {}, C, 2, 1, 1.0f},
        {"1 at 1000 km/h", 1, 1000, {}, C, 1, 0, 100.0f},
        {"1 at 1000 in mph", 1, 1000, {}, IMP, 1, 0, 62.13712f},
        {"1 with a changed magnet count", 1, 1000, {{2000, 2, -666, 1000, 4}}, C, 1, 0, 25.0f},
        {"0 halved by a changed pulse index", 0, 3000, {{0, 9000, -666, 1, 0}}, C, 1, 0, 1500.0f},
        {"0 with an index out of the table", 0, 3000, {{0, 9000, -666, 7, 0}}, C, 1, 0, 3000.0f},
        {"5 is symmetric in sign", 5, 0xFF7C, {}, C, 1, 0, -40.049f},
        {"5 in Fahrenheit has no 32", 5, 132, {}, F, 1, 0, 72.0882f},
        {"81 on a table point", 81, 2071, {}, C, 1, 0, 12.049f},
        {"81 extends the first segment", 81, 3000, {}, C, 1, 0, -11.50311f},
        {"81 extends the last segment", 81, 200, {}, C, 1, 0, 109.36718f},
        {"84 in bar", 84, 1673, {}, C, 1, 0, 2.0049f},
        {"84 in PSI", 84, 1673, {}, PSI, 1, 0, 29.0789f},
        {"52 polynomial of the volts", 52, 2048, {}, C, 1, 0, 2.6547332f},
        {"52 in PSI", 52, 2048, {}, PSI, 1, 0, 38.504f},
        {"7 three-point line", 7, 1100, {{100, 50, 600, 0, 0}}, C, 1, 0, 100.0f},
        {"7 with zero span gives the offset", 7, 0x8000, {{100, 0, 100, 0, 0}}, C, 1, 3, 3.0f},
        {"8 below the zero", 8, 50, {{100, 0, -10, 300, 20}}, C, 1, 0, -5.0f},
        {"8 above the zero", 8, 200, {{100, 0, -10, 300, 20}}, C, 1, 0, 10.0f},
        {"17 two-point line", 17, 4096, {{0, 1, 5, 11, 0}}, C, 1, 0, 11.0f},
        {"17 with equal x gives the offset", 17, 100, {{2, 1, 2, 11, 0}}, C, 1, 7, 7.0f},
        {"70 multiplies without skipping", 70, 0x8000, {{0.01f, 0, 0, 0, 0}}, C, 1, 0, -327.68f},
        {"38 below its limit reads 0", 38, 101, {{100, 10, 1100, 1, 0}}, C, 1, 0, 0.0f},
        {"38 above its limit", 38, 1100, {{100, 10, 1100, 1, 0}}, C, 1, 0, 159.37879f},
        {"77 with a changed pulse count and none left", 77, 500, {{0, 4, -666, 0, 0}}, C, 1, 2, 2.0f},
        {"91 Fahrenheit of the count", 91, 100, {}, F, 1, 0, 212.0f},
        {"92 tenths", 92, 250, {}, C, 1, 0, 25.0f},
        {"999 linear over the unsigned count", 999, 65535, {{-10, 10, 0, 0, 0}}, C, 1, 0, 10.0f},
        {"999 at zero", 999, 0, {{-10, 10, 0, 0, 0}}, C, 1, 0, -10.0f},
        {"-1 keeps the raw count", -1, 0x8000, {}, C, 1, 0, 32768.0f},
        {"86 millivolt polynomial", 86, 1000, {{1, 0.5f, 0, 0, 0}}, C, 1, 0, 611.35156f},
        // Counts 0x8000..0xCFFF are no measurement; 0xD000 is the first count below zero again.
        {"no measurement at 0x8000", 45, 0x8000, {}, C, 1, 5, 0.0f},
        {"no measurement at 0xCFFF", 81, 0xCFFF, {}, C, 1, 5, 0.0f},
        {"no measurement for a raw-count routine", 67, 0x9000, {}, C, 1, 5, 0.0f},
        {"0xD000 is a measurement", 91, 0xD000, {}, C, 1, 0, -12288.0f},
        {"0xD000 unsigned", 67, 0xD000, {}, C, 1, 0, 53248.0f},
    };
    for (const auto& c : cases) {
        float got = Convert(c.code, c.raw, c.params, c.flags, c.gain, c.offset);
        // The tolerance is an absolute 1e-4 or 2e-6 of the expected value, whichever is larger, so
        // results such as 32768 are not held to 1e-4.
        EXPECT_NEAR(got, c.expected, std::max(1e-4f, std::fabs(c.expected) * 2e-6f)) << c.what;
    }
}

TEST(SensorCodeConversionTest, UnknownCodeSetsTheErrorFlagAndKeepsTheCount)
{
    BYTE error = 0;
    // An unknown code sets the error flag and falls back to gain times the raw count plus offset:
    // 2 × 40000 + 1 = 80001. Code -1 gives the same number but clears the flag, which shows the
    // flag is written on every call.
    EXPECT_EQ(Convert(1234, 40000, {}, {}, 2, 1, &error), 80001.0f);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(Convert(-1, 40000, {}, {}, 2, 1, &error), 80001.0f);
    EXPECT_EQ(error, 0);
}

std::vector<float> ConvertAll(SHORT code, const std::vector<int>& samples, const Params& params)
{
    // Each int is narrowed to WORD, so -50 and -1 become the unsigned counts 65486 and 65535.
    std::vector<WORD> raw(samples.begin(), samples.end());
    std::vector<float> out(raw.size());
    BYTE error = 0;
    // The whole vector is converted in one call, so samples reach the converter in order, as the
    // hold cases need.
    CConversioneSensori::ConvertBySensorCode(code, raw.data(), out.data(), params.p, static_cast<DWORD>(raw.size()),
                                             0, 0, 0, &error, 1, 0);
    return out;
}

TEST(SensorCodeConversionTest, DetectsGearsFromTheNearestValue)
{
    Params gears = GearParams({100, 200, 300, 400, 500, 600, 700, 800, 900, 1000});
    // A sample of 150 lies exactly between 100 and 200 and gives the same 0 as 149. -50 arrives as
    // 65486 and gives 0, not the 10 that 5000 gives.
    EXPECT_EQ(ConvertAll(90, {149, 151, 5000, 0, -50, 150}, gears), (std::vector<float>{0, 1, 10, 0, 0, 0}));
    // With hold: a sample joins a gear only within a quarter of the gap to its neighbour.
    EXPECT_EQ(ConvertAll(99, {100, 170, 180, 230, -1}, gears), (std::vector<float>{0, 0, 1, 1, 0}));
    // Under code 104, 1000, 1200 and 960 all read 9.
    EXPECT_EQ(ConvertAll(104, {1000, 1200, 960}, gears), (std::vector<float>{9, 9, 9}));
}

TEST(SensorCodeConversionTest, InterpolationRejectsTablesOverThirtyOneSegments)
{
    std::vector<PUNTO_SPEZZATA> table(33);
    for (int i = 0; i < 33; ++i)
        table[i] = {i * 10, i};
    // On the same table, raising the segment count from 31 to 32 changes the result to 0, so the
    // limit applies to the count argument and not to the table's contents.
    EXPECT_NEAR(InterpolateAscending(155, table.data(), 31), 15.549f, 1e-5);
    EXPECT_EQ(InterpolateAscending(155, table.data(), 32), 0.0f);
}

class EncoderTest : public ::testing::Test
{
protected:
    // Sets the shared unit system to a fixed state before each test, because the encoded counts
    // depend on it.
    void SetUp() override { m_units.SetUnitsForRaceLength(0); }

    std::vector<WORD> Encode(SHORT& code, SHORT& category, const std::vector<float>& values, Params& params)
    {
        std::vector<WORD> raw(values.size());
        // EncodeChannel can change the code, the category and the parameters in place, which is
        // why they are passed by reference. The raw vector holds one count per value.
        m_converter.EncodeChannel(&code, &category, values.data(), raw.data(), params.p,
                                  static_cast<DWORD>(values.size()));
        return raw;
    }

    UnitSystem m_units;
    // Declared after m_units, so that unit system already exists when the converter is constructed
    // with its address.
    CConversioneSensori m_converter{&m_units, nullptr};
};

TEST_F(EncoderTest, RewritesOldCodesAndSetsTheCategory)
{
    struct Case
    {
        SHORT code;
        SHORT expectedCode, expectedCategory;
        float expectedP0;
    } cases[] = {
        {54, 82, 1, 0.01f}, {56, 84, 1, 0.01f}, {5, 70, 1, 0.1f},  {55, 70, 1, 0.01f},
        {53, 70, 1, 0.001f}, {72, 72, 6, 0.01f}, {0, 0, 4, 9.0f},   {1, 1, 3, 9.0f},
    };
    // Old codes 54, 56, 5, 55 and 53 are rewritten to newer codes, with parameter 0 set to a fixed
    // resolution. Kept codes 0 and 1 leave the 9s untouched, but 72, also kept, still gets its
    // parameter 0 set. The category starts at -1, so every row proves the encoder wrote it.
    for (const auto& c : cases) {
        SHORT code = c.code, category = -1;
        Params params{{9, 9, 9, 9, 9}};
        Encode(code, category, {1.0f}, params);
        EXPECT_EQ(code, c.expectedCode) << c.code;
        EXPECT_EQ(category, c.expectedCategory) << c.code;
        EXPECT_EQ(params.p[0], c.expectedP0) << c.code;
    }
}

TEST_F(EncoderTest, DecodingGivesTheValuesBackToOneCount)
{
    struct Case
    {
        SHORT code;
        Params params;
        float resolution;
    } cases[] = {
        {0, {}, 1.0f},
        {1, {}, 0.1f},
        {5, {}, 0.1f},
        {61, {}, 0.01f},
        {58, {}, 0.001f},
        {10, {{2048, 0, 0, 0, 0}}, 1 / 437.0f},
        {11, {{2048, 0, 0, 0, 0}}, 1 / 431.0f},
        {17, {{0, 0, 1, 1, 0}}, 5 / 4096.0f},
        {68, {}, 22.5f / 4096},
        {42, {{100, 0, 0, 0, 0}}, 0.15f},
        {999, {{-50, 150, 0, 0, 0}}, 200 / 65535.0f},
    };
    const std::vector<float> values = {0.0f, 1.25f, 7.5f, 19.98f, 30.0f};
    // Each value is decoded with the code and parameters the encoder left behind, and must come
    // back within one count's resolution. For code 999 that is a 200 span over 65535 counts. The
    // 1.001 factor allows for float error at exactly one count.
    for (const auto& c : cases) {
        SHORT code = c.code, category = 0;
        Params params = c.params;
        std::vector<WORD> raw = Encode(code, category, values, params);
        std::vector<float> back(values.size());
        BYTE error = 0;
        CConversioneSensori::ConvertBySensorCode(code, raw.data(), back.data(), params.p,
                                                 static_cast<DWORD>(raw.size()), 0, 0, 0, &error, 1, 0);
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(back[i], values[i], c.resolution * 1.001f) << "code " << c.code << " value " << values[i];
    }
}

TEST_F(EncoderTest, OutOfRangeValuesSaturateInsteadOfWrapping)
{
    struct Case
    {
        SHORT code;
        float value;
        WORD expected;
    } cases[] = {
        {61, 400.0f, 32767},     // 40000 counts of 0.01: the largest positive count
        {61, -400.0f, 0x8000},   // code 70 reads every count, so the full negative range
        {10, 1000.0f, 32767},
        {10, -1000.0f, 0xD000},  // never into the no-measurement counts
        {0, 40000.0f, 32767},
        {0, -5.0f, 0},
        {1, 99999.0f, 32767},
        {9, 1e9f, 65535},        // no routine reads code 9: the raw count, unsigned
        {999, 500.0f, 65535},
        {999, -500.0f, 0},
        {45, NAN, 0},
    };
    for (const auto& c : cases) {
        SHORT code = c.code, category = 0;
        // Parameters 0, 1, 1 serve most codes. Code 999 gets a -50..150 range, so 500 and -500
        // fall outside it at each end.
        Params params{{c.code == 999 ? -50.0f : 0.0f, c.code == 999 ? 150.0f : 1.0f, 1, 0, 0}};
        EXPECT_EQ(Encode(code, category, {c.value}, params)[0], c.expected) << c.code << " " << c.value;
    }

    WORD raw[3];
    const float values[] = {-1.0f, 0.5f, 2.0f};
    // The values map linearly from 0 to 1 onto 0..65535 and are clamped: -1 gives 0, 0.5 the
    // middle count 32767, and 2 gives 65535.
    CConversioneSensori::EncodeLinear(values, raw, 3, 0.0f, 1.0f);
    EXPECT_EQ(raw[0], 0);
    EXPECT_EQ(raw[1], 32767);
    EXPECT_EQ(raw[2], 65535);
    // With both range arguments equal there is no span, and the value 2.0 is written as 0.
    CConversioneSensori::EncodeLinear(values, raw, 3, 1.0f, 1.0f);
    EXPECT_EQ(raw[2], 0);
}

TEST_F(EncoderTest, UsesTheUnitSystem)
{
    // Code 8: a length in the small unit (inches here) to millimetres first.
    SHORT code = 8, category = 0;
    Params params{{100, 0, 1, 354, 254}};
    // One inch must encode to 125 counts with these parameters.
    EXPECT_EQ(Encode(code, category, {1.0f}, params)[0], 125);
    // Code 45: the temperature back to Celsius first (212 F = 100 C -> 373.15 K).
    code = 45;
    EXPECT_EQ(Encode(code, category, {212.0f}, params)[0], 3056);
}

} // namespace
