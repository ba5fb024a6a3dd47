/*
 * Thin wrappers over the program's private-profile functions, so tests read and write INI keys as
 * the program does.
 */
#include "tests/support/IniValues.h"

#include "platform/core/PrivateProfile.h"

namespace trov::test {

std::string ReadIniValue(const std::string& path, const char* section, const char* key)
{
    char buffer[256] = {};
    // The empty default makes a missing key read as empty.
    GetPrivateProfileString(section, key, "", buffer, sizeof buffer, path.c_str());
    return buffer;
}

void WriteIniValue(const std::string& path, const char* section, const char* key, const char* value)
{
    WritePrivateProfileString(section, key, value, path.c_str());
}

} // namespace trov::test
