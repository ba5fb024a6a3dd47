#pragma once
// A processor fault as an exception of the class library: the system's exception code, the fault's
// records and the return addresses of a frame-pointer walk. Created on the heap and deleted by
// whoever handles it. A fault caught by the signal handler never becomes one here (the process
// ends after its report); the program may raise one itself, and the application writes the same
// report for it.

#include "platform/core/Exceptions.h"
#include "platform/shell/CrashHandler.h"
#include "platform/shell/ExceptionPointers.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CXExceptionHandler : public CException
{
    DECLARE_DYNAMIC(CXExceptionHandler)
public:
    static constexpr int kReturnAddresses = 32;

    CXExceptionHandler(uint32_t code, EXCEPTION_POINTERS* pointers);
    CXExceptionHandler(const CXExceptionHandler& other);
    ~CXExceptionHandler() override = default;

    // The description of the fault; FALSE (and an empty buffer) when it does not fit.
    BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) const override;
    int ReportError(UINT type = 0, UINT messageId = 0) override;

    // "Exception <text> (0x<code>) at address 0x<address>." (access violations add the access).
    CString Description() const;
    // Whether the program may go on after the fault (its record's flags are not 1).
    BOOL IsContinuable() const;
    // Fills the return addresses by walking the frame-pointer chain from the context's frame
    // pointer: a frame that cannot be read, or a saved frame pointer of 0, gives 0 there.
    void WalkStack();

    // The description text of a code ("Unknown exception." for codes without one), without the
    // code and address around it.
    static const char* DescriptionText(uint32_t code);
    // The descriptions as templates of the crash handler ("{code}", "{address}", "{access}",
    // "{target}" filled in at the fault).
    static std::vector<std::pair<uint32_t, std::string>> DescriptionTemplates();
    // What the crash handler writes for this exception.
    platform::shell::CrashFacts Facts() const;

    uint32_t m_code;
    EXCEPTION_POINTERS* m_pointers;
    uintptr_t m_returnAddresses[kReturnAddresses] = {};  // whole machine addresses

private:
    uint64_t FaultAddress() const;
};
