#include "app/CVelloranApp.h"

#include "app/ProgramHomeSetup.h"
#include "platform/core/Exceptions.h"

CVelloranApp theApp;

CVelloranApp::CVelloranApp() : CWinApp("Trov") {}

BOOL CVelloranApp::InitInstance()
{
    CString error;
    if (!SetUpProgramHome(&error)) {
        constexpr UINT kStopBox = 0x00000010; // a stop icon and an OK button
        platform::core::ReportMessage(error, kStopBox);
        return FALSE;
    }
    return TRUE;
}
