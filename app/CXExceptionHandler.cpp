/*
 * Turns a processor fault's code and records into readable text, crash-handler facts and a list of
 * return addresses. DescriptionText searches kDescriptions in order. Description and
 * DescriptionTemplates build the same "Exception … at address …" sentence from that table, so the
 * text reported here matches what the crash handler fills in. FaultAddress, Facts and Description
 * read the same exception record, and each read checks the pointers for null first. WalkStack
 * fills m_returnAddresses separately, so it has to run before those addresses are read.
 */
#include "app/CXExceptionHandler.h"

#include "platform/shell/CrashHandler.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sys/uio.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CXExceptionHandler, CException)

namespace {

struct CodeText {
    uint32_t code;
    const char* text;
};

const CodeText kDescriptions[] = {
    {0x80000001, "EXCEPTION_GUARD_PAGE"},
    {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT: The thread tried to read or write data that is misaligned on "
                 "hardware that does not provide alignment. For example, 16-bit values must be aligned on 2-byte "
                 "boundaries; 32-bit values on 4-byte boundaries, and so on."},
    {0x80000003, "EXCEPTION_BREAKPOINT: A breakpoint was encountered."},
    {0x80000004, "EXCEPTION_SINGLE_STEP: A trace trap or other single-instruction mechanism signaled that one "
                 "instruction has been executed."},
    {0xC0000005, "EXCEPTION_ACCESS_VIOLATION: The thread tried to read from or write to a virtual address for which "
                 "it does not have the appropriate access."},
    {0xC0000006, "EXCEPTION_IN_PAGE_ERROR: The thread tried to access a page that was not present, and the system "
                 "was unable to load the page. For example, this exception might occur if a network connection is "
                 "lost while running a program over the network."},
    {0xC0000008, "EXCEPTION_INVALID_HANDLE"},
    {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION: The thread tried to execute an invalid instruction."},
    {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION: The thread tried to continue execution after a "
                 "noncontinuable exception occurred."},
    {0xC0000026, "EXCEPTION_INVALID_DISPOSITION: An exception handler returned an invalid disposition to the "
                 "exception dispatcher. Programmers using a high-level language such as C should never encounter "
                 "this exception."},
    {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED: The thread tried to access an array element that is out of "
                 "bounds and the underlying hardware supports bounds checking."},
    {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND: One of the operands in a floating-point operation is denormal. A "
                 "denormal value is one that is too small to represent as a standard floating-point value."},
    {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO: The thread tried to divide a floating-point value by a "
                 "floating-point divisor of zero."},
    {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT: The result of a floating-point operation cannot be represented "
                 "exactly as a decimal fraction."},
    {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION: This exception represents any floating-point exception not "
                 "included in this list."},
    {0xC0000091, "EXCEPTION_FLT_OVERFLOW: The exponent of a floating-point operation is greater than the magnitude "
                 "allowed by the corresponding type."},
    {0xC0000092, "EXCEPTION_FLT_STACK_CHECK: The stack overflowed or underflowed as the result of a floating-point "
                 "operation."},
    {0xC0000093, "EXCEPTION_FLT_UNDERFLOW: The exponent of a floating-point operation is less than the magnitude "
                 "allowed by the corresponding type."},
    {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO: The thread tried to divide an integer value by an integer divisor "
                 "of zero."},
    {0xC0000095, "EXCEPTION_INT_OVERFLOW: The result of an integer operation caused a carry out of the most "
                 "significant bit of the result."},
    {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION: The thread tried to execute an instruction whose operation is not "
                 "allowed in the current machine mode."},
    {0xC00000FD, "EXCEPTION_STACK_OVERFLOW: The thread used up its stack."},
};

constexpr uint32_t kAccessViolation = 0xC0000005;

// Reads a word of our own memory without faulting: a frame the walk cannot read stops it.
bool ReadOwnWord(uintptr_t address, uintptr_t& value)
{
    // process_vm_readv on the program's own pid returns an error for an unreadable address instead
    // of raising a fault, so a damaged frame chain cannot fault the walk itself.
    iovec local{&value, sizeof value};
    iovec remote{reinterpret_cast<void*>(address), sizeof value};
    return address != 0 && process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == sizeof value;
}

}  // namespace

CXExceptionHandler::CXExceptionHandler(uint32_t code, EXCEPTION_POINTERS* pointers) : m_code(code), m_pointers(pointers)
{}

CXExceptionHandler::CXExceptionHandler(const CXExceptionHandler& other) :
    CException(other.m_bAutoDelete), m_code(other.m_code), m_pointers(other.m_pointers)
{}

const char* CXExceptionHandler::DescriptionText(uint32_t code)
{
    // A linear scan; an unlisted code gives null, and Description turns that into "Unknown
    // exception.".
    for (const CodeText& entry : kDescriptions)
        if (entry.code == code)
            return entry.text;
    return nullptr;
}

uint64_t CXExceptionHandler::FaultAddress() const
{
    if (!m_pointers || !m_pointers->ExceptionRecord)
        return 0;
    return reinterpret_cast<uintptr_t>(m_pointers->ExceptionRecord->ExceptionAddress);
}

CString CXExceptionHandler::Description() const
{
    const char* text = DescriptionText(m_code);
    // An unknown code gets only the fixed text, with no code or address.
    if (!text)
        return CString("Unknown exception.");
    CString description;
    const EXCEPTION_RECORD* record = m_pointers ? m_pointers->ExceptionRecord : nullptr;
    if (m_code == kAccessViolation) {
        // Any non-zero first information word counts as a write. Without a record, the access
        // reads as "read" at target 0.
        bool write = record && record->ExceptionInformation[0] != 0;
        uint64_t target = record ? record->ExceptionInformation[1] : 0;
        description.Format("Exception %s (0x%.8x) at address 0x%.8" PRIx64 " trying to %s address 0x%.8" PRIx64 ".",
                           text, m_code, FaultAddress(), write ? "write" : "read", target);
    } else {
        description.Format("Exception %s (0x%.8x) at address 0x%.8" PRIx64 ".", text, m_code, FaultAddress());
    }
    return description;
}

std::vector<std::pair<uint32_t, std::string>> CXExceptionHandler::DescriptionTemplates()
{
    std::vector<std::pair<uint32_t, std::string>> templates;
    for (const CodeText& entry : kDescriptions) {
        // The placeholders follow the same order as Description's format, so a template filled in
        // at the fault gives the same sentence as Description.
        std::string text = std::string("Exception ") + entry.text + " (0x{code}) at address 0x{address}";
        if (entry.code == kAccessViolation)
            text += " trying to {access} address 0x{target}";
        templates.emplace_back(entry.code, text + ".");
    }
    return templates;
}

platform::shell::CrashFacts CXExceptionHandler::Facts() const
{
    platform::shell::CrashFacts facts;
    facts.code = m_code;
    facts.address = FaultAddress();
    // Without a record, write and target keep CrashFacts's own defaults.
    if (const EXCEPTION_RECORD* record = m_pointers ? m_pointers->ExceptionRecord : nullptr) {
        facts.write = record->ExceptionInformation[0] != 0;
        facts.target = record->ExceptionInformation[1];
    }
    if (m_pointers && m_pointers->ContextRecord)
        facts.framePointer = m_pointers->ContextRecord->FramePointer;
    return facts;
}

BOOL CXExceptionHandler::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    CString description = Description();
    // The help context is cleared before this check, so a caller sees 0 even when no buffer is
    // given.
    if (!error || maxError == 0)
        return FALSE;
    // The text plus its terminator must fit. With maxError 10, a 9-character description is copied
    // and a 10-character one leaves an empty buffer and FALSE.
    if (static_cast<UINT>(description.GetLength()) < maxError) {
        std::memcpy(error, description.GetString(), static_cast<size_t>(description.GetLength()) + 1);
        return TRUE;
    }
    error[0] = '\0';
    return FALSE;
}

int CXExceptionHandler::ReportError(UINT type, UINT)
{
    return platform::core::ReportMessage(Description(), type);
}

BOOL CXExceptionHandler::IsContinuable() const
{
    // Missing pointers or a missing record count as continuable; only a flags value of exactly 1
    // stops it.
    return !(m_pointers && m_pointers->ExceptionRecord && m_pointers->ExceptionRecord->ExceptionFlags == 1);
}

void CXExceptionHandler::WalkStack()
{
    // Without a context the frame is 0, and ReadOwnWord rejects address 0, so all 32 entries end
    // up 0.
    uintptr_t frame = m_pointers && m_pointers->ContextRecord ? m_pointers->ContextRecord->FramePointer : 0;
    for (uintptr_t& entry : m_returnAddresses) {
        entry = 0;
        uintptr_t saved = 0, returnAddress = 0;
        // Each frame is read as two words: the caller's saved frame pointer at the frame address,
        // then the return address one word above it.
        if (!ReadOwnWord(frame, saved) || saved == 0 || !ReadOwnWord(frame + sizeof(uintptr_t), returnAddress))
            continue;
        entry = returnAddress;
        frame = saved;
    }
}
