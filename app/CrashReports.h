#pragma once
// The numbered crash reports of the program folder: "%06d" + report suffix (the text report) and
// "%06d" + dump suffix (registers and stack words), numbered by [Bug_Trace] ErrorNumber. The
// report holds the program's name and version, the fault's description, the system's facts and
// the list of loaded modules. Its texts are prepared before any fault (a plan for the signal
// handler) and prepared afresh when one is written for an exception the program raised itself.

#include "platform/core/CString.h"
#include "platform/shell/CrashHandler.h"

struct CrashReportNames {
    CString appName;      // "Trov"
    CString versionText;  // "  -  1.01.00"
    CString reportSuffix; // "_Error.loe"
    CString dumpSuffix;   // "_Error.dmp"
};

// The file of report number n with the suffix, in the program folder.
CString CrashReportPath(const CString& suffix, int number);

// The whole report and dump plan for report number n.
platform::shell::CrashPlan BuildCrashPlan(const CrashReportNames& names, int number);

// The system lines after the time line: program and user, operating system, processors, memory.
CString CrashSystemText();
// One block per loaded module (the program and its shared objects).
CString CrashModuleListText();
