#pragma once
// Processor faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL) leave a text report and a raw dump before the
// process ends. Everything the report needs is prepared beforehand in a CrashPlan, and installed
// again whenever it changes (next file names, texts): the handler runs on an alternate stack and
// only formats integers into static buffers and calls open, write and close. Then it restores the
// default action and lets the fault end the process as it would have.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform::shell {

// The system exception codes the faults stand for, as publicly documented.
namespace exception_code {
constexpr uint32_t kAccessViolation = 0xC0000005, kInPageError = 0xC0000006, kIllegalInstruction = 0xC000001D,
                   kArrayBoundsExceeded = 0xC000008C, kFltDenormalOperand = 0xC000008D,
                   kFltDivideByZero = 0xC000008E, kFltInexactResult = 0xC000008F,
                   kFltInvalidOperation = 0xC0000090, kFltOverflow = 0xC0000091, kFltUnderflow = 0xC0000093,
                   kIntDivideByZero = 0xC0000094, kIntOverflow = 0xC0000095, kPrivInstruction = 0xC0000096,
                   kStackOverflow = 0xC00000FD, kDatatypeMisalignment = 0x80000002, kBreakpoint = 0x80000003;
}

// What a fault's report is made of, in order.
struct CrashPiece {
    enum class Kind {
        Text,         // text as given
        Description,  // the description of the fault's code, its placeholders filled (below)
        LocalTime,    // "Tuesday, March 04, 2025 [13:05:09]" at the fault, in the plan's local time
        StackTrace,   // the 32 return addresses of the frame-pointer walk, eight lines of four
    };
    Kind kind;
    std::string text;
};

struct CrashPlan {
    std::string reportPath;  // the text report, replaced when it exists
    std::string dumpPath;    // registers and raw stack words; empty: none
    std::vector<CrashPiece> pieces;
    // Description templates by exception code; "{code}", "{address}" (where the fault happened),
    // "{access}" ("read" or "write") and "{target}" (the address accessed) are filled in, numbers
    // in hexadecimal with at least 8 digits. A code without a template takes unknownDescription.
    std::vector<std::pair<uint32_t, std::string>> descriptions;
    std::string unknownDescription;
    int64_t localTimeOffsetSeconds = 0;  // local time = UTC + this
};

// A fault the program describes itself (an exception it raised and caught, not a signal).
struct CrashFacts {
    uint32_t code = 0;
    uint64_t address = 0;   // where it happened
    uint64_t target = 0;    // the address accessed
    bool write = false;
    uintptr_t framePointer = 0;  // where the stack-trace walk starts; 0: no walk
};
// Writes the plan's report and dump for facts, with the same texts a fault would give.
void WriteCrashFiles(const CrashPlan& plan, const CrashFacts& facts);

// Installs (or refreshes) the plan and the handler of the four signals on an alternate stack.
bool InstallCrashHandler(const CrashPlan& plan);
// Restores the default actions.
void RemoveCrashHandler();

// The exception code of a fault: signal and its si_code.
uint32_t ExceptionCodeOf(int signal, int code);

}  // namespace platform::shell
