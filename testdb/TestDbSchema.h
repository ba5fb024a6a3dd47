#pragma once
// The columns that each schema level adds to TAB_RUN, and the level a set of columns is at.

#include "platform/core/Collections.h"

namespace trov::testdb {

struct AddedColumn
{
    int level;
    const char* name;
    const char* sqlType;
};

// The 24 columns of levels 2 to 5, in the order they are appended.
const AddedColumn* AddedRunColumns(int* count);

// 1 to 5: a group counts only when it and every lower group are complete (names compared exactly).
int RunSchemaLevel(const CStringArray& columns);

} // namespace trov::testdb
