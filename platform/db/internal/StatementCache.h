#pragma once
// A few prepared statements kept by their SQL text, so that SQL run again and again (a table's
// lookup reopened for every row of another table) is parsed once. A statement is kept only for
// the connection it was prepared on.

#include "platform/db/internal/Statement.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::db {

class StatementCache
{
public:
    // The statement for sql on db, reset and with no values bound; it stays valid until the next
    // call or Clear. Preparing a new one raises CDBException* as Statement does.
    Statement& Get(sqlite3* db, const std::string& sql);
    void Clear() { m_entries.clear(); }

private:
    // Enough for the lookups of one table; the least recently used goes first.
    static constexpr size_t CAPACITY = 8;

    struct Entry
    {
        std::string sql;
        std::unique_ptr<Statement> statement;
    };
    std::vector<Entry> m_entries; // least recently used first
};

} // namespace platform::db
