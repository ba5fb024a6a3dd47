/*
 * Builds two tables that describe the packed run record by field offset: one pairs each stored
 * field with its TAB_RUN column name, byte size and storage type, the other links each 1/10000-s
 * time field to its millisecond field. It also makes a zeroed run record stamped with the current
 * time, and fills empty 1/10000-s fields from the time-pair table. Every field access goes through
 * byte copies at these offsets, because the fields of the packed record are unaligned.
 */
#include "runfile/DrkRun.h"

#include "platform/core/Clock.h"

#include <cstring>
#include <iterator>

// Offset and size come from DRK_RUN itself, so moving or resizing a field updates its entry. Only
// the type tag is written by hand, and it must match the field's declared type.
#define DRK_RUN_FIELD(column, field, type) \
    { column, offsetof(DRK_RUN, field), sizeof(DRK_RUN::field), DrkRunFieldType::type }

// Entries follow record order. runId, runStartTime, etPredictionPresent, predictedEt, etMaxSpeed
// and the reserved ranges have no entry, so they never fill a column.
const DRK_RUN_COLUMN DRK_RUN_COLUMNS[] = {
    DRK_RUN_FIELD("DRIVE_NUMBER", driveNumber, Int32),
    DRK_RUN_FIELD("DRIVEN_NUMBER", drivenNumber, Int32),
    DRK_RUN_FIELD("WHEEL_CIRC", wheelCirc, Float),
    DRK_RUN_FIELD("WHEEL_PULSE_NUMBER", wheelPulseNumber, Byte),
    DRK_RUN_FIELD("NOME_RUN", runName, Text),
    DRK_RUN_FIELD("NOTE_RUN", runNote, Text),
    DRK_RUN_FIELD("CODICE_TIPO_RUN", runType, Byte),
    DRK_RUN_FIELD("TIME_DIAL_IN", timeDialIn, Int32),
    DRK_RUN_FIELD("TIME_REACTION", timeReaction, Int32),
    DRK_RUN_FIELD("TIME_0060", time0060, Int32),
    DRK_RUN_FIELD("TIME_0330", time0330, Int32),
    DRK_RUN_FIELD("TIME_0660", time0660, Int32),
    DRK_RUN_FIELD("TIME_1000", time1000, Int32),
    DRK_RUN_FIELD("TIME_1320", time1320, Int32),
    DRK_RUN_FIELD("SPEED_0330", speed0330, Float),
    DRK_RUN_FIELD("SPEED_0660", speed0660, Float),
    DRK_RUN_FIELD("SPEED_1320", speed1320, Float),
    DRK_RUN_FIELD("TIME_COMPETITOR_DIAL_IN", timeCompetitorDialIn, Int32),
    DRK_RUN_FIELD("LANE", lane, Byte),
    DRK_RUN_FIELD("VICTORY", victory, Byte),
    DRK_RUN_FIELD("MARGIN_OF_VICTORY", marginOfVictory, Int32),
    DRK_RUN_FIELD("DATE_TIME", dateTime, Int64),
    DRK_RUN_FIELD("MAX_RPM", maxRpm, Float),
    DRK_RUN_FIELD("MAX_SPD", maxSpeed, Float),
    DRK_RUN_FIELD("MAX_TEMP1", maxTemp1, Float),
    DRK_RUN_FIELD("MAX_TEMP2", maxTemp2, Float),
    DRK_RUN_FIELD("LAUNCH_RPM", launchRpm, Float),
    DRK_RUN_FIELD("LAUNCH_TEMP1", launchTemp1, Float),
    DRK_RUN_FIELD("LAUNCH_TEMP2", launchTemp2, Float),
    DRK_RUN_FIELD("VEHICLE_WEIGHT", vehicleWeight, Float),
    DRK_RUN_FIELD("PRESS_FRONT_TIRE", pressFrontTire, Float),
    DRK_RUN_FIELD("PRESS_REAR_TIRE", pressRearTire, Float),
    DRK_RUN_FIELD("LIGHT_CONDITION", lightCondition, Byte),
    DRK_RUN_FIELD("WEATHER_CONDITION", weatherCondition, Byte),
    DRK_RUN_FIELD("WIND_SPEED", windSpeed, Float),
    DRK_RUN_FIELD("WIND_DIRECTION", windDirection, Int16),
    DRK_RUN_FIELD("BALLAST", ballast, Float),
    DRK_RUN_FIELD("TEMP_ASPHALT", tempAsphalt, Float),
    DRK_RUN_FIELD("TEMP_AIR", tempAir, Float),
    DRK_RUN_FIELD("HUMIDITY", humidity, Float),
    DRK_RUN_FIELD("PRESSURE", pressure, Float),
    DRK_RUN_FIELD("CORRECTED_AIR", correctedAir, Float),
    DRK_RUN_FIELD("CORRECTED_ALTITUDE", correctedAltitude, Float),
    DRK_RUN_FIELD("RATIO_AIR_DENSITY", ratioAirDensity, Float),
    DRK_RUN_FIELD("DEW_POINT", dewPoint, Float),
    DRK_RUN_FIELD("NOTE_TIMESLIP", noteTimeslip, Text),
    DRK_RUN_FIELD("NOTE_WEATHER", noteWeather, Text),
    DRK_RUN_FIELD("NOTE_READINGS", noteReadings, Text),
    DRK_RUN_FIELD("NOTE_SETTINGS", noteSettings, Text),
    DRK_RUN_FIELD("SHIFT_RPM_VALUE", shiftRpmValue, Float),
    DRK_RUN_FIELD("SHIFT_RPM_DISTANCE", shiftRpmDistance, Float),
    DRK_RUN_FIELD("RPM_121_VALUE", rpm121Value, Float),
    DRK_RUN_FIELD("RPM_121_DISTANCE", rpm121Distance, Float),
    DRK_RUN_FIELD("TIME_CAR_REACTION", timeCarReaction, Int32),
    DRK_RUN_FIELD("SHIFT_RPM_TIME", shiftRpmTime, Int32),
    DRK_RUN_FIELD("RPM_121_TIME", rpm121Time, Int32),
    DRK_RUN_FIELD("TIMENEW_DIAL_IN", timeNewDialIn, Int32),
    DRK_RUN_FIELD("TIMENEW_REACTION", timeNewReaction, Int32),
    DRK_RUN_FIELD("TIMENEW_0060", timeNew0060, Int32),
    DRK_RUN_FIELD("TIMENEW_0330", timeNew0330, Int32),
    DRK_RUN_FIELD("TIMENEW_0660", timeNew0660, Int32),
    DRK_RUN_FIELD("TIMENEW_1000", timeNew1000, Int32),
    DRK_RUN_FIELD("TIMENEW_1320", timeNew1320, Int32),
    DRK_RUN_FIELD("TIMENEW_COMPETITOR_DIAL_IN", timeNewCompetitorDialIn, Int32),
    DRK_RUN_FIELD("TIMENEW_CAR_REACTION", timeNewCarReaction, Int32),
    DRK_RUN_FIELD("TIMENEW_MARGIN_OF_VICTORY", timeNewMarginOfVictory, Int32),
    DRK_RUN_FIELD("TIMENEW_SHIFT_RPM_TIME", timeNewShiftRpmTime, Int32),
    DRK_RUN_FIELD("TIMENEW_RPM_121_TIME", timeNewRpm121Time, Int32),
};

// std::size takes the count from this definition, so adding an entry needs no other edit. The
// header's extern declaration has no array size, so users must loop up to this count.
const size_t DRK_RUN_COLUMN_COUNT = std::size(DRK_RUN_COLUMNS);

#undef DRK_RUN_FIELD

#define DRK_RUN_PAIR(newField, oldField) { offsetof(DRK_RUN, newField), offsetof(DRK_RUN, oldField) }

// Each pair lists the 1/10000-s field first, then its millisecond field. marginOfVictory is paired
// with timeNewMarginOfVictory even though its name lacks the time prefix.
const DRK_RUN_TIME_PAIR DRK_RUN_TIME_PAIRS[12] = {
    DRK_RUN_PAIR(timeNewDialIn, timeDialIn),
    DRK_RUN_PAIR(timeNewReaction, timeReaction),
    DRK_RUN_PAIR(timeNew0060, time0060),
    DRK_RUN_PAIR(timeNew0330, time0330),
    DRK_RUN_PAIR(timeNew0660, time0660),
    DRK_RUN_PAIR(timeNew1000, time1000),
    DRK_RUN_PAIR(timeNew1320, time1320),
    DRK_RUN_PAIR(timeNewCompetitorDialIn, timeCompetitorDialIn),
    DRK_RUN_PAIR(timeNewCarReaction, timeCarReaction),
    DRK_RUN_PAIR(timeNewMarginOfVictory, marginOfVictory),
    DRK_RUN_PAIR(timeNewShiftRpmTime, shiftRpmTime),
    DRK_RUN_PAIR(timeNewRpm121Time, rpm121Time),
};

#undef DRK_RUN_PAIR

DRK_RUN MakeFreshRunRecord()
{
    // Value-initialization zeroes every field, the reserved bytes and runId included. The record
    // therefore carries run id 0 until the caller sets it.
    DRK_RUN record{};
    // dateTime is the only field that does not stay zero.
    record.dateTime = platform::core::WallClockSeconds();
    return record;
}

// Fields that are already nonzero are kept, so a second call changes nothing. For example, a
// 1/10000-s field of 0 with a millisecond field of 10850 becomes 108500.
void FillTenThousandthsFromMilliseconds(DRK_RUN& record)
{
    // The fields are unaligned inside the packed record: read and write them as bytes.
    BYTE* bytes = reinterpret_cast<BYTE*>(&record);
    for (const DRK_RUN_TIME_PAIR& pair : DRK_RUN_TIME_PAIRS) {
        int32_t tenThousandths = 0;
        std::memcpy(&tenThousandths, bytes + pair.tenThousandthsOffset, sizeof(int32_t));
        // A nonzero 1/10000-s value is kept even when it disagrees with its millisecond field.
        if (tenThousandths != 0)
            continue;
        int32_t milliseconds = 0;
        std::memcpy(&milliseconds, bytes + pair.millisecondsOffset, sizeof(int32_t));
        // The product is formed in unsigned arithmetic, so it wraps instead of overflowing a
        // signed int. Converted back, -250 ms gives -2500.
        tenThousandths = static_cast<int32_t>(static_cast<uint32_t>(milliseconds) * 10u);
        std::memcpy(bytes + pair.tenThousandthsOffset, &tenThousandths, sizeof(int32_t));
    }
}
