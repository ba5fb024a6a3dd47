/*
 * Lists the TAB_RUN columns that schema levels 2 to 5 append, each with its SQL type. It also
 * finds the level an existing table has reached from the names of its columns.
 */
#include "testdb/TestDbSchema.h"

namespace trov::testdb {

namespace {

// Levels ascend through the array and agree with the levels given in TROV_RUN_COLUMNS.
constexpr AddedColumn ADDED_RUN_COLUMNS[] = {
    {2, "NOTE_TIMESLIP", "TEXT COLLATE NOCASE"},
    {2, "NOTE_WEATHER", "TEXT COLLATE NOCASE"},
    {2, "NOTE_READINGS", "TEXT COLLATE NOCASE"},
    {2, "NOTE_SETTINGS", "TEXT COLLATE NOCASE"},
    {3, "SHIFT_RPM_VALUE", "REAL"},
    {3, "SHIFT_RPM_DISTANCE", "REAL"},
    {3, "SHIFT_RPM_TIME", "INTEGER"},
    {3, "RPM_121_VALUE", "REAL"},
    {3, "RPM_121_DISTANCE", "REAL"},
    {3, "RPM_121_TIME", "INTEGER"},
    {3, "TIME_CAR_REACTION", "INTEGER"},
    {4, "TIMENEW_DIAL_IN", "INTEGER"},
    {4, "TIMENEW_REACTION", "INTEGER"},
    {4, "TIMENEW_0060", "INTEGER"},
    {4, "TIMENEW_0330", "INTEGER"},
    {4, "TIMENEW_0660", "INTEGER"},
    {4, "TIMENEW_1000", "INTEGER"},
    {4, "TIMENEW_1320", "INTEGER"},
    {4, "TIMENEW_COMPETITOR_DIAL_IN", "INTEGER"},
    {4, "TIMENEW_CAR_REACTION", "INTEGER"},
    {4, "TIMENEW_MARGIN_OF_VICTORY", "INTEGER"},
    {4, "TIMENEW_SHIFT_RPM_TIME", "INTEGER"},
    {4, "TIMENEW_RPM_121_TIME", "INTEGER"},
    {5, "NASCOSTO", "INTEGER"},
};

// Linear search with exact, case-sensitive CString comparison.
bool HasColumn(const CStringArray& columns, const char* name)
{
    for (INT_PTR i = 0; i < columns.GetSize(); ++i)
        if (columns[i] == name)
            return true;
    return false;
}

} // namespace

const AddedColumn* AddedRunColumns(int* count)
{
    *count = static_cast<int>(std::size(ADDED_RUN_COLUMNS));
    return ADDED_RUN_COLUMNS;
}

int RunSchemaLevel(const CStringArray& columns)
{
    int level = 1;
    // A level counts only when all its columns are present and every lower level counted. Example:
    // with all level-2 and level-3 names present but TIMENEW_0330 missing, next 2 and 3 pass and
    // next 4 returns 3. A table missing one level-3 name returns 2 even if every level-4 and
    // level-5 name is there.
    for (int next = 2; next <= 5; ++next) {
        for (const AddedColumn& column : ADDED_RUN_COLUMNS)
            if (column.level == next && !HasColumn(columns, column.name))
                return level;
        level = next;
    }
    return level;
}

} // namespace trov::testdb
