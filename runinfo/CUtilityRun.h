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
#include "platform/db/CDBException.h"
#include "testdb/IDBFileDRKDragster.h"
#include "testdb/RunRowFromRecord.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class CDRKRun;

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
    // into the run record, and marks the run file modified. The run gives its run file (owner)
    // and its record in that file. A failed lookup, or a run whose record its file no longer
    // holds, writes nothing; a run missing from the database still gets its record written.
    // A row the test database refuses (another program's lock, a trigger, a full disk) loses
    // nothing: the record and the flag are written all the same, and the row catches up when the
    // file is saved, as the save writes each catalogued run's row from its record. The first
    // refusal is kept for the caller to tell once; this object's later setters then write their
    // records only, so that a lock is waited for once. The columns the setters changed in rows
    // are kept for the caller as well: a save of a file whose rows are the only copy of its runs'
    // information writes them again, and a discard puts them back.
    const CDBException* GetRowRefusal() const { return m_rowRefusal ? &*m_rowRefusal : nullptr; }
    const RunRowWrites& GetRowWrites() const { return m_rowWrites; }
    int FindRunRow(CDRKRun* run, RUN_DB* row);
    void SetRunDate(CDRKRun* run, int64_t date);
    void SetRunTimeOfDay(CDRKRun* run, int64_t timeOfDay);
    void SetRunType(CDRKRun* run, BYTE code);
    void SetRunName(CDRKRun* run, CString name);
    void SetDriveNumber(CDRKRun* run, int teeth);
    void SetDrivenNumber(CDRKRun* run, int teeth);
    void SetWheelCirc(CDRKRun* run, float millimetres);
    void SetLane(CDRKRun* run, BYTE code);
    void SetTimeDialIn(CDRKRun* run, int time);
    void SetTimeReaction(CDRKRun* run, int time);
    void SetTime0060(CDRKRun* run, int time);
    void SetTime0330(CDRKRun* run, int time);
    // The 660' slot also holds the finish of a 500-ft and of a 150 m race.
    void SetTime0660(CDRKRun* run, int time);
    void SetTime0500(CDRKRun* run, int time) { SetTime0660(run, time); }
    void SetTime150m(CDRKRun* run, int time) { SetTime0660(run, time); }
    void SetTime1000(CDRKRun* run, int time);
    void SetTime1320(CDRKRun* run, int time);
    void SetSpeed0330(CDRKRun* run, float speed);
    void SetSpeed0660(CDRKRun* run, float speed);
    void SetSpeed0500(CDRKRun* run, float speed) { SetSpeed0660(run, speed); }
    void SetSpeed150m(CDRKRun* run, float speed) { SetSpeed0660(run, speed); }
    void SetSpeed1320(CDRKRun* run, float speed);
    void SetMaxRpm(CDRKRun* run, float value);
    void SetMaxTemp1(CDRKRun* run, float value);
    void SetMaxTemp2(CDRKRun* run, float value);
    void SetLaunchRpm(CDRKRun* run, float value);
    void SetLaunchTemp1(CDRKRun* run, float value);
    void SetLaunchTemp2(CDRKRun* run, float value);
    void SetPressRearTire(CDRKRun* run, float value);
    void SetWeatherCondition(CDRKRun* run, BYTE code);
    void SetWindSpeed(CDRKRun* run, float value);
    void SetWindDirection(CDRKRun* run, SHORT degrees);
    void SetTempAir(CDRKRun* run, float value);
    void SetHumidity(CDRKRun* run, float value);
    void SetPressure(CDRKRun* run, float value);
    void SetCorrectedAir(CDRKRun* run, float value);
    void SetCorrectedAltitude(CDRKRun* run, float value);
    void SetRatioAirDensity(CDRKRun* run, float value);
    void SetDewPoint(CDRKRun* run, float value);

    // Puts a text into a fixed text field of a stored record: Windows-1252 bytes, cut so that the
    // terminating zero fits.
    static void StoreText(char* field, size_t size, const CString& text);

protected:
    IRSDbRunDragster* m_pRSDbRunDragster = nullptr; // not owned
    IRSDbProve* m_pRSDbProve = nullptr;             // not owned

private:
    // Finds the run's row, lets fill put the value in and updates the row. False when the lookup
    // fails: nothing is written then. A refusal is kept, and the record is still to be written.
    template <class Fill>
    bool WriteRow(CDRKRun* run, Fill fill);
    // Writes one value into its TAB_RUN column and at its run-record offset.
    template <class Value, class Column>
    void SetField(CDRKRun* run, Column RUN_DB::*column, size_t offset, Value value);
    // A time into both of its copies: ten-thousandths and, truncated toward zero, milliseconds.
    void SetTimePair(CDRKRun* run, int RUN_DB::*msColumn, int RUN_DB::*newColumn, size_t msOffset,
                     size_t newOffset, int time);

    std::optional<CDBException> m_rowRefusal;
    RunRowWrites m_rowWrites;
};
