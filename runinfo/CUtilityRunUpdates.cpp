// Run-information updates: one field at a time into the run record and the run's TAB_RUN row.

#include "runinfo/CUtilityRun.h"

#include "platform/core/CTime.h"
#include "runfile/CDRK.h"
#include "runfile/DrkRun.h"

#include <cstring>
#include <ctime>

namespace {

// The local moment made of the date of one moment and the time of day of another; false when
// either has no local time or the result cannot be represented.
bool CombineDateAndTime(int64_t dateOf, int64_t timeOf, int64_t* moment)
{
    tm date{};
    tm time{};
    if (!CTime(dateOf).GetLocalTm(&date) || !CTime(timeOf).GetLocalTm(&time))
        return false;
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

template <class Value>
void StoreAt(DRK_RUN* record, size_t offset, Value value)
{
    std::memcpy(reinterpret_cast<char*>(record) + offset, &value, sizeof value);
}

} // namespace

int CUtilityRun::FindRunRow(CDRK* file, const DRK_RUN* record, RUN_DB* row)
{
    if (!file || !record || !row || !m_pRSDbProve || !m_pRSDbRunDragster)
        return 0;
    PROVA_DB test;
    test.NOME_FILE = file->GetFileName();
    test.PATH_FILE = file->GetFolder();
    if (m_pRSDbProve->Find(&test, -5, nullptr) < 0)
        return 0;
    // A test that is not found keeps code -1, and its run then matches no row: the caller gets a
    // default row (code 0, which no row has), so the record is still written.
    RUN_DB run;
    run.CODICE_PROVA = test.CODICE_PROVA;
    run.NUMERO_RUN = static_cast<uint16_t>(record->runId);
    if (m_pRSDbRunDragster->Find(&run, -7, nullptr) < 0)
        return 0;
    *row = run;
    return 1;
}

template <class Value, class Column>
void CUtilityRun::SetField(CDRK* file, DRK_RUN* record, Column RUN_DB::*column, size_t offset, Value value)
{
    RUN_DB row;
    if (!FindRunRow(file, record, &row))
        return;
    row.*column = static_cast<Column>(value);
    m_pRSDbRunDragster->Update(&row, TRUE);
    StoreAt(record, offset, value);
    file->SetModified(1);
}

void CUtilityRun::SetTimePair(CDRK* file, DRK_RUN* record, int RUN_DB::*msColumn, int RUN_DB::*newColumn,
                              size_t msOffset, size_t newOffset, int time)
{
    RUN_DB row;
    if (!FindRunRow(file, record, &row))
        return;
    const int32_t milliseconds = time / 10; // toward zero, keeping the sign
    row.*msColumn = milliseconds;
    row.*newColumn = time;
    m_pRSDbRunDragster->Update(&row, TRUE);
    StoreAt<int32_t>(record, msOffset, milliseconds);
    StoreAt<int32_t>(record, newOffset, time);
    file->SetModified(1);
}

#define TROV_RUN_OFFSET(field) offsetof(DRK_RUN, field)

void CUtilityRun::SetRunDate(CDRK* file, DRK_RUN* record, int64_t date)
{
    int64_t moment = 0;
    if (record && CombineDateAndTime(date, record->dateTime, &moment))
        SetField(file, record, &RUN_DB::DATE_TIME, TROV_RUN_OFFSET(dateTime), moment);
}

void CUtilityRun::SetRunTimeOfDay(CDRK* file, DRK_RUN* record, int64_t timeOfDay)
{
    int64_t moment = 0;
    if (record && CombineDateAndTime(record->dateTime, timeOfDay, &moment))
        SetField(file, record, &RUN_DB::DATE_TIME, TROV_RUN_OFFSET(dateTime), moment);
}

void CUtilityRun::SetRunName(CDRK* file, DRK_RUN* record, CString name)
{
    RUN_DB row;
    if (!FindRunRow(file, record, &row))
        return;
    row.NOME_RUN = name;
    m_pRSDbRunDragster->Update(&row, TRUE);
    StoreText(record->runName, sizeof record->runName, name);
    file->SetModified(1);
}

void CUtilityRun::SetRunType(CDRK* f, DRK_RUN* r, BYTE v)
{
    SetField(f, r, &RUN_DB::CODICE_TIPO_RUN, TROV_RUN_OFFSET(runType), v);
}
void CUtilityRun::SetDriveNumber(CDRK* f, DRK_RUN* r, int v)
{
    SetField(f, r, &RUN_DB::DRIVE_NUMBER, TROV_RUN_OFFSET(driveNumber), static_cast<int32_t>(v));
}
void CUtilityRun::SetDrivenNumber(CDRK* f, DRK_RUN* r, int v)
{
    SetField(f, r, &RUN_DB::DRIVEN_NUMBER, TROV_RUN_OFFSET(drivenNumber), static_cast<int32_t>(v));
}
void CUtilityRun::SetWheelCirc(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::WHEEL_CIRC, TROV_RUN_OFFSET(wheelCirc), v);
}
void CUtilityRun::SetLane(CDRK* f, DRK_RUN* r, BYTE v)
{
    SetField(f, r, &RUN_DB::LANE, TROV_RUN_OFFSET(lane), v);
}

void CUtilityRun::SetTimeDialIn(CDRK* f, DRK_RUN* r, int t)
{
    SetTimePair(f, r, &RUN_DB::TIME_DIAL_IN, &RUN_DB::TIMENEW_DIAL_IN, TROV_RUN_OFFSET(timeDialIn),
                TROV_RUN_OFFSET(timeNewDialIn), t);
}
void CUtilityRun::SetTimeReaction(CDRK* f, DRK_RUN* r, int t)
{
    SetTimePair(f, r, &RUN_DB::TIME_REACTION, &RUN_DB::TIMENEW_REACTION, TROV_RUN_OFFSET(timeReaction),
                TROV_RUN_OFFSET(timeNewReaction), t);
}
void CUtilityRun::SetTime0060(CDRK* f, DRK_RUN* r, int t)
{
    SetTimePair(f, r, &RUN_DB::TIME_0060, &RUN_DB::TIMENEW_0060, TROV_RUN_OFFSET(time0060),
                TROV_RUN_OFFSET(timeNew0060), t);
}
void CUtilityRun::SetTime0330(CDRK* f, DRK_RUN* r, int t)
{
    SetTimePair(f, r, &RUN_DB::TIME_0330, &RUN_DB::TIMENEW_0330, TROV_RUN_OFFSET(time0330),
                TROV_RUN_OFFSET(timeNew0330), t);
}
void CUtilityRun::SetTime0660(CDRK* f, DRK_RUN* r, int t)
{
    SetTimePair(f, r, &RUN_DB::TIME_0660, &RUN_DB::TIMENEW_0660, TROV_RUN_OFFSET(time0660),
                TROV_RUN_OFFSET(timeNew0660), t);
}
void CUtilityRun::SetTime1000(CDRK* f, DRK_RUN* r, int t)
{
    SetTimePair(f, r, &RUN_DB::TIME_1000, &RUN_DB::TIMENEW_1000, TROV_RUN_OFFSET(time1000),
                TROV_RUN_OFFSET(timeNew1000), t);
}
void CUtilityRun::SetTime1320(CDRK* f, DRK_RUN* r, int t)
{
    SetTimePair(f, r, &RUN_DB::TIME_1320, &RUN_DB::TIMENEW_1320, TROV_RUN_OFFSET(time1320),
                TROV_RUN_OFFSET(timeNew1320), t);
}

void CUtilityRun::SetSpeed0330(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::SPEED_0330, TROV_RUN_OFFSET(speed0330), v);
}
void CUtilityRun::SetSpeed0660(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::SPEED_0660, TROV_RUN_OFFSET(speed0660), v);
}
void CUtilityRun::SetSpeed1320(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::SPEED_1320, TROV_RUN_OFFSET(speed1320), v);
}
void CUtilityRun::SetMaxRpm(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::MAX_RPM, TROV_RUN_OFFSET(maxRpm), v);
}
void CUtilityRun::SetMaxTemp1(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::MAX_TEMP1, TROV_RUN_OFFSET(maxTemp1), v);
}
void CUtilityRun::SetMaxTemp2(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::MAX_TEMP2, TROV_RUN_OFFSET(maxTemp2), v);
}
void CUtilityRun::SetLaunchRpm(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::LAUNCH_RPM, TROV_RUN_OFFSET(launchRpm), v);
}
void CUtilityRun::SetLaunchTemp1(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::LAUNCH_TEMP1, TROV_RUN_OFFSET(launchTemp1), v);
}
void CUtilityRun::SetLaunchTemp2(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::LAUNCH_TEMP2, TROV_RUN_OFFSET(launchTemp2), v);
}
void CUtilityRun::SetPressRearTire(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::PRESS_REAR_TIRE, TROV_RUN_OFFSET(pressRearTire), v);
}
void CUtilityRun::SetWeatherCondition(CDRK* f, DRK_RUN* r, BYTE v)
{
    SetField(f, r, &RUN_DB::WEATHER_CONDITION, TROV_RUN_OFFSET(weatherCondition), v);
}
void CUtilityRun::SetWindSpeed(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::WIND_SPEED, TROV_RUN_OFFSET(windSpeed), v);
}
void CUtilityRun::SetWindDirection(CDRK* f, DRK_RUN* r, SHORT v)
{
    SetField(f, r, &RUN_DB::WIND_DIRECTION, TROV_RUN_OFFSET(windDirection), static_cast<int16_t>(v));
}
void CUtilityRun::SetTempAir(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::TEMP_AIR, TROV_RUN_OFFSET(tempAir), v);
}
void CUtilityRun::SetHumidity(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::HUMIDITY, TROV_RUN_OFFSET(humidity), v);
}
void CUtilityRun::SetPressure(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::PRESSURE, TROV_RUN_OFFSET(pressure), v);
}
void CUtilityRun::SetCorrectedAir(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::CORRECTED_AIR, TROV_RUN_OFFSET(correctedAir), v);
}
void CUtilityRun::SetCorrectedAltitude(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::CORRECTED_ALTITUDE, TROV_RUN_OFFSET(correctedAltitude), v);
}
void CUtilityRun::SetRatioAirDensity(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::RATIO_AIR_DENSITY, TROV_RUN_OFFSET(ratioAirDensity), v);
}
void CUtilityRun::SetDewPoint(CDRK* f, DRK_RUN* r, float v)
{
    SetField(f, r, &RUN_DB::DEW_POINT, TROV_RUN_OFFSET(dewPoint), v);
}

#undef TROV_RUN_OFFSET
