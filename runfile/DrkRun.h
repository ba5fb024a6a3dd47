#pragma once
// The run record: the race data of one run (time slip, speeds, gear and wheel, weather, notes, ET
// prediction). Stored in version-600 files, one per run; read and written in place as raw bytes.
// Times are milliseconds unless a field is marked as 1/10000 s.

#include "platform/core/Types.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct DRK_RUN
{
    int16_t runId;                   // equal to the run id of the run's laps
    int32_t driveNumber;             // drive gear teeth
    int32_t drivenNumber;            // driven gear teeth
    float wheelCirc;                 // mm
    BYTE wheelPulseNumber;
    BYTE reserved15[49];
    char runName[40];
    char runNote[250];
    BYTE reserved354[150];
    uint16_t reserved504;
    BYTE runType;                    // RunTypeCode
    int32_t timeDialIn;
    int32_t timeReaction;
    int32_t time0060;
    int32_t time0330;
    int32_t time0660;                // also the finish time of 500-ft and 150-m races
    int32_t time1000;
    int32_t time1320;
    float speed0330;
    float speed0660;                 // also the finish speed of 500-ft and 150-m races
    float speed1320;
    int32_t timeCompetitorDialIn;
    BYTE lane;                       // LaneCode
    BYTE victory;                    // VictoryCode
    int32_t marginOfVictory;
    int64_t dateTime;                // seconds since 1 January 1970
    float maxRpm;
    float maxSpeed;
    float maxTemp1;                  // exhaust
    float maxTemp2;                  // cylinder head
    float launchRpm;
    float launchTemp1;
    float launchTemp2;
    float vehicleWeight;
    float pressFrontTire;
    float pressRearTire;
    BYTE lightCondition;
    BYTE weatherCondition;           // WeatherConditionCode
    float windSpeed;
    int16_t windDirection;
    float ballast;
    float tempAsphalt;
    float tempAir;
    float humidity;
    float pressure;
    float correctedAir;
    float correctedAltitude;
    float ratioAirDensity;
    float dewPoint;
    int32_t runStartTime;            // from the start of the run's first lap; mark times count from it
    char noteTimeslip[150];
    char noteWeather[150];
    char noteReadings[150];
    char noteSettings[150];
    int32_t etPredictionPresent;
    int32_t predictedEt;
    float etMaxSpeed;                // largest speed sample of the ET section
    float shiftRpmValue;
    float shiftRpmDistance;
    float rpm121Value;
    float rpm121Distance;
    int32_t timeCarReaction;
    int32_t shiftRpmTime;
    int32_t rpm121Time;
    int32_t timeNewDialIn;           // 1/10000 s from here on
    int32_t timeNewReaction;
    int32_t timeNew0060;
    int32_t timeNew0330;
    int32_t timeNew0660;
    int32_t timeNew1000;
    int32_t timeNew1320;
    int32_t timeNewCompetitorDialIn;
    int32_t timeNewCarReaction;
    int32_t timeNewMarginOfVictory;
    int32_t timeNewShiftRpmTime;
    int32_t timeNewRpm121Time;
    BYTE reserved1341[2755];         // zero
};
static_assert(sizeof(DRK_RUN) == 4096);

#pragma pack(pop)

// How a run-record field is stored, for code that moves fields to and from the test database.
enum class DrkRunFieldType
{
    Byte,
    Int16,
    Int32,
    Int64,
    Float,
    Text,
};

// One field of the run record that fills a column of the test database's TAB_RUN.
struct DRK_RUN_COLUMN
{
    const char* column;
    size_t offset;
    size_t size;
    DrkRunFieldType type;
};

// The run record's fields with their TAB_RUN columns, in record order.
extern const DRK_RUN_COLUMN DRK_RUN_COLUMNS[];
extern const size_t DRK_RUN_COLUMN_COUNT;

// A time kept twice: the 1/10000-s field and its millisecond counterpart. A 1/10000-s field that
// is 0 is filled with 10 x its millisecond field when a run object is made.
struct DRK_RUN_TIME_PAIR
{
    size_t tenThousandthsOffset;
    size_t millisecondsOffset;
};

extern const DRK_RUN_TIME_PAIR DRK_RUN_TIME_PAIRS[12];

// A run record made for a run that had none: all zero but its date, which is now.
DRK_RUN MakeFreshRunRecord();

// Fills each 1/10000-s field that is 0 with 10 x its millisecond counterpart.
void FillTenThousandthsFromMilliseconds(DRK_RUN& record);
