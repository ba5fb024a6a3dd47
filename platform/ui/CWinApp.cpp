#include "platform/ui/CWinApp.h"

#include "platform/core/Paths.h"
#include "platform/core/PrivateProfile.h"

#include <vector>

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

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) const
{
    if (!m_pszProfileName)
        return CString(defaultValue);
    // Grow the buffer until the value fits (the length stays below size - 1).
    std::vector<char> buffer(256);
    for (;;) {
        DWORD length = GetPrivateProfileString(section, entry, defaultValue, buffer.data(),
                                               static_cast<DWORD>(buffer.size()), m_pszProfileName);
        if (length + 4 < buffer.size())
            return CString(buffer.data(), static_cast<int>(length));
        buffer.resize(buffer.size() * 2);
    }
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const
{
    if (!m_pszProfileName)
        return static_cast<UINT>(defaultValue);
    return GetPrivateProfileInt(section, entry, defaultValue, m_pszProfileName);
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    return m_pszProfileName ? WritePrivateProfileString(section, entry, value, m_pszProfileName) : FALSE;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value)
{
    CString text;
    text.Format("%d", value);
    return WriteProfileString(section, entry, text);
}

CWinApp* AfxGetApp()
{
    return g_app;
}

LPCTSTR AfxGetAppName()
{
    return g_app ? g_app->m_pszAppName : "";
}
