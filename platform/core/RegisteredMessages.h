#pragma once
// Registered window-message names. A name gets a number from 0xC000 up the first time it is
// registered; names that differ only in case share it. Usable during static initialisation.
// Numbers are local to the process: only the names mean the same thing in another process.

#include "platform/core/Types.h"

// 0 for a null or empty name, or when the range is used up.
UINT RegisterWindowMessage(LPCTSTR name);
#define RegisterWindowMessageA RegisterWindowMessage

namespace platform::core {
// The name registered under a number; null when there is none.
LPCTSTR RegisteredMessageName(UINT message);
} // namespace platform::core
