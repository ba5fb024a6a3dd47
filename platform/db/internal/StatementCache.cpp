/*
 * Keeps up to eight prepared statements in a vector ordered from least to most recently used,
 * matched by SQL text and connection. Get moves a hit to the back and resets it, or prepares a new
 * statement and evicts the front when the cache is full.
 */
#include "platform/db/internal/StatementCache.h"

#include <algorithm>

namespace platform::db {

Statement& StatementCache::Get(sqlite3* db, const std::string& sql)
{
    auto kept = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
        return entry.sql == sql && entry.statement->Connection() == db;
    });
    if (kept != m_entries.end()) {
        std::rotate(kept, kept + 1, m_entries.end());
        Statement& statement = *m_entries.back().statement;
        statement.Reset();
        return statement;
    }
    // Preparing happens before any entry is dropped, so a statement that fails to prepare leaves
    // the cache as it was.
    auto statement = std::make_unique<Statement>(db, sql);
    // Statements of a connection closed since are dropped at once: they keep its file open.
    std::erase_if(m_entries, [db](const Entry& entry) { return entry.statement->Connection() != db; });
    if (m_entries.size() >= CAPACITY)
        m_entries.erase(m_entries.begin());
    m_entries.push_back(Entry{sql, std::move(statement)});
    return *m_entries.back().statement;
}

} // namespace platform::db
