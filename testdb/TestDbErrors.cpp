/*
 * Builds the texts shown to the user when the test database cannot be opened or changed, and ends
 * a transaction that an error cut short. A busy database is reported with the plain sentence from
 * TestDbErrorReason, not the raw error. Any other open error adds the return code, the error text
 * and the state line.
 */
#include "testdb/TestDbErrors.h"

#include "platform/db/CDBException.h"
#include "testdb/IDBFileDRKDragster.h"

CString TestDbErrorHeader(const CString& folder, const CString& name, bool spaceBeforeNewline)
{
    // spaceBeforeNewline only puts a space ahead of the line break, and every call here passes
    // false.
    return "ERROR opening QOR Test Database '" + name + ".db'" + (spaceBeforeNewline ? " " : "") + "\nin folder '" +
           folder + "'.\n";
}

CString TestDbErrorReason(const CDBException& error)
{
    if (platform::db::IsBusyError(error))
        return "Another program is using this database. Close it, then try again.";
    CString reason = error.m_strError;
    reason.TrimRight();
    return reason;
}

CString TestDbOpenErrorText(const CString& folder, const CString& name, const CDBException& error)
{
    if (platform::db::IsBusyError(error))
        return TestDbErrorHeader(folder, name, false) + "\n" + TestDbErrorReason(error);
    CString reason;
    reason.Format("\nReturn code: %d\n%s\n%s", static_cast<int>(error.m_nRetCode), error.m_strError.GetString(),
                  error.m_strStateNativeOrigin.GetString());
    return TestDbErrorHeader(folder, name, false) + reason;
}

CString TestDbChangeErrorText(const CString& path, const CDBException& error)
{
    return "The test database could not be changed for the file '" + path + "'.\n" + TestDbErrorReason(error);
}

void RollbackQuietly(IDBFileDRKDragster* database)
{
    try {
        database->Rollback();
    } catch (CDBException* e) {
        e->Delete();
    }
}
