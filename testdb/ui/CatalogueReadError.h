#pragma once
// How the run manager tells that it could not read the test database after start-up.

class CDBException;

// Shows the message the open gives for the error (the database file, its folder and the reason,
// a lock held by another program said in plain words) and deletes the exception.
void ShowCatalogueReadError(CDBException* error);
