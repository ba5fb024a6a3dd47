#pragma once
// What the program's command line asks for: a file to open, or nothing. ParseParam sees each
// argument in turn; an argument that begins with '-' is a flag (its text without the '-'), any
// other one a file name, as paths here begin with '/'.

#include "platform/core/CString.h"
#include "platform/core/Types.h"

class CCommandLineInfo
{
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 };

    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;

    // flag: TRUE for a flag (param without its '-'); last: TRUE for the command line's last argument.
    virtual void ParseParam(LPCTSTR param, BOOL flag, BOOL last);

    int m_nShellCommand = FileNew;
    CString m_strFileName;
    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
};
