#pragma once
// Reading the program's ODBC-style connection strings.

#include "platform/core/CString.h"

#include <string>

namespace platform::db {

// The value of a key (compared without case) in "KEY=value;KEY=value", or empty.
std::string ConnectStringValue(const std::string& connect, const std::string& key);
// The database file: DBQ, else the DBQ of the file DSN; '\' read as '/', ".mdb" as ".db".
CString ResolveDatabasePath(const std::string& connect);

} // namespace platform::db
