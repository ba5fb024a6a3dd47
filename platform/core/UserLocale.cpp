#include "platform/core/UserLocale.h"

#include <cstdlib>
#include <initializer_list>

namespace platform::core {

locale_t NewUserLocale(const char* categoryVariable, int mask)
{
    for (const char* variable : {"LC_ALL", categoryVariable, "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            return newlocale(mask, value, static_cast<locale_t>(0));
    return static_cast<locale_t>(0);
}

}  // namespace platform::core
