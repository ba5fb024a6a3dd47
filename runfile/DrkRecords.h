#pragma once
// The packed records of a run file, exactly as they stand on disk: little-endian, no gaps, read
// and written whole. Byte ranges the run-file code does not interpret are kept as reserved bytes
// so that a record read and written back is unchanged.

#include "platform/core/Types.h"

#include <cstdint>

constexpr uint16_t DRK_SIGNATURE = 0x4452; // the bytes "RD"

// Run-file versions that are read.
constexpr int DRK_VERSION_100 = 100;
constexpr int DRK_VERSION_200 = 200;
constexpr int DRK_VERSION_320 = 320;
constexpr int DRK_VERSION_400 = 400;
constexpr int DRK_VERSION_450 = 450;
constexpr int DRK_VERSION_451 = 451;
constexpr int DRK_VERSION_500 = 500;
constexpr int DRK_VERSION_550 = 550;
constexpr int DRK_VERSION_600 = 600;

// Byte sizes of the fixed parts of each layout.
constexpr uint32_t DRK_FIXED_SIZE_V400 = 510;   // header + description
constexpr uint32_t DRK_FIXED_SIZE_V500 = 2048;  // header + file info + description + description ext
constexpr uint32_t DRK_FIXED_SIZE_V600 = 2272;  // blocks "RD", "PP" and "II"
constexpr uint32_t DRK_V550_ALIGNMENT = 65536;  // sample regions and the logger data start on it
// Versions 500 and 550 start each part behind the records (a sample area, the logger data) on the
// first 64 KB boundary strictly above the end of the part before it; a part that ends exactly on a
// boundary is therefore followed by a whole empty 64 KB area. Files are written so, and read so.
constexpr uint64_t NextLoggerLayoutBoundary(uint64_t end)
{
    return (end / DRK_V550_ALIGNMENT + 1) * DRK_V550_ALIGNMENT;
}

// Origins of a channel (DRK_MEASURE::origin).
constexpr int32_t DRK_ORIGIN_MATH = 0;
constexpr int32_t DRK_ORIGIN_CONVERTED_LOGGED = 1;
constexpr int32_t DRK_ORIGIN_PREDEFINED_MATH = 2;
constexpr int32_t DRK_ORIGIN_GPS = 4;

// Marks of a channel's kind (DRK_MEASURE::originMark).
constexpr BYTE DRK_MARK_MATH = 0xFF;
constexpr BYTE DRK_MARK_GPS = 0xFD;

constexpr uint16_t DRK_CATEGORY_SPEED = 3;
constexpr uint16_t DRK_SENSOR_CODE_MATH = 71;

#pragma pack(push, 1)

// First record of every version (after the first block header in version 600).
struct DRK_HEADER
{
    uint16_t signature;          // DRK_SIGNATURE
    uint16_t version;
    BYTE reserved4[40];
    char testDate[40];           // "%d-%m-%y %H:%M:%S"
    uint32_t fileLength;
    uint32_t totalDuration;      // largest period x sample count over all channels
    uint32_t floatSize;          // bytes of the float samples of all channels
    int16_t channelCount;        // logged and math channels
    int16_t lapCount;
    int16_t loggedCount;         // the logged channels are the first ones
    int16_t mathCount;
    uint32_t recordingDuration;
    uint32_t lapDurationSum;
    BYTE reserved112[6];
    int16_t speedChannel;        // -1 when there is none
    BYTE loggerFamily;           // 0xFF for imported text data
    uint32_t rawSize;            // bytes of the raw samples of the logged channels
    int16_t bestLapNumber;       // fastest lap of the first kind
    uint32_t bestLapTime;        // 0xFFFFFFFF when none
    BYTE loggerDetails[5];
    uint16_t loggerRevision;     // high byte major, low byte minor
    uint32_t firmwareVersion;    // bits 20-27 major, 12-19 minor, 4-11 build
    BYTE reserved142;
    uint32_t loggerDetail;
    int16_t bestLapRunId;
    BYTE reserved149;
};
static_assert(sizeof(DRK_HEADER) == 150);

// Versions 500 and up.
struct DRK_FILE_INFO
{
    uint32_t dataOffset;         // position of the logger data of versions 500 and 550
    BYTE reserved4[8];
    uint32_t loggerDetail12;
    uint16_t loggerDetail16;
    uint16_t runCount;           // number of DRK_RUN records
    uint16_t loggerDetail20;
    uint16_t ccCount;            // number of DRK_CC records
    int16_t previousVersion;     // version before the conversion to 600, else 0
    int16_t bestLap2Number;      // fastest lap of the second kind
    int16_t bestLap2RunId;
    uint32_t bestLap2Time;       // 0xFFFFFFFF when none
    int32_t gpsSyncValue;
    uint16_t gpsChannelCount;
    BYTE reserved40[834];
};
static_assert(sizeof(DRK_FILE_INFO) == 874);

struct DRK_DESCRIPTION
{
    char vehicle[40];
    char track[40];
    char driver[40];
    char testName[40];
    char comment[200];
};
static_assert(sizeof(DRK_DESCRIPTION) == 360);

// Versions 500 and up.
struct DRK_DESCRIPTION_EXT
{
    char championship[40];       // a first byte 0xCC means empty
    char extraText[256];
    char extraText2[300];
    uint32_t extraValue;
    BYTE extraBytes[64];
};
static_assert(sizeof(DRK_DESCRIPTION_EXT) == 664);

// Version 600 only.
struct DRK_DEVICE
{
    BYTE reserved0[4];
    uint32_t modelCode;          // logger model; selects the predefined math channels
    BYTE reserved8[120];
};
static_assert(sizeof(DRK_DEVICE) == 128);

// One per channel: logged channels first, then GPS channels, then math channels.
struct DRK_MEASURE
{
    char name[20];
    BYTE unit[10];               // unit text, or a sensor descriptor (first byte 0x09 or 0x0B)
    int32_t recordFlag;          // 1
    int32_t mathFlag;            // 1 for math channels
    int32_t origin;              // DRK_ORIGIN_*
    int32_t loggerValue42;       // 0 for channels made by this system
    BYTE reserved46[4];
    int32_t alarmFlags;          // bit 0 lower alarm on, bit 4 upper alarm on
    BYTE reserved54[8];
    uint16_t userFilter;
    uint16_t sensorCode;
    BYTE reserved66[2];
    uint16_t category;           // DRK_CATEGORY_SPEED for speed
    uint16_t rateCode;           // sampling-rate code 0..12
    uint32_t sampleCount;
    float plotMin;               // math channels: Zero of the definition
    float plotMax;               // math channels: Span of the definition
    float alarmHigh;
    float alarmLow;
    float params[5];             // sensor parameter block P0..P4 handed to the converter
    BYTE params2[20];
    float gain;                  // linear correction, 1 when unset
    float offset;                // linear correction, 0 when unset
    char formula[256];           // math channels
    BYTE mathDefinition[256];    // bytes 320 to 575 of the math-channel definition
    int32_t mathLastValue;       // last value of the math-channel definition
    int32_t madeBySystem;        // 1 in records made by this system
    BYTE loggerChannel;
    BYTE originMark;             // DRK_MARK_MATH, DRK_MARK_GPS, else 0
    int16_t mathKind;            // 0 formula, 1..5 predefined
    int32_t shown;
};
static_assert(sizeof(DRK_MEASURE) == 668);

// One per channel, versions 500 and up; carried unchanged.
struct DRK_MEASURE_EXT
{
    BYTE data[356];
};
static_assert(sizeof(DRK_MEASURE_EXT) == 356);

// One per lap, in time order.
struct DRK_LAP
{
    uint32_t start;              // from the start of the file
    uint32_t duration;           // lap time of the first kind
    float value8;                // lap values merged by minimum or maximum in a lap merge
    float value12;
    int16_t lapNumber;           // 1 for the first lap of a run
    float values18[4];           // merged like value8 and value12
    uint32_t sampleTally;        // duration x sum of the logged channels' frequencies / 1000
    BYTE kind;                   // 1, 0x81 and 0x82 are timed laps
    uint16_t flags;              // 0x8000: duration replaced by the sample time
    uint16_t badRecords;
    uint32_t splits[10];         // ms from the lap start to each intermediate marker, 0 when not passed
    int16_t runId;               // consecutive laps with one id form a run
    BYTE markerKinds[10];
    BYTE reserved95[17];
    int16_t included;            // nonzero when the lap takes part in the analysis
    uint32_t zeroWhenNoDuration; // 0 when the duration is 0
    uint32_t time2;              // lap time of the second kind
    BYTE reserved122[12];
};
static_assert(sizeof(DRK_LAP) == 134);

constexpr uint16_t DRK_LAP_FLAG_SAMPLE_TIME = 0x8000;
constexpr uint32_t DRK_LAP_TIME2_UNSET = 0xCB3434CB;

// One per lap, versions 500 and up; carried unchanged.
struct DRK_LAP_INFO
{
    BYTE data[122];
};
static_assert(sizeof(DRK_LAP_INFO) == 122);

// Version 600 only; carried unchanged.
struct DRK_CC
{
    BYTE data[64];
};
static_assert(sizeof(DRK_CC) == 64);

// Version 600: in front of every block.
struct DRK_BLOCK_HEADER
{
    uint16_t tag;                // two ASCII letters, the first in the low byte
    uint16_t version;            // 600
    uint32_t byteSum;            // unsigned 32-bit sum of the payload's bytes
    BYTE reserved8[24];
};
static_assert(sizeof(DRK_BLOCK_HEADER) == 32);

constexpr uint16_t DrkBlockTag(char first, char second)
{
    return static_cast<uint16_t>(static_cast<BYTE>(first) | (static_cast<BYTE>(second) << 8));
}
constexpr uint16_t DRK_TAG_RD = DrkBlockTag('R', 'D');
constexpr uint16_t DRK_TAG_PP = DrkBlockTag('P', 'P');
constexpr uint16_t DRK_TAG_II = DrkBlockTag('I', 'I');
constexpr uint16_t DRK_TAG_MM = DrkBlockTag('M', 'M');
constexpr uint16_t DRK_TAG_GG = DrkBlockTag('G', 'G');
constexpr uint16_t DRK_TAG_RR = DrkBlockTag('R', 'R');
constexpr uint16_t DRK_TAG_CC = DrkBlockTag('C', 'C');

// Channel record of versions 100, 200 and 320.
struct DRK_OLD_MEASURE
{
    char name[20];
    BYTE unit[10];
    uint16_t recordFlag;         // widened into DRK_MEASURE::recordFlag
    uint16_t mathFlag;           // widened into DRK_MEASURE::mathFlag
    BYTE reserved34[2];
    uint16_t sensorCode;
    float plotMin;
    float plotMax;
    uint16_t rateCode;           // one less than the current codes
    BYTE reserved48[2];
    float alarmHigh;
    float alarmLow;
    BYTE params[20];
    BYTE reserved78[20];
};
static_assert(sizeof(DRK_OLD_MEASURE) == 98);

// Blocks of version 600, each a block header followed by its payload.
constexpr uint32_t DRK_V600_BLOCK_RD = sizeof(DRK_BLOCK_HEADER) + sizeof(DRK_HEADER) + sizeof(DRK_FILE_INFO);
constexpr uint32_t DRK_V600_BLOCK_PP = sizeof(DRK_BLOCK_HEADER) + sizeof(DRK_DESCRIPTION) + sizeof(DRK_DESCRIPTION_EXT);
constexpr uint32_t DRK_V600_BLOCK_II = sizeof(DRK_BLOCK_HEADER) + sizeof(DRK_DEVICE);
constexpr uint32_t DRK_V600_BLOCK_MM = sizeof(DRK_BLOCK_HEADER) + sizeof(DRK_MEASURE) + sizeof(DRK_MEASURE_EXT);
constexpr uint32_t DRK_V600_BLOCK_GG = sizeof(DRK_BLOCK_HEADER) + sizeof(DRK_LAP) + sizeof(DRK_LAP_INFO);
constexpr uint32_t DRK_V600_BLOCK_CC = sizeof(DRK_BLOCK_HEADER) + sizeof(DRK_CC);
static_assert(DRK_V600_BLOCK_RD + DRK_V600_BLOCK_PP + DRK_V600_BLOCK_II == DRK_FIXED_SIZE_V600);
static_assert(sizeof(DRK_HEADER) + sizeof(DRK_DESCRIPTION) == DRK_FIXED_SIZE_V400);
static_assert(sizeof(DRK_HEADER) + sizeof(DRK_FILE_INFO) + sizeof(DRK_DESCRIPTION) + sizeof(DRK_DESCRIPTION_EXT)
              == DRK_FIXED_SIZE_V500);

#pragma pack(pop)

// Memory-only records kept beside the stored ones.

// Per-channel run-time record: display scale state and the channel's sample period and frequency.
struct DRK_MEASURE_RT
{
    int32_t scaleOverlapped;     // profile key "ScaleOv"
    int32_t scaleMixed;          // profile key "ScaleMi"
    int32_t mixedPane;           // 0..5, profile key "NMixed"
    BYTE reserved12[120];
    int16_t periodMs;
    int16_t frequencyHz;
};
static_assert(sizeof(DRK_MEASURE_RT) == 136);

// Start, duration, start distance and length of one lap.
struct LAP_DISTANCE
{
    uint32_t start;
    uint32_t duration;
    float startDistance;
    float lapDistance;
};

// Fastest laps of one run, kept beside its run record; a fresh summary names no lap.
struct DRK_RUN_SUMMARY
{
    uint16_t bestLapIndex = 0xFFFF;       // fastest lap of the first kind
    uint32_t bestLapTime = 0xFFFFFFFF;
    uint16_t bestLap2Index = 0xFFFF;      // fastest lap of the second kind
    uint32_t bestLap2Time = 0xFFFFFFFF;
};
