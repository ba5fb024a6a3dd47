/*
 * Builds SQLite files for tests from SQL text. CreateSqliteDatabase deletes any earlier file,
 * opens a new one and runs the whole script in one sqlite3_exec call. CreateSensorDatabase feeds
 * it the script that ReadResourceFile loads from the source tree's resources folder. An empty
 * script text is taken to mean the resource is missing.
 */
#include "tests/support/SqliteBuilder.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace trov::test {

bool CreateSqliteDatabase(const std::filesystem::path& file, const std::string& script, std::string* error)
{
    std::error_code ignored;
    // Removing the file first means the script runs on an empty database. A failed removal, such
    // as when there is no file yet, is ignored, and the open that follows reports any real
    // problem.
    std::filesystem::remove(file, ignored);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char* message = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message);
    // The exec message is preferred because it carries the failing statement's error. Without one,
    // as after a failed open, the connection's own message is used. sqlite3_free and sqlite3_close
    // both accept null, so this cleanup runs on every path.
    if (rc != SQLITE_OK && error)
        *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

std::string ReadResourceFile(const std::string& relativePath)
{
    // CTest names the source tree; a test or benchmark run by hand uses the tree it was built from.
    const char* source = std::getenv("TROV_SOURCE_DIR");
    std::filesystem::path tree = source ? std::filesystem::path(source) : std::filesystem::path(TROV_SOURCE_TREE);
    std::ifstream in(tree / "resources" / relativePath, std::ios::binary);
    std::ostringstream text;
    // When the file cannot be opened, nothing is streamed and the result is empty, which callers
    // read as a missing resource.
    text << in.rdbuf();
    return text.str();
}

bool CreateSensorDatabase(const std::string& folder, std::string* error)
{
    std::string script = ReadResourceFile("database/Configs_20800QOR.sql");
    if (script.empty()) {
        if (error)
            *error = "the sensor database script is missing";
        return false;
    }
    return CreateSqliteDatabase(folder + "/Configs_20800QOR.db", script, error);
}

} // namespace trov::test
