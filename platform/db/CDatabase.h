#pragma once
// The class library's database connection, over an SQLite file.
//
// OpenEx takes the connection strings the program builds: a DBQ key names the database file
// ('\' read as '/', ".mdb" read as ".db"); without one, the DBQ of the file DSN named by FILEDSN
// does. Login keys are ignored. The database must exist: a connection never creates one.

#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/db/CDBException.h"

#include <memory>

struct sqlite3;
class CRecordset;

namespace platform::db {
class Statement;
}

class CDatabase : public CObject
{
    DECLARE_DYNAMIC(CDatabase)
public:
    enum DbOpenOptions
    {
        openExclusive = 0x0001,
        openReadOnly = 0x0002,
        useCursorLib = 0x0004,
        noOdbcDialog = 0x0008,
        forceOdbcDialog = 0x0010,
    };

    CDatabase();
    ~CDatabase() override;
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // TRUE when open; a failure raises CDBException*.
    virtual BOOL OpenEx(LPCTSTR connect, DWORD options = 0);
    virtual void Close();
    BOOL IsOpen() const { return m_db != nullptr; }
    BOOL CanUpdate() const { return IsOpen() && !m_readOnly; }
    const CString& GetConnect() const { return m_strConnect; }
    // The file the connection reached.
    const CString& GetDatabaseName() const { return m_path; }

    // Reads every page of the file: a damaged file raises CDBException* ("database disk image is
    // malformed"), as its first use would later.
    void CheckIntegrity();

    // Runs SQL text built only from the program's own constants (no outside values).
    void ExecuteSQL(LPCTSTR sql);

    BOOL BeginTrans();
    BOOL CommitTrans();
    BOOL Rollback();

    // Holds one read transaction from BeginRead to the matching EndRead (calls nest): a walk of
    // many lookups sees one state of the file and locks it once instead of once per statement.
    // Meanwhile this connection may still write and use transactions; other connections can read
    // but not write. BeginRead raises CDBException* when the file cannot be read.
    void BeginRead();
    void EndRead();

    // The columns of one table in their order (the column catalog used by schema upgrades);
    // an unknown table gives none.
    void GetTableColumns(LPCTSTR table, CStringArray& columns);

    // The SQLite connection, for the recordsets of this layer.
    sqlite3* GetHandle() const;

    // The database file a connection string names (see the class comment); empty when none.
    static CString ResolveDatabasePath(LPCTSTR connect);

private:
    sqlite3* m_db = nullptr;
    BOOL m_readOnly = FALSE;
    // A statement left paused on its row keeps the read transaction of BeginRead open.
    std::unique_ptr<platform::db::Statement> m_readHold;
    int m_readDepth = 0;
    CString m_strConnect;
    CString m_path;
};
