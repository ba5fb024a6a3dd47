// Run-information updates: one field at a time into the run record and the run's TAB_RUN row.

#include "runinfo/CUtilityRun.h"

#include "platform/core/CTime.h"
#include "platform/db/CDBException.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/DrkRun.h"

#include <cstring>
#include <ctime>

namespace {

// The local moment made of the date of one moment and the time of day of another; false when
// either has no local time or the result cannot be represented.
bool CombineDateAndTime(int64_t dateOf, int64_t timeOf, int64_t* moment)
{
    // Builds the result from the calendar fields of dateOf's local time and the clock fields of
    // timeOf's local time. For example, a dateOf on some day and a timeOf at 14:05:30 give that
    // day at 14:05:30 local time.
    tm date{};
    tm time{};
    if (!CTime(dateOf).GetLocalTm(&date) || !CTime(timeOf).GetLocalTm(&time))
        return false;
    // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1. A CException thrown
    // while building the CTime is freed and reported as false, so the callers then write nothing.
    try {
        *moment =
            CTime(date.tm_year + 1900, date.tm_mon + 1, date.tm_mday, time.tm_hour, time.tm_min, time.tm_sec)
                .GetTime();
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// Copies the bytes of value into the record at a byte offset. Exactly sizeof(Value) bytes are
// written, which is why callers pass int32_t or int16_t rather than int or SHORT, to match each
// field's width.
template <class Value>
void StoreAt(DRK_RUN* record, size_t offset, Value value)
{
    std::memcpy(reinterpret_cast<char*>(record) + offset, &value, sizeof value);
}

// The run record's current moment; false when the run has no record.
bool CurrentMoment(const CDRKRun* run, int64_t* moment)
{
    const DRK_RUN* record = run ? run->GetRecord() : nullptr;
    if (!record)
        return false;
    *moment = record->dateTime;
    return true;
}

// Whether the run belongs to a file that holds its record: then a value can be written into it.
bool HasRecord(const CDRKRun* run)
{
    // The owner is checked as well because every write into the record is followed by SetModified
    // on the owning file.
    return run && run->GetOwner() && run->GetRecord();
}

} // namespace

// Makes two lookups: the test row by the owning file's name and folder, then the run row by that
// test's code and the record's run number. Returns 1 with *row filled. Returns 0, leaving *row
// untouched, when a recordset, the run, its file or its record is missing, or when either Find
// returns a negative result.
int CUtilityRun::FindRunRow(CDRKRun* run, RUN_DB* row)
{
    if (!run || !row || !m_pRSDbProve || !m_pRSDbRunDragster)
        return 0;
    const CDRK* file = run->GetOwner();
    const DRK_RUN* record = run->GetRecord();
    if (!file || !record)
        return 0;
    PROVA_DB test;
    test.NOME_FILE = file->GetFileName();
    test.PATH_FILE = file->GetFolder();
    if (m_pRSDbProve->Find(&test, -5, nullptr) < 0)
        return 0;
    // A test that is not found keeps code -1, and its run then matches no row: the caller gets a
    // default row (code 0, which no row has), so the record is still written.
    RUN_DB found;
    found.CODICE_PROVA = test.CODICE_PROVA;
    // The run number is narrowed to 16 bits for the lookup, so a runId of 65537 searches for run
    // 1.
    found.NUMERO_RUN = static_cast<uint16_t>(record->runId);
    if (m_pRSDbRunDragster->Find(&found, -7, nullptr) < 0)
        return 0;
    *row = found;
    return 1;
}

// Returns whether the caller should go on to write the record. It is true once a row was found and
// handed to Update, whatever Update returns, and true after a database exception as long as the
// run has an owner and a record. It is false when FindRunRow fails, and then nothing is written.
template <class Fill>
bool CUtilityRun::WriteRow(CDRKRun* run, Fill fill)
{
    // After a refusal the rows of this object's later values catch up at the save as well; asking
    // again would only wait for the same lock once more per field.
    if (m_rowRefusal)
        return HasRecord(run);
    try {
        RUN_DB row;
        if (!FindRunRow(run, &row))
            return false;
        // The row as read is kept apart from the filled one so that NoteRowWrite gets both. Only
        // an Update result of exactly 1 is noted.
        const RUN_DB found = row;
        fill(row);
        if (m_pRSDbRunDragster->Update(&row, TRUE) == 1)
            NoteRowWrite(m_rowWrites, found, row);
    } catch (CDBException* e) {
        // Only the first CDBException is ever kept, since once it is held every later call on this
        // object returns before touching the database.
        m_rowRefusal.emplace(*e);
        m_rowRefusal->m_bAutoDelete = FALSE; // a copy held here, never freed through Delete()
        e->Delete();
        return HasRecord(run);
    }
    return true;
}

// Writes the row first, then the record, then the file's modified flag; when WriteRow returns
// false, neither the record nor the flag changes. The row gets the value converted to the column's
// type, while the record gets value's own bytes at offset.
template <class Value, class Column>
void CUtilityRun::SetField(CDRKRun* run, Column RUN_DB::*column, size_t offset, Value value)
{
    if (!WriteRow(run, [&](RUN_DB& row) { row.*column = static_cast<Column>(value); }))
        return;
    // No null checks are needed here: every true result of WriteRow comes after FindRunRow or
    // HasRecord confirmed the run, its owner and its record.
    StoreAt(run->GetRecord(), offset, value);
    run->GetOwner()->SetModified(1);
}

// Each time is kept twice: unchanged in the new column and field, and divided by ten in the ms
// ones. For example, 12345 stores 12345 and 1234, and -15 stores -15 and -1.
void CUtilityRun::SetTimePair(CDRKRun* run, int RUN_DB::*msColumn, int RUN_DB::*newColumn, size_t msOffset,
                              size_t newOffset, int time)
{
    const int32_t milliseconds = time / 10; // toward zero, keeping the sign
    if (!WriteRow(run, [&](RUN_DB& row) {
            row.*msColumn = milliseconds;
            row.*newColumn = time;
        }))
        return;
    DRK_RUN* record = run->GetRecord();
    StoreAt<int32_t>(record, msOffset, milliseconds);
    StoreAt<int32_t>(record, newOffset, time);
    run->GetOwner()->SetModified(1);
}

// Gives the byte offset of a DRK_RUN field, in the form StoreAt takes; the macro is undefined
// again at the end of the file.
#define TROV_RUN_OFFSET(field) offsetof(DRK_RUN, field)

// Keeps the time of day of the record's current moment and takes only the date from date. With no
// record, or when the two cannot be combined, neither the row nor the record is touched.
void CUtilityRun::SetRunDate(CDRKRun* run, int64_t date)
{
    int64_t current = 0;
    int64_t moment = 0;
    if (CurrentMoment(run, &current) && CombineDateAndTime(date, current, &moment))
        SetField(run, &RUN_DB::DATE_TIME, TROV_RUN_OFFSET(dateTime), moment);
}

// The mirror of SetRunDate: the record's date is kept and only the time of day changes.
void CUtilityRun::SetRunTimeOfDay(CDRKRun* run, int64_t timeOfDay)
{
    int64_t current = 0;
    int64_t moment = 0;
    if (CurrentMoment(run, &current) && CombineDateAndTime(current, timeOfDay, &moment))
        SetField(run, &RUN_DB::DATE_TIME, TROV_RUN_OFFSET(dateTime), moment);
}

// The row column takes the whole CString, while the record field is filled by StoreText with the
// field's byte size as its bound.
void CUtilityRun::SetRunName(CDRKRun* run, CString name)
{
    if (!WriteRow(run, [&](RUN_DB& row) { row.NOME_RUN = name; }))
        return;
    DRK_RUN* record = run->GetRecord();
    StoreText(record->runName, sizeof record->runName, name);
    run->GetOwner()->SetModified(1);
}

void CUtilityRun::SetRunType(CDRKRun* run, BYTE v)
{
    SetField(run, &RUN_DB::CODICE_TIPO_RUN, TROV_RUN_OFFSET(runType), v);
}
void CUtilityRun::SetDriveNumber(CDRKRun* run, int v)
{
    // Cast to int32_t so that exactly four bytes go into the record field.
    SetField(run, &RUN_DB::DRIVE_NUMBER, TROV_RUN_OFFSET(driveNumber), static_cast<int32_t>(v));
}
void CUtilityRun::SetDrivenNumber(CDRKRun* run, int v)
{
    SetField(run, &RUN_DB::DRIVEN_NUMBER, TROV_RUN_OFFSET(drivenNumber), static_cast<int32_t>(v));
}
void CUtilityRun::SetWheelCirc(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::WHEEL_CIRC, TROV_RUN_OFFSET(wheelCirc), v);
}
void CUtilityRun::SetLane(CDRKRun* run, BYTE v)
{
    SetField(run, &RUN_DB::LANE, TROV_RUN_OFFSET(lane), v);
}

void CUtilityRun::SetTimeDialIn(CDRKRun* run, int t)
{
    SetTimePair(run, &RUN_DB::TIME_DIAL_IN, &RUN_DB::TIMENEW_DIAL_IN, TROV_RUN_OFFSET(timeDialIn),
                TROV_RUN_OFFSET(timeNewDialIn), t);
}
void CUtilityRun::SetTimeReaction(CDRKRun* run, int t)
{
    SetTimePair(run, &RUN_DB::TIME_REACTION, &RUN_DB::TIMENEW_REACTION, TROV_RUN_OFFSET(timeReaction),
                TROV_RUN_OFFSET(timeNewReaction), t);
}
void CUtilityRun::SetTime0060(CDRKRun* run, int t)
{
    SetTimePair(run, &RUN_DB::TIME_0060, &RUN_DB::TIMENEW_0060, TROV_RUN_OFFSET(time0060),
                TROV_RUN_OFFSET(timeNew0060), t);
}
void CUtilityRun::SetTime0330(CDRKRun* run, int t)
{
    SetTimePair(run, &RUN_DB::TIME_0330, &RUN_DB::TIMENEW_0330, TROV_RUN_OFFSET(time0330),
                TROV_RUN_OFFSET(timeNew0330), t);
}
void CUtilityRun::SetTime0660(CDRKRun* run, int t)
{
    SetTimePair(run, &RUN_DB::TIME_0660, &RUN_DB::TIMENEW_0660, TROV_RUN_OFFSET(time0660),
                TROV_RUN_OFFSET(timeNew0660), t);
}
void CUtilityRun::SetTime1000(CDRKRun* run, int t)
{
    SetTimePair(run, &RUN_DB::TIME_1000, &RUN_DB::TIMENEW_1000, TROV_RUN_OFFSET(time1000),
                TROV_RUN_OFFSET(timeNew1000), t);
}
void CUtilityRun::SetTime1320(CDRKRun* run, int t)
{
    SetTimePair(run, &RUN_DB::TIME_1320, &RUN_DB::TIMENEW_1320, TROV_RUN_OFFSET(time1320),
                TROV_RUN_OFFSET(timeNew1320), t);
}

void CUtilityRun::SetSpeed0330(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::SPEED_0330, TROV_RUN_OFFSET(speed0330), v);
}
void CUtilityRun::SetSpeed0660(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::SPEED_0660, TROV_RUN_OFFSET(speed0660), v);
}
void CUtilityRun::SetSpeed1320(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::SPEED_1320, TROV_RUN_OFFSET(speed1320), v);
}
void CUtilityRun::SetMaxRpm(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::MAX_RPM, TROV_RUN_OFFSET(maxRpm), v);
}
void CUtilityRun::SetMaxTemp1(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::MAX_TEMP1, TROV_RUN_OFFSET(maxTemp1), v);
}
void CUtilityRun::SetMaxTemp2(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::MAX_TEMP2, TROV_RUN_OFFSET(maxTemp2), v);
}
void CUtilityRun::SetLaunchRpm(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::LAUNCH_RPM, TROV_RUN_OFFSET(launchRpm), v);
}
void CUtilityRun::SetLaunchTemp1(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::LAUNCH_TEMP1, TROV_RUN_OFFSET(launchTemp1), v);
}
void CUtilityRun::SetLaunchTemp2(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::LAUNCH_TEMP2, TROV_RUN_OFFSET(launchTemp2), v);
}
void CUtilityRun::SetPressRearTire(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::PRESS_REAR_TIRE, TROV_RUN_OFFSET(pressRearTire), v);
}
void CUtilityRun::SetWeatherCondition(CDRKRun* run, BYTE v)
{
    SetField(run, &RUN_DB::WEATHER_CONDITION, TROV_RUN_OFFSET(weatherCondition), v);
}
void CUtilityRun::SetWindSpeed(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::WIND_SPEED, TROV_RUN_OFFSET(windSpeed), v);
}
void CUtilityRun::SetWindDirection(CDRKRun* run, SHORT v)
{
    // SHORT goes in as int16_t, so two bytes are stored.
    SetField(run, &RUN_DB::WIND_DIRECTION, TROV_RUN_OFFSET(windDirection), static_cast<int16_t>(v));
}
void CUtilityRun::SetTempAir(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::TEMP_AIR, TROV_RUN_OFFSET(tempAir), v);
}
void CUtilityRun::SetHumidity(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::HUMIDITY, TROV_RUN_OFFSET(humidity), v);
}
void CUtilityRun::SetPressure(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::PRESSURE, TROV_RUN_OFFSET(pressure), v);
}
void CUtilityRun::SetCorrectedAir(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::CORRECTED_AIR, TROV_RUN_OFFSET(correctedAir), v);
}
void CUtilityRun::SetCorrectedAltitude(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::CORRECTED_ALTITUDE, TROV_RUN_OFFSET(correctedAltitude), v);
}
void CUtilityRun::SetRatioAirDensity(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::RATIO_AIR_DENSITY, TROV_RUN_OFFSET(ratioAirDensity), v);
}
void CUtilityRun::SetDewPoint(CDRKRun* run, float v)
{
    SetField(run, &RUN_DB::DEW_POINT, TROV_RUN_OFFSET(dewPoint), v);
}

#undef TROV_RUN_OFFSET
