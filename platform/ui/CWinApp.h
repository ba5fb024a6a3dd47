#pragma once
// The application object, first form: its name, the program file and the program home.
// Windows and the message loop come with the window layer.

#include "platform/core/CString.h"
#include "platform/core/Types.h"

#include <string>

class CWinApp
{
public:
    // appName null: the program file's base name.
    explicit CWinApp(LPCTSTR appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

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

private:
    std::string m_appName;
    std::string m_exeName;
};

// The one application object (null before its construction and after its destruction).
CWinApp* AfxGetApp();
LPCTSTR AfxGetAppName();
