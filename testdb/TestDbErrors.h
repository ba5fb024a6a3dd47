#pragma once
// How a database error of a table operation is told to the user.

#include "platform/core/CString.h"

class CDBException;
class IDBFileDRKDragster;

// A change of the test database for a run file that failed: the file and the database's reason.
CString TestDbChangeErrorText(const CString& path, const CDBException& error);

// Ends a transaction that a database error interrupted; an error of the rollback itself is dropped.
void RollbackQuietly(IDBFileDRKDragster* database);
