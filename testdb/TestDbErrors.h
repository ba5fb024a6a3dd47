#pragma once
// How a database error of a table operation is told to the user.

#include "platform/core/CString.h"

class CDBException;
class IDBFileDRKDragster;

// The first lines of the messages of a test database "<folder>/<name>.db" that cannot be opened or
// read: the file and its folder.
CString TestDbErrorHeader(const CString& folder, const CString& name, bool spaceBeforeNewline);

// The message of a database error met while the test database is opened or first read: the file,
// its folder and the database's reason (a lock held by another program said in plain words).
CString TestDbOpenErrorText(const CString& folder, const CString& name, const CDBException& error);

// The database's reason for an error, a lock held by another program said in plain words.
CString TestDbErrorReason(const CDBException& error);

// A change of the test database for a run file that failed: the file and the database's reason (a
// lock held by another program said in plain words).
CString TestDbChangeErrorText(const CString& path, const CDBException& error);

// Ends a transaction that a database error interrupted; an error of the rollback itself is dropped.
void RollbackQuietly(IDBFileDRKDragster* database);
