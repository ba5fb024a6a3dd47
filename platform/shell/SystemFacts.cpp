/*
 * Answers system queries under their familiar call names from POSIX sources: the password
 * database, gethostname, uname, sysconf, sysinfo and environment variables. GetUserName and
 * GetComputerName share CopyOut's in-and-out size convention. SHGetFolderPath writes the mapped
 * folder before checking that it exists.
 */
#include "platform/shell/SystemFacts.h"

#include "platform/core/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// The size counts the terminator both ways. "host" needs 5, so a size of 4 or a null buffer gets 5
// back with FALSE and nothing written.
BOOL CopyOut(const std::string& text, LPSTR buffer, LPDWORD size)
{
    if (!size)
        return FALSE;
    if (!buffer || *size < text.size() + 1) {
        *size = static_cast<DWORD>(text.size() + 1);
        return FALSE;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    *size = static_cast<DWORD>(text.size() + 1);
    return TRUE;
}

std::string HostName()
{
    char name[256] = {};
    // One byte less than the array is offered and the array starts zeroed, so even a cut-off name
    // stays terminated.
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

std::string SpecialFolder(int csidl)
{
    std::string home = platform::core::UserHomeFolder();
    switch (csidl) {
    case CSIDL_APPDATA:
        return EnvOr("XDG_CONFIG_HOME", home + "/.config");
    case CSIDL_LOCAL_APPDATA:
        return EnvOr("XDG_DATA_HOME", home + "/.local/share");
    case CSIDL_COMMON_APPDATA: {
        std::string dirs = EnvOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
        // Only the first list entry is used: "/usr/local/share:/usr/share" gives /usr/local/share,
        // and a list without ':' is taken whole.
        return dirs.substr(0, dirs.find(':'));
    }
    case CSIDL_PERSONAL:
        return home + "/Documents";
    case CSIDL_DESKTOP:
        return home + "/Desktop";
    case CSIDL_PROGRAM_FILES:
        return "/opt";
    case CSIDL_PROGRAM_FILES_COMMON:
        return "/usr/local/lib";
    default:
        return {};
    }
}

}  // namespace

BOOL GetUserName(LPSTR buffer, LPDWORD size)
{
    passwd* pw = getpwuid(getuid());
    if (!pw || !pw->pw_name)
        return FALSE;
    return CopyOut(pw->pw_name, buffer, size);
}

BOOL GetComputerName(LPSTR buffer, LPDWORD size)
{
    std::string name = HostName();
    return !name.empty() && CopyOut(name, buffer, size);
}

DWORD ExpandEnvironmentStrings(LPCSTR source, LPSTR destination, DWORD size)
{
    std::string text = source ? source : "";
    std::string result;
    for (size_t i = 0; i < text.size();) {
        // A '%' with no later '%', or a "%%" pair, is copied as text. With NOPE and x both unset,
        // "%NOPE%x%" comes out unchanged, because its middle '%' is reused as the next opening.
        size_t close = text[i] == '%' ? text.find('%', i + 1) : std::string::npos;
        if (close == std::string::npos || close == i + 1) {
            result += text[i++];
            continue;
        }
        std::string name = text.substr(i + 1, close - i - 1);
        const char* value = std::getenv(name.c_str());
        if (value)
            result += value;
        else if (name == "USERDOMAIN")
            result += HostName();
        else {
            result += text.substr(i, close - i);  // unknown: the text stays, its closing '%' may open the next
            i = close;
            continue;
        }
        i = close + 1;
    }
    // The needed size is returned either way; the destination is written only when all of it fits,
    // never in part.
    DWORD needed = static_cast<DWORD>(result.size() + 1);
    if (destination && size >= needed)
        std::memcpy(destination, result.c_str(), needed);
    return needed;
}

BOOL GetVersionEx(OSVERSIONINFO* info)
{
    if (!info)
        return FALSE;
    utsname u {};
    if (uname(&u) != 0)
        return FALSE;
    unsigned major = 0, minor = 0, build = 0;
    // Fields that sscanf cannot read stay 0: release "5.15-x" gives 5, 15 and 0.
    std::sscanf(u.release, "%u.%u.%u", &major, &minor, &build);
    info->dwMajorVersion = major;
    info->dwMinorVersion = minor;
    info->dwBuildNumber = build;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::snprintf(info->szCSDVersion, sizeof info->szCSDVersion, "%s", u.sysname);
    return TRUE;
}

void GetSystemInfo(SYSTEM_INFO* info)
{
    if (!info)
        return;
    long pageSize = sysconf(_SC_PAGESIZE);
    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    // A failed sysconf (-1) leaves 4096 and 1 as the values.
    info->dwPageSize = pageSize > 0 ? static_cast<DWORD>(pageSize) : 4096;
    info->dwNumberOfProcessors = processors > 0 ? static_cast<DWORD>(processors) : 1;
#if defined(__x86_64__)
    // The processor type is chosen by the build target, not read at run time.
    info->dwProcessorType = PROCESSOR_AMD_X8664;
#else
    info->dwProcessorType = PROCESSOR_INTEL_PENTIUM;
#endif
}

void GlobalMemoryStatus(MEMORYSTATUS* status)
{
    if (!status)
        return;
    struct sysinfo s {};
    if (sysinfo(&s) != 0) {
        std::memset(status, 0, sizeof *status);
        return;
    }
    SIZE_T unit = s.mem_unit ? s.mem_unit : 1;
    status->dwLength = sizeof *status;
    status->dwTotalPhys = s.totalram * unit;
    // Buffer memory counts as available along with free memory.
    status->dwAvailPhys = (s.freeram + s.bufferram) * unit;
    status->dwTotalPageFile = s.totalswap * unit;
    status->dwAvailPageFile = s.freeswap * unit;
    // Load is the used share in whole percent: 8 GiB total with 2 GiB available gives 100 - 25 =
    // 75.
    status->dwMemoryLoad =
        status->dwTotalPhys ? static_cast<DWORD>(100 - status->dwAvailPhys * 100 / status->dwTotalPhys) : 0;
    // The user part of a 64-bit address space (47 bits); what is free of it is not tracked.
    status->dwTotalVirtual = SIZE_T(1) << 47;
    status->dwAvailVirtual = status->dwTotalVirtual;
}

HRESULT SHGetFolderPath(HWND, int csidl, HANDLE, DWORD flags, LPSTR path)
{
    if (!path)
        return E_INVALIDARG;
    *path = '\0';
    // Only the low byte picks the folder, so higher flag bits are ignored. An unmapped id such as
    // CSIDL_WINDOWS gives E_INVALIDARG with the path left empty.
    std::string folder = SpecialFolder(csidl & 0xFF);
    if (folder.empty())
        return E_INVALIDARG;
    // The buffer is taken to hold 260 bytes, so 259 characters plus the terminator is the most
    // written.
    if (folder.size() >= 260)
        return E_FAIL;
    std::memcpy(path, folder.c_str(), folder.size() + 1);
    struct stat st {};
    // The path is already written, so S_FALSE still hands it back; SHGFP_TYPE_DEFAULT skips the
    // check.
    if (flags == SHGFP_TYPE_CURRENT && !(stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
        return S_FALSE;
    return S_OK;
}
