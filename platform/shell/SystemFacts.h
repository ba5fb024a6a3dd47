#pragma once
// Facts about the user, the machine and the running system, and the special folders, under the
// names of the calls they stand for. There is no domain here: "%USERDOMAIN%" expands to the host
// name unless the environment sets it.

#include "platform/shell/ShellDefs.h"

BOOL GetUserName(LPSTR buffer, LPDWORD size);
BOOL GetComputerName(LPSTR buffer, LPDWORD size);
// %NAME% becomes the variable's value; an unknown name stays as written. Returns the length of
// the result with its terminator (larger than size when it did not fit).
DWORD ExpandEnvironmentStrings(LPCSTR source, LPSTR destination, DWORD size);

struct OSVERSIONINFO {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
// The kernel's release numbers ("6.1.0-13-amd64" gives 6, 1, 0); the kernel's name as service text.
BOOL GetVersionEx(OSVERSIONINFO* info);

struct SYSTEM_INFO {
    DWORD dwPageSize;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
};
constexpr DWORD PROCESSOR_INTEL_PENTIUM = 586, PROCESSOR_AMD_X8664 = 8664;
void GetSystemInfo(SYSTEM_INFO* info);

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
};
void GlobalMemoryStatus(MEMORYSTATUS* status);

// Special folders map to the XDG folders: application data to $XDG_CONFIG_HOME, local application
// data to $XDG_DATA_HOME, common application data to the first of $XDG_DATA_DIRS, documents to
// the home folder's "Documents", program files to /opt and common program files to /usr/local/lib.
// With SHGFP_TYPE_CURRENT a folder that does not exist answers S_FALSE (its path is still given).
HRESULT SHGetFolderPath(HWND owner, int csidl, HANDLE token, DWORD flags, LPSTR path);
