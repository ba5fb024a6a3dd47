/*
 * Checks the sensor-unit conversion. The unit field may hold a descriptor in text form (a TAB,
 * four unit characters, one decimal digit, an optional base) or in packed binary form; sampling
 * codes map to rates and periods and back; and raw 16-bit counts are converted through a sensor
 * database built in a temporary folder. Before each converter test the fixture builds that
 * database and opens it. The converter reads the unit system and the database through pointers to
 * the fixture's own members. The unit system's race-length setting chooses which units are
 * displayed.
 */
#include "channels/CConversioneSensori.h"

#include "app/UnitSystem.h"
#include "channels/CDBSensori.h"
#include "tests/support/SqliteBuilder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using UnitField = std::array<char, UNIT_FIELD_SIZE>;

// Copies at most the field's size and zero-fills the rest, so a text that fills the whole field is
// stored with no terminating zero.
UnitField Text(const char* text)
{
    UnitField field{};
    std::memcpy(field.data(), text, std::min(std::strlen(text), field.size()));
    return field;
}

// The packed descriptor: 0x0B, then displayed unit (low 12 bits) and decimals (high 4 bits), base at 9.
UnitField Packed(int displayedUnit, int decimals, BYTE base = 0)
{
    UnitField field{};
    // Example: Packed(201, 1) gives 201 | 1 << 12 = 4297 = 0x10C9, stored low byte first as 0xC9
    // then 0x10; a unit above 4095 would run into the decimals bits.
    unsigned number = static_cast<unsigned>(displayedUnit) | (static_cast<unsigned>(decimals) << 12);
    field[0] = 0x0B;
    field[1] = static_cast<char>(number & 0xFF);
    field[2] = static_cast<char>(number >> 8);
    // A base of 0 leaves a zero byte, which the parser reports as no base, -1.
    field[9] = static_cast<char>(base);
    return field;
}

TEST(SensorDescriptorTest, ParsesBothForms)
{
    struct Case
    {
        const char* what;
        UnitField field;
        bool valid;
        // In the first text case "\t04052020" splits as unit 0405, decimals 2 and base 020.
        int unit, decimals, base;
    } cases[] = {
        {"text form", Text("\t04052020"), true, 405, 2, 20},
        {"text form, blanks and no base", Text("\t  771"), true, 77, 1, -1},
        {"text form, base not a number", Text("\t01003x"), true, 100, 3, -1},
        {"text form, unit not digits", Text("\tkm/h2"), false, -1, 2, -1},
        {"text form, decimals not a digit", Text("\t0201x"), false, 201, 1, -1},
        {"packed form", Packed(201, 1), true, 201, 1, -1},
        {"packed form with base", Packed(1101, 3, 71), true, 1101, 3, 71},
        {"plain text", Text("km/h"), false, -1, 1, -1},
    };
    for (const auto& c : cases) {
        int unit = 0, decimals = 0, base = 0;
        // The outputs are written even when the parse fails. Parts that do parse keep their values
        // (201 when the decimals digit is bad, 2 when the unit is bad); parts that were not read
        // come back as -1 for unit and base and 1 for decimals.
        EXPECT_EQ(CConversioneSensori::ParseSensorDescriptor(c.field.data(), &unit, &decimals, &base), c.valid) << c.what;
        EXPECT_EQ(unit, c.unit) << c.what;
        EXPECT_EQ(decimals, c.decimals) << c.what;
        EXPECT_EQ(base, c.base) << c.what;
    }
    // Only the leading TAB decides here: a TAB followed by letters counts as a descriptor even
    // though it does not parse.
    EXPECT_TRUE(IsSensorDescriptor(Text("\tkm/h").data()));
    EXPECT_FALSE(IsSensorDescriptor(Text("km/h").data()));
}

TEST(SamplingRateTest, MapsCodesToRatesAndBack)
{
    // The index is the sampling code, so code 10 means 0 Hz; each of the 13 codes must also come
    // back both from its rate and from its period.
    const SHORT hz[] = {1, 2, 10, 20, 50, 100, 200, 500, 1000, 5, 0, 4, 8};
    for (SHORT code = 0; code <= 12; ++code) {
        SHORT value = -1, back = -1;
        ASSERT_TRUE(SamplingCodeToHz(code, &value));
        EXPECT_EQ(value, hz[code]);
        EXPECT_TRUE(SamplingHzToCode(value, &back));
        EXPECT_EQ(back, code);
        SHORT period = -1;
        ASSERT_TRUE(SamplingCodeToPeriod(code, &period));
        EXPECT_TRUE(SamplingPeriodToCode(period, &back));
        EXPECT_EQ(back, code);
    }
    // Each failing call still overwrites its output, which starts at 7 so the write shows: 0 for a
    // rate, 32000 for a period and -1 for a code.
    SHORT value = 7;
    EXPECT_FALSE(SamplingCodeToHz(13, &value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(SamplingCodeToPeriod(-1, &value));
    EXPECT_EQ(value, 32000);
    EXPECT_FALSE(SamplingHzToCode(3, &value));
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(SamplingPeriodToCode(7, &value));
    EXPECT_EQ(value, -1);
}

class ConverterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string text;
        // Builds the seed database in the temporary folder and opens it; OpenDatabase returns 1 on
        // success and otherwise fills the error text, which is printed.
        ASSERT_TRUE(trov::test::CreateSensorDatabase(m_folder.Path(), &text)) << text;
        CString error;
        ASSERT_EQ(m_db.OpenDatabase(m_folder.Path().c_str(), error), 1) << error.GetString();
    }
    void UseRaceLength(int type) { m_units.SetUnitsForRaceLength(type); }
    // Converts a single raw sample. The output starts at -999 so a call that writes nothing is
    // visible, and a null parameter pointer is replaced by a zeroed array.
    float Convert(SHORT code, const UnitField& field, WORD raw, const float* params = nullptr)
    {
        static const float none[SENSOR_PARAMS] = {};
        float out = -999;
        EXPECT_TRUE(m_converter.ConvertChannel(code, params ? params : none, field.data(), &raw, 1, &out));
        return out;
    }

    trov::test::TempFolder m_folder;
    CDBSensori m_db{"Configs_20800QOR"};
    UnitSystem m_units;
    // Declared after the unit system and the database, so both exist before the converter takes
    // their addresses.
    CConversioneSensori m_converter{&m_units, &m_db};
};

TEST_F(ConverterTest, GpsChannelsReadBackThroughTheSeedDatabase)
{
    UseRaceLength(4);
    // Speed: 36 counts per m/s; 27.7778 m/s = 100 km/h.
    EXPECT_NEAR(Convert(3001, Packed(201, 1), 1000), 100.0f, 1e-4);
    EXPECT_EQ(m_converter.GetUnitText(Packed(201, 1).data(), 3001), "km/h");
    EXPECT_EQ(m_converter.GetValueFormat(Packed(201, 1).data(), 3001), "%.1f");
    // Lateral acceleration: 160 x (m/s2 + 100), shown in g.
    EXPECT_NEAR(Convert(3003, Packed(405, 2), static_cast<WORD>(160 * (9.80665 + 100))), 1.0f, 1e-3);
    EXPECT_EQ(m_converter.GetUnitText(Packed(405, 2).data(), 3003), "g");
    EXPECT_EQ(m_converter.GetValueFormat(Packed(405, 2).data(), 3003), "%.2f");
    // Slope: 10000 x (rad + pi/2), shown in degrees.
    EXPECT_NEAR(Convert(3005, Packed(601, 2), 23562), 45.0f, 0.01);
    EXPECT_EQ(m_converter.GetUnitText(Packed(601, 2).data(), 3005), "\xC2\xB0");
    // 2500 × 2π truncates to 15707 counts, which converts to within 0.03 of zero.
    EXPECT_NEAR(Convert(3007, Packed(1101, 1), static_cast<WORD>(2500 * 6.2831855f)), 0.0f, 0.03);
    // Code 600 with displayed unit 800 passes the count through: 9 reads as 9.
    EXPECT_EQ(Convert(600, Packed(800, 0), 9), 9.0f);

    // Under setting 1 the same 1000 counts come out in mph: 100 km/h is about 62.137 mph.
    UseRaceLength(1);
    EXPECT_NEAR(Convert(3001, Packed(201, 1), 1000), 62.13712f, 1e-4);
    EXPECT_EQ(m_converter.GetUnitText(Packed(201, 1).data(), 3001), "mph");
}

TEST_F(ConverterTest, DescriptorBaseUnitChoosesTheConversion)
{
    // "\t05020020" parses as unit 502, decimals 0 and base 20.
    UseRaceLength(0);
    // Base 20 from the descriptor: the unit system's temperature factor, although 502 has a row.
    EXPECT_FLOAT_EQ(Convert(45, Text("\t05020020"), 2173), 14.0f);
    // No base in the packed descriptor: the sensor's (bar) converted to the displayed PSI.
    EXPECT_NEAR(Convert(52, Packed(502, 2), 2048), 2.6547332f * 14.5039f, 1e-3);
    EXPECT_EQ(m_converter.GetUnitText(Packed(502, 2).data(), 52), "PSI");
    // A displayed unit without a conversion row keeps the sensor's unit.
    EXPECT_NEAR(Convert(52, Packed(500, 2), 2048), 2.6547332f, 1e-5);
    // A sensor code without a row: per-code routine, no unit conversion.
    EXPECT_FLOAT_EQ(Convert(-1, Packed(502, 1), 100), 100.0f);
}

TEST_F(ConverterTest, PolynomialSkipsTheNoMeasurementCounts)
{
    UseRaceLength(4);
    // Counts are read as signed 16-bit. 0x8000 to 0xCFFF (-32768 to -12289) fall in the
    // no-measurement band and give 0; 0xD000 is -12288 and passes through.
    EXPECT_EQ(Convert(600, Packed(800, 0), 0x8000), 0.0f);
    EXPECT_EQ(Convert(600, Packed(800, 0), 0xCFFF), 0.0f);
    EXPECT_EQ(Convert(600, Packed(800, 0), 0xD000), -12288.0f);
}

TEST_F(ConverterTest, ChannelsWithoutDescriptorUseTheUnitSystemSwitches)
{
    UseRaceLength(1);
    // With no TAB the field is no descriptor, so code 1 follows the unit system: under setting 1,
    // 1000 counts show as 62.137 mph.
    EXPECT_NEAR(Convert(1, Text("km/h"), 1000), 62.13712f, 1e-4);
    EXPECT_EQ(m_converter.GetUnitText(Text("km/h").data(), 1), "mph");
    EXPECT_EQ(m_converter.GetValueFormat(Text("km/h").data(), 1), "%.1f");
    // Codes 45, 97 and 89 pick their unit text and decimals by code, whatever the field holds.
    EXPECT_EQ(m_converter.GetUnitText(Text("x").data(), 45), "\xC2\xB0" "F");
    EXPECT_EQ(m_converter.GetValueFormat(Text("x").data(), 97), "%.2f");
    EXPECT_EQ(m_converter.GetValueFormat(Text("x").data(), 89), "%.0f");

    // A code no routine handles shows its unit field (Windows-1252 on disk) and two decimals.
    EXPECT_EQ(Convert(1234, Text("lb\xB0 ft"), 7), 7.0f);
    // The single 0xB0 byte comes back as the two bytes C2 B0, so the unit text is re-encoded
    // rather than copied.
    EXPECT_EQ(m_converter.GetUnitText(Text("lb\xB0 ft").data(), 1234), "lb\xC2\xB0 ft");
    EXPECT_EQ(m_converter.GetUnitText(Text("0123456789").data(), 1234), "0123456789");
    EXPECT_EQ(m_converter.GetValueFormat(Text("lb").data(), 1234), "%.2f");

    // A TAB that is no valid descriptor: treated as no descriptor, and its bytes are no unit text.
    UnitField broken = Text("\tkm/h2");
    EXPECT_NEAR(Convert(1, broken, 1000), 62.13712f, 1e-4);
    EXPECT_EQ(m_converter.GetValueFormat(broken.data(), 1), "%.1f");
    // For an unhandled code the broken descriptor yields an empty unit text, while the plain
    // fields above come back as written.
    EXPECT_EQ(m_converter.GetUnitText(broken.data(), 1234), "");
}

} // namespace
