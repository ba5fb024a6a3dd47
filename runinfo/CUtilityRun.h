#pragma once
// The one place that knows, for each run-information field, how a typed text becomes a stored
// value (range, clamp or fallback, rounding), how a stored value becomes the text every screen and
// printout shows, and how a value is written into both stores: the run record inside the run file
// and the run's row of TAB_RUN. Editors, lists, printing and the tuning-log reader take it as a
// base so that one field reads and prints the same way everywhere.
//
// Parsers always store a value (the accepted one, a clamp, 0 or a fallback) and return TRUE only
// for an accepted one; callers write a field only on TRUE. Times are ten-thousandths of a second.
// Formatters replace the output's text.

#include "platform/core/CString.h"
#include "platform/core/Types.h"
#include "testdb/IDBFileDRKDragster.h"

#include <cstddef>
#include <cstdint>

class CDRK;
struct DRK_RUN;

class CUtilityRun
{
public:
    // Takes the runs and tests tables of the application's test database; owns neither.
    CUtilityRun();

    // ---- code texts and pictures
    static CString GetWeatherPictureName(int skyCode);

    // ---- parsers: codes and whole numbers ("%d")
    BOOL ParseRunType(CString text, BYTE* value);
    BOOL ParseLane(CString text, BYTE* value);
    BOOL ParseVictory(CString text, BYTE* value);
    BOOL ParseWeatherCondition(CString text, BYTE* value);
    BOOL ParseDriveNumber(CString text, int* value);
    BOOL ParseDrivenNumber(CString text, int* value);
    BOOL ParseWheelPulseNumber(CString text, BYTE* value);
    BOOL ParseWindDirection(CString text, SHORT* value);

    // ---- parsers: numbers ("%f")
    BOOL ParseTimeSlipSpeed(CString text, float* value);
    BOOL ParseMaxSpd(CString text, float* value);
    BOOL ParseVehicleWeight(CString text, float* value);
    BOOL ParsePressFrontTire(CString text, float* value);
    BOOL ParsePressRearTire(CString text, float* value);
    BOOL ParsePressure(CString text, float* value);
    BOOL ParseMaxRpm(CString text, float* value);
    BOOL ParseLaunchRpm(CString text, float* value);
    BOOL ParseShiftRpmValue(CString text, float* value);
    BOOL ParseRpm121Value(CString text, float* value);
    BOOL ParseMaxTemp1(CString text, float* value);
    BOOL ParseMaxTemp2(CString text, float* value);
    BOOL ParseLaunchTemp1(CString text, float* value);
    BOOL ParseLaunchTemp2(CString text, float* value);
    BOOL ParseWindSpeed(CString text, float* value);
    BOOL ParseTempAir(CString text, float* value);
    BOOL ParseHumidity(CString text, float* value);
    BOOL ParseCorrectedAir(CString text, float* value);
    BOOL ParseCorrectedAltitude(CString text, float* value);
    BOOL ParseRatioAirDensity(CString text, float* value);
    BOOL ParseDewPoint(CString text, float* value);
    // Feet 0..1320: 1320 above, 0 below or unparsable.
    BOOL ParseShiftRpmDistance(CString text, float* value);
    BOOL ParseRpm121Distance(CString text, float* value);
    // The text is in the displayed length unit; the value is stored in millimetres.
    BOOL ParseWheelCirc(CString text, float* value);

    // ---- parsers: times (seconds in the text)
    BOOL ParseTimeDialIn(CString text, int* value);
    BOOL ParseTimeReaction(CString text, int* value);
    BOOL ParseTimeSlipTime(CString text, int* value);
    BOOL ParseTimeCompetitorDialIn(CString text, int* value);
    BOOL ParseMarginOfVictory(CString text, int* value);
    BOOL ParseShiftRpmTime(CString text, int* value);
    BOOL ParseRpm121Time(CString text, int* value);
    BOOL ParseTimeCarReaction(CString text, int* value);

    // ---- parsers: texts, cut to fit their run-record field (always TRUE)
    BOOL ParseRunName(CString text, CString* value);
    BOOL ParseRunNotes(CString text, CString* value);
    BOOL ParseNoteTimeslip(CString text, CString* value);
    BOOL ParseNoteWeather(CString text, CString* value);
    BOOL ParseNoteReadings(CString text, CString* value);
    BOOL ParseNoteSettings(CString text, CString* value);

    // ---- parsers: date and time of day; *value holds the current moment on entry and is left
    // as it was when the text is refused.
    BOOL ParseRunDate(CString text, int64_t* value);
    BOOL ParseTimeOfDay(CString text, int64_t* value);

    // ---- formatters
    void FormatTime(CString& out, int time);
    void FormatTimeWithSegment(CString& out, int time, int previousTime);
    void FormatTimeDifference(CString& out, int previousTime, int time);
    void FormatTimeAndSpeed(CString& out, int time, float speed);
    void FormatSpeed(CString& out, float value);
    void FormatPressRearTire(CString& out, float value);
    void FormatPressure(CString& out, float value);
    void FormatMaxTemp1(CString& out, float value);
    void FormatMaxTemp2(CString& out, float value);
    void FormatLaunchTemp1(CString& out, float value);
    void FormatLaunchTemp2(CString& out, float value);
    void FormatMaxRpm(CString& out, float value);
    void FormatLaunchRpm(CString& out, float value);
    void FormatWindSpeed(CString& out, float value);
    void FormatTempAir(CString& out, float value);
    void FormatHumidity(CString& out, float value);
    void FormatCorrectedAltitude(CString& out, float value);
    void FormatCorrectedAir(CString& out, float value);
    void FormatRatioAirDensity(CString& out, float value);
    void FormatDewPoint(CString& out, float value);
    void FormatWindDirection(CString& out, SHORT value);
    void FormatDriveNumber(CString& out, int value);
    void FormatDrivenNumber(CString& out, int value);
    void FormatWheelPulseNumber(CString& out, BYTE value);
    // "----" outside the range the figure can have.
    void FormatShiftRpmValue(CString& out, float value);
    void FormatRpm121Value(CString& out, float value);
    void FormatShiftRpmDistance(CString& out, float value);
    void FormatRpm121Distance(CString& out, float value);
    void FormatShiftRpmTime(CString& out, int time);
    void FormatRpm121Time(CString& out, int time);
    void FormatTimeCarReaction(CString& out, int time);
    void FormatRunType(CString& out, BYTE code);
    void FormatLane(CString& out, BYTE code);
    void FormatWeatherCondition(CString& out, BYTE code);
    void FormatRunName(CString& out, CString name);
    // Local time; empty when the moment has no local time.
    void FormatRunDate(CString& out, int64_t dateTime);
    void FormatTimeOfDay(CString& out, int64_t dateTime);
    // Millimetres shown in the displayed length unit, to a quarter.
    void FormatWheelCirc(CString& out, float millimetres);

    // ---- labelled formatters: the label, then the value
    void FormatLabelledTime(CString& out, int time, CString label);
    void FormatLabelledTimeWithSegment(CString& out, int time, int previousTime, CString label);
    void FormatLabelledSpeed(CString& out, float speed, CString label);
    void FormatLabelledCarReaction(CString& out, unsigned int time, CString prefix, CString suffix);

    // A decimal text with `decimals` digits whose fraction is rounded up to a multiple of `step`,
    // the digit after the kept ones rounding up from `threshold`.
    static CString FormatDecimal(double value, int decimals, int step, int threshold, const char* separator);

    // ---- updates: each setter finds the run's TAB_RUN row, writes the value into the row and
    // into the run record, and marks the run file modified. The run is its run file (owner) and
    // its record in that file. A failed lookup writes nothing; a run missing from the database
    // still gets its record written.
    int FindRunRow(CDRK* file, const DRK_RUN* record, RUN_DB* row);
    void SetRunDate(CDRK* file, DRK_RUN* record, int64_t date);
    void SetRunTimeOfDay(CDRK* file, DRK_RUN* record, int64_t timeOfDay);
    void SetRunType(CDRK* file, DRK_RUN* record, BYTE code);
    void SetRunName(CDRK* file, DRK_RUN* record, CString name);
    void SetDriveNumber(CDRK* file, DRK_RUN* record, int teeth);
    void SetDrivenNumber(CDRK* file, DRK_RUN* record, int teeth);
    void SetWheelCirc(CDRK* file, DRK_RUN* record, float millimetres);
    void SetLane(CDRK* file, DRK_RUN* record, BYTE code);
    void SetTimeDialIn(CDRK* file, DRK_RUN* record, int time);
    void SetTimeReaction(CDRK* file, DRK_RUN* record, int time);
    void SetTime0060(CDRK* file, DRK_RUN* record, int time);
    void SetTime0330(CDRK* file, DRK_RUN* record, int time);
    // The 660' slot also holds the finish of a 500-ft and of a 150 m race.
    void SetTime0660(CDRK* file, DRK_RUN* record, int time);
    void SetTime0500(CDRK* file, DRK_RUN* record, int time) { SetTime0660(file, record, time); }
    void SetTime150m(CDRK* file, DRK_RUN* record, int time) { SetTime0660(file, record, time); }
    void SetTime1000(CDRK* file, DRK_RUN* record, int time);
    void SetTime1320(CDRK* file, DRK_RUN* record, int time);
    void SetSpeed0330(CDRK* file, DRK_RUN* record, float speed);
    void SetSpeed0660(CDRK* file, DRK_RUN* record, float speed);
    void SetSpeed0500(CDRK* file, DRK_RUN* record, float speed) { SetSpeed0660(file, record, speed); }
    void SetSpeed150m(CDRK* file, DRK_RUN* record, float speed) { SetSpeed0660(file, record, speed); }
    void SetSpeed1320(CDRK* file, DRK_RUN* record, float speed);
    void SetMaxRpm(CDRK* file, DRK_RUN* record, float value);
    void SetMaxTemp1(CDRK* file, DRK_RUN* record, float value);
    void SetMaxTemp2(CDRK* file, DRK_RUN* record, float value);
    void SetLaunchRpm(CDRK* file, DRK_RUN* record, float value);
    void SetLaunchTemp1(CDRK* file, DRK_RUN* record, float value);
    void SetLaunchTemp2(CDRK* file, DRK_RUN* record, float value);
    void SetPressRearTire(CDRK* file, DRK_RUN* record, float value);
    void SetWeatherCondition(CDRK* file, DRK_RUN* record, BYTE code);
    void SetWindSpeed(CDRK* file, DRK_RUN* record, float value);
    void SetWindDirection(CDRK* file, DRK_RUN* record, SHORT degrees);
    void SetTempAir(CDRK* file, DRK_RUN* record, float value);
    void SetHumidity(CDRK* file, DRK_RUN* record, float value);
    void SetPressure(CDRK* file, DRK_RUN* record, float value);
    void SetCorrectedAir(CDRK* file, DRK_RUN* record, float value);
    void SetCorrectedAltitude(CDRK* file, DRK_RUN* record, float value);
    void SetRatioAirDensity(CDRK* file, DRK_RUN* record, float value);
    void SetDewPoint(CDRK* file, DRK_RUN* record, float value);

    // Puts a text into a fixed text field of a stored record: Windows-1252 bytes, cut so that the
    // terminating zero fits.
    static void StoreText(char* field, size_t size, const CString& text);

protected:
    IRSDbRunDragster* m_pRSDbRunDragster = nullptr; // not owned
    IRSDbProve* m_pRSDbProve = nullptr;             // not owned

private:
    // Writes one value into its TAB_RUN column and at its run-record offset.
    template <class Value, class Column>
    void SetField(CDRK* file, DRK_RUN* record, Column RUN_DB::*column, size_t offset, Value value);
    // A time into both of its copies: ten-thousandths and, truncated toward zero, milliseconds.
    void SetTimePair(CDRK* file, DRK_RUN* record, int RUN_DB::*msColumn, int RUN_DB::*newColumn,
                     size_t msOffset, size_t newOffset, int time);
};
