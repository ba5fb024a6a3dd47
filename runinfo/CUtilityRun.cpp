// Run-information fields: parsing typed texts and formatting stored values.

#include "runinfo/CUtilityRun.h"

#include "app/CVelloranApp.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextEncoding.h"
#include "runinfo/RunRecordCodes.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// The most bytes CutText keeps for a run name, counted after the text is converted to
// Windows-1252, where each character is one byte.
constexpr int RUN_NAME_LONGEST = 39;
constexpr int RUN_NOTES_LONGEST = 249;
constexpr int NOTE_LONGEST = 149;
// Stored by ParseWheelCirc when its text cannot be read at all; it is already in millimetres and
// is not scaled by the unit factor.
constexpr float WHEEL_CIRC_FALLBACK_MM = 1524.0f;
constexpr int WORD_LONGEST = 79;
// ParseRunDate refuses any date whose year is before this one.
constexpr int EARLIEST_RUN_YEAR = 2003;

// "%d": leading blanks, a sign and digits; reading stops at the first character that does not fit.
bool ScanInt(const CString& text, long long* out)
{
    const char* begin = text.GetString();
    char* end = nullptr;
    // Base 10 only. On overflow strtoll gives the largest or smallest long long, which the
    // callers' range checks then clamp or refuse like any other out-of-range number.
    const long long parsed = std::strtoll(begin, &end, 10);
    // end stays at begin only when no digits were read. "12abc" therefore reads as 12, while "abc"
    // or an empty text is refused.
    if (end == begin)
        return false;
    *out = parsed;
    return true;
}

bool ScanFloat(const CString& text, float* out)
{
    // sscanf returns 1 only when a number was converted. "%f" also converts "inf" and "nan", so
    // callers must test the range or finiteness themselves.
    return std::sscanf(text.GetString(), "%f", out) == 1;
}

// A code: above the highest becomes the highest, below 0 or unparsable 0; accepted only in range.
BOOL ParseCode(const CString& text, BYTE* value, int highest)
{
    // Example with highest 3: "-2" stores 0 and returns FALSE, "9" stores 3 and returns FALSE, and
    // "2" stores 2 and returns TRUE.
    long long parsed = 0;
    if (!ScanInt(text, &parsed) || parsed < 0) {
        *value = 0;
        return FALSE;
    }
    if (parsed > highest) {
        *value = static_cast<BYTE>(highest);
        return FALSE;
    }
    *value = static_cast<BYTE>(parsed);
    return TRUE;
}

// T is int, SHORT or BYTE here, and each caller's bounds lie inside its T, so the cast below never
// wraps.
template <class T>
BOOL ParseWholeInRange(const CString& text, T* value, long long low, long long high)
{
    long long parsed = 0;
    // Unlike ParseCode there is no clamp: any text outside low..high stores 0.
    if (!ScanInt(text, &parsed) || parsed < low || parsed > high) {
        *value = 0;
        return FALSE;
    }
    *value = static_cast<T>(parsed);
    return TRUE;
}

// 0 when refused. A non-finite text ("inf", "nan") is no measurement, even for the field that has
// no upper bound.
BOOL ParseFloatInRange(const CString& text, float* value, float low, float high)
{
    float parsed = 0.0f;
    // The test is written negated so that any comparison that fails, NaN included, counts as a
    // refusal.
    if (!ScanFloat(text, &parsed) || !std::isfinite(parsed) || !(parsed >= low && parsed <= high)) {
        *value = 0.0f;
        return FALSE;
    }
    *value = parsed;
    return TRUE;
}

// Feet along the track: 1320 above the quarter mile, 0 below or unparsable.
BOOL ParseDistance(const CString& text, float* value)
{
    float parsed = 0.0f;
    // The negated test also refuses "nan". A text of "inf" passes it and is clamped to 1320 below.
    if (!ScanFloat(text, &parsed) || !(parsed >= 0.0f)) {
        *value = 0.0f;
        return FALSE;
    }
    if (parsed > 1320.0f) {
        *value = 1320.0f;
        return FALSE;
    }
    *value = parsed;
    return TRUE;
}

// Seconds to ten-thousandths: half a unit added to a positive time and taken from a zero or
// negative one, then truncated, in double precision from the single-precision seconds.
int SecondsToTime(float seconds)
{
    // Half of one ten-thousandth, so the truncation below rounds to the nearest unit. Example:
    // 1.23456 s becomes 1.23461 × 10000 = 12346.1, truncated to 12346.
    const double half = static_cast<double>(0.00005f);
    const double x = static_cast<double>(seconds);
    // The cast truncates toward zero, so subtracting half from negatives rounds them to the
    // nearest unit too. Example: -0.01234 becomes -123.9, truncated to -123.
    return static_cast<int>((x > 0.0 ? x + half : x - half) * 10000.0);
}

// Seconds 0..60; 0 when refused.
BOOL ParseTime(const CString& text, int* value)
{
    float seconds = 0.0f;
    // "nan" fails both comparisons and "inf" is above 60, so neither is stored as a time.
    if (!ScanFloat(text, &seconds) || !(seconds >= 0.0f && seconds <= 60.0f)) {
        *value = 0;
        return FALSE;
    }
    *value = SecondsToTime(seconds);
    return TRUE;
}

BOOL CutText(const CString& text, CString* value, int longest)
{
    // The cut is measured in Windows-1252 bytes, one per character, so it never splits a character
    // the way a cut in UTF-8 bytes could. The kept text is then turned back into UTF-8.
    std::string stored = platform::core::Utf8ToCp1252(text.GetString());
    if (stored.size() > static_cast<size_t>(longest))
        stored.resize(static_cast<size_t>(longest));
    *value = CString(platform::core::Cp1252ToUtf8(stored).c_str());
    // A text is never refused, only shortened.
    return TRUE;
}

CString Printed(const char* format, double value)
{
    CString text;
    text.Format(format, value);
    return text;
}

// Local broken-down time of a moment; false when it has none.
bool LocalFields(int64_t moment, tm* fields)
{
    // GetLocalTm returns null when the moment has no local broken-down time. That null is the
    // false result.
    return CTime(moment).GetLocalTm(fields) != nullptr;
}

// A local date and time made into a moment; false when it cannot be represented.
bool MakeLocalMoment(int year, int month, int day, int hour, int minute, int second, int64_t* moment)
{
    try {
        *moment = CTime(year, month, day, hour, minute, second).GetTime();
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// Month, day and year of a date text; the first pattern that reads all its numbers decides.
bool ScanDate(const CString& text, int* month, int* day, int* year)
{
    const char* s = text.GetString();
    // 79 characters plus the terminator. The "%79s" width below matches it, so the leading word
    // cannot overrun the buffer.
    char word[WORD_LONGEST + 1] = {};
    // Reads a leading word, then month, day and year. This is the shape FormatRunDate writes ("%a
    // %m %d %Y"), and the weekday word is ignored.
    if (std::sscanf(s, "%79s %d %d %d", word, month, day, year) == 4)
        return true;
    // Three numbers separated by spaces fail the first pattern: "%s" takes the first number as the
    // word, leaving only two numbers to read. This pattern then reads them.
    if (std::sscanf(s, "%d %d %d", month, day, year) == 3)
        return true;
    // The doubled backslash in the literal is one backslash in the format, so month, day and year
    // are separated by backslashes.
    if (std::sscanf(s, "%d\\%d\\%d", month, day, year) == 3)
        return true;
    return std::sscanf(s, "%d/%d/%d", month, day, year) == 3;
}

// Rounds value up to the next multiple of step (steps below 2 change nothing); a value that then
// reaches limit becomes 0 and carries one.
void RoundUpToStep(int& value, int step, int limit, int& carry)
{
    // A step of 0 or 1, or a value already on a multiple, is left unchanged.
    if (step < 2 || value % step == 0)
        return;
    // Example with step 25 and limit 100: 30 becomes 50, while 80 becomes 100, reaches the limit,
    // turns into 0 and adds one to carry.
    value += step - value % step;
    if (value >= limit) {
        value = 0;
        ++carry;
    }
}

} // namespace

CUtilityRun::CUtilityRun()
{
    // Without a test database both table pointers stay null.
    if (IDBFileDRKDragster* database = theApp.GetTestDatabase()) {
        m_pRSDbRunDragster = database->GetRSDbRunDragster();
        m_pRSDbProve = database->GetRSDbProve();
    }
}

CString CUtilityRun::GetWeatherPictureName(int skyCode)
{
    static const char* const PICTURES[] = {"Sunny.jpg", "PartlyCloudy.jpg", "Cloudy.jpg", "Night.jpg"};
    // Only sky codes 0 to 3 name a picture; any other code gives an empty name.
    return skyCode >= 0 && skyCode < 4 ? CString(PICTURES[skyCode]) : CString();
}

// ---- codes and whole numbers

BOOL CUtilityRun::ParseRunType(CString text, BYTE* value)
{
    // Each code parser clamps to the highest code constant for its field, defined with the run
    // record codes.
    return ParseCode(text, value, RUN_TYPE_ELIMINATION);
}
BOOL CUtilityRun::ParseLane(CString text, BYTE* value)
{
    return ParseCode(text, value, LANE_RIGHT);
}
BOOL CUtilityRun::ParseVictory(CString text, BYTE* value)
{
    return ParseCode(text, value, VICTORY_WIN);
}
BOOL CUtilityRun::ParseWeatherCondition(CString text, BYTE* value)
{
    return ParseCode(text, value, WEATHER_NIGHT);
}
BOOL CUtilityRun::ParseDriveNumber(CString text, int* value)
{
    return ParseWholeInRange(text, value, 0, 100);
}
BOOL CUtilityRun::ParseDrivenNumber(CString text, int* value)
{
    return ParseWholeInRange(text, value, 0, 400);
}
BOOL CUtilityRun::ParseWindDirection(CString text, SHORT* value)
{
    return ParseWholeInRange(text, value, -360, 360);
}

// The only whole-number parser with a non-zero fallback. Unreadable text stores 4, while a
// readable number outside 0..100 stores 0 through ParseWholeInRange.
BOOL CUtilityRun::ParseWheelPulseNumber(CString text, BYTE* value)
{
    long long parsed = 0;
    if (!ScanInt(text, &parsed)) {
        *value = 4;
        return FALSE;
    }
    // The text is scanned again here, this time with the range check.
    return ParseWholeInRange(text, value, 0, 100);
}

// ---- numbers

BOOL CUtilityRun::ParseTimeSlipSpeed(CString text, float* value)
{
    return ParseFloatInRange(text, value, 0, 600);
}
BOOL CUtilityRun::ParseMaxSpd(CString text, float* value)
{
    return ParseFloatInRange(text, value, 0, 600);
}
BOOL CUtilityRun::ParseVehicleWeight(CString text, float* value)
{
    // An infinite upper bound, so any finite weight of at least 0 is accepted.
    return ParseFloatInRange(text, value, 0, INFINITY);
}
BOOL CUtilityRun::ParsePressFrontTire(CString text, float* value)
{
    return ParseFloatInRange(text, value, 0, 2000);
}
BOOL CUtilityRun::ParsePressRearTire(CString text, float* value)
{
    return ParseFloatInRange(text, value, 0, 2000);
}
BOOL CUtilityRun::ParsePressure(CString text, float* value)
{
    return ParseFloatInRange(text, value, 0, 2000);
}
BOOL CUtilityRun::ParseMaxRpm(CString text, float* value)
{
    return ParseFloatInRange(text, value, 0, 25000);
}
BOOL CUtilityRun::ParseLaunchRpm(CString text, float* value)
{
    return ParseFloatInRange(text, value, 0, 25000);
}
BOOL CUtilityRun::ParseShiftRpmValue(CString text, float* value)
{
    return ParseFloatInRange(text, value, 0, 25000);
}
BOOL CUtilityRun::ParseRpm121Value(CString text, float* value)
{
    return ParseFloatInRange(text, value, 0, 25000);
}
BOOL CUtilityRun::ParseMaxTemp1(CString text, float* value)
{
    return ParseFloatInRange(text, value, 0, 4000);
}
BOOL CUtilityRun::ParseMaxTemp2(CString text, float* value)
{
    return ParseFloatInRange(text, value, 0, 2000);
}
BOOL CUtilityRun::ParseLaunchTemp1(CString text, float* value)
{
    return ParseFloatInRange(text, value, 0, 4000);
}
BOOL CUtilityRun::ParseLaunchTemp2(CString text, float* value)
{
    return ParseFloatInRange(text, value, 0, 2000);
}
BOOL CUtilityRun::ParseWindSpeed(CString text, float* value)
{
    return ParseFloatInRange(text, value, -150, 150);
}
BOOL CUtilityRun::ParseTempAir(CString text, float* value)
{
    return ParseFloatInRange(text, value, -459.688f, 4000);
}
BOOL CUtilityRun::ParseHumidity(CString text, float* value)
{
    return ParseFloatInRange(text, value, -1000, 4000);
}
BOOL CUtilityRun::ParseCorrectedAir(CString text, float* value)
{
    return ParseFloatInRange(text, value, -100000, 100000);
}
BOOL CUtilityRun::ParseCorrectedAltitude(CString text, float* value)
{
    return ParseFloatInRange(text, value, -100000, 100000);
}
BOOL CUtilityRun::ParseRatioAirDensity(CString text, float* value)
{
    return ParseFloatInRange(text, value, -100000, 100000);
}
BOOL CUtilityRun::ParseDewPoint(CString text, float* value)
{
    return ParseFloatInRange(text, value, -100000, 100000);
}
BOOL CUtilityRun::ParseShiftRpmDistance(CString text, float* value)
{
    return ParseDistance(text, value);
}
BOOL CUtilityRun::ParseRpm121Distance(CString text, float* value)
{
    return ParseDistance(text, value);
}

BOOL CUtilityRun::ParseWheelCirc(CString text, float* value)
{
    float parsed = 0.0f;
    // Text that cannot be read stores the millimetre fallback. A number outside 0..10000 in the
    // displayed unit, checked before scaling, stores 0.
    if (!ScanFloat(text, &parsed)) {
        *value = WHEEL_CIRC_FALLBACK_MM;
        return FALSE;
    }
    if (!(parsed >= 0.0f && parsed <= 10000.0f)) {
        *value = 0.0f;
        return FALSE;
    }
    *value = parsed * theApp.m_unitSystem.m_millimetresPerSmallLengthUnit;
    return TRUE;
}

// ---- times

BOOL CUtilityRun::ParseTimeDialIn(CString text, int* value)
{
    return ParseTime(text, value);
}
BOOL CUtilityRun::ParseTimeSlipTime(CString text, int* value)
{
    return ParseTime(text, value);
}
BOOL CUtilityRun::ParseTimeCompetitorDialIn(CString text, int* value)
{
    return ParseTime(text, value);
}
BOOL CUtilityRun::ParseMarginOfVictory(CString text, int* value)
{
    return ParseTime(text, value);
}
BOOL CUtilityRun::ParseShiftRpmTime(CString text, int* value)
{
    return ParseTime(text, value);
}
BOOL CUtilityRun::ParseRpm121Time(CString text, int* value)
{
    return ParseTime(text, value);
}
BOOL CUtilityRun::ParseTimeCarReaction(CString text, int* value)
{
    return ParseTime(text, value);
}

// A reaction may be negative (a red light) down to -10 s: -1 below that, 0 above 60 or unparsable.
BOOL CUtilityRun::ParseTimeReaction(CString text, int* value)
{
    float seconds = 0.0f;
    const bool read = ScanFloat(text, &seconds);
    // Examples: "-0.05" stores -500 and returns TRUE, "-12" stores -1, "75" stores 0. "nan" is
    // read but fails every comparison, so it stores 0.
    if (read && seconds >= -10.0f && seconds <= 60.0f) {
        *value = SecondsToTime(seconds);
        return TRUE;
    }
    *value = read && seconds < -10.0f ? -1 : 0;
    return FALSE;
}

// ---- texts

BOOL CUtilityRun::ParseRunName(CString text, CString* value)
{
    return CutText(text, value, RUN_NAME_LONGEST);
}
BOOL CUtilityRun::ParseRunNotes(CString text, CString* value)
{
    return CutText(text, value, RUN_NOTES_LONGEST);
}
BOOL CUtilityRun::ParseNoteTimeslip(CString text, CString* value)
{
    return CutText(text, value, NOTE_LONGEST);
}
BOOL CUtilityRun::ParseNoteWeather(CString text, CString* value)
{
    return CutText(text, value, NOTE_LONGEST);
}
BOOL CUtilityRun::ParseNoteReadings(CString text, CString* value)
{
    return CutText(text, value, NOTE_LONGEST);
}
BOOL CUtilityRun::ParseNoteSettings(CString text, CString* value)
{
    return CutText(text, value, NOTE_LONGEST);
}

void CUtilityRun::StoreText(char* field, size_t size, const CString& text)
{
    // A field of size 0 has no room even for the terminator, so nothing is written.
    if (size == 0)
        return;
    const std::string stored = platform::core::Utf8ToCp1252(text.GetString());
    // At most size - 1 bytes are kept, so the last byte stays zero. With a 40-byte field, a
    // 50-byte text keeps 39 bytes.
    const size_t kept = stored.size() < size - 1 ? stored.size() : size - 1;
    // Clears the whole field first so the bytes after the text are zeros, not what an earlier,
    // longer value left there.
    std::memset(field, 0, size);
    std::memcpy(field, stored.data(), kept);
}

// ---- date and time of day

BOOL CUtilityRun::ParseRunDate(CString text, int64_t* value)
{
    int month = 0, day = 0, year = 0;
    tm current{};
    // Only the ranges are checked here: year from EARLIEST_RUN_YEAR, month 1..12, day 1..31.
    // LocalFields reads the current time of day from *value, and that time is carried into the new
    // date.
    if (!ScanDate(text, &month, &day, &year) || year < EARLIEST_RUN_YEAR || month < 1 || month > 12 ||
        day < 1 || day > 31 || !LocalFields(*value, &current))
        return FALSE;
    int64_t moment = 0;
    // On refusal *value is not touched, so the run keeps its old moment.
    if (!MakeLocalMoment(year, month, day, current.tm_hour, current.tm_min, current.tm_sec, &moment))
        return FALSE;
    *value = moment;
    return TRUE;
}

BOOL CUtilityRun::ParseTimeOfDay(CString text, int64_t* value)
{
    int hour = 0, minute = 0;
    char word[WORD_LONGEST + 1] = {};
    // read counts the converted fields: "9:30" gives 2 and leaves the word empty, while "9:30 PM"
    // gives 3.
    const int read = std::sscanf(text.GetString(), "%d:%d %79s", &hour, &minute, word);
    tm current{};
    if (read < 2 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || !LocalFields(*value, &current))
        return FALSE;
    const std::string half = read == 3 ? word : "";
    // Example: "1:05 PM" becomes 13:05. "12:30 PM" stays 12, and "13:00 PM" stays 13 because the
    // hour is not below 12.
    if (hour < 12 && (half == "PM" || half == "P" || half == "pm" || half == "p"))
        hour += 12;
    // The hour after midnight, as FormatTimeOfDay writes it ("12:15 AM"), reads back as 0: read
    // as noon, an editor's OK would move the run by twelve hours though nothing was typed.
    else if (hour == 12 && (half == "AM" || half == "A" || half == "am" || half == "a"))
        hour = 0;
    int64_t moment = 0;
    // The date comes from the current moment's local fields: tm_year counts from 1900 and tm_mon
    // from 0, hence the additions. Seconds are set to 0.
    if (!MakeLocalMoment(current.tm_year + 1900, current.tm_mon + 1, current.tm_mday, hour, minute, 0,
                         &moment))
        return FALSE;
    *value = moment;
    return TRUE;
}

// ---- formatters

void CUtilityRun::FormatTime(CString& out, int time)
{
    // Example: 123456 prints as "12.3456".
    out = Printed("%.4f", time / 10000.0);
}

void CUtilityRun::FormatTimeWithSegment(CString& out, int time, int previousTime)
{
    // The difference is taken in float seconds and shown only when positive. An equal or earlier
    // time shows "[----]". Example: 65000 after 40000 gives "6.5000 [2.5000]".
    const float difference =
        static_cast<float>(time) / 10000.0f - static_cast<float>(previousTime) / 10000.0f;
    if (difference > 0.0f)
        out.Format("%.4f [%.4f]", time / 10000.0, static_cast<double>(difference));
    else
        out.Format("%.4f [----]", time / 10000.0);
}

void CUtilityRun::FormatTimeDifference(CString& out, int previousTime, int time)
{
    const float difference =
        static_cast<float>(time) / 10000.0f - static_cast<float>(previousTime) / 10000.0f;
    // Unlike FormatTimeWithSegment, this method takes the previous time first.
    out = difference > 0.0f ? Printed("%.4f", difference) : CString("----");
}

void CUtilityRun::FormatTimeAndSpeed(CString& out, int time, float speed)
{
    // The time is divided as a float before being widened, so it carries float precision into the
    // text.
    out.Format("%.4f [%.2f]", static_cast<double>(static_cast<float>(time) / 10000.0f),
               static_cast<double>(speed));
}

void CUtilityRun::FormatSpeed(CString& out, float value)
{
    out = Printed("%.2f", value);
}
void CUtilityRun::FormatPressRearTire(CString& out, float value)
{
    out = Printed("%.2f", value);
}
void CUtilityRun::FormatPressure(CString& out, float value)
{
    out = Printed("%.2f", value);
}
void CUtilityRun::FormatMaxTemp1(CString& out, float value)
{
    out = Printed("%.2f", value);
}
void CUtilityRun::FormatMaxTemp2(CString& out, float value)
{
    out = Printed("%.2f", value);
}
void CUtilityRun::FormatLaunchTemp1(CString& out, float value)
{
    out = Printed("%.2f", value);
}
void CUtilityRun::FormatLaunchTemp2(CString& out, float value)
{
    out = Printed("%.2f", value);
}
void CUtilityRun::FormatMaxRpm(CString& out, float value)
{
    // printf rounds "%.0f" to the nearest whole number; no fraction is shown.
    out = Printed("%.0f", value);
}
void CUtilityRun::FormatLaunchRpm(CString& out, float value)
{
    out = Printed("%.0f", value);
}
void CUtilityRun::FormatWindSpeed(CString& out, float value)
{
    out = Printed("%.0f", value);
}
void CUtilityRun::FormatTempAir(CString& out, float value)
{
    out = Printed("%.0f", value);
}
void CUtilityRun::FormatHumidity(CString& out, float value)
{
    out = Printed("%.0f", value);
}
void CUtilityRun::FormatCorrectedAltitude(CString& out, float value)
{
    out = Printed("%.0f", value);
}
void CUtilityRun::FormatCorrectedAir(CString& out, float value)
{
    // Three decimals, rounded by printf.
    out = Printed("%.3f", value);
}
void CUtilityRun::FormatRatioAirDensity(CString& out, float value)
{
    out = Printed("%.3f", value);
}
void CUtilityRun::FormatDewPoint(CString& out, float value)
{
    out = Printed("%.3f", value);
}
void CUtilityRun::FormatWindDirection(CString& out, SHORT value)
{
    out.Format("%d", static_cast<int>(value));
}
void CUtilityRun::FormatDriveNumber(CString& out, int value)
{
    out.Format("%d", value);
}
void CUtilityRun::FormatDrivenNumber(CString& out, int value)
{
    out.Format("%d", value);
}
void CUtilityRun::FormatWheelPulseNumber(CString& out, BYTE value)
{
    out.Format("%d", static_cast<int>(value));
}

void CUtilityRun::FormatShiftRpmValue(CString& out, float value)
{
    // Shown as a whole rpm only from 0 up to, but not including, 10000. Negative or larger values
    // show "----".
    out = value >= 0.0f && value < 10000.0f ? Printed("%.0f", value) : CString("----");
}

void CUtilityRun::FormatRpm121Value(CString& out, float value)
{
    FormatShiftRpmValue(out, value);
}

void CUtilityRun::FormatShiftRpmDistance(CString& out, float value)
{
    // Feet to one decimal, only below 1320.
    out = value >= 0.0f && value < 1320.0f ? Printed("%.1f", value) : CString("----");
}

void CUtilityRun::FormatRpm121Distance(CString& out, float value)
{
    FormatShiftRpmDistance(out, value);
}

// The bounded times compare as unsigned numbers, so every negative time shows "----".
void CUtilityRun::FormatShiftRpmTime(CString& out, int time)
{
    // 20000 ten-thousandths is 2 s. Times from 2 s upward also show "----".
    out = static_cast<unsigned int>(time) < 20000u ? Printed("%.4f", time / 10000.0) : CString("----");
}

void CUtilityRun::FormatRpm121Time(CString& out, int time)
{
    // The bound here is 8 s (80000).
    out = static_cast<unsigned int>(time) < 80000u ? Printed("%.4f", time / 10000.0) : CString("----");
}

void CUtilityRun::FormatTimeCarReaction(CString& out, int time)
{
    // Three decimals from ten-thousandths, rounded by printf: 1234 prints as "0.123".
    out = static_cast<unsigned int>(time) < 20000u ? Printed("%.3f", time / 10000.0) : CString("----");
}

void CUtilityRun::FormatRunType(CString& out, BYTE code)
{
    out = RunTypeText(code);
}
void CUtilityRun::FormatLane(CString& out, BYTE code)
{
    out = LaneText(code);
}
void CUtilityRun::FormatWeatherCondition(CString& out, BYTE code)
{
    out = WeatherConditionText(code);
}
void CUtilityRun::FormatRunName(CString& out, CString name)
{
    out = name;
}

void CUtilityRun::FormatRunDate(CString& out, int64_t dateTime)
{
    tm fields{};
    // Checking LocalFields first turns a moment without a local time into empty text instead of
    // formatting it. The weekday, month, day and year written here are what ScanDate's first
    // pattern reads back.
    out = LocalFields(dateTime, &fields) ? CTime(dateTime).Format("%a %m %d %Y") : CString();
}

void CUtilityRun::FormatTimeOfDay(CString& out, int64_t dateTime)
{
    tm fields{};
    // A 12-hour clock with AM or PM, the form ParseTimeOfDay accepts.
    out = LocalFields(dateTime, &fields) ? CTime(dateTime).Format("%I:%M %p") : CString();
}

void CUtilityRun::FormatWheelCirc(CString& out, float millimetres)
{
    const float factor = theApp.m_unitSystem.m_millimetresPerSmallLengthUnit;
    // A zero factor shows the millimetres unchanged rather than dividing by zero.
    const float shown = factor != 0.0f ? millimetres / factor : millimetres;
    // Two decimals, with hundredths rounded up to a multiple of 25 and the third digit rounding up
    // from 5. Example: 28.3 gives "28.50" and 28.8 gives "29".
    out = FormatDecimal(shown, 2, 25, 5, ".");
}

CString CUtilityRun::FormatDecimal(double value, int decimals, int step, int threshold, const char* separator)
{
    // Zero prints as "0", with no sign or decimals.
    if (value == 0.0)
        return CString("0");
    // A value a damaged record may hold (not finite, beyond a whole number) has no such text.
    if (!(std::fabs(value) < 2147483647.0))
        return CString("----");
    const char* sign = value < 0.0 ? "-" : "";
    value = std::fabs(value);
    int whole = static_cast<int>(value);
    // The whole part is truncated toward zero; the fraction is kept as a float for the digit
    // arithmetic below.
    const float fraction = static_cast<float>(value - whole);
    CString text;
    // With no fraction, the whole number is rounded up to step only when decimals < 1. Any carry
    // is dropped.
    if (fraction == 0.0f) {
        if (decimals < 1) {
            int ignored = 0;
            RoundUpToStep(whole, step, INT32_MAX, ignored);
        }
        text.Format("%s%d", sign, whole);
        return text;
    }
    int power = 1;
    // power is 10 raised to decimals, e.g. 100 for two decimals; it is also the limit for digits.
    for (int d = 0; d < decimals; ++d)
        power *= 10;
    const float scaled = fraction * static_cast<float>(power);
    int digits = static_cast<int>(scaled);
    const float rest = scaled - static_cast<float>(digits);
    // threshold applies to the first dropped digit. Example: 28.257 scales to 25.7, giving digits
    // 25 and rest 0.7; since 7 ≥ 5, digits becomes 26.
    if (rest != 0.0f && static_cast<int>(rest * 10.0f) >= threshold)
        ++digits;
    // A fraction that rounds to power (e.g. 99.6 hundredths becoming 100) becomes 0 and adds one
    // to the whole part.
    if (digits >= power) {
        digits = 0;
        ++whole;
    }
    // Rounding up to step can carry into whole: 80 hundredths become 0 and whole grows by one.
    RoundUpToStep(digits, step, power, whole);
    // A zero fraction prints the whole part alone. With step 25 every fraction printed is 25, 50
    // or 75.
    if (digits != 0)
        text.Format("%s%d%s%d", sign, whole, separator, digits);
    else
        text.Format("%s%d", sign, whole);
    return text;
}

// ---- labelled formatters

void CUtilityRun::FormatLabelledTime(CString& out, int time, CString label)
{
    FormatTime(out, time);
    // The value is formatted first, then the label is put in front of it.
    out = label + out;
}

void CUtilityRun::FormatLabelledTimeWithSegment(CString& out, int time, int previousTime, CString label)
{
    FormatTimeWithSegment(out, time, previousTime);
    out = label + out;
}

void CUtilityRun::FormatLabelledSpeed(CString& out, float speed, CString label)
{
    out = label + Printed("%.2f", speed);
}

void CUtilityRun::FormatLabelledCarReaction(CString& out, unsigned int time, CString prefix, CString suffix)
{
    // The parameter is unsigned, so any negative int a caller passes converts to a large value and
    // shows "----", as does any time above 19999.
    out = prefix + (time > 19999u ? CString("----") : Printed("%.3f", time / 10000.0)) + suffix;
}
