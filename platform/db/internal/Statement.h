#pragma once
// A prepared SQLite statement with the layer's error handling: every failure raises a
// CDBException carrying SQLite's message.

#include "platform/db/DbValue.h"

#include <sqlite3.h>

namespace platform::db {

[[noreturn]] void ThrowSqliteError(sqlite3* db, int rc, const char* context = nullptr);

class Statement
{
public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // index is 1-based, as SQLite counts parameters.
    void Bind(int index, const DbValue& value);
    // True while a row is available.
    bool Step();
    void Reset();
    int ColumnCount() const;
    int ParameterCount() const;
    DbValue Column(int index) const;
    sqlite3* Connection() const { return m_db; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace platform::db
