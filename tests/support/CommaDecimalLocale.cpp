/*
 * Compiles a comma-decimal numeric locale once per test program into a temporary folder, then, per
 * object, points LOCPATH and LC_NUMERIC at it with LC_ALL held at null. The constructor keeps
 * these environment changes only when newlocale can load the locale through them.
 */
#include "tests/support/CommaDecimalLocale.h"

#include <locale.h>

#include <cstdlib>
#include <string>

#include "tests/support/TempFolder.h"

namespace trov::test {

namespace {

constexpr const char* kLocaleName = "xx_XX.UTF-8";

// Only the numeric category is defined; localedef fills the others in (-c).
constexpr const char* kLocaleSource = "LC_NUMERIC\n"
                                      "decimal_point \",\"\n"
                                      "thousands_sep \".\"\n"
                                      "grouping 3;3\n"
                                      "END LC_NUMERIC\n";

// The compiled locale's folder, made at the first use; empty when it could not be made.
const std::string& CompiledFolder()
{
    // Declared before path so it is built first; being static, the folder and the compiled locale
    // last until the program ends.
    static TempFolder folder;
    static const std::string path = [] {
        folder.WriteFile("comma.src", kLocaleSource);
        std::string command = "localedef -c -i '" + folder / "comma.src" + "' -f UTF-8 '" + folder / kLocaleName +
                              "' >/dev/null 2>&1";
        std::system(command.c_str());
        // Success is judged by the compiled LC_NUMERIC file, since localedef's exit status is
        // ignored.
        return folder.Exists(std::string(kLocaleName) + "/LC_NUMERIC") ? folder.Path() : std::string();
    }();
    return path;
}

} // namespace

CommaDecimalLocale::CommaDecimalLocale()
{
    const std::string& folder = CompiledFolder();
    if (folder.empty())
        return;
    // LC_ALL would override LC_NUMERIC, so it is held at null first.
    m_all = std::make_unique<ScopedEnv>("LC_ALL", nullptr);
    m_path = std::make_unique<ScopedEnv>("LOCPATH", folder.c_str());
    m_numeric = std::make_unique<ScopedEnv>("LC_NUMERIC", kLocaleName);
    locale_t probe = newlocale(LC_NUMERIC_MASK, kLocaleName, static_cast<locale_t>(0));
    m_ready = probe != static_cast<locale_t>(0);
    if (probe)
        freelocale(probe);
    if (!m_ready)
        m_numeric.reset(), m_path.reset(), m_all.reset();
}

} // namespace trov::test
