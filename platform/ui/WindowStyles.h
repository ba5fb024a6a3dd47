#pragma once
// Window and control style constants (DWORD) in the global namespace, made from the one list in
// StyleNames.def so that the resource compiler and the code read the same values.

#include "platform/core/Types.h"

#define TROV_STYLE(name, value) inline constexpr DWORD name = value;
#include "platform/ui/StyleNames.def"
#undef TROV_STYLE
