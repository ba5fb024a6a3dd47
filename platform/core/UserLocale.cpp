/*
 * Finds the user's locale from the environment and derives the list separator from its decimal
 * separator, the one GetLocaleInfo query answered.
 */
#include "platform/core/UserLocale.h"

#include <langinfo.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace platform::core {

locale_t NewUserLocale(const char* categoryVariable, int mask)
{
    // The first non-empty variable decides even when newlocale rejects its name; later ones are
    // not tried.
    for (const char* variable : {"LC_ALL", categoryVariable, "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            return newlocale(mask, value, static_cast<locale_t>(0));
    return static_cast<locale_t>(0);
}

}  // namespace platform::core

namespace {

std::string UserDecimalSeparator()
{
    locale_t locale = platform::core::NewUserLocale("LC_NUMERIC", LC_NUMERIC_MASK);
    if (!locale)
        return ".";
    // Copied into a string before freelocale, which would invalidate the pointer nl_langinfo_l
    // returned.
    std::string separator = nl_langinfo_l(RADIXCHAR, locale);
    freelocale(locale);
    return separator;
}

}  // namespace

int GetLocaleInfo(LCID, LCTYPE type, LPSTR data, int size)
{
    if (type != LOCALE_SLIST)
        return 0;
    const char* separator = UserDecimalSeparator() == "," ? ";" : ",";
    int needed = static_cast<int>(std::strlen(separator)) + 1;
    // Size 0 asks for the size: 2 for either separator, one character plus its NUL.
    if (size == 0)
        return needed;
    if (!data || size < needed)
        return 0;
    std::memcpy(data, separator, static_cast<size_t>(needed));
    return needed;
}
