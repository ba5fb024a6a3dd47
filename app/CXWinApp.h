#pragma once
// The application base: one instance per user, with the hand-over of a command-line file to the
// first instance; the main settings file's path and the user profile; the first-run flag; crash
// reports for processor faults; the About command.

#include "app/UnitSystem.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/ui/CWinApp.h"

#include <memory>

class CXExceptionHandler;
namespace platform::shell {
class InstanceLock;
}

class CXWinApp : public CWinApp
{
public:
    CXWinApp(LPCTSTR appName, LPCTSTR versionText, LPCTSTR buildText, LPCTSTR mainSettingsName,
             LPCTSTR reportSuffix, LPCTSTR dumpSuffix, int singleInstance, LPCTSTR mutexBaseName,
             LPCTSTR webAddress, LPCTSTR logoPictureName, LPCTSTR supportMailAddress);
    ~CXWinApp() override;

    // FALSE when another instance runs for this program home (it has been told, or the user is told
    // why it could not be reached) or OLE cannot start.
    BOOL InitInstance() override;
    int ExitInstance() override;
    // A CXExceptionHandler goes to the crash report; others as the class library reports them.
    LRESULT ProcessWndProcException(CException* e, const MSG* msg) override;

    // The application name followed by the version text.
    virtual CString GetNameAndVersion() const;
    // 1 while Ctrl is held down.
    static int IsCtrlKeyDown();

    // Opens the web address in the default browser: 0 started, 1 no browser found, 2 the browser
    // did not start.
    int OpenWebAddress() const;
    // The user profile by name: its file is name + ".ini" in the user settings folder.
    void SetUserProfile(LPCTSTR name);
    // The instance mutex's name of a kind (3: base-domain-user; the others as documented).
    CString MutexName(int kind) const;
    // Reads and deletes the "drktopen_*.txt" files a second instance left: their first lines go to
    // files; the count of lines read.
    int ReadHandOverFiles(CStringList& files) const;

    // Main settings file: its path is empty until start-up sets it, so that an instance that ends
    // early changes nothing. Outside start-up (tests, tools) it is the program folder's file.
    CString GetMainSettingsPath() const;
    BOOL ReadErrorNumber(int* number) const;
    BOOL WriteErrorNumber(int number) const;

    // Crash reports: the next report's number moved past one a fault left, the plan installed for
    // the signal handler. Refreshed whenever a report is written.
    void PrepareCrashReports();
    // Writes report and dump for e, counts the report; FALSE when the program cannot go on.
    BOOL WriteCrashReport(const CXExceptionHandler& e);

    // The About box of the window layer: title, name line, maker line, web line, logo file name.
    using AboutBoxRunner = void (*)(LPCTSTR title, LPCTSTR nameLine, LPCTSTR makerLine, LPCTSTR webLine,
                                    LPCTSTR logoFile);
    static void SetAboutBoxRunner(AboutBoxRunner runner);

    UnitSystem m_unitSystem;
    CString m_strUserProfileName;
    CString m_strUserProfileFile;
    CString m_strAppName;
    CString m_strVersion;
    CString m_strBuild;
    CString m_strMainSettingsName;
    CString m_strReportSuffix;
    CString m_strDumpSuffix;
    int m_nSingleInstance;
    CString m_strMutexBaseName;
    CString m_strWebAddress;
    CString m_strLogoPictureName;
    CString m_strSupportMailAddress;
    CString m_strUserSettingsFolderName;
    CString m_strMainSettingsPath;
    int m_nFirstRun = 1;

protected:
    afx_msg void OnAppAbout();

private:
    // TRUE once start-up began: the main settings path is then the member's, empty until set.
    BOOL m_bStartUpBegun = FALSE;
    std::unique_ptr<platform::shell::InstanceLock> m_instanceLock;

    DECLARE_MESSAGE_MAP()
};
