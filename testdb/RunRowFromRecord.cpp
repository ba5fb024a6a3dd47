/*
 * Maps a run file's record to its TAB_RUN row and back through one field table, expanded once for
 * each direction, so both directions cover the same columns with the same pairing.
 * PutChangedColumns builds on that mapping and turns a change between two records into changes of
 * a row. ColumnsDiffering, CopyColumns and the NoteRowWrite pair compare, copy and collect row
 * columns through the column list TROV_RUN_COLUMNS. The collected writes map a run code to its run
 * number and changed column names, and merging them never drops a column.
 */
#include "testdb/RunRowFromRecord.h"

#include "runfile/StoredText.h"
#include "runinfo/CUtilityRun.h"

#include <type_traits>

// The run record's fields and their TAB_RUN columns, one table for both directions:
// NUMBER(column, field), TEXT(column, field), TIME(column, field).
#define TROV_RUN_ROW_FIELDS(NUMBER, TEXT, TIME)                                                              \
    TEXT(NOME_RUN, runName)                                                                                  \
    TEXT(NOTE_RUN, runNote)                                                                                  \
    NUMBER(CODICE_TIPO_RUN, runType)                                                                         \
    NUMBER(DRIVE_NUMBER, driveNumber)                                                                        \
    NUMBER(DRIVEN_NUMBER, drivenNumber)                                                                      \
    NUMBER(WHEEL_CIRC, wheelCirc)                                                                            \
    NUMBER(WHEEL_PULSE_NUMBER, wheelPulseNumber)                                                             \
    NUMBER(TIME_DIAL_IN, timeDialIn)                                                                         \
    NUMBER(TIME_REACTION, timeReaction)                                                                      \
    NUMBER(TIME_0060, time0060)                                                                              \
    NUMBER(TIME_0330, time0330)                                                                              \
    NUMBER(TIME_0660, time0660)                                                                              \
    NUMBER(TIME_1000, time1000)                                                                              \
    NUMBER(TIME_1320, time1320)                                                                              \
    NUMBER(SPEED_0330, speed0330)                                                                            \
    NUMBER(SPEED_0660, speed0660)                                                                            \
    NUMBER(SPEED_1320, speed1320)                                                                            \
    NUMBER(TIME_COMPETITOR_DIAL_IN, timeCompetitorDialIn)                                                    \
    NUMBER(LANE, lane)                                                                                       \
    NUMBER(VICTORY, victory)                                                                                 \
    NUMBER(MARGIN_OF_VICTORY, marginOfVictory)                                                               \
    TIME(DATE_TIME, dateTime)                                                                                \
    NUMBER(MAX_RPM, maxRpm)                                                                                  \
    NUMBER(MAX_SPD, maxSpeed)                                                                                \
    NUMBER(MAX_TEMP1, maxTemp1)                                                                              \
    NUMBER(MAX_TEMP2, maxTemp2)                                                                              \
    NUMBER(LAUNCH_RPM, launchRpm)                                                                            \
    NUMBER(LAUNCH_TEMP1, launchTemp1)                                                                        \
    NUMBER(LAUNCH_TEMP2, launchTemp2)                                                                        \
    NUMBER(VEHICLE_WEIGHT, vehicleWeight)                                                                    \
    NUMBER(PRESS_FRONT_TIRE, pressFrontTire)                                                                 \
    NUMBER(PRESS_REAR_TIRE, pressRearTire)                                                                   \
    NUMBER(LIGHT_CONDITION, lightCondition)                                                                  \
    NUMBER(WEATHER_CONDITION, weatherCondition)                                                              \
    NUMBER(WIND_SPEED, windSpeed)                                                                            \
    NUMBER(WIND_DIRECTION, windDirection)                                                                    \
    NUMBER(BALLAST, ballast)                                                                                 \
    NUMBER(TEMP_ASPHALT, tempAsphalt)                                                                        \
    NUMBER(TEMP_AIR, tempAir)                                                                                \
    NUMBER(HUMIDITY, humidity)                                                                               \
    NUMBER(PRESSURE, pressure)                                                                               \
    NUMBER(CORRECTED_AIR, correctedAir)                                                                      \
    NUMBER(CORRECTED_ALTITUDE, correctedAltitude)                                                            \
    NUMBER(RATIO_AIR_DENSITY, ratioAirDensity)                                                               \
    NUMBER(DEW_POINT, dewPoint)                                                                              \
    TEXT(NOTE_TIMESLIP, noteTimeslip)                                                                        \
    TEXT(NOTE_WEATHER, noteWeather)                                                                          \
    TEXT(NOTE_READINGS, noteReadings)                                                                        \
    TEXT(NOTE_SETTINGS, noteSettings)                                                                        \
    NUMBER(SHIFT_RPM_VALUE, shiftRpmValue)                                                                   \
    NUMBER(SHIFT_RPM_DISTANCE, shiftRpmDistance)                                                             \
    NUMBER(RPM_121_VALUE, rpm121Value)                                                                       \
    NUMBER(RPM_121_DISTANCE, rpm121Distance)                                                                 \
    NUMBER(TIME_CAR_REACTION, timeCarReaction)                                                               \
    NUMBER(SHIFT_RPM_TIME, shiftRpmTime)                                                                     \
    NUMBER(RPM_121_TIME, rpm121Time)                                                                         \
    NUMBER(TIMENEW_DIAL_IN, timeNewDialIn)                                                                   \
    NUMBER(TIMENEW_REACTION, timeNewReaction)                                                                \
    NUMBER(TIMENEW_0060, timeNew0060)                                                                        \
    NUMBER(TIMENEW_0330, timeNew0330)                                                                        \
    NUMBER(TIMENEW_0660, timeNew0660)                                                                        \
    NUMBER(TIMENEW_1000, timeNew1000)                                                                        \
    NUMBER(TIMENEW_1320, timeNew1320)                                                                        \
    NUMBER(TIMENEW_COMPETITOR_DIAL_IN, timeNewCompetitorDialIn)                                              \
    NUMBER(TIMENEW_CAR_REACTION, timeNewCarReaction)                                                         \
    NUMBER(TIMENEW_MARGIN_OF_VICTORY, timeNewMarginOfVictory)                                                \
    NUMBER(TIMENEW_SHIFT_RPM_TIME, timeNewShiftRpmTime)                                                      \
    NUMBER(TIMENEW_RPM_121_TIME, timeNewRpm121Time)

// Each NUMBER line of the table becomes a plain assignment, each TEXT line a conversion of the
// record's stored text, and each TIME line a CTime built from the record's time number; row
// columns not in the table keep their values.
void FillRunRowFromRecord(RUN_DB& row, const DRK_RUN& r)
{
#define TROV_NUMBER_TO_ROW(column, field) row.column = r.field;
// StoredTextToString turns the record's fixed text field into the column's CString.
#define TROV_TEXT_TO_ROW(column, field) row.column = StoredTextToString(r.field);
#define TROV_TIME_TO_ROW(column, field) row.column = CTime(r.field);
    TROV_RUN_ROW_FIELDS(TROV_NUMBER_TO_ROW, TROV_TEXT_TO_ROW, TROV_TIME_TO_ROW)
#undef TROV_NUMBER_TO_ROW
#undef TROV_TEXT_TO_ROW
#undef TROV_TIME_TO_ROW
}

// Runs the same table the other way, so any field added to the table is read and written alike;
// record fields outside the table are left untouched.
void FillRunRecordFromRow(DRK_RUN& r, const RUN_DB& row)
{
// The cast to the field's own type, with cv removed, makes the conversion from the column's type
// explicit, so a wider column value is narrowed by the usual rules of the cast.
#define TROV_NUMBER_TO_RECORD(column, field)                                                                 \
    r.field = static_cast<std::remove_cv_t<decltype(r.field)>>(row.column);
// sizeof r.field is the field's whole buffer, so StoreText writes no more than the field holds.
#define TROV_TEXT_TO_RECORD(column, field) CUtilityRun::StoreText(r.field, sizeof r.field, row.column);
// GetTime gives back the time number that the record stores, the reverse of the CTime construction
// above.
#define TROV_TIME_TO_RECORD(column, field) r.field = row.column.GetTime();
    TROV_RUN_ROW_FIELDS(TROV_NUMBER_TO_RECORD, TROV_TEXT_TO_RECORD, TROV_TIME_TO_RECORD)
#undef TROV_NUMBER_TO_RECORD
#undef TROV_TEXT_TO_RECORD
#undef TROV_TIME_TO_RECORD
}

#undef TROV_RUN_ROW_FIELDS

void PutChangedColumns(RUN_DB& row, const DRK_RUN& before, const DRK_RUN& after)
{
    // Both copies start as the row, so the columns that neither record fills (the keys, race
    // length and hidden flag) compare equal and are never counted as changed.
    RUN_DB was = row, is = row;
    FillRunRowFromRecord(was, before);
    FillRunRowFromRecord(is, after);
    // Only the differing columns are copied, so a row value that no record can hold survives: if
    // NOTE_RUN holds a text longer than runNote and both records carry the same cut text, was and
    // is agree on NOTE_RUN and the row keeps its full text.
    CopyColumns(row, is, ColumnsDiffering(was, is));
}

RunColumns ColumnsDiffering(const RUN_DB& before, const RUN_DB& after)
{
    RunColumns differing;
// Each column is compared with == negated, so only operator== is needed, and its stringized name
// is added when the rows differ; for example, TEMP_AIR 20 before and 22 after adds "TEMP_AIR".
#define TROV_NOTE_DIFFERING_COLUMN(name, kind, level)                                                        \
    if (!(before.name == after.name))                                                                        \
        differing.insert(#name);
    TROV_RUN_COLUMNS(TROV_NOTE_DIFFERING_COLUMN)
#undef TROV_NOTE_DIFFERING_COLUMN
    return differing;
}

void CopyColumns(RUN_DB& row, const RUN_DB& from, const RunColumns& columns)
{
// A name in columns that TROV_RUN_COLUMNS does not list matches no column and is ignored.
#define TROV_COPY_LISTED_COLUMN(name, kind, level)                                                           \
    if (columns.count(#name))                                                                                \
        row.name = from.name;
    TROV_RUN_COLUMNS(TROV_COPY_LISTED_COLUMN)
#undef TROV_COPY_LISTED_COLUMN
}

void NoteRowWrite(RunRowWrites& writes, const RUN_DB& before, const RUN_DB& after)
{
    RunColumns changed = ColumnsDiffering(before, after);
    // A write that changed nothing adds no entry, so writes lists only rows with at least one
    // changed column.
    if (changed.empty())
        return;
    // The entry is keyed by the row's code after the write and is created by operator[] on that
    // row's first change; the run number is taken from after each time, so the latest write's
    // number is kept.
    WrittenRunRow& written = writes[after.CODICE_RUN];
    written.runNumber = after.NUMERO_RUN;
    // merge moves the names not yet recorded from changed into the entry's set, so a column
    // written several times is listed once.
    written.columns.merge(changed);
}

void NoteRowWrites(RunRowWrites& writes, const RunRowWrites& more)
{
    for (const auto& [code, row] : more) {
        // Unlike NoteRowWrite, an entry of more is copied even when its column set is empty, and
        // its run number replaces the one recorded for that code.
        WrittenRunRow& written = writes[code];
        written.runNumber = row.runNumber;
        // more is const, so its names are inserted as copies and joined with those already
        // recorded.
        written.columns.insert(row.columns.begin(), row.columns.end());
    }
}
