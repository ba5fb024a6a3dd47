#pragma once
// Test databases for tests and benchmarks, and a look at a database file through the sqlite3
// command-line client (an outside reader of what the program wrote).

#include <string>

class CDatabase;

namespace trov::test {

// Creates "<folder>/DrkTest_DB_200run.db" from the program's own creation script, then runs
// extraSql on it (e.g. columns of later schema levels); false with a message on error.
bool CreateTestDatabase(const std::string& folder, const std::string& extraSql = "", std::string* error = nullptr);

// The output of the sqlite3 client for one SQL text on the file ("list" mode, '|' between
// columns, one row a line, no trailing newline), waiting up to 10 s while another connection
// writes; throws std::runtime_error when it fails.
std::string SqliteClientQuery(const std::string& file, const std::string& sql);

// Makes the test database of an open connection full, as a full disk does: it may not grow (its
// page limit becomes its size) and the tests table takes rows (negative codes, no file) until
// none fits, so that the connection's next write of a test fails with "database or disk is full".
void FillTestDatabase(CDatabase& database);

} // namespace trov::test
