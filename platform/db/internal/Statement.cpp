/*
 * Wraps one prepared SQLite statement. Construction prepares it, Bind fills parameters from
 * DbValues, Step advances it, Column turns results back into DbValues, and the destructor
 * finalizes it. SQLite failures are raised as CDBException through ThrowSqliteError, with an
 * ODBC-style state chosen from the result code.
 */
#include "platform/db/internal/Statement.h"

#include "platform/db/CDBException.h"

namespace platform::db {
namespace {

// The SQL state an ODBC driver would have reported for the SQLite result.
const char* SqlStateOf(int rc)
{
    // Masking with 0xFF reduces an extended result code to its primary code, so every constraint
    // kind maps to 23000.
    switch (rc & 0xFF) {
    case SQLITE_CONSTRAINT: return "23000";
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB: return "08001";
    case SQLITE_READONLY: return "HY000";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "HYT00";
    case SQLITE_RANGE:
    case SQLITE_MISMATCH: return "22018";
    case SQLITE_TOOBIG: return "22001";
    default: return "HY000";
    }
}

} // namespace

void ThrowSqliteError(sqlite3* db, int rc, const char* context)
{
    // With a connection, its latest error message is used; without one, the generic text for the
    // code.
    CString message(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (context && *context)
        message = CString(context) + ": " + message;
    CString origin;
    origin.Format("State:%s,Native:%d,Origin:[Trov][SQLite]\n", SqlStateOf(rc), rc);
    throw new CDBException(SQL_ERROR, message + "\n", origin);
}

Statement::Statement(sqlite3* db, const std::string& sql) : m_db(db)
{
    int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        // Finalizing after a failed prepare releases anything it left, and finalizing a null
        // statement does nothing.
        sqlite3_finalize(m_stmt);
        ThrowSqliteError(db, rc);
    }
    // SQL holding only whitespace or comments prepares without error but yields no statement.
    if (!m_stmt)
        ThrowDBError(AFX_SQL_ERROR_ILLEGAL_MODE, "42000", "Empty SQL statement");
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::Bind(int index, const DbValue& value)
{
    int rc = SQLITE_OK;
    switch (value.type) {
    case DbValue::Type::Null: rc = sqlite3_bind_null(m_stmt, index); break;
    case DbValue::Type::Integer: rc = sqlite3_bind_int64(m_stmt, index, value.integer); break;
    case DbValue::Type::Real: rc = sqlite3_bind_double(m_stmt, index, value.real); break;
    case DbValue::Type::Text:
        rc = sqlite3_bind_text(m_stmt, index, value.text.data(), static_cast<int>(value.text.size()),
                               SQLITE_TRANSIENT);
        break;
    }
    if (rc != SQLITE_OK)
        ThrowSqliteError(m_db, rc, "Binding a parameter");
}

bool Statement::Step()
{
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Reset before throwing, so the statement can be stepped again when it is reused.
    sqlite3_reset(m_stmt);
    ThrowSqliteError(m_db, rc);
}

void Statement::Reset()
{
    sqlite3_reset(m_stmt);
    // Clearing the bindings makes any parameter left unbound on the next run a null.
    sqlite3_clear_bindings(m_stmt);
}

int Statement::ParameterCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

int Statement::ColumnCount() const
{
    return sqlite3_column_count(m_stmt);
}

DbValue Statement::Column(int index) const
{
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER: return DbValue::OfInteger(sqlite3_column_int64(m_stmt, index));
    case SQLITE_FLOAT: return DbValue::OfReal(sqlite3_column_double(m_stmt, index));
    case SQLITE_NULL: return DbValue::Null();
    // Text and blob columns both come back as text holding exactly the reported byte count, so
    // embedded zero bytes are kept.
    default: {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
        int bytes = sqlite3_column_bytes(m_stmt, index);
        return DbValue::OfText(text ? std::string(text, static_cast<size_t>(bytes)) : std::string());
    }
    }
}

} // namespace platform::db
