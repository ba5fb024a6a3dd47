/*
 * Implements the application object, which AfxGetApp returns from its construction until its
 * destruction. The constructor works out the program's names and installs a message-box exception
 * reporter, which the destructor removes. Run alternates idle processing, command-UI updates first
 * and then freeing temporary objects, with pumping messages through PreTranslateMessage until
 * WM_QUIT. Profile functions use the INI file named by m_pszProfileName, and the wait cursor is a
 * nesting count.
 */
#include "platform/ui/CWinApp.h"

#include "platform/core/Exceptions.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/ui/CCommandLineInfo.h"
#include "platform/ui/CPrintDialog.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/FrameDefs.h"
#include "platform/ui/Input.h"
#include "platform/ui/Modal.h"
#include "platform/ui/internal/WindowHooks.h"

#include "platform/core/Paths.h"
#include "platform/core/PrivateProfile.h"

#include <vector>

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(LPCTSTR appName)
{
    // m_lpCmdLine points at the empty command line until arguments are set.
    m_lpCmdLine = m_commandLine.data();
    std::string exe = platform::core::NameOfPath(platform::core::ExecutablePath());
    // Only the last extension is cut, and only when something comes before the dot: "tool.exe"
    // gives "tool", while ".hidden" stays whole.
    size_t dot = exe.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        exe.erase(dot);
    m_exeName = exe.empty() ? std::string("trov") : exe;
    m_appName = appName ? std::string(appName) : m_exeName;
    m_pszAppName = m_appName.c_str();
    m_pszExeName = m_exeName.c_str();
    g_app = this;
    platform::core::SetExceptionReporter(&platform::ui::ReportByMessageBox);
}

CWinApp::~CWinApp()
{
    DeleteDocTemplates();
    // Only the registered application clears the global and the reporter, so destroying some other
    // instance leaves them in place.
    if (g_app == this) {
        g_app = nullptr;
        platform::core::SetExceptionReporter(nullptr);
    }
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return m_msgCur.message == WM_QUIT ? static_cast<int>(m_msgCur.wParam) : 0;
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
    // Example: a 300-character value read into 256 chars comes back cut to 255. Since 255 + 4 is
    // not below 256, the buffer doubles to 512, and the second read passes.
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

int CWinApp::Run()
{
    LONG idleCount = 0;
    for (;;) {
        MSG msg;
        // OnIdle is called with 0, 1, 2 and so on while the queue is empty, until it returns
        // FALSE; the loop then blocks in GetMessage inside PumpMessage.
        while (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                break;
        }
        // Pump until the queue is empty, then idle again. Whether idle time starts over depends on
        // the message pumped: input is taken only by GetMessage, so a peeked one may be another.
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur))
                idleCount = 0;
        } while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::PumpMessage()
{
    MSG& msg = m_msgCur;
    if (!::GetMessage(&msg, nullptr, 0, 0))
        return FALSE;
    // WM_NULL messages are taken off the queue but are neither pre-translated nor dispatched.
    if (msg.message != WM_NULL && !PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return TRUE;
}

void CWinApp::DoWaitCursor(int code)
{
    if (code > 0) {
        // Example: two nested waits count 1, then 2. Only the first saves the cursor it replaced,
        // and only the second -1 brings that cursor back.
        if (m_nWaitCursorCount++ == 0)
            m_hcurWaitCursorRestore = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        return;
    }
    if (code < 0) {
        // An unmatched end leaves the cursor alone rather than going below zero.
        if (m_nWaitCursorCount > 0 && --m_nWaitCursorCount == 0)
            ::SetCursor(m_hcurWaitCursorRestore);
        return;
    }
    // Code 0 only re-shows the wait cursor and leaves both the count and the saved cursor
    // unchanged.
    if (m_nWaitCursorCount > 0)
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
}

void platform::ui::DoWaitCursor(int code)
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(code);
}

BOOL CWinApp::OnIdle(LONG count)
{
    if (count == 0) {
        // Updates go out only while the main window is visible, first to it and then to every
        // descendant; the second check covers a main window cleared during the first send.
        if (m_pMainWnd && ::IsWindowVisible(m_pMainWnd->m_hWnd)) {
            ::SendMessage(m_pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            if (m_pMainWnd)
                m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
        }
        return TRUE;
    }
    if (count == 1) {
        // Temporary window, DC and GDI wrappers are freed at the second idle call, after the
        // updates that may have made them. Returning FALSE then ends idle calls until messages
        // come again.
        CWnd::DeleteTempMap();
        CDC::DeleteTempMap();
        platform::gdi::DeleteTemporaryObjects();
    }
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        // A window without a permanent CWnd is passed over, but its parents are still offered the
        // message.
        if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd); wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
        if (!(::GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD))
            break;  // stop at the top-level window
    }
    return FALSE;
}

BOOL CWinApp::IsIdleMessage(MSG* msg)
{
    return msg->message != WM_PAINT && msg->message != WM_TIMER && msg->message != WM_NULL;
}

LRESULT CWinApp::ProcessWndProcException(CException* e, const MSG* msg)
{
    if (e)
        e->ReportError();
    else
        platform::core::ReportMessage("An unexpected error occurred.", 0);
    return msg && msg->message == WM_CREATE ? -1 : 0;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

void CWinApp::SetCommandLineArguments(std::vector<std::string> arguments)
{
    // The joined text is rebuilt and m_lpCmdLine re-pointed, since changing the string may move
    // its buffer.
    m_arguments = std::move(arguments);
    m_commandLine.clear();
    for (const std::string& argument : m_arguments) {
        if (!m_commandLine.empty())
            m_commandLine += ' ';
        m_commandLine += argument;
    }
    m_lpCmdLine = m_commandLine.data();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    for (size_t i = 0; i < m_arguments.size(); ++i) {
        const std::string& argument = m_arguments[i];
        // A lone "-" is a parameter, not a flag. "-p" reaches ParseParam as "p" with flag TRUE,
        // and only the final argument has last set.
        BOOL flag = argument.size() > 1 && argument[0] == '-';
        BOOL last = i + 1 == m_arguments.size();
        info.ParseParam(flag ? argument.c_str() + 1 : argument.c_str(), flag, last);
    }
}

void CWinApp::LoadStdProfileSettings(UINT)
{
    // Only the preview page count is read; with no profile name or no entry, it is 0.
    m_nNumPreviewPages = GetProfileInt("Settings", "PreviewPages", 0);
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnFilePrintSetup()
{
    // The dialog's result is not used here.
    CPrintDialog setup(TRUE, PD_ALLPAGES, m_pMainWnd);
    setup.DoModal();
}
