#include "app/CVelloranApp.h"

#include "app/ProgramHomeSetup.h"
#include "channels/CConversioneSensori.h"
#include "channels/CDBSensori.h"
#include "app/CQORGestioneUtility.h"
#include "controls/CColori.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/CColorDialog.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/shell/ShellExecute.h"
#include "resources/RegisterProgramResources.h"

CVelloranApp theApp;

namespace {
// The program the desktop opens files of an extension with (its file-type association).
CString DesktopProgramFor(LPCTSTR extension) { return platform::shell::AssociatedProgram(extension).c_str(); }
}  // namespace

// The program's resources are part of it from the start, as they would be in its file: the
// application object is made before anything runs, so whatever InitInstance or a window loads
// finds them.
CVelloranApp::CVelloranApp() : CWinApp("Trov") { RegisterProgramResources(); }

BOOL CVelloranApp::InitInstance()
{
    // The window layer's dialogs behind the folder and colour pickers.
    trov::app::SetFolderBrowser(&platform::ui::BrowseForFolderDialog);
    trov::app::SetFileHandlerLookup(&DesktopProgramFor);
    CColori::SetColorDialogRunner(&platform::ui::RunColorDialog);

    constexpr UINT kStopBox = 0x00000010; // a stop icon and an OK button
    CString error;
    if (!SetUpProgramHome(&error)) {
        platform::core::ReportMessage(error, kStopBox);
        return FALSE;
    }
    ReadVehicleType();
    if (!OpenTestDatabase(error) || !OpenSensorDatabase(error)) {
        platform::core::ReportMessage(error, kStopBox);
        return FALSE;
    }
    ReadRaceLengthType();
    UpdateFromTuneLedger();
    return TRUE;
}
