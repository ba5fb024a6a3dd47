/*
 * Shuts the app object down in place: documents and main window only when one exists, then exit
 * processing and templates, and the databases last when asked.
 */
#include "tests/support/ProgramEnd.h"

#include "app/CVelloranApp.h"
#include "platform/ui/CWnd.h"

namespace trov::test {

void EndProgramInProcess()
{
    if (CWnd* frame = theApp.m_pMainWnd) {
        theApp.CloseAllDocuments(TRUE);
        frame->DestroyWindow();
        theApp.m_pMainWnd = nullptr;
    }
    theApp.ExitInstance();
    theApp.DeleteDocTemplates();
}

void EndProgramAndCloseDatabases()
{
    EndProgramInProcess();
    theApp.CloseSensorDatabase();
    theApp.CloseTestDatabase();
}

}  // namespace trov::test
