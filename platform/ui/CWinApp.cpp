#include "platform/ui/CWinApp.h"

#include "platform/core/Paths.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(LPCTSTR appName)
{
    std::string exe = platform::core::NameOfPath(platform::core::ExecutablePath());
    size_t dot = exe.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        exe.erase(dot);
    m_exeName = exe.empty() ? std::string("trov") : exe;
    m_appName = appName ? std::string(appName) : m_exeName;
    m_pszAppName = m_appName.c_str();
    m_pszExeName = m_exeName.c_str();
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

std::string CWinApp::GetProgramPath() const
{
    return platform::core::ProgramFilePath();
}

std::string CWinApp::GetProgramHome() const
{
    return platform::core::ProgramHome();
}

CWinApp* AfxGetApp()
{
    return g_app;
}

LPCTSTR AfxGetAppName()
{
    return g_app ? g_app->m_pszAppName : "";
}
