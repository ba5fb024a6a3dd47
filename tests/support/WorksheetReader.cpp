/*
 * Runs a small Python script with xlrd on the file and returns everything it prints, error
 * messages included.
 */
#include "tests/support/WorksheetReader.h"

#include <cstdio>

namespace trov::test {

std::string ReadWorksheet(const std::string& path)
{
    // The script opens the workbook with cp1252 text. It prints the BIFF version and the first
    // sheet's row and column counts, then one line per non-empty cell. The path is passed as the
    // script's first argument.
    const std::string command = "/usr/bin/python3 -c \"import sys, xlrd\n"
                                "book = xlrd.open_workbook(sys.argv[1], encoding_override='cp1252')\n"
                                "s = book.sheet_by_index(0)\n"
                                "print(book.biff_version, s.nrows, s.ncols)\n"
                                "for r in range(s.nrows):\n"
                                "    for c in range(s.ncols):\n"
                                "        if s.cell_type(r, c) != xlrd.XL_CELL_EMPTY:\n"
                                "            print(r, c, repr(s.cell_value(r, c)))\n"
                                "\" '" +
                                path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "python3 could not be started";
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    // The exit status is not checked; when the reader fails, its messages come back through 2>&1
    // as the returned text.
    pclose(pipe);
    return output;
}

} // namespace trov::test
