/*
 * Maps a table name to one of four kinds of name table in the test database, and reads, looks up,
 * inserts, renames and deletes rows in it. Every operation goes through WithTable. WithTable picks
 * the kind's table interface from the database and calls a generic lambda on it. It returns a
 * fallback instead for a null database, an unknown kind, the test-types kind, or a table the
 * database does not give. The lambdas name their record type through decltype of RecordOf, so one
 * body serves each table's record type.
 */
#include "testdb/ui/NameTables.h"

#include "platform/db/CDBException.h"

#include <algorithm>

namespace {

// This is declared but never defined, and is only used inside decltype to name a table interface's
// record type, so it is never called.
template <class Record>
Record RecordOf(IRSDbNameTable<Record>*);

// Runs the operation on the kind's table interface; fallback for another kind or no table.
template <class Operation, class Result>
Result WithTable(IDBFileDRKDragster* database, int kind, Result fallback, Operation operation)
{
    if (!database)
        return fallback;
    // NAME_TABLE_TEST_TYPES falls to default. NameTableKindOf recognises it, but no table is
    // reached here, so it gets the fallback.
    switch (kind) {
    case NAME_TABLE_VEHICLES: return database->GetRSDbVeicoli() ? operation(database->GetRSDbVeicoli()) : fallback;
    case NAME_TABLE_DRIVERS: return database->GetRSDbPiloti() ? operation(database->GetRSDbPiloti()) : fallback;
    case NAME_TABLE_CHAMPIONSHIPS:
        return database->GetRSDbCampionati() ? operation(database->GetRSDbCampionati()) : fallback;
    case NAME_TABLE_TRACKS: return database->GetRSDbPiste() ? operation(database->GetRSDbPiste()) : fallback;
    default: return fallback;
    }
}

} // namespace

int NameTableKindOf(const CString& tableName)
{
    if (tableName == "QOR_TIPOPROVE")
        return NAME_TABLE_TEST_TYPES;
    if (tableName == "TAB_VEICOLI")
        return NAME_TABLE_VEHICLES;
    if (tableName == "TAB_PILOTI")
        return NAME_TABLE_DRIVERS;
    if (tableName == "TAB_CAMPIONATI")
        return NAME_TABLE_CHAMPIONSHIPS;
    if (tableName == "TAB_PISTE")
        return NAME_TABLE_TRACKS;
    return NAME_TABLE_NONE;
}

std::vector<std::pair<CString, int>> ReadNameTable(IDBFileDRKDragster* database, int kind)
{
    using Rows = std::vector<std::pair<CString, int>>;
    return WithTable(database, kind, Rows(), [](auto* table) {
        Rows rows;
        decltype(RecordOf(table)) record;
        const CString noSort;
        // The first-record mode starts the scan and the next-record mode goes on with it. The loop
        // stops at the first result other than 1, so an error ends the list the same way the end
        // of the table does.
        for (int found = table->Find(&record, TESTDB_FIND_FIRST, nullptr, &noSort); found == 1;
             found = table->Find(&record, TESTDB_FIND_NEXT, nullptr, &noSort))
            rows.emplace_back(record.name, record.code);
        return rows;
    });
}

int FindNameCode(IDBFileDRKDragster* database, int kind, const CString& name)
{
    return WithTable(database, kind, -1, [&](auto* table) {
        decltype(RecordOf(table)) record;
        record.name = name;
        const CString noSort;
        // Find looks the row up by the name placed in record. Only a result of 1 counts as a hit,
        // and then the code is read back from that record. Any other result gives -1.
        return table->Find(&record, -5, nullptr, &noSort) == 1 ? record.code : -1;
    });
}

int InsertName(IDBFileDRKDragster* database, int kind, const CString& name)
{
    // Its callers show no result: they list what the table holds. A database that refuses the
    // row (a full disk) leaves the table as it was, and the change that needs it reports that.
    try {
        return WithTable(database, kind, -1, [&](auto* table) {
            decltype(RecordOf(table)) record;
            record.name = name;
            return table->Insert(&record);
        });
    } catch (CDBException* e) {
        e->Delete();
        return 0;
    }
}

int RenameEntry(IDBFileDRKDragster* database, int kind, int code, const CString& name)
{
    return WithTable(database, kind, -1, [&](auto* table) {
        decltype(RecordOf(table)) record;
        // The row is picked by its code, and the name is the only other field set.
        record.code = code;
        record.name = name;
        return table->Update(&record, TRUE);
    });
}

int DeleteEntry(IDBFileDRKDragster* database, int kind, int code)
{
    // Delete is given the address of the code, so the row code alone is the key.
    return WithTable(database, kind, -1, [&](auto* table) { return table->Delete(&code); });
}

int SortedIndexOfName(IDBFileDRKDragster* database, int kind, const CString& name)
{
    std::vector<CString> names;
    for (const auto& row : ReadNameTable(database, kind))
        names.push_back(row.first);
    // A sorted list box puts each name after every name added before it that it does not precede.
    std::stable_sort(names.begin(), names.end(),
                     [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    // find compares exactly, letter case included, so it returns the first exact match within its
    // case-free run. Example: table rows "b", "A", "a" sort to "A", "a", "b"; "a" gives 1 and "B"
    // gives -1.
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}
