/*
 * Tests the setup that fills a program home, named through TROV_HOME, from a resources folder. The
 * setup makes folders, copies default files and creates SQLite databases from SQL scripts, each
 * with an ODBC data source file whose DBQ holds the database's full path. A second Run must keep
 * whatever the user changed. Failed copies and creations must leave no target and no temporaries,
 * and must report the system's reason. FileRefusalScope makes chosen file calls fail with chosen
 * errno values, to mimic file systems that refuse renames, links or modes.
 */
#include "app/CQORGestioneUtility.h"
#include "app/ProgramHomeSetup.h"
#include "platform/core/FileCalls.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PrivateProfile.h"
#include "platform/core/SystemErrors.h"
#include "tests/support/FileFaultWalk.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

using trov::test::TempFolder;

// The first value of a query on a database file, or -1.
int QueryInt(const std::string& path, const char* sql)
{
    // Opened read-only without SQLITE_OPEN_CREATE, so asking about a missing file fails and
    // returns -1 instead of leaving an empty database behind.
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int(statement, 0);
        // sqlite3_finalize accepts a null statement, so this is right even when prepare failed.
        sqlite3_finalize(statement);
    }
    // SQLite asks for the handle to be closed even after a failed open; closing null does nothing.
    sqlite3_close(db);
    return value;
}

class ProgramHomeSetupTest : public ::testing::Test
{
protected:
    // broken.sql stops in the middle of its second statement after the first has made a table, so
    // a failed creation has something partial to clean up.
    ProgramHomeSetupTest()
    {
        m_resources.WriteFile("a.ini", "[S]\r\nk=default\r\n");
        m_resources.WriteFile("create.sql", "CREATE TABLE T(x INTEGER); INSERT INTO T VALUES(7);");
        m_resources.WriteFile("broken.sql", "CREATE TABLE T(x INTEGER); CREATE TABL");
        m_setup.SetResourcesFolder(m_resources.Path().c_str());
    }

    TempFolder m_resources;
    TempFolder m_home;
    // Declared after m_home so that m_home.Path() already has a value; m_setup comes last, made
    // after TROV_HOME points at the temporary home.
    trov::test::ScopedEnv m_env{"TROV_HOME", m_home.Path().c_str()};
    ProgramHomeSetup m_setup;
};

// Run is called twice: the first fills the empty home, the second must keep the user's edited ini
// value and the changed row.
TEST_F(ProgramHomeSetupTest, FillsTheHomeAndNeverReplacesAUsersFile)
{
    m_setup.AddFolder("X/Y");
    m_setup.AddDefaultFile("a.ini", "settings/a.ini");
    // Target database, the script that creates it, and the data source file that names it.
    m_setup.AddDatabase("DATABASE/t.db", "create.sql", "DATABASE/t.dsn");
    CString error;
    ASSERT_TRUE(m_setup.Run(&error)) << error.GetString();
    EXPECT_TRUE(DirectoryExists((m_home / "X/Y").c_str()));
    EXPECT_EQ(m_home.ReadFile("settings/a.ini"), "[S]\r\nk=default\r\n");
    EXPECT_EQ(QueryInt(m_home / "DATABASE/t.db", "SELECT x FROM T"), 7);
    char dbq[512];
    // The data source's ODBC section must hold the database's absolute path in the home.
    GetPrivateProfileString("ODBC", "DBQ", "", dbq, sizeof dbq, (m_home / "DATABASE/t.dsn").c_str());
    EXPECT_EQ(std::string(dbq), m_home / "DATABASE/t.db");

    // The user's changes survive the next start.
    WritePrivateProfileString("S", "k", "mine", (m_home / "settings/a.ini").c_str());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((m_home / "DATABASE/t.db").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "UPDATE T SET x = 8", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_TRUE(m_setup.Run(&error)) << error.GetString();
    EXPECT_EQ(m_home.ReadFile("settings/a.ini"), "[S]\r\nk=mine\r\n");
    EXPECT_EQ(QueryInt(m_home / "DATABASE/t.db", "SELECT x FROM T"), 8);
}

// A failed script must leave no database, no temporary beside it and no data source, and the error
// names the database file.
TEST_F(ProgramHomeSetupTest, AFailedCreationLeavesNoDatabaseAndSaysWhy)
{
    m_setup.AddDatabase("DATABASE/t.db", "broken.sql", "DATABASE/t.dsn");
    CString error;
    EXPECT_FALSE(m_setup.Run(&error));
    EXPECT_GE(error.Find("t.db"), 0) << error.GetString();
    EXPECT_FALSE(m_home.Exists("DATABASE/t.db"));
    EXPECT_TRUE(trov::test::SaveTemporariesIn(m_home / "DATABASE").empty());
    EXPECT_FALSE(m_home.Exists("DATABASE/t.dsn"));

    // A default file absent from the resources folder makes Run fail with the file's name in the
    // error.
    ProgramHomeSetup missing;
    missing.SetResourcesFolder(m_resources.Path().c_str());
    missing.AddDefaultFile("none.ini", "none.ini");
    EXPECT_FALSE(missing.Run(&error));
    EXPECT_GE(error.Find("none.ini"), 0);
}

// A database is placed as the copies of files are, so that the home can be made where the rename
// that refuses a target and hard links are both refused (FAT and exFAT through FUSE); a placing
// that fails says the system's reason.
TEST_F(ProgramHomeSetupTest, ADatabaseIsPlacedWhereRenamesAndLinksAreRefusedOrSaysWhyNot)
{
    using namespace platform::core;
    // EINVAL on the no-replace rename and EPERM on links are how a file system refuses them; EIO
    // and EACCES below are real failures.
    const FileCallRefusal noRenameAt{FILE_CALL_NOREPLACE_RENAME, EINVAL}, noLinks{FILE_CALL_LINK, EPERM};
    const struct {
        const char* what;
        const char* file;
        std::vector<FileCallRefusal> refusals;
        // 0 means the database must be made; any other value is the errno expected in the message.
        int error;  // 0: made
    } cases[] = {
        {"neither the rename nor links", "DATABASE/a.db", {noRenameAt, noLinks}, 0},
        {"the rename fails", "DATABASE/b.db", {{FILE_CALL_NOREPLACE_RENAME, EIO}}, EIO},
        {"the last way fails", "DATABASE/c.db", {noRenameAt, noLinks, {FILE_CALL_REPLACING_RENAME, EACCES}}, EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramHomeSetup setup;
        setup.SetResourcesFolder(m_resources.Path().c_str());
        setup.AddDatabase(c.file, "create.sql", "");
        CString error;
        BOOL made = FALSE;
        {
            // The scope ends before the checks so QueryInt's own file calls are not refused.
            FileRefusalScope refused(c.refusals);
            made = setup.Run(&error);
        }
        if (c.error == 0) {
            EXPECT_TRUE(made) << error.GetString();
            EXPECT_EQ(QueryInt(m_home / c.file, "SELECT x FROM T"), 7);
        } else {
            EXPECT_FALSE(made);
            // Expected text: "Cannot create the database <full path>: " followed by the system's
            // text for the errno.
            EXPECT_EQ(error, CString("Cannot create the database " + (m_home / c.file) + ": ") + SystemErrorText(c.error));
            EXPECT_FALSE(m_home.Exists(c.file));
        }
        // Whether placing succeeded or failed, no save temporaries may remain in DATABASE.
        EXPECT_TRUE(trov::test::SaveTemporariesIn(m_home / "DATABASE").empty());
    }
}

// A copy into the home that fails says the system's reason, as a full stick does.
TEST_F(ProgramHomeSetupTest, AFailedCopySaysWhy)
{
    using namespace platform::core;
    m_setup.AddDefaultFile("a.ini", "settings/a.ini");
    CString error;
    BOOL made = FALSE;
    {
        FileRefusalScope full({{FILE_CALL_WRITE | FILE_CALL_COPY, ENOSPC}});
        made = m_setup.Run(&error);
    }
    EXPECT_FALSE(made);
    EXPECT_EQ(error, CString("Cannot copy " + (m_resources / "a.ini") + " to " + (m_home / "settings/a.ini") + ": ") +
                         SystemErrorText(ENOSPC));
    EXPECT_FALSE(m_home.Exists("settings/a.ini"));
}

// A program home on a stick that keeps no Unix permissions (FAT, exFAT): the first start makes it
// whole, default files, databases and data sources, however the file system refuses the modes.
TEST(ProgramHomeOnAStick, TheFirstStartMakesItWhereModesAreRefused)
{
    using namespace platform::core;
    // Each errno a file system may give for fchmod gets its own new home and environment.
    for (int refusal : {EPERM, ENOSYS, EOPNOTSUPP, EINVAL}) {
        SCOPED_TRACE(SystemErrorText(refusal).GetString());
        TempFolder home;
        trov::test::ScopedEnv env("TROV_HOME", home.Path().c_str());
        CString error;
        BOOL made = FALSE;
        {
            FileRefusalScope refused({{FILE_CALL_FCHMOD, refusal}});
            // The program's real setup with its own resources, not the fixture's small list.
            made = SetUpProgramHome(&error);
        }
        ASSERT_TRUE(made) << error.GetString();
        std::string version;
        // The copied file must match its resource byte for byte.
        ASSERT_TRUE(ReadWholeFile(GetResourceFilePath("QORsftwv.dll").GetString(), version));
        EXPECT_TRUE(home.ReadFile("QORsftwv.dll") == version);
        // A count above zero shows the test database was created from its script, not left empty.
        EXPECT_GT(QueryInt(home / "DATABASE/DrkTest_DB_200run.db", "SELECT COUNT(*) FROM sqlite_master"), 0);
        char dbq[512];
        GetPrivateProfileString("ODBC", "DBQ", "", dbq, sizeof dbq, (home / "DATABASE/QORDB.dsn").c_str());
        EXPECT_EQ(std::string(dbq), home / "DATABASE/Configs_20800QOR.db");
    }
}

// While a TempProgramHome lives, GetExeFolder returns its path and the home holds a database with
// sensor rows; afterwards the folder is gone.
TEST(TempProgramHome, IsTheProgramFolderWhileItLives)
{
    std::string path;
    {
        trov::test::TempProgramHome home;
        path = home.Path();
        EXPECT_EQ(GetExeFolder(), path.c_str());
        EXPECT_TRUE(DirectoryExists((home / "DATABASE").c_str()));
        EXPECT_GT(QueryInt(home / "DATABASE/Configs_20800QOR.db", "SELECT COUNT(*) FROM FW_SENSORI"), 0);
        char dbq[512];
        GetPrivateProfileString("ODBC", "DBQ", "", dbq, sizeof dbq, (home / "DATABASE/QORDB.dsn").c_str());
        EXPECT_EQ(std::string(dbq), home / "DATABASE/Configs_20800QOR.db");
    }
    EXPECT_FALSE(DirectoryExists(path.c_str()));
}

TEST(ProgramHomeSetup, ResourcesComeFromTheSourceTreeWhenNotInstalled)
{
    const char* source = std::getenv("TROV_SOURCE_DIR"); // set by the test runner
    ASSERT_NE(source, nullptr);
    // When not installed, resources come from the source tree's resources folder.
    EXPECT_EQ(GetResourcesFolder(), (std::string(source) + "/resources").c_str());
}

} // namespace
