#pragma once
// Another program holding the test database locked (an exclusive transaction on its own
// connection) until the end of the scope, and the message the run manager gives for it.

#include "platform/db/CDatabase.h"

#include <string>

namespace trov::test {

class CatalogueLock
{
public:
    explicit CatalogueLock(const std::string& databaseFile)
    {
        m_other.OpenEx(("DBQ=" + databaseFile).c_str());
        m_other.ExecuteSQL("BEGIN EXCLUSIVE");
    }
    // The connection's close ends the transaction.
    ~CatalogueLock() = default;
    CatalogueLock(const CatalogueLock&) = delete;
    CatalogueLock& operator=(const CatalogueLock&) = delete;

    // What the open says of a test database another program holds, in the home's DATABASE folder.
    static std::string Message(const std::string& home)
    {
        return "ERROR opening QOR Test Database 'DrkTest_DB_200run.db'\nin folder '" + home +
               "/DATABASE'.\n\nAnother program is using this database. Close it, then try again.";
    }

private:
    CDatabase m_other;
};

} // namespace trov::test
