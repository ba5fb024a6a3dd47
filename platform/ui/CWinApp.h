#pragma once
// The application object: its name, the program file and the program home, the main window,
// the message loop with pre-translation and idle processing.

#include "platform/core/CString.h"
#include "platform/core/Types.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/ui/CCmdTarget.h"

#include <string>
#include <vector>

class CWnd;
class CException;
class CDocTemplate;
class CDocument;
class CCommandLineInfo;

// The library's prompts for an exception that left a window procedure: a failed command, and
// anything else.
constexpr UINT AFX_IDP_INTERNAL_FAILURE = 0xF108, AFX_IDP_COMMAND_FAILURE = 0xF109;

class CWinApp : public CCmdTarget
{
public:
    // appName null: the program file's base name.
    explicit CWinApp(LPCTSTR appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    // The exit code: that of the WM_QUIT that ended the message loop (0 when none did).
    virtual int ExitInstance();

    // The message loop: idle processing while nothing waits, until WM_QUIT; returns ExitInstance().
    virtual int Run();
    // Gets and dispatches one message; FALSE on WM_QUIT.
    BOOL PumpMessage();
    // count 0: command-UI updates of the main window; 1: temporary objects freed. TRUE asks for more.
    virtual BOOL OnIdle(LONG count);
    // Offers a message to the windows from its own up to its top-level window, then to nobody else.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Messages that change nothing on screen do not restart idle processing.
    virtual BOOL IsIdleMessage(MSG* msg);
    // What an exception that left a window procedure becomes: reported, and the message's result
    // (-1 for WM_CREATE, so the creation fails). e may be null for a standard exception.
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* msg);

    CWnd* m_pMainWnd = nullptr;
    // The message the loop took last: after the loop, WM_QUIT with the program's exit code.
    MSG m_msgCur{};

    // The wait cursor: 1 shows it (nested calls count), -1 takes one back and brings the cursor
    // of before once none is left, 0 shows it again while any is counted.
    virtual void DoWaitCursor(int code);
    int m_nWaitCursorCount = 0;

    // Documents: the templates added at start-up (owned and deleted by the application) and the
    // documents they hold.
    void AddDocTemplate(CDocTemplate* docTemplate);
    int GetDocTemplateCount() const { return static_cast<int>(m_docTemplates.size()); }
    CDocTemplate* GetDocTemplate(int index) const { return m_docTemplates[static_cast<size_t>(index)]; }
    // Opens path with the first template (null: a new document).
    virtual CDocument* OpenDocumentFile(LPCTSTR path);
    void CloseAllDocuments(BOOL endSession);
    BOOL SaveAllModified();
    void DeleteDocTemplates();

    // The program file as the program sees it (its base name inside the program home) and the
    // program home, which stands for the program file's folder. Read at every call, so a test's
    // temporary home applies at once.
    std::string GetProgramPath() const;
    std::string GetProgramHome() const;

    // The profile functions read and write the INI file named by m_pszProfileName; without one
    // they give the default and write nothing.
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr) const;
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const;
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);

    LPCTSTR m_pszAppName = nullptr;   // points into this object
    LPCTSTR m_pszExeName = nullptr;   // the program file's base name, without extension
    LPCTSTR m_pszProfileName = nullptr; // the caller's text; null until set

    // The command line: the program's arguments (AfxWinMain gives them before InitInstance), and
    // m_lpCmdLine, the arguments joined by blanks.
    void SetCommandLineArguments(std::vector<std::string> arguments);
    const std::vector<std::string>& GetCommandLineArguments() const { return m_arguments; }
    void ParseCommandLine(CCommandLineInfo& info);
    LPTSTR m_lpCmdLine = nullptr;  // points into this object; "" when there are no arguments

    // Reads the library's own settings from the profile ("Settings", "PreviewPages"); the recent
    // file list has no entries here, whatever maxMru asks.
    void LoadStdProfileSettings(UINT maxMru = 4);
    UINT m_nNumPreviewPages = 0;

    // Standard commands a derived map may route: File Exit closes the main window; print setup
    // runs the print-setup dialog.
    afx_msg void OnAppExit();
    afx_msg void OnFilePrintSetup();

private:
    HCURSOR m_hcurWaitCursorRestore = nullptr;
    std::vector<CDocTemplate*> m_docTemplates;
    std::string m_appName;
    std::string m_exeName;
    std::vector<std::string> m_arguments;
    std::string m_commandLine;

    DECLARE_MESSAGE_MAP()
};

// The one application object (null before its construction and after its destruction).
CWinApp* AfxGetApp();
LPCTSTR AfxGetAppName();

namespace platform::ui {
// The application's DoWaitCursor(code); nothing without an application object.
void DoWaitCursor(int code);
}  // namespace platform::ui
