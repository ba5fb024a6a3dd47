/*
 * Builds the connection string from the folder and name, opens the database and checks it, creates
 * the six recordsets on the connection, and brings TAB_RUN up to the newest schema level before
 * reporting success. CreateDBFileDRKDragster hands the object to the caller only when OpenDatabase
 * returns 1, and DeleteDBFileDRKDragster frees it. The recordsets are owned through unique_ptrs.
 * They are closed before being released, both when they are reallocated and on destruction, where
 * the connection is closed after them.
 */
#include "testdb/CDBFileDRKDragster.h"

#include "testdb/TestDbErrors.h"
#include "testdb/TestDbSchema.h"

#include <new>

IDBFileDRKDragster* CreateDBFileDRKDragster(LPCTSTR folder, LPCTSTR name, CString* error)
{
    // The unique_ptr frees the object on every failed open. release() passes ownership to the
    // caller only on success.
    auto database = std::make_unique<CDBFileDRKDragster>(folder, name);
    if (database->OpenDatabase(error) != 1)
        return nullptr;
    return database.release();
}

void DeleteDBFileDRKDragster(IDBFileDRKDragster* database)
{
    delete database;
}

CDBFileDRKDragster::CDBFileDRKDragster(LPCTSTR folder, LPCTSTR name) :
    m_name(name ? name : ""), m_folder(folder ? folder : "")
{
}

CDBFileDRKDragster::~CDBFileDRKDragster()
{
    // The recordsets built on this connection are closed and destroyed before the connection
    // itself is closed.
    FreeRecordsets();
    if (m_open)
        Close();
    m_open = FALSE;
}

void CDBFileDRKDragster::FreeRecordsets()
{
    // Every open recordset is closed before any is destroyed. Null pointers, for sets never
    // allocated or already freed, are skipped.
    for (CXRS* recordset : {static_cast<CXRS*>(m_tests.get()), static_cast<CXRS*>(m_runs.get()),
                            static_cast<CXRS*>(m_drivers.get()), static_cast<CXRS*>(m_championships.get()),
                            static_cast<CXRS*>(m_vehicles.get()), static_cast<CXRS*>(m_tracks.get())})
        if (recordset)
            recordset->CloseIfOpen();
    m_tests.reset();
    m_runs.reset();
    m_drivers.reset();
    m_championships.reset();
    m_vehicles.reset();
    m_tracks.reset();
}

BOOL CDBFileDRKDragster::AllocRecordsets()
{
    // Any earlier set is released first, so a repeated call replaces the recordsets instead of
    // keeping two.
    FreeRecordsets();
    try {
        m_championships = std::make_unique<CRSDbCampionati>(this);
        m_drivers = std::make_unique<CRSDbPiloti>(this);
        m_tracks = std::make_unique<CRSDbPiste>(this);
        m_tests = std::make_unique<CRSDbProve>(this);
        m_vehicles = std::make_unique<CRSDbVeicoli>(this);
        m_runs = std::make_unique<CRSDbRunDragster>(this);
    }
    catch (const std::bad_alloc&) {
        // If an allocation fails part-way, the sets already made are freed too, so either all six
        // exist or none does.
        FreeRecordsets();
        return FALSE;
    }
    return TRUE;
}

// The messages name the file the user has: the database is a ".db" file here.
CString CDBFileDRKDragster::ErrorHeader(bool spaceBeforeNewline) const
{
    return TestDbErrorHeader(m_folder, m_name, spaceBeforeNewline);
}

int CDBFileDRKDragster::OpenDatabase(CString* error)
{
    // These early returns of 0 leave *error untouched, so CreateDBFileDRKDragster can return null
    // with no text.
    if (m_folder.IsEmpty() || m_name.IsEmpty() || m_open)
        return 0;
    try {
        // For example, folder "data" and name "runs" give base "data/runs", a FileDSN of
        // "data/runs.dsn" and a DBQ of "data/runs.mdb".
        CString base = m_folder + "/" + m_name;
        CString connect = "FileDSN=" + base + ".dsn;SERVER=" + m_folder + ";UID=sa;DATABASE=" + m_name +
                          ".mdb;DefaultDir=" + m_folder + ";DBQ=" + base + ".mdb";
        m_open = OpenEx(connect, 0);
        if (!m_open)
            return 0;
        // A damaged file is refused here, before any window uses it.
        CheckIntegrity();
        if (!AllocRecordsets()) {
            if (error)
                *error = ErrorHeader(true) + "\nUnable to allocate recordsets";
            return 0;
        }
        // The upgrade runs only when the freshly made run recordset detects an older level. Any
        // exception it raises is caught below, so the open reports 0.
        if (m_runs->GetSchemaLevel() < CRSDbRunDragster::NEWEST_SCHEMA_LEVEL)
            UpgradeRunTable();
        return 1;
    }
    catch (CDBException* e) {
        if (error)
            *error = TestDbOpenErrorText(m_folder, m_name, *e);
        // The caught MFC exception object must be freed by the catcher.
        e->Delete();
    }
    catch (CMemoryException* e) {
        if (error) {
            char message[256] = {};
            e->GetErrorMessage(message, sizeof message);
            *error = ErrorHeader(true) + "\n" + message;
        }
        e->Delete();
    }
    catch (...) {
        if (error)
            *error = ErrorHeader(true);
    }
    // Every path through a catch ends here, with the object marked not open.
    m_open = FALSE;
    return 0;
}

void CDBFileDRKDragster::UpgradeRunTable()
{
    CStringArray existing;
    GetTableColumns("TAB_RUN", existing);
    auto has = [&](const char* name) {
        for (INT_PTR i = 0; i < existing.GetSize(); ++i)
            if (existing[i] == name)
                return true;
        return false;
    };
    // The run recordset is dropped while columns are added and is rebuilt after the commit, so its
    // constructor detects the new level and binds the added columns.
    m_runs.reset();
    BeginTrans();
    try {
        int count = 0;
        const trov::testdb::AddedColumn* columns = trov::testdb::AddedRunColumns(&count);
        for (int i = 0; i < count; ++i) {
            if (has(columns[i].name))
                continue;
            ExecuteSQL(CString("ALTER TABLE TAB_RUN ADD COLUMN ") + columns[i].name + " " + columns[i].sqlType + ";");
            // Runs that existed before the manager could hide runs are all visible.
            if (columns[i].level == CRSDbRunDragster::NEWEST_SCHEMA_LEVEL)
                ExecuteSQL("UPDATE TAB_RUN SET NASCOSTO = 0;");
        }
        CommitTrans();
    }
    catch (...) {
        // The added columns are rolled back and the exception goes up to OpenDatabase. m_runs then
        // stays null.
        Rollback();
        throw;
    }
    m_runs = std::make_unique<CRSDbRunDragster>(this);
}
