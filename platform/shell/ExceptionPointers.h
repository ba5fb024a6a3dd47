#pragma once
// The records that describe a processor fault to its handler, in the published layouts' names:
// the exception record (code, flags, address, the access kind and address of an access
// violation) and the registers the stack walk starts from.

#include <cstdint>

#include "platform/core/Types.h"

constexpr DWORD EXCEPTION_NONCONTINUABLE = 0x1;
constexpr DWORD EXCEPTION_MAXIMUM_PARAMETERS = 15;

struct EXCEPTION_RECORD {
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    EXCEPTION_RECORD* ExceptionRecord;
    void* ExceptionAddress;
    DWORD NumberParameters;
    // Access violations: [0] is 0 for a read, 1 for a write; [1] the address accessed.
    uintptr_t ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
};

struct CONTEXT {
    uintptr_t StackPointer;
    uintptr_t FramePointer;
    uintptr_t InstructionPointer;
};

struct EXCEPTION_POINTERS {
    EXCEPTION_RECORD* ExceptionRecord;
    CONTEXT* ContextRecord;
};
