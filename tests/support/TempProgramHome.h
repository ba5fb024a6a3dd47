#pragma once
// A temporary program home for one test: TROV_HOME points at a fresh folder, the program-home
// setup has filled it (folders, default files, databases), and everything goes at the end of scope.

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <string_view>

namespace trov::test {

class TempProgramHome
{
public:
    // Throws std::runtime_error with the setup's reason when the home cannot be completed.
    TempProgramHome();

    const std::string& Path() const { return m_folder.Path(); }
    // Path() + "/" + name.
    std::string operator/(std::string_view name) const { return m_folder / name; }
    const TempFolder& Folder() const { return m_folder; }

private:
    TempFolder m_folder;
    ScopedEnv m_env;
};

} // namespace trov::test
