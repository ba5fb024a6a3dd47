#pragma once
// How the run manager tells that it could not read the test database after start-up.

#include "platform/db/CDBException.h"

// Shows the message the open gives for the error (the database file, its folder and the reason,
// a lock held by another program said in plain words) and deletes the exception.
void ShowCatalogueReadError(CDBException* error);

// Runs a command of the run manager: a database error ends it where it was met, told as above in
// one box, and gives FALSE.
template <class Command>
BOOL RunTellingCatalogueError(Command&& command)
{
    try {
        command();
        return TRUE;
    } catch (CDBException* e) {
        ShowCatalogueReadError(e);
        return FALSE;
    }
}
