#pragma once
// A user locale whose decimal separator is ",", for tests of what follows the user's number format.
// Few systems install such a locale, so it is compiled once per test program with localedef into
// a temporary folder; while an object lives, the environment names it (LOCPATH, LC_NUMERIC).

#include <memory>

#include "tests/support/ScopedEnv.h"

namespace trov::test {

class CommaDecimalLocale
{
public:
    CommaDecimalLocale();
    // False when localedef is missing or the locale does not load; the environment is then unchanged.
    bool Ready() const { return m_ready; }

private:
    bool m_ready = false;
    std::unique_ptr<ScopedEnv> m_all, m_path, m_numeric;
};

} // namespace trov::test
