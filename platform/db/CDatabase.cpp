#include "platform/db/CDatabase.h"

#include "platform/db/internal/Statement.h"
#include "platform/db/internal/ConnectString.h"

#include <sqlite3.h>

IMPLEMENT_DYNAMIC(CDatabase, CObject)

namespace {

// How long a statement waits for a lock held by another process, standing for the query timeout:
// long enough for another program's short write, short enough that a user is told soon.
constexpr int BUSY_TIMEOUT_MS = 3000;

} // namespace

CDatabase::CDatabase() = default;

CDatabase::~CDatabase()
{
    Close();
}

CString CDatabase::ResolveDatabasePath(LPCTSTR connect)
{
    return platform::db::ResolveDatabasePath(connect ? connect : "");
}

BOOL CDatabase::OpenEx(LPCTSTR connect, DWORD options)
{
    if (IsOpen())
        platform::db::ThrowDBError(AFX_SQL_ERROR_ILLEGAL_MODE, "08002", "The connection is already open");
    CString path = ResolveDatabasePath(connect);
    if (path.IsEmpty())
        platform::db::ThrowDBError(AFX_SQL_ERROR_CONNECT_FAIL, "IM002",
                                   "Data source name not found and no database file given");

    BOOL readOnly = (options & openReadOnly) != 0;
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path, &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        CString context = CString("Cannot open the database '") + path + "'";
        try {
            platform::db::ThrowSqliteError(db, rc, context);
        } catch (...) {
            sqlite3_close(db);
            throw;
        }
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // SQLite reads a file lazily: read its schema now so that a file that is no database fails here.
    try {
        platform::db::Statement check(db, "SELECT count(*) FROM sqlite_master");
        check.Step();
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    m_db = db;
    m_readOnly = readOnly;
    m_strConnect = connect;
    m_path = path;
    return TRUE;
}

void CDatabase::CheckIntegrity()
{
    platform::db::Statement check(GetHandle(), "PRAGMA quick_check(1)");
    if (check.Step() && check.Column(0).AsText() != "ok")
        platform::db::ThrowSqliteError(nullptr, SQLITE_CORRUPT);
}

void CDatabase::Close()
{
    if (!m_db)
        return;
    m_readHold.reset();
    m_readDepth = 0;
    // Statements still prepared by recordsets keep the file until they are finalised.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_readOnly = FALSE;
    m_path.Empty();
}

sqlite3* CDatabase::GetHandle() const
{
    if (!m_db)
        platform::db::ThrowDBError(AFX_SQL_ERROR_ILLEGAL_MODE, "08003", "The connection is not open");
    return m_db;
}

void CDatabase::ExecuteSQL(LPCTSTR sql)
{
    sqlite3* db = GetHandle();
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        platform::db::ThrowSqliteError(db, rc);
}

BOOL CDatabase::BeginTrans()
{
    ExecuteSQL("BEGIN");
    return TRUE;
}

BOOL CDatabase::CommitTrans()
{
    ExecuteSQL("COMMIT");
    return TRUE;
}

BOOL CDatabase::Rollback()
{
    ExecuteSQL("ROLLBACK");
    return TRUE;
}

void CDatabase::BeginRead()
{
    if (m_readDepth == 0) {
        // The schema cookie is read inside a read transaction and touches no table, so the
        // paused statement blocks no write of this connection, schema changes included.
        auto hold = std::make_unique<platform::db::Statement>(GetHandle(), "PRAGMA schema_version");
        hold->Step();
        m_readHold = std::move(hold);
    }
    ++m_readDepth;
}

void CDatabase::EndRead()
{
    if (m_readDepth > 0 && --m_readDepth == 0)
        m_readHold.reset();
}

void CDatabase::GetTableColumns(LPCTSTR table, CStringArray& columns)
{
    columns.RemoveAll();
    platform::db::Statement query(GetHandle(), "SELECT name FROM pragma_table_info(?) ORDER BY cid");
    query.Bind(1, platform::db::DbValue::OfText(table ? table : ""));
    while (query.Step())
        columns.Add(CString(query.Column(0).AsText()));
}
