#include "testdb/TestDbErrors.h"

#include "platform/db/CDBException.h"
#include "testdb/IDBFileDRKDragster.h"

CString TestDbChangeErrorText(const CString& path, const CDBException& error)
{
    CString reason = error.m_strError;
    reason.TrimRight();
    return "The test database could not be changed for the file '" + path + "'.\n" + reason;
}

void RollbackQuietly(IDBFileDRKDragster* database)
{
    try {
        database->Rollback();
    } catch (CDBException* e) {
        e->Delete();
    }
}
