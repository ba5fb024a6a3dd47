// Run-information fields: each parser's accepted range, clamp and fallback, the texts cut to
// their record fields, dates and times of day, and the display texts of stored values.

#include "app/CVelloranApp.h"
#include "platform/core/CTime.h"
#include "runinfo/CUtilityRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class RunInformationFields : public ::testing::Test
{
protected:
    // The constructor body runs after member initializers, so m_savedUnits has already captured
    // the units in force before this switch. With TRUE, a wheel circumference typed as 60 is
    // stored as 1524, a factor of 25.4.
    RunInformationFields() { theApp.m_unitSystem.SetLengthUnits(TRUE); }
    // theApp is shared by every test, so the units are put back here. Otherwise a test that
    // switches to FALSE would change how later tests parse and format wheel circumference.
    ~RunInformationFields() override { theApp.m_unitSystem = m_savedUnits; }

    // Parses into an int whatever the field's type, so one table holds every number parser.
    template <class T>
    std::function<BOOL(CString, int*)> AsInt(BOOL (CUtilityRun::*parse)(CString, T*))
    {
        // The lambda holds the fixture pointer and the member-function pointer, so each call runs
        // the parser on this test's m_fields.
        return [this, parse](CString text, int* out) {
            // Value-initialized, so whatever the parser leaves in it, including nothing, is what
            // gets copied out as an int.
            T value{};
            const BOOL ok = (m_fields.*parse)(text, &value);
            *out = static_cast<int>(value);
            // The int is copied out before returning, so the table can check both the stored value
            // and the result, even on failure.
            return ok;
        };
    }

    UnitSystem m_savedUnits = theApp.m_unitSystem;
    CUtilityRun m_fields;
};

// Each row gives a parser, a text, the expected result and the value left behind. A run type of
// "5" fails but stores 2, and "-1" fails but stores 0, so some out-of-range numbers are clamped to
// the nearer end while still returning FALSE. A drive number of "101" fails and stores 0 instead
// of clamping. "12abc" is accepted as 12, and an empty pulse count stores the fallback 4.
TEST_F(RunInformationFields, WholeNumbersAndCodesKeepTheirClampOrFallback)
{
    // AsInt wraps parsers whose outputs differ in type, so they can all share this one table.
    const struct { const char* name; std::function<BOOL(CString, int*)> parse; const char* text; BOOL ok; int stored; } cases[] = {
        {"run type", AsInt(&CUtilityRun::ParseRunType), "2", TRUE, 2},
        {"run type", AsInt(&CUtilityRun::ParseRunType), "5", FALSE, 2},
        {"run type", AsInt(&CUtilityRun::ParseRunType), "-1", FALSE, 0},
        {"run type", AsInt(&CUtilityRun::ParseRunType), "x", FALSE, 0},
        {"lane", AsInt(&CUtilityRun::ParseLane), "3", FALSE, 1},
        {"victory", AsInt(&CUtilityRun::ParseVictory), "1", TRUE, 1},
        {"sky", AsInt(&CUtilityRun::ParseWeatherCondition), "4", FALSE, 3},
        {"drive", AsInt(&CUtilityRun::ParseDriveNumber), "100", TRUE, 100},
        {"drive", AsInt(&CUtilityRun::ParseDriveNumber), "101", FALSE, 0},
        {"driven", AsInt(&CUtilityRun::ParseDrivenNumber), "12abc", TRUE, 12},
        {"driven", AsInt(&CUtilityRun::ParseDrivenNumber), "99999999999", FALSE, 0},
        {"pulses", AsInt(&CUtilityRun::ParseWheelPulseNumber), "101", FALSE, 0},
        {"pulses", AsInt(&CUtilityRun::ParseWheelPulseNumber), "", FALSE, 4},
        {"wind direction", AsInt(&CUtilityRun::ParseWindDirection), "-360", TRUE, -360},
        {"wind direction", AsInt(&CUtilityRun::ParseWindDirection), "361", FALSE, 0},
    };
    for (const auto& c : cases) {
        // AsInt always overwrites this -77 with its zero-initialized copy. These rows check what
        // the parser put into a zeroed value, not whether it wrote at all on failure.
        int stored = -77;
        EXPECT_EQ(c.parse(c.text, &stored), c.ok) << c.name << " " << c.text;
        EXPECT_EQ(stored, c.stored) << c.name << " " << c.text;
    }
}

// Typed seconds are stored as ten-thousandths, so "1.2345" becomes 12345 and "60" becomes 600000.
// "60.00001" is just over the limit and fails, storing 0. Reaction time accepts negatives down to
// "-10" (stored as -100000) and keeps the sign on fractions ("-0.0503" becomes -503). "-10.5"
// fails and stores -1 rather than 0.
TEST_F(RunInformationFields, TimesAreTenThousandthsOfTheSecondsTyped)
{
    using Parser = BOOL (CUtilityRun::*)(CString, int*);
    const struct { Parser parse; const char* text; BOOL ok; int stored; } cases[] = {
        {&CUtilityRun::ParseTimeSlipTime, "60", TRUE, 600000},
        {&CUtilityRun::ParseTimeSlipTime, "60.00001", FALSE, 0},
        {&CUtilityRun::ParseTimeSlipTime, "1.2345", TRUE, 12345},
        {&CUtilityRun::ParseTimeSlipTime, "0", TRUE, 0},
        {&CUtilityRun::ParseTimeSlipTime, "nan", FALSE, 0},
        {&CUtilityRun::ParseTimeDialIn, "-0.05", FALSE, 0},
        {&CUtilityRun::ParseMarginOfVictory, "0.0123", TRUE, 123},
        {&CUtilityRun::ParseTimeCarReaction, "", FALSE, 0},
        {&CUtilityRun::ParseTimeReaction, "-0.05", TRUE, -500},
        {&CUtilityRun::ParseTimeReaction, "-0.0503", TRUE, -503},
        {&CUtilityRun::ParseTimeReaction, "-10", TRUE, -100000},
        {&CUtilityRun::ParseTimeReaction, "-10.5", FALSE, -1},
        {&CUtilityRun::ParseTimeReaction, "60.5", FALSE, 0},
        {&CUtilityRun::ParseTimeReaction, "abc", FALSE, 0},
    };
    for (const auto& c : cases) {
        // Unlike the AsInt table, -77 reaches the parser itself. So an expected 0 on a failed row,
        // as for "nan" or "", shows that the parser wrote 0.
        int stored = -77;
        EXPECT_EQ((m_fields.*c.parse)(c.text, &stored), c.ok) << c.text;
        EXPECT_EQ(stored, c.stored) << c.text;
    }
}

// Each parser has its own bounds. MaxTemp1 accepts 2000.5 while MaxTemp2 rejects it. Air
// temperature accepts -459.688 but not -459.69. Shift-RPM distance rejects 1500 yet stores the
// clamped 1320. An empty wheel circumference fails but stores 1524.
TEST_F(RunInformationFields, DecimalNumbersWithinTheirRanges)
{
    using Parser = BOOL (CUtilityRun::*)(CString, float*);
    const struct { Parser parse; const char* text; BOOL ok; float stored; } cases[] = {
        {&CUtilityRun::ParseTimeSlipSpeed, "600", TRUE, 600.0f},
        {&CUtilityRun::ParseTimeSlipSpeed, "600.1", FALSE, 0.0f},
        {&CUtilityRun::ParseVehicleWeight, "123456", TRUE, 123456.0f},
        {&CUtilityRun::ParseVehicleWeight, "inf", FALSE, 0.0f},
        {&CUtilityRun::ParseMaxRpm, "25000", TRUE, 25000.0f},
        {&CUtilityRun::ParseMaxTemp2, "2000.5", FALSE, 0.0f},
        {&CUtilityRun::ParseMaxTemp1, "2000.5", TRUE, 2000.5f},
        {&CUtilityRun::ParseWindSpeed, "-150", TRUE, -150.0f},
        {&CUtilityRun::ParseTempAir, "-459.688", TRUE, -459.688f},
        {&CUtilityRun::ParseTempAir, "-459.69", FALSE, 0.0f},
        {&CUtilityRun::ParseHumidity, "-1000", TRUE, -1000.0f},
        {&CUtilityRun::ParseDewPoint, "100001", FALSE, 0.0f},
        {&CUtilityRun::ParsePressure, "", FALSE, 0.0f},
        {&CUtilityRun::ParseShiftRpmDistance, "1320", TRUE, 1320.0f},
        {&CUtilityRun::ParseShiftRpmDistance, "1500", FALSE, 1320.0f},
        {&CUtilityRun::ParseRpm121Distance, "-1", FALSE, 0.0f},
        {&CUtilityRun::ParseWheelCirc, "", FALSE, 1524.0f},
        {&CUtilityRun::ParseWheelCirc, "60", TRUE, 1524.0f},
        {&CUtilityRun::ParseWheelCirc, "10001", FALSE, 0.0f},
    };
    for (const auto& c : cases) {
        float stored = -77.0f;
        EXPECT_EQ((m_fields.*c.parse)(c.text, &stored), c.ok) << c.text;
        // A float comparison within a few units of last place, needed for values like -459.688f.
        EXPECT_FLOAT_EQ(stored, c.stored) << c.text;
    }
    // With FALSE, "1530" is stored unchanged instead of being multiplied by 25.4. The fixture
    // destructor restores the earlier units.
    theApp.m_unitSystem.SetLengthUnits(FALSE); // millimetres typed as they are stored
    float stored = 0.0f;
    EXPECT_TRUE(m_fields.ParseWheelCirc("1530", &stored));
    EXPECT_FLOAT_EQ(stored, 1530.0f);
}

TEST_F(RunInformationFields, TextsAreCutToFitTheirRecordField)
{
    CString value;
    // 40 characters come back as 39, 300 as 249, and 149 are kept whole. Each text is cut to its
    // own field length.
    EXPECT_TRUE(m_fields.ParseRunName(CString(std::string(40, 'n').c_str()), &value));
    EXPECT_EQ(value.GetLength(), 39);
    EXPECT_TRUE(m_fields.ParseRunNotes(CString(std::string(300, 'r').c_str()), &value));
    EXPECT_EQ(value.GetLength(), 249);
    EXPECT_TRUE(m_fields.ParseNoteWeather(CString(std::string(149, 'w').c_str()), &value));
    EXPECT_EQ(value.GetLength(), 149);
    // The limit counts the bytes the record stores: an accented letter is one byte there.
    std::string accented;
    // Each pass appends a two-byte UTF-8 sequence, giving 80 bytes for 40 letters.
    for (int i = 0; i < 40; ++i)
        accented += "\xC3\xA9";
    EXPECT_TRUE(m_fields.ParseRunName(accented.c_str(), &value));
    // The cut leaves 39 letters, which are 78 bytes in UTF-8 but 39 in the record.
    EXPECT_EQ(std::string(value.GetString()), accented.substr(0, 78));
}

// The parser replaces only the date and keeps 14:05:10 from the value it is given. A failed parse
// leaves that value untouched.
TEST_F(RunInformationFields, RunDateKeepsTheTimeOfDayAndRefusesBadDates)
{
    const int64_t recorded = CTime(2009, 3, 2, 14, 5, 10).GetTime();
    const int64_t expected = CTime(2009, 7, 31, 14, 5, 10).GetTime();
    // Slash, space and backslash all separate the fields, and a leading weekday word is skipped.
    for (const char* text : {"7/31/2009", "7 31 2009", "Fri 07 31 2009", "7\\31\\2009"}) {
        int64_t value = recorded;
        EXPECT_TRUE(m_fields.ParseRunDate(text, &value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    // 2009 is accepted and 2002 is refused. Months 0 and 13, day 32, an empty text and a month
    // name are also refused.
    for (const char* text : {"7/31/2002", "0/12/2009", "13/1/2009", "7/32/2009", "", "July"}) {
        int64_t value = recorded;
        EXPECT_FALSE(m_fields.ParseRunDate(text, &value)) << text;
        EXPECT_EQ(value, recorded) << text;
    }
    int64_t value = recorded;
    EXPECT_TRUE(m_fields.ParseRunDate("4/31/2009", &value)); // the calendar carries it to 1 May
    // The rolled-over date still keeps the recorded 14:05:10.
    EXPECT_EQ(value, CTime(2009, 5, 1, 14, 5, 10).GetTime());
    // The display text reads back as the same date.
    CString shown;
    // The display form has a weekday and zero-padded fields, and it is one of the forms accepted
    // above.
    m_fields.FormatRunDate(shown, expected);
    EXPECT_EQ(std::string(shown.GetString()), "Fri 07 31 2009");
    value = recorded;
    EXPECT_TRUE(m_fields.ParseRunDate(shown, &value));
    EXPECT_EQ(value, expected);
}

// The parser replaces the hour and minute, sets the seconds to zero (the recorded 45 seconds
// become 0) and keeps the date. 12 AM and 0 AM map to hour 0, while 12 PM and a bare "12:15" stay
// 12. A single "a" or "p" is enough.
TEST_F(RunInformationFields, TimeOfDayOnTheRecordedDate)
{
    const int64_t recorded = CTime(2009, 7, 31, 8, 0, 45).GetTime();
    const struct { const char* text; BOOL ok; int hour; int minute; } cases[] = {
        {"3:07 PM", TRUE, 15, 7},   {"15:07", TRUE, 15, 7},    {"3:07 p", TRUE, 15, 7},
        {"3:07 AM", TRUE, 3, 7},    {"12:15 AM", TRUE, 0, 15}, {"12:15 a", TRUE, 0, 15},
        {"12:15 PM", TRUE, 12, 15}, {"12:15", TRUE, 12, 15},   {"0:15 AM", TRUE, 0, 15},
        {"24:00", FALSE, 8, 0},     {"10:60", FALSE, 8, 0},    {"noon", FALSE, 8, 0},
    };
    for (const auto& c : cases) {
        int64_t value = recorded;
        EXPECT_EQ(m_fields.ParseTimeOfDay(c.text, &value), c.ok) << c.text;
        // On failure the hour and minute columns are ignored: the value must still be the recorded
        // one, including its 45 seconds.
        const int64_t expected = c.ok ? CTime(2009, 7, 31, c.hour, c.minute, 0).GetTime() : recorded;
        EXPECT_EQ(value, expected) << c.text;
    }
    CString shown;
    m_fields.FormatTimeOfDay(shown, CTime(2009, 7, 31, 15, 7, 0).GetTime());
    // The formatter uses the 12-hour form with a two-digit hour.
    EXPECT_EQ(std::string(shown.GetString()), "03:07 PM");
    // Every time of day reads back as it was shown, the hours around midnight and noon too.
    for (const int hour : {0, 11, 12, 23}) {
        const int64_t moment = CTime(2009, 7, 31, hour, 30, 0).GetTime();
        m_fields.FormatTimeOfDay(shown, moment);
        int64_t value = recorded;
        EXPECT_TRUE(m_fields.ParseTimeOfDay(shown, &value)) << shown.GetString();
        EXPECT_EQ(value, moment) << shown.GetString();
    }
}

TEST_F(RunInformationFields, DisplayTexts)
{
    using Format = std::function<void(CString&)>;
    CUtilityRun& f = m_fields;
    const struct { Format format; const char* text; } cases[] = {
        {[&](CString& s) { f.FormatTime(s, 12345); }, "1.2345"},
        {[&](CString& s) { f.FormatTime(s, -503); }, "-0.0503"},
        {[&](CString& s) { f.FormatTimeWithSegment(s, 15000, 10000); }, "1.5000 [0.5000]"},
        {[&](CString& s) { f.FormatTimeWithSegment(s, 10000, 10000); }, "1.0000 [----]"},
        {[&](CString& s) { f.FormatTimeDifference(s, 10000, 12500); }, "0.2500"},
        {[&](CString& s) { f.FormatTimeDifference(s, 12500, 10000); }, "----"},
        {[&](CString& s) { f.FormatTimeAndSpeed(s, 71234, 96.5f); }, "7.1234 [96.50]"},
        {[&](CString& s) { f.FormatSpeed(s, 96.456f); }, "96.46"},
        {[&](CString& s) { f.FormatMaxRpm(s, 8999.6f); }, "9000"},
        {[&](CString& s) { f.FormatDewPoint(s, 12.3456f); }, "12.346"},
        {[&](CString& s) { f.FormatWindDirection(s, -45); }, "-45"},
        {[&](CString& s) { f.FormatShiftRpmValue(s, 10000.0f); }, "----"},
        {[&](CString& s) { f.FormatRpm121Value(s, 9999.4f); }, "9999"},
        {[&](CString& s) { f.FormatShiftRpmDistance(s, 1320.0f); }, "----"},
        {[&](CString& s) { f.FormatRpm121Distance(s, 660.25f); }, "660.2"},
        {[&](CString& s) { f.FormatShiftRpmTime(s, 25000); }, "----"},
        {[&](CString& s) { f.FormatRpm121Time(s, 25000); }, "2.5000"},
        {[&](CString& s) { f.FormatRpm121Time(s, -1); }, "----"},
        {[&](CString& s) { f.FormatTimeCarReaction(s, 1234); }, "0.123"},
        {[&](CString& s) { f.FormatRunType(s, 1); }, "Qualifying Run"},
        {[&](CString& s) { f.FormatLane(s, 2); }, ""},
        {[&](CString& s) { f.FormatWeatherCondition(s, 3); }, "Night"},
        {[&](CString& s) { f.FormatWheelCirc(s, 1524.0f); }, "60"},
        {[&](CString& s) { f.FormatWheelCirc(s, 1530.0f); }, "60.25"},
        {[&](CString& s) { f.FormatLabelledTime(s, 12345, "ET "); }, "ET 1.2345"},
        {[&](CString& s) { f.FormatLabelledTimeWithSegment(s, 15000, 10000, "660' "); }, "660' 1.5000 [0.5000]"},
        {[&](CString& s) { f.FormatLabelledSpeed(s, 1.5f, "MPH "); }, "MPH 1.50"},
        {[&](CString& s) { f.FormatLabelledCarReaction(s, 20000u, "RT ", " s"); }, "RT ---- s"},
        {[&](CString& s) { f.FormatLabelledCarReaction(s, 19999u, "RT ", " s"); }, "RT 2.000 s"},
        {[&](CString& s) { s = CUtilityRun::GetWeatherPictureName(1); }, "PartlyCloudy.jpg"},
        {[&](CString& s) { s = CUtilityRun::GetWeatherPictureName(4); }, ""},
    };
    for (const auto& c : cases) {
        // Each text starts as "old", so an expected "" proves the formatter cleared it rather than
        // leaving it as it was.
        CString text = "old";
        c.format(text);
        EXPECT_EQ(std::string(text.GetString()), c.text);
    }
    // With FALSE, millimetres are printed as stored and are not converted or stepped.
    theApp.m_unitSystem.SetLengthUnits(FALSE);
    CString text;
    m_fields.FormatWheelCirc(text, 1530.0f);
    EXPECT_EQ(std::string(text.GetString()), "1530");
}

// The fraction is rounded away from zero to a multiple of step, in units of the last decimal. So
// 60.1 gives 60.25, 60.9 carries to 61, -2.3 gives -2.50, and with no decimals and a step of 5, 7
// becomes 10. A whole result drops its fraction, while any other result keeps every decimal. 1e12
// yields "----".
TEST(FormatDecimal, RoundsTheFractionUpToItsStep)
{
    const struct { double value; int decimals; int step; const char* text; } cases[] = {
        {0.996, 2, 25, "1"},   {-2.3, 2, 25, "-2.50"}, {0.0, 2, 25, "0"},    {60.1, 2, 25, "60.25"},
        {60.7, 2, 25, "60.75"}, {60.9, 2, 25, "61"},   {7.0, 0, 5, "10"},    {1.26, 2, 1, "1.26"},
        {1e12, 2, 25, "----"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CUtilityRun::FormatDecimal(c.value, c.decimals, c.step, 5, ".").GetString()), c.text)
            << c.value;
}

} // namespace
