#include "tests/support/SqliteBuilder.h"

#include <sqlite3.h>

namespace trov::test {

bool CreateSqliteDatabase(const std::filesystem::path& file, const std::string& script, std::string* error)
{
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char* message = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK && error)
        *error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

} // namespace trov::test
