// The document's pick from the hand-over list "FileToOpen.kjs": the newest run file listed.

#include "app/CListaFileKjs.h"
#include "app/CQORGestioneUtility.h"
#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "platform/core/CTime.h"

void CVelloranDoc::OpenNewestHandOverFile()
{
    // The floor date: only a run file whose test date is later than it can be chosen. The strict
    // comparison keeps the earliest-listed of equal dates.
    CTime newest(2000, 1, 1, 1, 1, 1);
    CString chosen;
    CListaFileKjs lists;
    int count = lists.ReadCount(CListaFileKjs::OpenList);
    for (int entry = 1; entry <= count; ++entry) {
        CString path;
        CTime date;
        if (!lists.ReadEntry(entry, path, CListaFileKjs::OpenList) || !FileExists(path) ||
            !theApp.GetTestDateOfKnownFile(path, &date))
            continue;
        if (date > newest) {
            newest = date;
            chosen = path;
        }
    }
    // The list is deleted whether or not a file was picked, so it is read only once.
    lists.DeleteOpenList();
    if (!chosen.IsEmpty())
        LoadDrkFile(chosen, -1, TRUE, TRUE);
}
