#include "app/CVelloranApp.h"

#include "app/CQORGestioneUtility.h"
#include "app/ProgramGlobals.h"
#include "app/ProgramHomeSetup.h"
#include "channels/CConversioneSensori.h"
#include "channels/CDBSensori.h"
#include "channels/CMatematica.h"
#include "controls/CColori.h"
#include "platform/core/Exceptions.h"
#include "platform/shell/ShellExecute.h"
#include "platform/ui/CColorDialog.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/FrameDefs.h"
#include "platform/ui/Modal.h"
#include "resources/RegisterProgramResources.h"
#include "testdb/IDBFileDRKDragster.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

CVelloranApp theApp;

namespace {
CVelloranApp::MainWindowMaker g_mainWindowMaker = nullptr;

// The program the desktop opens files of an extension with (its file-type association).
CString DesktopProgramFor(LPCTSTR extension) { return platform::shell::AssociatedProgram(extension).c_str(); }
}  // namespace

BEGIN_MESSAGE_MAP(CVelloranApp, CXWinApp)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
END_MESSAGE_MAP()

// The program's resources are part of it from the start, as they would be in its file: the
// application object is made before anything runs, so whatever InitInstance or a window loads
// finds them.
CVelloranApp::CVelloranApp() :
    CXWinApp("Trov", "  -  1.01.00", "  -  build 090731", "TrovMain.ini", "_Error.loe", "_Error.dmp", 1,
             "CVelloranApp-{4CD180A3-B6E9-4cbd-9FDB-D232E45B0F8F}", MAKER_WEB_SITE, "QORlogo.jpg",
             SUPPORT_EMAIL_ADDRESS)
{
    RegisterProgramResources();
    m_unitSystem.SetLengthUnits(TRUE);
    m_unitSystem.SetTemperatureUnits(TRUE);
    m_unitSystem.SetPressureUnits(TRUE);
}

void CVelloranApp::SetMainWindowMaker(MainWindowMaker maker)
{
    g_mainWindowMaker = maker;
}

BOOL CVelloranApp::ReadCommandLineSize(LPCTSTR commandLine, int& width, int& height)
{
    if (!commandLine || !std::strstr(commandLine, "QORmanuali"))
        return FALSE;
    char token[11] = {};
    int w = 0, h = 0;
    if (std::sscanf(commandLine, "%10s_%d_%d", token, &w, &h) != 3 || w <= 0 || h <= 0)
        return FALSE;
    width = w;
    height = h;
    return TRUE;
}

BOOL CVelloranApp::InitInstance()
{
    // The window layer's dialogs behind the folder and colour pickers.
    trov::app::SetFolderBrowser(&platform::ui::BrowseForFolderDialog);
    trov::app::SetFileHandlerLookup(&DesktopProgramFor);
    CColori::SetColorDialogRunner(&platform::ui::RunColorDialog);

    if (!CXWinApp::InitInstance())
        return FALSE;
    // While the settings file is still new: a kill before the import ends must not lose its list.
    MarkFirstRunImport();
    CString error;
    if (!SetUpProgramHome(&error)) {
        AfxMessageBox(error, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    SweepSaveTemporaries();
    ReadVehicleType();
    if (!OpenTestDatabase(error) || !OpenSensorDatabase(error)) {
        AfxMessageBox(error, MB_OK);
        return FALSE;
    }
    // Only now can the catalogue tell the copies of stopped imports from those that became tests.
    SweepImportCopies(m_pTestDb->GetRSDbProve());
    m_pMath = std::make_unique<CMatematica>(&m_unitSystem);
    m_unitSystem.SetLengthUnits(TRUE);
    m_unitSystem.SetTemperatureUnits(TRUE);
    m_unitSystem.SetPressureUnits(TRUE);
    ReadRaceLengthType();
    if (g_mainWindowMaker && !g_mainWindowMaker(*this))
        return FALSE;
    ImportFirstRunList();
    UpdateFromTuneLedger();
    // The document shows the run manager. Without it the program cannot be used: the start ends
    // (the run manager said why).
    if (GetDocTemplateCount() > 0 && !OpenDocumentFile(GetPathInExeFolder("qor.drk")))
        return FALSE;
    return TRUE;
}

int CVelloranApp::ExitInstance()
{
    WriteTimesAnalysis(ReadTimesAnalysis() + 1);
    return CXWinApp::ExitInstance();
}
