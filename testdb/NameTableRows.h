#pragma once
// Every row of a name table (championships, tracks, drivers, vehicles) as (code, name), in the
// order the table returns them; empty when the table is missing or cannot be read.

#include "testdb/IDBFileDRKDragster.h"

#include <utility>
#include <vector>

using NameTableRows = std::vector<std::pair<int, CString>>;

template <class Record>
NameTableRows ReadNameTableRows(IRSDbNameTable<Record>* table)
{
    NameTableRows rows;
    if (!table)
        return rows;
    Record record;
    const CString tableOrder; // no sort order
    for (int found = table->Find(&record, TESTDB_FIND_FIRST, nullptr, &tableOrder); found == 1;
         found = table->Find(&record, TESTDB_FIND_NEXT, nullptr, &tableOrder))
        rows.emplace_back(record.code, record.name);
    return rows;
}
