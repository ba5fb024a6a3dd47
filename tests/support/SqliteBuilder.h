#pragma once
// Builds SQLite database files for tests: a script of our own SQL run on a new file.

#include <filesystem>
#include <string>

namespace trov::test {

// Creates (or replaces) the database file and runs the script on it; false with a message on error.
bool CreateSqliteDatabase(const std::filesystem::path& file, const std::string& script, std::string* error = nullptr);

// The text of a file of the source tree's resources/ folder (empty when missing).
std::string ReadResourceFile(const std::string& relativePath);

// Creates the sensor database "Configs_20800QOR.db" in the folder from the program's own script.
bool CreateSensorDatabase(const std::string& folder, std::string* error = nullptr);

} // namespace trov::test
