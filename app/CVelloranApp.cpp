#include "app/CVelloranApp.h"

#include "app/ProgramHomeSetup.h"
#include "channels/CConversioneSensori.h"
#include "channels/CDBSensori.h"
#include "app/CQORGestioneUtility.h"
#include "controls/CColori.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/CColorDialog.h"
#include "platform/ui/FolderBrowser.h"

CVelloranApp theApp;

CVelloranApp::CVelloranApp() : CWinApp("Trov") {}

BOOL CVelloranApp::InitInstance()
{
    // The window layer's dialogs behind the folder and colour pickers.
    trov::app::SetFolderBrowser(&platform::ui::BrowseForFolderDialog);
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
