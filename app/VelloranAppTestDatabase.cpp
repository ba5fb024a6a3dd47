// The application's test database, alive from start-up to exit.

#include "app/CQORGestioneUtility.h"
#include "app/CVelloranApp.h"
#include "testdb/IDBFileDRKDragster.h"
#include "testdb/TestDbErrors.h"

namespace {

constexpr const char* TEST_DATABASE = "DrkTest_DB_200run";

} // namespace

// Closes any open database first, so a repeated call replaces it; TRUE only when the creator
// returned a database.
BOOL CVelloranApp::OpenTestDatabase(CString& error)
{
    CloseTestDatabase();
    m_pTestDb = CreateDBFileDRKDragster(GetDatabaseFolder(), TEST_DATABASE, &error);
    return m_pTestDb != nullptr;
}

CString CVelloranApp::TestDatabaseErrorText(const CDBException& error) const
{
    return TestDbOpenErrorText(GetDatabaseFolder(), TEST_DATABASE, error);
}

void CVelloranApp::CloseTestDatabase()
{
    // Clearing the pointer makes UpdateFromTuneLedger and later closes see no database instead of
    // a deleted one.
    DeleteDBFileDRKDragster(m_pTestDb);
    m_pTestDb = nullptr;
}
