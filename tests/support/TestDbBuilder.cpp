/*
 * Database helpers for tests. CreateTestDatabase runs the program's creation script, plus any
 * extra SQL, on a new file through CreateSqliteDatabase. SqliteClientQuery runs one SQL text
 * through the sqlite3 command-line client in a shell pipe and returns what it prints.
 * FillTestDatabase packs an open connection's database until inserts fail. ShellQuoted makes the
 * file name and the SQL pass to the shell as single arguments.
 */
#include "tests/support/TestDbBuilder.h"

#include "platform/db/CDatabase.h"
#include "tests/support/SqliteBuilder.h"

#include <cstdio>
#include <stdexcept>

namespace trov::test {

namespace {

// Wraps the text in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen). For example, it's becomes 'it'\''s'.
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
    // The newline keeps the extra SQL off the script's last line.
    return CreateSqliteDatabase(folder + "/DrkTest_DB_200run.db", script + "\n" + extraSql, error);
}

std::string SqliteClientQuery(const std::string& file, const std::string& sql)
{
    // A reader beside a running program waits out its writes, as the program's own connection does.
    std::string command =
        "sqlite3 -batch -cmd '.timeout 10000' " + ShellQuoted(file) + " " + ShellQuoted(sql) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot start sqlite3");
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    // pclose gives the client's exit status; any non-zero status, or a failed wait, throws with
    // everything the client printed.
    if (pclose(pipe) != 0)
        throw std::runtime_error("sqlite3 failed: " + output);
    // Every trailing newline is stripped, so a one-row result compares equal to its bare value.
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

void FillTestDatabase(CDatabase& database)
{
    database.ExecuteSQL("PRAGMA max_page_count = 1");  // held at the file's present size
    int code = -1;
    // Ever smaller rows, with keys spread over every index, fill the last free bytes.
    for (int size : {2000, 200, 20, 1}) {
        // Each size loops until an insert throws, then moves to the next smaller size. code counts
        // down from -1 across all sizes, and also steps on the failed insert, so each row gets a
        // distinct negative key.
        for (bool room = true; room; --code) {
            char sql[400];
            // The randomblob lengths are in bytes, and hex() doubles them. For size 2000, the
            // comment gets 4000 characters and each name gets 101 bytes, which is 202 characters.
            std::snprintf(sql, sizeof sql,
                          "INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_FILE, PATH_FILE, COMMENTO, CODICE_PISTA, "
                          "CODICE_CAMPIONATO) VALUES (%d, hex(randomblob(%d)), hex(randomblob(%d)), "
                          "hex(randomblob(%d)), %d, %d)",
                          code, size / 20 + 1, size / 20 + 1, size, code, code);
            try {
                database.ExecuteSQL(sql);
            } catch (CDBException* e) {
                e->Delete();
                room = false;
            }
        }
    }
}

} // namespace trov::test
