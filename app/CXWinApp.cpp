#include "app/CXWinApp.h"

#include "app/CQORGestioneUtility.h"
#include "app/CXExceptionHandler.h"
#include "app/CrashReports.h"
#include "app/DesktopShell.h"
#include "app/ProgramGlobals.h"
#include "platform/core/CFileFind.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextEncoding.h"
#include "platform/shell/InstanceLock.h"
#include "platform/shell/SystemFacts.h"
#include "platform/ui/CCommandLineInfo.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/FrameDefs.h"
#include "platform/ui/Input.h"
#include "platform/ui/Modal.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

CXWinApp::AboutBoxRunner g_aboutBoxRunner = nullptr;
constexpr UINT kAboutCommand = 57664;

// At most max characters of text.
CString Cut(const CString& text, int max)
{
    return text.GetLength() > max ? text.Left(max) : text;
}

// A second instance's hand-over of its command-line file: "drktopen_" + the name with every
// separator, colon and full stop made an underscore + ".txt"; the file holds the name as given.
void LeaveHandOverFile(const CString& file)
{
    CString mangled = file;
    for (char from : {'\\', '/', ':', '.'})
        mangled.Replace(from, '_');
    CString path = GetPathInExeFolder("drktopen_" + mangled + ".txt");
    if (FileExists(path))
        return;
    if (std::FILE* out = std::fopen(path, "wb")) {
        std::fwrite(file.GetString(), 1, static_cast<size_t>(file.GetLength()), out);
        std::fclose(out);
    }
}

// The first line of a hand-over file, without its line end or a CR before it. A second start writes
// the path as the program holds it, in UTF-8; bytes that are no UTF-8 are read as Windows-1252.
CString FirstLineOf(const std::string& bytes)
{
    std::string line = bytes.substr(0, bytes.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return CString(platform::core::ValidUtf8(line));
}

}  // namespace

BEGIN_MESSAGE_MAP(CXWinApp, CWinApp)
    ON_COMMAND(kAboutCommand, OnAppAbout)
END_MESSAGE_MAP()

CXWinApp::CXWinApp(LPCTSTR appName, LPCTSTR versionText, LPCTSTR buildText, LPCTSTR mainSettingsName,
                   LPCTSTR reportSuffix, LPCTSTR dumpSuffix, int singleInstance, LPCTSTR mutexBaseName,
                   LPCTSTR webAddress, LPCTSTR logoPictureName, LPCTSTR supportMailAddress) :
    CWinApp(appName),
    m_strAppName(appName),
    m_strVersion(versionText),
    m_strBuild(buildText),
    m_strMainSettingsName(mainSettingsName),
    m_strReportSuffix(reportSuffix),
    m_strDumpSuffix(dumpSuffix),
    m_nSingleInstance(singleInstance),
    m_strMutexBaseName(mutexBaseName),
    m_strWebAddress(webAddress),
    m_strLogoPictureName(logoPictureName),
    m_strSupportMailAddress(supportMailAddress),
    m_strUserSettingsFolderName("UserSettings")
{}

CXWinApp::~CXWinApp() = default;

void CXWinApp::SetAboutBoxRunner(AboutBoxRunner runner)
{
    g_aboutBoxRunner = runner;
}

CString CXWinApp::MutexName(int kind) const
{
    switch (kind) {
    case 1:
        // There are no desktops of their own here.
        return m_strMutexBaseName + "-Win9x";
    case 2: {
        // The logon session here is the user's id.
        CString session;
        session.Format("-%08x%08x", 0u, static_cast<unsigned>(getuid()));
        return m_strMutexBaseName + session;
    }
    case 3: {
        char domain[65] = {};
        char user[65] = {};
        DWORD userSize = sizeof user;
        if (!GetUserName(user, &userSize))
            return m_strMutexBaseName;
        ExpandEnvironmentStrings("%USERDOMAIN%", domain, sizeof domain);
        return m_strMutexBaseName + "-" + Cut(domain, 64) + "-" + Cut(user, 64);
    }
    default:
        return m_strMutexBaseName;
    }
}

BOOL CXWinApp::InitInstance()
{
    m_bStartUpBegun = TRUE;
    m_strMainSettingsPath.Empty();
    if (m_nSingleInstance) {
        m_instanceLock = std::make_unique<platform::shell::InstanceLock>(MutexName(3).str());
        if (!m_instanceLock->IsFirst() && !m_instanceLock->Failed()) {
            CCommandLineInfo info;
            ParseCommandLine(info);
            if (!info.m_strFileName.IsEmpty())
                LeaveHandOverFile(info.m_strFileName);
            std::string unreachable;
            if (m_instanceLock->ProbeFirst(ALTRA_ISTANZA_NAME, info.m_strFileName.str(), &unreachable) ==
                platform::shell::InstanceLock::Probe::Unreachable)
                AfxMessageBox(m_strAppName + " is already running for the program folder \"" + GetExeFolder() +
                                  "\", but could not be reached:\n" + CString(unreachable.c_str()) +
                                  "\n\nUse the window of the running " + m_strAppName + ", or close it and start " +
                                  m_strAppName + " again.",
                              MB_OK | MB_ICONWARNING);
            return FALSE;
        }
        // No lock: the program runs, but the user must know that a second start would share
        // this one's databases.
        if (m_instanceLock->Failed())
            AfxMessageBox(m_strAppName + " cannot make sure that it runs only once:\n" +
                              CString(m_instanceLock->FailureText().c_str()) +
                              "\n\nIt goes on; do not start it again while it runs.",
                          MB_OK | MB_ICONWARNING);
    }
    // Common controls, OLE and control hosting need no start here.
    m_strMainSettingsPath = GetPathInExeFolder(m_strMainSettingsName);
    // Before anything writes the settings file: counting a leftover crash report below creates it.
    m_nFirstRun = FileExists(m_strMainSettingsPath) ? 0 : 1;
    // The fault reports need the counter of the main settings file, known from here on.
    PrepareCrashReports();
    CString userFolder = GetPathInExeFolder(m_strUserSettingsFolderName);
    if (!DirectoryExists(userFolder))
        CreateDirectory(userFolder, nullptr);
    SetUserProfile("Generic");
    m_pszProfileName = m_strMainSettingsPath;
    LoadStdProfileSettings(0);
    return TRUE;
}

int CXWinApp::ExitInstance()
{
    int result = CWinApp::ExitInstance();
    m_instanceLock.reset();
    // The program has ended: the settings path is again the program folder's file.
    m_bStartUpBegun = FALSE;
    return result;
}

void CXWinApp::SetUserProfile(LPCTSTR name)
{
    m_strUserProfileName = name;
    m_strUserProfileFile = GetPathInExeFolder(m_strUserSettingsFolderName + "/" + name + ".ini");
}

CString CXWinApp::GetNameAndVersion() const
{
    return m_strAppName + m_strVersion;
}

int CXWinApp::IsCtrlKeyDown()
{
    auto state = static_cast<uint16_t>(GetAsyncKeyState(VK_CONTROL));
    return state == 0x8000 || state == 0x8001 ? 1 : 0;
}

int CXWinApp::OpenWebAddress() const
{
    return OpenInBrowser(m_strWebAddress);
}

int CXWinApp::ReadHandOverFiles(CStringList& files) const
{
    int count = 0;
    CStringList found;
    CFileFind find;
    BOOL more = find.FindFile(GetPathInExeFolder("drktopen_*.txt"));
    while (more) {
        more = find.FindNextFile();
        found.AddTail(find.GetFilePath());
    }
    find.Close();
    for (POSITION at = found.GetHeadPosition(); at;) {
        CString path = found.GetNext(at);
        // Read without waiting: a pipe or a device under a hand-over name is no second instance's
        // file, and is left as it is.
        std::string bytes;
        if (platform::core::ReadWholeFile(path.GetString(), bytes)) {
            if (!bytes.empty()) {
                files.AddTail(FirstLineOf(bytes));
                ++count;
            }
        } else if (errno == platform::core::NOT_A_REGULAR_FILE) {
            continue;
        }
        DeleteFile(path);
    }
    return count;
}

void CXWinApp::OnAppAbout()
{
    if (g_aboutBoxRunner)
        g_aboutBoxRunner(m_strAppName, m_strAppName + m_strBuild, MAKER_LINE, m_strWebAddress, m_strLogoPictureName);
}

void CXWinApp::PrepareCrashReports()
{
    int number = 0;
    ReadErrorNumber(&number);
    // A fault ends the program after its report; the next start counts that report.
    if (FileExists(CrashReportPath(m_strReportSuffix, number))) {
        WriteErrorNumber(number + 1);
        ReadErrorNumber(&number);
    }
    platform::shell::InstallCrashHandler(
        BuildCrashPlan({m_strAppName, m_strVersion, m_strReportSuffix, m_strDumpSuffix}, number));
}

BOOL CXWinApp::WriteCrashReport(const CXExceptionHandler& e)
{
    int number = 0;
    ReadErrorNumber(&number);
    platform::shell::WriteCrashFiles(BuildCrashPlan({m_strAppName, m_strVersion, m_strReportSuffix, m_strDumpSuffix}, number),
                                     e.Facts());
    WriteErrorNumber(number + 1);
    PrepareCrashReports();
    return e.IsContinuable();
}

LRESULT CXWinApp::ProcessWndProcException(CException* e, const MSG* msg)
{
    UINT message = msg ? msg->message : 0;
    BOOL command = message == WM_COMMAND;
    if (auto* fault = dynamic_cast<CXExceptionHandler*>(e)) {
        if (!WriteCrashReport(*fault)) {
            // The program cannot go on: it ends through its message loop with status 3.
            AfxMessageBox("An internal error occurred:\n" + m_strAppName + " will be terminated!", MB_OK);
            PostQuitMessage(3);
        }
        return command ? TRUE : 0;
    }
    if (message == WM_CREATE || message == WM_PAINT)
        return CWinApp::ProcessWndProcException(e, msg);
    UINT prompt = command && msg->lParam == 0 ? AFX_IDP_COMMAND_FAILURE : AFX_IDP_INTERNAL_FAILURE;
    if (!e) {
        CString text;
        text.LoadString(prompt);
        AfxMessageBox(text, MB_ICONSTOP);
    } else if (dynamic_cast<CMemoryException*>(e)) {
        e->ReportError(MB_ICONEXCLAMATION | MB_SYSTEMMODAL, prompt);
    } else if (!dynamic_cast<CUserException*>(e)) {
        e->ReportError(MB_ICONSTOP, prompt);
    }
    return command ? TRUE : 0;
}
