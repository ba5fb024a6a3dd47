#pragma once
// The calling thread's last error code, set by the file functions when they fail, and the
// system's own text for a code. Codes are the operating system's error numbers.

#include "platform/core/CString.h"
#include "platform/core/Types.h"

#include <cstdarg>

constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;

DWORD GetLastError();
void SetLastError(DWORD code);

// Only FORMAT_MESSAGE_FROM_SYSTEM: the system's text for the code, ended with a line break, into
// buffer (at most size characters with its NUL). FORMAT_MESSAGE_ALLOCATE_BUFFER is not offered.
// Returns the characters written, 0 when nothing was (the buffer too small or no such flag).
DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                    va_list* arguments);

namespace platform::core {
// The system's text for a code, without a line break.
CString SystemErrorText(DWORD code);
// Sets the last error from errno when ok is false; returns ok as a BOOL.
BOOL KeepLastError(bool ok);
} // namespace platform::core
