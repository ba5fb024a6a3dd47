/*
 * Builds the plan that the crash handler follows when a fault happens. The plan holds report and
 * dump paths, named "%06d" plus a suffix in the program folder, and an ordered list of pieces.
 * Some pieces are fixed text and others are slots the handler fills in: the fault description and
 * the local time. The fixed text is gathered before any fault: program and user, operating system,
 * processors, memory, and one block per loaded ELF object found through dl_iterate_phdr. The plan
 * also carries the time offset the handler applies, taken when the plan is built.
 */
#include "app/CrashReports.h"

#include "app/CQORGestioneUtility.h"
#include "app/CXExceptionHandler.h"
#include "platform/core/Paths.h"
#include "platform/shell/SystemFacts.h"

#include <link.h>
#include <sys/stat.h>
#include <sys/utsname.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

CString Repeat(const char* text, int times)
{
    CString result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// Seconds east of UTC at the moment the plan is built. A later change of offset, such as a
// daylight-saving switch, is not seen until the plan is rebuilt.
int64_t LocalTimeOffset()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

// Rounds up to whole megabytes: 0 gives 0, 1 byte gives 1, 1048576 gives 1, and 1048577 gives 2.
unsigned Megabytes(uint64_t bytes)
{
    return static_cast<unsigned>((bytes + 1048575) / 1048576);
}

struct LoadedModule {
    std::string path;
    uintptr_t base = 0;
    uint64_t size = 0;
};

// Each entry is one loaded object: its file path, its load address and the span its PT_LOAD
// segments cover.
std::vector<LoadedModule> LoadedModules()
{
    std::vector<LoadedModule> modules;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto& list = *static_cast<std::vector<LoadedModule>*>(data);
            LoadedModule module;
            module.path = info->dlpi_name && *info->dlpi_name ? info->dlpi_name : std::string();
            // An unnamed entry met while the list is still empty is given the executable's path.
            // Later unnamed entries are skipped.
            if (module.path.empty() && list.empty())
                module.path = platform::core::ExecutablePath();
            if (module.path.empty())
                return 0;  // the kernel's own helper object has no file
            uint64_t low = UINT64_MAX, high = 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& header = info->dlpi_phdr[i];
                if (header.p_type != PT_LOAD)
                    continue;
                low = std::min<uint64_t>(low, header.p_vaddr);
                high = std::max<uint64_t>(high, header.p_vaddr + header.p_memsz);
            }
            // Base is the load bias plus the lowest segment address. Size runs from the lowest
            // start to the highest end. Segments at 0x0–0x1200 and 0x2000–0x2400 give size 0x2400.
            // Without any PT_LOAD segment, base is the bias alone and size is 0.
            module.base = info->dlpi_addr + (low == UINT64_MAX ? 0 : low);
            module.size = high > low ? high - low : 0;
            list.push_back(module);
            return 0;
        },
        &modules);
    return modules;
}

// "%d/%d/%d %02d:%02d:%02d" of the file's last write in local time, the seconds even.
CString FileTimeText(time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    CString text;
    text.Format("%d/%d/%d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900, local.tm_hour,
                local.tm_min, local.tm_sec & ~1);
    return text;
}

}  // namespace

CString CrashReportPath(const CString& suffix, int number)
{
    CString name;
    // Number 42 gives "000042" before the suffix. Numbers above 999999 simply print wider.
    name.Format("%06d", number);
    return GetPathInExeFolder(name + suffix);
}

CString CrashSystemText()
{
    CString text, line;
    char user[198] = {};
    DWORD userSize = sizeof user;
    std::string program = platform::core::ExecutablePath();
    // Long executable paths are cut to 517 characters before formatting.
    if (program.size() > 517)
        program.resize(517);
    line.Format("%s, run by %s.\r\n", program.empty() ? "Unknown" : program.c_str(),
                GetUserName(user, &userSize) ? user : "Unknown");
    text += line;

    OSVERSIONINFO version{};
    version.dwOSVersionInfoSize = sizeof version;
    utsname system{};
    const char* systemName = uname(&system) == 0 ? system.sysname : "Unknown";
    // If the version query fails, the line shows zeros, "(0.0.0)".
    if (!GetVersionEx(&version))
        version = OSVERSIONINFO{};
    line.Format("Operating system:  %s (%u.%u.%u).\r\n", systemName, version.dwMajorVersion, version.dwMinorVersion,
                version.dwBuildNumber & 0xFFFF);
    text += line;

    SYSTEM_INFO processors{};
    GetSystemInfo(&processors);
    line.Format("%d processor(s), type %d.\r\n", static_cast<int>(processors.dwNumberOfProcessors),
                static_cast<int>(processors.dwProcessorType));
    text += line;

    MEMORYSTATUS memory{};
    memory.dwLength = sizeof memory;
    GlobalMemoryStatus(&memory);
    line.Format("%d%% memory in use.\r\n", static_cast<int>(memory.dwMemoryLoad));
    text += line;
    // Each amount is printed with its own format after rounding up to megabytes.
    const std::pair<const char*, uint64_t> amounts[] = {
        {"%d MBytes physical memory.\r\n", memory.dwTotalPhys},
        {"%d MBytes physical memory free.\r\n", memory.dwAvailPhys},
        {"%d MBytes paging file.\r\n", memory.dwTotalPageFile},
        {"%d MBytes paging file free.\r\n", memory.dwAvailPageFile},
        {"%d MBytes user address space.\r\n", memory.dwTotalVirtual},
        {"%d MBytes user address space free.\r\n", memory.dwAvailVirtual},
    };
    for (const auto& [format, bytes] : amounts) {
        line.Format(format, static_cast<int>(Megabytes(bytes)));
        text += line;
    }
    return text;
}

CString CrashModuleListText()
{
    CString text, line;
    int number = 0;
    for (const LoadedModule& module : LoadedModules()) {
        line.Format("Module %d\r\n%s\r\n", ++number, module.path.c_str());
        text += line;
        line.Format("Image Base: 0x%08llx  Image Size: 0x%08llx\r\n", static_cast<unsigned long long>(module.base),
                    static_cast<unsigned long long>(module.size));
        text += line;
        // ELF objects carry neither a checksum nor a link time stamp.
        text += "Checksum:   0x00000000  Time Stamp: 0x00000000\r\n";
        // If the object's file cannot be stat'ed, the block shows size 0 and an empty time.
        struct stat facts {};
        bool known = stat(module.path.c_str(), &facts) == 0;
        line.Format("File Size:  %-10lld  File Time:  %s\r\n", known ? static_cast<long long>(facts.st_size) : 0LL,
                    known ? FileTimeText(facts.st_mtime).GetString() : "");
        text += line;
        text += "Version Information:\r\n   Company:    \r\n   Product:    \r\n   FileDesc:   \r\n"
                "   FileVer:    0.0.0.0\r\n   ProdVer:    0.0.0.0\r\n\r\n";
    }
    return text;
}

platform::shell::CrashPlan BuildCrashPlan(const CrashReportNames& names, int number)
{
    using Piece = platform::shell::CrashPiece;
    platform::shell::CrashPlan plan;
    plan.reportPath = CrashReportPath(names.reportSuffix, number).str();
    plan.dumpPath = CrashReportPath(names.dumpSuffix, number).str();
    // Order matters to the handler: name and version followed by five line ends, the description
    // slot, seven line ends and "Error occurred at ", the time slot, then the system text and the
    // module list.
    plan.pieces = {
        {Piece::Kind::Text, (names.appName + names.versionText + "\r\n" + Repeat("\r\n", 4)).str()},
        {Piece::Kind::Description, {}},
        {Piece::Kind::Text, Repeat("\r\n", 7).str() + "Error occurred at "},
        {Piece::Kind::LocalTime, {}},
        {Piece::Kind::Text, ("\r\n" + CrashSystemText() + "\r\n" + "\r\n" + CrashModuleListText() + "\r\n").str()},
    };
    plan.descriptions = CXExceptionHandler::DescriptionTemplates();
    plan.unknownDescription = "Unknown exception.";
    plan.localTimeOffsetSeconds = LocalTimeOffset();
    return plan;
}
