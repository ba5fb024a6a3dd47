#pragma once
// The user's locale for one category, as the environment names it (LC_ALL, then the category's own
// variable, then LANG), for the few facts glibc keeps per locale (paper size, first weekday, the
// decimal separator).

#include <locale.h>

#include "platform/core/Types.h"

namespace platform::core {

// A locale for `mask` (e.g. LC_TIME_MASK) named by LC_ALL, `categoryVariable` or LANG; null when
// none is set or glibc does not know the name. The caller frees it with freelocale.
locale_t NewUserLocale(const char* categoryVariable, int mask);

}  // namespace platform::core

using LCID = DWORD;
using LCTYPE = DWORD;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCTYPE LOCALE_SLIST = 0x000C;

// Only the list separator is known: ";" where the user's decimal separator is ",", else ",", so
// that a list of numbers stays readable. Copies it with its terminator and returns the characters
// written; with size 0, the size needed; 0 for another type or a buffer too small.
int GetLocaleInfo(LCID locale, LCTYPE type, LPSTR data, int size);
