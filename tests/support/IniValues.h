#pragma once
// One key of an INI file, read or written as the program's private-profile functions do.

#include <string>

namespace trov::test {

// The key's text, empty when the file, section or key is missing.
std::string ReadIniValue(const std::string& path, const char* section, const char* key);
void WriteIniValue(const std::string& path, const char* section, const char* key, const char* value);

} // namespace trov::test
