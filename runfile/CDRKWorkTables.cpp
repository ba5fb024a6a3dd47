// The per-lap work tables of the model.

#include "runfile/CDRK.h"

#include <new>

namespace {

// Group B keeps six entries per lap, and its first table starts filled with -1.
constexpr int GROUP_B_ENTRIES = 6;
constexpr int32_t GROUP_B_FIRST_FILL = -1;
// Each entry's value starts at this figure, which marks it as not yet set.
constexpr float UNSET_ENTRY_VALUE = 1.0e15f;

} // namespace

BOOL CDRK::AllocWorkTables(WorkTables& tables, int perLap, int32_t firstFill)
{
    // The tables are emptied first, so every FALSE return leaves them empty. They hold perLap ×
    // laps entries: 6 per lap over 12 laps gives 72. A perLap or lap count that is not positive
    // fails.
    tables = WorkTables{};
    const int laps = GetLapRecordCount();
    if (perLap <= 0 || laps <= 0)
        return FALSE;
    const size_t count = static_cast<size_t>(perLap) * static_cast<size_t>(laps);
    try {
        tables.first.assign(count, firstFill);
        tables.second.assign(count, 0);
        tables.entries.assign(count, {int16_t{0}, UNSET_ENTRY_VALUE});
        tables.perLap.assign(static_cast<size_t>(laps), 0);
    } catch (const std::bad_alloc&) {
        tables = WorkTables{};
        return FALSE;
    }
    return TRUE;
}

BOOL CDRK::AllocWorkTablesA(int n)
{
    return AllocWorkTables(m_workTablesA, n, 0);
}

BOOL CDRK::AllocWorkTablesB()
{
    return AllocWorkTables(m_workTablesB, GROUP_B_ENTRIES, GROUP_B_FIRST_FILL);
}

void CDRK::FreeWorkTablesA()
{
    m_workTablesA = WorkTables{};
}

void CDRK::FreeWorkTablesB()
{
    m_workTablesB = WorkTables{};
}
