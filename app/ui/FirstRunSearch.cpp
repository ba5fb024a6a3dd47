/*
 * Offers, at the first start, to search the computer for run files and import them. The offer is
 * skipped outside the standard home or once a marker file exists beside the executable, and the
 * marker is written whatever the answer.
 */
#include "app/ui/FirstRunSearch.h"

#include "app/CQORGestioneUtility.h"
#include "app/CVelloranApp.h"
#include "app/DrkFileFinder.h"
#include "platform/ui/Modal.h"
#include "platform/ui/CWaitCursor.h"

#include <cstdlib>

namespace {

constexpr const char* MARKER_FILE = "_VISTA_Imported.qor";

void WriteMarker(const CString& path)
{
    CFile marker;
    // When the marker cannot be created, nothing is written, so the question comes again at the
    // next start.
    if (!marker.Open(path, CFile::modeCreate | CFile::modeWrite))
        return;
    const BYTE one = 1;
    marker.Write(&one, 1);
    marker.Close();
}

} // namespace

BOOL IsStandardProgramHome()
{
    const char* home = std::getenv("TROV_HOME");
    // An empty TROV_HOME counts as unset.
    return home == nullptr || *home == '\0';
}

void OfferFirstRunSearch(BOOL standardHome)
{
    const CString marker = GetPathInExeFolder(MARKER_FILE);
    if (!standardHome || FileExists(marker))
        return;
    if (AfxMessageBox("Would you like to automatically browse your PC for all the existing DRK files?\n"
                      "(this operation may take several minutes)",
                      MB_YESNO) == IDYES) {
        CWaitCursor wait;
        DrkFileFinder finder("drk", "TELMARONE/Data");
        CStringArray excluded;
        for (const char* name : {"Pellavine", "Quorrelin", "QOR/DATA"})
            excluded.Add(name);
        CStringList found;
        finder.FindAndCopy(found, excluded);
        theApp.ImportRunFiles(found);
    }
    WriteMarker(marker);
}
