// Field offsets of the stored records against the published layouts.

#include "runfile/DrkRecords.h"
#include "runfile/DrkRun.h"

#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace {

// One row per checked field: a printable name, the offset the compiler gave, and the offset the
// stored layout requires.
struct FieldOffset
{
    const char* field;
    size_t actual;
    size_t expected;
};

// AT turns record and field into a string such as "DRK_HEADER.version" and takes offsetof, so a
// failing row names its own field.
#define AT(record, field, expected) { #record "." #field, offsetof(record, field), expected }

// All offsets are in bytes from the start of the record. Many are odd or sit right after a
// one-byte field, such as DRK_HEADER rawSize at 121 after loggerFamily at 120, or DRK_RUN lane at
// 551 and victory at 552. This only holds when the records have no padding. Padding added anywhere
// shifts every later field of that record and fails all of its rows.
const FieldOffset FIELD_OFFSETS[] = {
    AT(DRK_HEADER, signature, 0), AT(DRK_HEADER, version, 2), AT(DRK_HEADER, testDate, 44),
    AT(DRK_HEADER, fileLength, 84), AT(DRK_HEADER, totalDuration, 88), AT(DRK_HEADER, floatSize, 92),
    AT(DRK_HEADER, channelCount, 96), AT(DRK_HEADER, lapCount, 98), AT(DRK_HEADER, loggedCount, 100),
    AT(DRK_HEADER, mathCount, 102), AT(DRK_HEADER, recordingDuration, 104), AT(DRK_HEADER, lapDurationSum, 108),
    AT(DRK_HEADER, speedChannel, 118), AT(DRK_HEADER, loggerFamily, 120), AT(DRK_HEADER, rawSize, 121),
    AT(DRK_HEADER, bestLapNumber, 125), AT(DRK_HEADER, bestLapTime, 127), AT(DRK_HEADER, loggerDetails, 131),
    AT(DRK_HEADER, loggerRevision, 136), AT(DRK_HEADER, firmwareVersion, 138), AT(DRK_HEADER, loggerDetail, 143),
    AT(DRK_HEADER, bestLapRunId, 147),

    AT(DRK_FILE_INFO, dataOffset, 0), AT(DRK_FILE_INFO, loggerDetail12, 12), AT(DRK_FILE_INFO, loggerDetail16, 16),
    AT(DRK_FILE_INFO, runCount, 18), AT(DRK_FILE_INFO, loggerDetail20, 20), AT(DRK_FILE_INFO, ccCount, 22),
    AT(DRK_FILE_INFO, previousVersion, 24), AT(DRK_FILE_INFO, bestLap2Number, 26), AT(DRK_FILE_INFO, bestLap2RunId, 28),
    AT(DRK_FILE_INFO, bestLap2Time, 30), AT(DRK_FILE_INFO, gpsSyncValue, 34), AT(DRK_FILE_INFO, gpsChannelCount, 38),

    AT(DRK_DESCRIPTION, vehicle, 0), AT(DRK_DESCRIPTION, track, 40), AT(DRK_DESCRIPTION, driver, 80),
    AT(DRK_DESCRIPTION, testName, 120), AT(DRK_DESCRIPTION, comment, 160),

    AT(DRK_DESCRIPTION_EXT, championship, 0), AT(DRK_DESCRIPTION_EXT, extraText, 40),
    AT(DRK_DESCRIPTION_EXT, extraText2, 296), AT(DRK_DESCRIPTION_EXT, extraValue, 596),
    AT(DRK_DESCRIPTION_EXT, extraBytes, 600),

    AT(DRK_DEVICE, modelCode, 4),

    AT(DRK_MEASURE, name, 0), AT(DRK_MEASURE, unit, 20), AT(DRK_MEASURE, recordFlag, 30), AT(DRK_MEASURE, mathFlag, 34),
    AT(DRK_MEASURE, origin, 38), AT(DRK_MEASURE, loggerValue42, 42), AT(DRK_MEASURE, alarmFlags, 50),
    AT(DRK_MEASURE, userFilter, 62), AT(DRK_MEASURE, sensorCode, 64), AT(DRK_MEASURE, category, 68),
    AT(DRK_MEASURE, rateCode, 70), AT(DRK_MEASURE, sampleCount, 72), AT(DRK_MEASURE, plotMin, 76),
    AT(DRK_MEASURE, plotMax, 80), AT(DRK_MEASURE, alarmHigh, 84), AT(DRK_MEASURE, alarmLow, 88),
    AT(DRK_MEASURE, params, 92), AT(DRK_MEASURE, params2, 112), AT(DRK_MEASURE, gain, 132), AT(DRK_MEASURE, offset, 136),
    AT(DRK_MEASURE, formula, 140), AT(DRK_MEASURE, mathDefinition, 396), AT(DRK_MEASURE, mathLastValue, 652),
    AT(DRK_MEASURE, madeBySystem, 656), AT(DRK_MEASURE, loggerChannel, 660), AT(DRK_MEASURE, originMark, 661),
    AT(DRK_MEASURE, mathKind, 662), AT(DRK_MEASURE, shown, 664),

    AT(DRK_LAP, start, 0), AT(DRK_LAP, duration, 4), AT(DRK_LAP, value8, 8), AT(DRK_LAP, value12, 12),
    AT(DRK_LAP, lapNumber, 16), AT(DRK_LAP, values18, 18), AT(DRK_LAP, sampleTally, 34), AT(DRK_LAP, kind, 38),
    AT(DRK_LAP, flags, 39), AT(DRK_LAP, badRecords, 41), AT(DRK_LAP, splits, 43), AT(DRK_LAP, runId, 83),
    AT(DRK_LAP, markerKinds, 85), AT(DRK_LAP, included, 112), AT(DRK_LAP, zeroWhenNoDuration, 114),
    AT(DRK_LAP, time2, 118),

    AT(DRK_BLOCK_HEADER, tag, 0), AT(DRK_BLOCK_HEADER, version, 2), AT(DRK_BLOCK_HEADER, byteSum, 4),

    AT(DRK_OLD_MEASURE, name, 0), AT(DRK_OLD_MEASURE, unit, 20), AT(DRK_OLD_MEASURE, recordFlag, 30),
    AT(DRK_OLD_MEASURE, mathFlag, 32), AT(DRK_OLD_MEASURE, sensorCode, 36), AT(DRK_OLD_MEASURE, plotMin, 38),
    AT(DRK_OLD_MEASURE, plotMax, 42), AT(DRK_OLD_MEASURE, rateCode, 46), AT(DRK_OLD_MEASURE, alarmHigh, 50),
    AT(DRK_OLD_MEASURE, alarmLow, 54), AT(DRK_OLD_MEASURE, params, 58),

    AT(DRK_RUN, runId, 0), AT(DRK_RUN, driveNumber, 2), AT(DRK_RUN, drivenNumber, 6), AT(DRK_RUN, wheelCirc, 10),
    AT(DRK_RUN, wheelPulseNumber, 14), AT(DRK_RUN, runName, 64), AT(DRK_RUN, runNote, 104), AT(DRK_RUN, runType, 506),
    AT(DRK_RUN, timeDialIn, 507), AT(DRK_RUN, timeReaction, 511), AT(DRK_RUN, time0060, 515),
    AT(DRK_RUN, time0330, 519), AT(DRK_RUN, time0660, 523), AT(DRK_RUN, time1000, 527), AT(DRK_RUN, time1320, 531),
    AT(DRK_RUN, speed0330, 535), AT(DRK_RUN, speed0660, 539), AT(DRK_RUN, speed1320, 543),
    AT(DRK_RUN, timeCompetitorDialIn, 547), AT(DRK_RUN, lane, 551), AT(DRK_RUN, victory, 552),
    AT(DRK_RUN, marginOfVictory, 553), AT(DRK_RUN, dateTime, 557), AT(DRK_RUN, maxRpm, 565),
    AT(DRK_RUN, maxSpeed, 569), AT(DRK_RUN, maxTemp1, 573), AT(DRK_RUN, maxTemp2, 577), AT(DRK_RUN, launchRpm, 581),
    AT(DRK_RUN, launchTemp1, 585), AT(DRK_RUN, launchTemp2, 589), AT(DRK_RUN, vehicleWeight, 593),
    AT(DRK_RUN, pressFrontTire, 597), AT(DRK_RUN, pressRearTire, 601), AT(DRK_RUN, lightCondition, 605),
    AT(DRK_RUN, weatherCondition, 606), AT(DRK_RUN, windSpeed, 607), AT(DRK_RUN, windDirection, 611),
    AT(DRK_RUN, ballast, 613), AT(DRK_RUN, tempAsphalt, 617), AT(DRK_RUN, tempAir, 621), AT(DRK_RUN, humidity, 625),
    AT(DRK_RUN, pressure, 629), AT(DRK_RUN, correctedAir, 633), AT(DRK_RUN, correctedAltitude, 637),
    AT(DRK_RUN, ratioAirDensity, 641), AT(DRK_RUN, dewPoint, 645), AT(DRK_RUN, runStartTime, 649),
    AT(DRK_RUN, noteTimeslip, 653), AT(DRK_RUN, noteWeather, 803), AT(DRK_RUN, noteReadings, 953),
    AT(DRK_RUN, noteSettings, 1103), AT(DRK_RUN, etPredictionPresent, 1253), AT(DRK_RUN, predictedEt, 1257),
    AT(DRK_RUN, etMaxSpeed, 1261), AT(DRK_RUN, shiftRpmValue, 1265), AT(DRK_RUN, shiftRpmDistance, 1269),
    AT(DRK_RUN, rpm121Value, 1273), AT(DRK_RUN, rpm121Distance, 1277), AT(DRK_RUN, timeCarReaction, 1281),
    AT(DRK_RUN, shiftRpmTime, 1285), AT(DRK_RUN, rpm121Time, 1289), AT(DRK_RUN, timeNewDialIn, 1293),
    AT(DRK_RUN, timeNewReaction, 1297), AT(DRK_RUN, timeNew0060, 1301), AT(DRK_RUN, timeNew0330, 1305),
    AT(DRK_RUN, timeNew0660, 1309), AT(DRK_RUN, timeNew1000, 1313), AT(DRK_RUN, timeNew1320, 1317),
    AT(DRK_RUN, timeNewCompetitorDialIn, 1321), AT(DRK_RUN, timeNewCarReaction, 1325),
    AT(DRK_RUN, timeNewMarginOfVictory, 1329), AT(DRK_RUN, timeNewShiftRpmTime, 1333),
    AT(DRK_RUN, timeNewRpm121Time, 1337), AT(DRK_RUN, reserved1341, 1341),
};

#undef AT

// Each row is a separate expectation, so a single misplaced field shows up as a run of failures
// starting at that field.
TEST(DrkRecords, FieldsSitAtTheirPublishedOffsets)
{
    for (const FieldOffset& f : FIELD_OFFSETS)
        EXPECT_EQ(f.actual, f.expected) << f.field;
}

TEST(DrkRecords, BlockTagsAreTheTwoLettersInFileOrder)
{
    DRK_BLOCK_HEADER block{};
    block.tag = DRK_TAG_GG;
    // Compares memory, not a value: the first byte of the stored tag must be 'G', and so must the
    // second.
    EXPECT_EQ(0, std::memcmp(&block, "GG", 2));
    // A version-600 file starts with a block header whose tag and version sit where a header's
    // signature and version do.
    block.tag = DRK_TAG_RD;
    // The unary plus reads the packed field as a plain value instead of binding a reference to it.
    // An equal value means a reader checking the signature at offset 0 with version at 2 also
    // accepts the RD block header.
    EXPECT_EQ(DRK_SIGNATURE, +block.tag);
}

TEST(DrkRun, ColumnsNameFieldsInsideTheRecordAndTimePairsMatchTheirCounterparts)
{
    // Every column must fit wholly inside DRK_RUN, and each must start strictly after the one
    // before, so the table stays in record order with no repeated offsets.
    for (size_t i = 0; i < DRK_RUN_COLUMN_COUNT; ++i) {
        const DRK_RUN_COLUMN& c = DRK_RUN_COLUMNS[i];
        EXPECT_LE(c.offset + c.size, sizeof(DRK_RUN)) << c.column;
        if (i > 0) {
            EXPECT_GT(c.offset, DRK_RUN_COLUMNS[i - 1].offset) << c.column;
        }
    }
    // Each pair is the offset of a ten-thousandths field and the offset of its millisecond
    // counterpart. By the offset table, 1293 is timeNewDialIn with timeDialIn at 507, and 1325 is
    // timeNewCarReaction with timeCarReaction at 1281.
    const size_t expectedPairs[12][2] = {{1293, 507},  {1297, 511},  {1301, 515},  {1305, 519},
                                         {1309, 523},  {1313, 527},  {1317, 531},  {1321, 547},
                                         {1325, 1281}, {1329, 553},  {1333, 1285}, {1337, 1289}};
    // Only the first 12 entries of DRK_RUN_TIME_PAIRS are checked, both offsets of each entry.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(expectedPairs[i][0], DRK_RUN_TIME_PAIRS[i].tenThousandthsOffset) << i;
        EXPECT_EQ(expectedPairs[i][1], DRK_RUN_TIME_PAIRS[i].millisecondsOffset) << i;
    }
}

TEST(DrkRun, FreshRecordIsZeroButItsCreationDate)
{
    // The test expects exactly this value as the creation date, so the time MakeFreshRunRecord
    // uses comes from this fixed clock while it is in scope.
    platform::core::FakeClock clock(1765700000);
    DRK_RUN record = MakeFreshRunRecord();
    EXPECT_EQ(1765700000, +record.dateTime);
    // Once the date is cleared, a bytewise comparison with a value-initialised record shows that
    // every other byte is zero.
    record.dateTime = 0;
    const DRK_RUN zero{};
    EXPECT_EQ(0, std::memcmp(&zero, &record, sizeof(DRK_RUN)));
}

TEST(DrkRun, EmptyTenThousandthFieldsAreFilledFromTheirMillisecondCounterparts)
{
    DRK_RUN record{};
    // 987 ms becomes 9870 in the ten-thousandths field, a factor of 10.
    record.time0060 = 987;
    // time0330 would give 40000, but its counterpart already holds a value, so the fill leaves it
    // alone.
    record.time0330 = 4000;
    record.timeNew0330 = 39871; // already set: kept
    // 12 becomes 120 in timeNewRpm121Time. timeNewDialIn stays 0 because timeDialIn is 0.
    record.rpm121Time = 12;
    FillTenThousandthsFromMilliseconds(record);
    EXPECT_EQ(9870, +record.timeNew0060);
    EXPECT_EQ(39871, +record.timeNew0330);
    EXPECT_EQ(120, +record.timeNewRpm121Time);
    EXPECT_EQ(0, +record.timeNewDialIn);
}

} // namespace
