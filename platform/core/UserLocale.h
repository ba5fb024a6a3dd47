#pragma once
// The user's locale for one category, as the environment names it (LC_ALL, then the category's own
// variable, then LANG), for the few facts glibc keeps per locale (paper size, first weekday).

#include <locale.h>

namespace platform::core {

// A locale for `mask` (e.g. LC_TIME_MASK) named by LC_ALL, `categoryVariable` or LANG; null when
// none is set or glibc does not know the name. The caller frees it with freelocale.
locale_t NewUserLocale(const char* categoryVariable, int mask);

}  // namespace platform::core
