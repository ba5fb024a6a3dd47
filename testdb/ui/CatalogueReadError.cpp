/*
 * Shows a database error's text from the application in a message box, then deletes the exception.
 */
#include "testdb/ui/CatalogueReadError.h"

#include "app/CVelloranApp.h"
#include "platform/db/CDBException.h"
#include "platform/ui/Modal.h"

void ShowCatalogueReadError(CDBException* error)
{
    AfxMessageBox(theApp.TestDatabaseErrorText(*error), MB_OK);
    error->Delete();
}
