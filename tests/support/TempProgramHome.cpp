/*
 * Member order matters here: m_folder is built before m_env points TROV_HOME at its path, and only
 * then does SetUpProgramHome fill the folder.
 */
#include "tests/support/TempProgramHome.h"

#include "app/ProgramHomeSetup.h"

#include <stdexcept>

namespace trov::test {

TempProgramHome::TempProgramHome() : m_env("TROV_HOME", m_folder.Path().c_str())
{
    CString error;
    if (!SetUpProgramHome(&error))
        throw std::runtime_error(error.GetString());
}

} // namespace trov::test
