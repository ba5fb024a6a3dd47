#pragma once
// Reads a worksheet file back through an outside reader (python3-xlrd): the BIFF version, the row
// and column counts, then one line per non-empty cell ("row column repr(value)"), text taken as
// Windows-1252. On failure, the reader's own messages.

#include <string>

namespace trov::test {

std::string ReadWorksheet(const std::string& path);

} // namespace trov::test
