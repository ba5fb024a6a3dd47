// A run record into its TAB_RUN row and back: the row of a file without run records gives its
// runs' information back to the records in memory, field for field, so that the next save writes
// the row unchanged.

#include "testdb/RunRowFromRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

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
#define TROV_EXPECT_SAME_COLUMN(name, kind, level) EXPECT_EQ(again.name, row.name) << #name;
    TROV_RUN_COLUMNS(TROV_EXPECT_SAME_COLUMN)
#undef TROV_EXPECT_SAME_COLUMN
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

} // namespace
