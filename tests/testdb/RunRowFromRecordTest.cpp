// A run record into its TAB_RUN row and back: the row of a file without run records gives its
// runs' information back to the records in memory, field for field, so that the next save writes
// the row unchanged.

#include "testdb/RunRowFromRecord.h"

#include "platform/core/TextEncoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

void ExpectSameRow(const RUN_DB& row, const RUN_DB& expected)
{
#define TROV_EXPECT_SAME_COLUMN(name, kind, level) EXPECT_EQ(row.name, expected.name) << #name;
    TROV_RUN_COLUMNS(TROV_EXPECT_SAME_COLUMN)
#undef TROV_EXPECT_SAME_COLUMN
}

// A record whose every field with a column holds its own value (texts with an accent), and whose
// fields without a column hold others.
DRK_RUN RecordWithEveryColumnSet()
{
    DRK_RUN record{};
    BYTE* bytes = reinterpret_cast<BYTE*>(&record);
    for (size_t i = 0; i < DRK_RUN_COLUMN_COUNT; ++i) {
        const DRK_RUN_COLUMN& c = DRK_RUN_COLUMNS[i];
        const auto n = static_cast<int>(i);
        const auto put = [&](const auto& value) { std::memcpy(bytes + c.offset, &value, sizeof value); };
        switch (c.type) {
        case DrkRunFieldType::Byte:
            put(static_cast<BYTE>(200 + n));
            break;
        case DrkRunFieldType::Int16:
            put(static_cast<int16_t>(-100 - n));
            break;
        case DrkRunFieldType::Int32:
            put(static_cast<int32_t>(-1000 * n - 7));
            break;
        case DrkRunFieldType::Int64:
            put(int64_t{1262304000} + n);
            break;
        case DrkRunFieldType::Float:
            put(static_cast<float>(n) + 0.25f);
            break;
        case DrkRunFieldType::Text: {
            const std::string text = std::string(c.column).substr(0, c.size - 4) + " \xE9";
            std::memcpy(bytes + c.offset, text.data(), text.size());
            break;
        }
        }
    }
    return record;
}

TEST(RunRowFromRecord, EveryFieldOfTheRowGoesBackIntoTheRecordAndNothingElse)
{
    const DRK_RUN original = RecordWithEveryColumnSet();
    RUN_DB row;
    FillRunRowFromRecord(row, original);

    DRK_RUN restored{};
    restored.runId = 7;
    restored.runStartTime = 1234;
    restored.etPredictionPresent = 1;
    restored.predictedEt = 6543;
    restored.reserved1341[0] = 0x5A;
    DRK_RUN expected = restored;
    for (size_t i = 0; i < DRK_RUN_COLUMN_COUNT; ++i) {
        const DRK_RUN_COLUMN& c = DRK_RUN_COLUMNS[i];
        std::memcpy(reinterpret_cast<BYTE*>(&expected) + c.offset,
                    reinterpret_cast<const BYTE*>(&original) + c.offset, c.size);
    }
    FillRunRecordFromRow(restored, row);
    for (size_t i = 0; i < DRK_RUN_COLUMN_COUNT; ++i) {
        const DRK_RUN_COLUMN& c = DRK_RUN_COLUMNS[i];
        EXPECT_EQ(std::memcmp(reinterpret_cast<BYTE*>(&restored) + c.offset,
                              reinterpret_cast<BYTE*>(&expected) + c.offset, c.size),
                  0)
            << c.column;
    }
    EXPECT_EQ(std::memcmp(&restored, &expected, sizeof restored), 0);

    // Written again, the row is the same.
    RUN_DB again;
    FillRunRowFromRecord(again, restored);
    ExpectSameRow(again, row);
}

TEST(RunRowFromRecord, ATextLongerThanItsFieldIsCutToIt)
{
    RUN_DB row;
    row.NOME_RUN = CString(std::string(60, 'n').c_str());
    row.NOTE_RUN = CString(std::string(255, 'r').c_str());
    DRK_RUN record{};
    FillRunRecordFromRow(record, row);
    EXPECT_EQ(std::string(record.runName, strnlen(record.runName, sizeof record.runName)),
              std::string(39, 'n'));
    EXPECT_EQ(std::string(record.runNote, strnlen(record.runNote, sizeof record.runNote)),
              std::string(249, 'r'));
}

// A row of a file without run records may hold what no run record can: a name with characters
// outside Windows-1252, a note within the column's 255 characters but longer than 255 bytes of
// UTF-8 and than its field, a lane beyond a byte, a wind direction beyond 16 bits. Between the
// record as loaded and as edited (the save), and back (the discard), only the columns in which the
// two records differ are put, each as the record gives it; every other column stays as it is. An
// edited column that held what the record cannot goes as the record's form of it, and a discard
// gives it back as the record held it at the load.
TEST(RunRowFromRecord, OnlyTheColumnsTheRecordsChangeArePut)
{
    const auto times = [](const char* piece, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += piece;
        return CString(text.c_str());
    };
    RUN_DB stored;
    stored.NOME_RUN = "\u0141\u00F3d\u017A eliminacje";
    stored.NOTE_RUN = times("\u20AC \u00F6\u00B0\u2013", 51); // 255 characters, 561 bytes
    stored.NOTE_WEATHER = times("\u00E9", 200);
    stored.LANE = 300;
    stored.WIND_DIRECTION = 40000;
    stored.TEMP_AIR = 67.0f;
    ASSERT_EQ(platform::core::Utf8ToCp1252(stored.NOTE_RUN.GetString()).size(), 255u);
    ASSERT_GT(stored.NOTE_RUN.GetLength(), 255);
    DRK_RUN loaded{};
    FillRunRecordFromRow(loaded, stored);

    const struct
    {
        const char* name;
        std::function<void(DRK_RUN&)> edit;
        std::function<void(RUN_DB&)> saved, discarded; // the row's columns that differ from stored
    } cases[] = {
        {"nothing", [](DRK_RUN&) {}, [](RUN_DB&) {}, [](RUN_DB&) {}},
        {"air temperature", [](DRK_RUN& r) { r.tempAir = 24.0f; }, [](RUN_DB& row) { row.TEMP_AIR = 24.0f; },
         [](RUN_DB&) {}},
        {"weather note", [](DRK_RUN& r) { std::strcpy(r.noteWeather, "Calm"); },
         [](RUN_DB& row) { row.NOTE_WEATHER = "Calm"; },
         [&](RUN_DB& row) { row.NOTE_WEATHER = times("\u00E9", 149); }},
        {"name", [](DRK_RUN& r) { std::strcat(r.runName, " B"); },
         [](RUN_DB& row) { row.NOME_RUN = "?\u00F3d? eliminacje B"; },
         [](RUN_DB& row) { row.NOME_RUN = "?\u00F3d? eliminacje"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DRK_RUN edited = loaded;
        c.edit(edited);
        RUN_DB row = stored, expected = stored;
        PutChangedColumns(row, loaded, edited);
        c.saved(expected);
        ExpectSameRow(row, expected);

        PutChangedColumns(row, edited, loaded);
        expected = stored;
        c.discarded(expected);
        ExpectSameRow(row, expected);
    }
}

} // namespace
