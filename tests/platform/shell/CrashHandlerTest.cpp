/*
 * Checks that a crash handler installed from a CrashPlan turns a hardware fault in a forked child
 * into a report file and a dump file, and that the child still dies by the fault's signal. PlanFor
 * builds the plan in a test folder, the two assembly routines raise the faults, and CrashChild
 * forks, installs the handler, faults and reports the terminating signal. A second test checks how
 * signal and code pairs map to exception codes.
 */
#include "platform/shell/CrashHandler.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TempFolder.h"

using namespace platform::shell;
using trov::test::TempFolder;

namespace {

// The report is built from the pieces in order; a fault's text comes from the entry for its
// exception code, with {code}, {address}, {access} and {target} filled in, and unknownDescription
// is for codes without an entry.
CrashPlan PlanFor(const TempFolder& folder)
{
    CrashPlan plan;
    plan.reportPath = folder / "000000_Error.loe";
    plan.dumpPath = folder / "000000_Error.dmp";
    using Kind = CrashPiece::Kind;
    plan.pieces = {{Kind::Text, "Trov 1.0\r\n"},     {Kind::Description, ""},
                   {Kind::Text, "\r\nError occurred at "}, {Kind::LocalTime, ""},
                   {Kind::Text, "\r\n"},              {Kind::StackTrace, ""}};
    plan.descriptions = {
        {exception_code::kAccessViolation,
         "Exception ACCESS_VIOLATION (0x{code}) at address 0x{address} trying to {access} address 0x{target}."},
        {exception_code::kIntDivideByZero, "Exception INT_DIVIDE_BY_ZERO (0x{code}) at address 0x{address}."}};
    plan.unknownDescription = "Unknown exception.";
    return plan;
}

// The faults are made in assembly so that no sanitizer sees them coming.
[[noreturn]] void WriteToLowAddress()
{
    // Stores 1 at address 16, which the report later shows as 0x00000010; _exit runs only if no
    // fault happened, so CrashChild returns 0 and the signal check fails.
    asm volatile("movl $1, (%0)" ::"r"(static_cast<uintptr_t>(16)) : "memory");
    _exit(0);
}

[[noreturn]] void DivideByZero()
{
    // Clears ecx, sign-extends eax into edx and divides by zero, which arrives as SIGFPE.
    asm volatile("xorl %%ecx, %%ecx\n\tcltd\n\tidivl %%ecx" ::: "eax", "ecx", "edx");
    _exit(0);
}

// Runs fault in a child with the plan installed; gives the signal that ended it (0 when none).
int CrashChild(const CrashPlan& plan, void (*fault)())
{
    pid_t child = fork();
    if (child == 0) {
        // A failed install exits normally, so CrashChild returns 0 and cannot match any expected
        // signal.
        if (!InstallCrashHandler(plan))
            _exit(3);
        fault();
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A normal exit returns 0 whatever its exit status.
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

}  // namespace

#if defined(__x86_64__)
TEST(CrashHandler, FaultingChildLeavesReportAndDumpThenDies)
{
    struct Case {
        void (*fault)();
        int signal;
        const char* description;
    } cases[] = {
        {&WriteToLowAddress, SIGSEGV, "(0xc0000005) at address 0x"},
        {&DivideByZero, SIGFPE, "Exception INT_DIVIDE_BY_ZERO (0xc0000094) at address 0x"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        CrashPlan plan = PlanFor(folder);
        ASSERT_EQ(CrashChild(plan, c.fault), c.signal);
        ASSERT_TRUE(folder.Exists("000000_Error.loe"));
        std::string report = folder.ReadFile("000000_Error.loe");
        // Checks the prefix: the first text piece followed straight by a description starting with
        // "Exception ".
        EXPECT_EQ(report.rfind("Trov 1.0\r\nException ", 0), 0u) << report;
        EXPECT_NE(report.find(c.description), std::string::npos) << report;
        EXPECT_NE(report.find("\r\nError occurred at "), std::string::npos);
        EXPECT_NE(report.find(", 20"), std::string::npos);  // the year of the date line
        EXPECT_NE(report.find("Stack Trace    : 0x"), std::string::npos);
        std::string dump = folder.ReadFile("000000_Error.dmp");
        EXPECT_EQ(dump.rfind("TROVDUMP", 0), 0u);
        // At least 8 + 40 + 8 + 184 = 240 bytes.
        EXPECT_GT(dump.size(), 8u + 5 * 8 + 8 + 23 * 8);  // header, registers and some stack words
    }
    // A separate run checks the filled-in access kind and target for the write at address 16.
    TempFolder folder;
    CrashChild(PlanFor(folder), &WriteToLowAddress);
    EXPECT_NE(folder.ReadFile("000000_Error.loe").find("trying to write address 0x00000010."), std::string::npos);
}
#endif

TEST(CrashHandler, SignalsMapToTheDocumentedCodes)
{
    struct Case {
        int signal, code;
        uint32_t expected;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, exception_code::kAccessViolation},
        {SIGFPE, FPE_INTDIV, exception_code::kIntDivideByZero},
        {SIGFPE, FPE_FLTDIV, exception_code::kFltDivideByZero},
        {SIGFPE, FPE_FLTINV, exception_code::kFltInvalidOperation},
        {SIGILL, ILL_ILLOPC, exception_code::kIllegalInstruction},
        {SIGILL, ILL_PRVOPC, exception_code::kPrivInstruction},
        {SIGBUS, BUS_ADRALN, exception_code::kDatatypeMisalignment},
        {SIGBUS, BUS_OBJERR, exception_code::kInPageError},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExceptionCodeOf(c.signal, c.code), c.expected) << c.signal << "/" << c.code;
}
