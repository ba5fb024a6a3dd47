#pragma once
// The four name tables of the test database (vehicles, drivers, championships, tracks) reached by
// a kind number, as the test properties dialog and the lookup-table editor both need them.

#include "platform/core/CString.h"
#include "testdb/IDBFileDRKDragster.h"

#include <utility>
#include <vector>

enum NameTableKind
{
    NAME_TABLE_NONE = -1,
    NAME_TABLE_TEST_TYPES = 0,  // recognised, but the database offers no table for it
    NAME_TABLE_VEHICLES = 1,
    NAME_TABLE_DRIVERS = 2,
    NAME_TABLE_CHAMPIONSHIPS = 3,
    NAME_TABLE_TRACKS = 4,
};

// The kind of a table name, letter case included: "TAB_VEICOLI", "TAB_PILOTI", "TAB_CAMPIONATI",
// "TAB_PISTE", "QOR_TIPOPROVE"; any other name gives NAME_TABLE_NONE.
int NameTableKindOf(const CString& tableName);

// Every row in the table's own order (name, code); empty for an empty table or another kind.
std::vector<std::pair<CString, int>> ReadNameTable(IDBFileDRKDragster* database, int kind);
// The code of the row with exactly this name, or -1.
int FindNameCode(IDBFileDRKDragster* database, int kind, const CString& name);
// The table operation's result (1 done, 0 when the database refused the row), -1 for another kind.
int InsertName(IDBFileDRKDragster* database, int kind, const CString& name);
int RenameEntry(IDBFileDRKDragster* database, int kind, int code, const CString& name);
int DeleteEntry(IDBFileDRKDragster* database, int kind, int code);
// The index of the first entry named exactly so in the table's names as a sorted list box orders
// them (without case; equal names in table order), which is how the lookup-table editor lists
// them; -1 when no entry has the name.
int SortedIndexOfName(IDBFileDRKDragster* database, int kind, const CString& name);

// The index of the first item whose text equals the text, letter case included; -1 when none.
// Works on list and combo boxes alike.
template <class Box>
int FindExactItem(const Box& box, const CString& text)
{
    for (int i = 0; i < box.GetCount(); ++i) {
        CString item;
        if constexpr (requires { box.GetLBText(i, item); })
            box.GetLBText(i, item);
        else
            box.GetText(i, item);
        if (item == text)
            return i;
    }
    return -1;
}
