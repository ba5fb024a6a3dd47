#include "app/CVelloranApp.h"

#include "app/ProgramHomeSetup.h"
#include "channels/CConversioneSensori.h"
#include "channels/CDBSensori.h"
#include "platform/core/Exceptions.h"

CVelloranApp theApp;

CVelloranApp::CVelloranApp() : CWinApp("Trov") {}

BOOL CVelloranApp::InitInstance()
{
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
