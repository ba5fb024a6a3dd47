#include "tests/support/TestDbBuilder.h"

#include "tests/support/SqliteBuilder.h"

#include <cstdio>
#include <stdexcept>

namespace trov::test {

namespace {

std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

bool CreateTestDatabase(const std::string& folder, const std::string& extraSql, std::string* error)
{
    std::string script = ReadResourceFile("database/DrkTest_DB_200run.sql");
    if (script.empty()) {
        if (error)
            *error = "the test database's creation script is missing";
        return false;
    }
    return CreateSqliteDatabase(folder + "/DrkTest_DB_200run.db", script + "\n" + extraSql, error);
}

std::string SqliteClientQuery(const std::string& file, const std::string& sql)
{
    std::string command = "sqlite3 -batch " + ShellQuoted(file) + " " + ShellQuoted(sql) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot start sqlite3");
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    if (pclose(pipe) != 0)
        throw std::runtime_error("sqlite3 failed: " + output);
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

} // namespace trov::test
