/*
 * Keeps a per-thread last error code and turns operating-system error numbers into their strerror
 * text, with FormatMessage as a narrow wrapper that adds CR LF.
 */
#include "platform/core/SystemErrors.h"

#include <cerrno>
#include <cstring>

namespace {
thread_local DWORD t_lastError = 0;
}

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD code)
{
    t_lastError = code;
}

DWORD FormatMessage(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer, DWORD size, va_list*)
{
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) || !buffer)
        return 0;
    const CString text = platform::core::SystemErrorText(messageId) + "\r\n";
    const DWORD length = static_cast<DWORD>(text.GetLength());
    // The buffer must hold the text, its CR LF and the NUL: a 10-character message needs size 13.
    if (length + 1 > size)
        return 0;
    std::memcpy(buffer, text.GetString(), length + 1);
    return length;
}

namespace platform::core {

CString SystemErrorText(DWORD code)
{
    char text[256] = {};
    // The GNU strerror_r returns the text, which may not be the buffer.
    const char* message = strerror_r(static_cast<int>(code), text, sizeof text);
    return CString(message ? message : "");
}

BOOL KeepLastError(bool ok)
{
    if (!ok)
        SetLastError(static_cast<DWORD>(errno != 0 ? errno : EINVAL));
    return ok ? TRUE : FALSE;
}

} // namespace platform::core
