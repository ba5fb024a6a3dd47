// The hand-over list "FileToOpen.kjs": of the run files other programs listed, the one with the
// latest test date is loaded whole when the program becomes active.

#include "app/CListaFileKjs.h"
#include "app/CQORGestioneUtility.h"
#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"

void CVelloranDoc::OpenNewestHandOverFile()
{
    CTime newest(2000, 1, 1, 1, 1, 1);
    CString chosen;
    CListaFileKjs lists;
    const int count = lists.ReadCount(CListaFileKjs::OpenList);
    for (int entry = 1; entry <= count; ++entry) {
        CString path;
        CTime date;
        // Only files the test database knows and that open have a date.
        if (lists.ReadEntry(entry, path, CListaFileKjs::OpenList) && FileExists(path) &&
            theApp.GetTestDateOfKnownFile(path, &date) && date > newest) {
            newest = date;
            chosen = path;
        }
    }
    lists.DeleteOpenList();
    if (!chosen.IsEmpty())
        LoadDrkFile(chosen, -1, TRUE, TRUE);
}
