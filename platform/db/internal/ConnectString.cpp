/*
 * Finds the database file named by a connection string. ConnectStringValue splits the string on
 * ';' and matches keys without case. ResolveDatabasePath takes DBQ directly, or else the DBQ
 * inside the file DSN named by FILEDSN, and then rewrites the separators and extension.
 */
#include "platform/db/internal/ConnectString.h"

#include "platform/core/PrivateProfile.h"

#include <algorithm>
#include <cctype>

namespace platform::db {
namespace {

std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The DBQ key of the [ODBC] section of a file DSN (an INI file).
std::string FileDsnDatabase(const std::string& dsnPath)
{
    char value[1024] = "";
    // The empty default stands for a missing key, which ResolveDatabasePath treats as no path.
    GetPrivateProfileString("ODBC", "DBQ", "", value, sizeof value, dsnPath.c_str());
    return value;
}

std::string NormalisedPath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    // Only a final ".mdb", in any case, is renamed: "C:\Data\App.MDB" becomes "C:/Data/App.db".
    if (path.size() >= 4 && EqualNoCase(path.substr(path.size() - 4), ".mdb"))
        path.replace(path.size() - 4, 4, ".db");
    return path;
}

} // namespace

std::string ConnectStringValue(const std::string& connect, const std::string& key)
{
    size_t start = 0;
    // The <= lets the last pair, which has no trailing ';', still be read; once start passes the
    // end, the loop stops.
    while (start <= connect.size()) {
        size_t end = connect.find(';', start);
        if (end == std::string::npos)
            end = connect.size();
        std::string pair = connect.substr(start, end - start);
        size_t equals = pair.find('=');
        // The first matching key wins, and pairs without '=' are skipped. For example,
        // "ODBC;DBQ=a.mdb" with key "dbq" gives "a.mdb".
        if (equals != std::string::npos && EqualNoCase(Trimmed(pair.substr(0, equals)), key))
            return Trimmed(pair.substr(equals + 1));
        start = end + 1;
    }
    return {};
}

CString ResolveDatabasePath(const std::string& connect)
{
    std::string path = ConnectStringValue(connect, "DBQ");
    if (path.empty()) {
        std::string dsn = ConnectStringValue(connect, "FILEDSN");
        if (!dsn.empty())
            path = FileDsnDatabase(NormalisedPath(dsn));
    }
    return CString(path.empty() ? std::string() : NormalisedPath(path));
}

} // namespace platform::db
