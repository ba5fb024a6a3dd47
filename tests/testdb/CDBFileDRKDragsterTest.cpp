// Opening the test database: the program home's database, the schema lift of older tables and
// the errors of an open that cannot happen.

#include "testdb/CDBFileDRKDragster.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempProgramHome.h"
#include "tests/support/TestDbBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using trov::test::SqliteClientQuery;

namespace {

// The name passed to the open, without the .db extension that the file on disk carries.
constexpr const char* DB_NAME = "DrkTest_DB_200run";

// The TAB_RUN column names in table order, joined by commas, so that two snapshots show whether an
// open changed the schema.
std::string Columns(const std::string& file)
{
    return SqliteClientQuery(file, "SELECT group_concat(name, ',') FROM pragma_table_info('TAB_RUN');");
}

} // namespace

TEST(CDBFileDRKDragster, OpensTheProgramHomeDatabaseAndLiftsItToTheNewestLevel)
{
    trov::test::TempProgramHome home;
    std::string file = home / "DATABASE/DrkTest_DB_200run.db";
    // The home's new database has 50 TAB_RUN columns before the program opens it. The 74 expected
    // after the open means the lift adds 24.
    EXPECT_EQ(SqliteClientQuery(file, "SELECT count(*) FROM pragma_table_info('TAB_RUN');"), "50");
    // The four lookup tables each hold a row with code 0. The four SELECT results come back one
    // per line, and the trailing newline is stripped.
    EXPECT_EQ(SqliteClientQuery(file, "SELECT NOME_VEICOLO FROM TAB_VEICOLI WHERE CODICE_VEICOLO = 0;"
                                      "SELECT NOME_PISTA FROM TAB_PISTE WHERE CODICE_PISTA = 0;"
                                      "SELECT NOME_PILOTA FROM TAB_PILOTI WHERE CODICE_PILOTA = 0;"
                                      "SELECT NOME_CAMPIONATO FROM TAB_CAMPIONATI WHERE CODICE_CAMPIONATO = 0;"),
              "None\nNone\nNone\nNone");

    CString error;
    // The open takes the folder and the bare name. On failure, error receives the reason, which is
    // streamed into the assertion message.
    IDBFileDRKDragster* db = CreateDBFileDRKDragster((home / "DATABASE").c_str(), DB_NAME, &error);
    ASSERT_NE(db, nullptr) << error.GetString();
    EXPECT_EQ(static_cast<CDBFileDRKDragster*>(db)->GetRunSchemaLevel(), 5);
    EXPECT_NE(db->GetRSDbProve(), nullptr);
    EXPECT_NE(db->GetRSDbPiste(), nullptr);
    DeleteDBFileDRKDragster(db);
    // The count is read after DeleteDBFileDRKDragster, so the client meets a file the program has
    // closed.
    EXPECT_EQ(SqliteClientQuery(file, "SELECT count(*) FROM pragma_table_info('TAB_RUN');"), "74");

    // A database at the newest level opens without any change to its table.
    std::string lifted = Columns(file);
    db = CreateDBFileDRKDragster((home / "DATABASE").c_str(), DB_NAME, &error);
    ASSERT_NE(db, nullptr);
    DeleteDBFileDRKDragster(db);
    // Equal column lists show that a second open of a fully lifted table altered nothing.
    EXPECT_EQ(Columns(file), lifted);
    // Deleting a null handle is expected to do nothing.
    DeleteDBFileDRKDragster(nullptr);
}

// Old databases: an untouched first level, and tables that an interrupted upgrade left part-way
// (some columns of a group, or a lower group incomplete under complete higher ones).
TEST(CDBFileDRKDragster, SchemaLiftCompletesOldAndPartlyLiftedTables)
{
    struct Case
    {
        const char* what;
        const char* extraSql;
        const char* nascostoAfter; // NASCOSTO of the existing run after the open
    };
    // Each case adds its extraSql to a level-1 database holding run 4. The third case sets
    // NASCOSTO to 1 beforehand, to check that completing the table keeps that existing value.
    const Case cases[] = {
        {"level 1", "", "0"},
        {"part of level 3",
         "ALTER TABLE TAB_RUN ADD COLUMN NOTE_TIMESLIP TEXT; ALTER TABLE TAB_RUN ADD COLUMN NOTE_WEATHER TEXT;"
         "ALTER TABLE TAB_RUN ADD COLUMN NOTE_READINGS TEXT; ALTER TABLE TAB_RUN ADD COLUMN NOTE_SETTINGS TEXT;"
         "ALTER TABLE TAB_RUN ADD COLUMN SHIFT_RPM_VALUE REAL; ALTER TABLE TAB_RUN ADD COLUMN SHIFT_RPM_DISTANCE REAL;",
         "0"},
        {"a note missing under a hidden flag",
         "ALTER TABLE TAB_RUN ADD COLUMN NOTE_TIMESLIP TEXT; ALTER TABLE TAB_RUN ADD COLUMN NASCOSTO INTEGER;"
         "UPDATE TAB_RUN SET NASCOSTO = 1;",
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trov::test::TempFolder folder;
        std::string error;
        ASSERT_TRUE(trov::test::CreateTestDatabase(
            folder.Path(), std::string("INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NOME_RUN) VALUES (4, 1, 'r');") +
                               c.extraSql,
            &error))
            << error;
        CString text;
        IDBFileDRKDragster* db = CreateDBFileDRKDragster(folder.Path().c_str(), DB_NAME, &text);
        ASSERT_NE(db, nullptr) << text.GetString();
        EXPECT_EQ(static_cast<CDBFileDRKDragster*>(db)->GetRunSchemaLevel(), 5);
        RUN_DB run;
        run.CODICE_RUN = 4;
        // Run 4, inserted before the lift, must still be found with its name, so the lift kept the
        // table's rows.
        EXPECT_EQ(db->GetRSDbRunDragster()->Find(&run, -6, nullptr), 1);
        EXPECT_EQ(run.NOME_RUN, "r");
        DeleteDBFileDRKDragster(db);
        std::string file = folder / "DrkTest_DB_200run.db";
        // All three starting states end at the same 74 columns.
        EXPECT_EQ(SqliteClientQuery(file, "SELECT count(*) FROM pragma_table_info('TAB_RUN');"), "74");
        EXPECT_EQ(SqliteClientQuery(file, "SELECT NASCOSTO FROM TAB_RUN;"), c.nascostoAfter);
    }
}

TEST(CDBFileDRKDragster, OpenFailures)
{
    trov::test::TempFolder folder;
    CString error = "untouched";
    // An empty folder or an empty name fails before any open is attempted, and leaves error
    // untouched.
    EXPECT_EQ(CreateDBFileDRKDragster("", DB_NAME, &error), nullptr);
    EXPECT_EQ(CreateDBFileDRKDragster(folder.Path().c_str(), "", &error), nullptr);
    EXPECT_EQ(error, "untouched");

    // A missing database is reported, and never created by the open.
    EXPECT_EQ(CreateDBFileDRKDragster(folder.Path().c_str(), DB_NAME, &error), nullptr);
    // Only the text up to "Return code: " is compared; what follows it is not fixed by this test.
    std::string expectedStart = "ERROR opening QOR Test Database 'DrkTest_DB_200run.db'\nin folder '" +
                                folder.Path() + "'.\n\nReturn code: ";
    EXPECT_EQ(std::string(error.GetString()).substr(0, expectedStart.size()), expectedStart);
    EXPECT_FALSE(std::filesystem::exists(folder / "DrkTest_DB_200run.db"));
    // A null error pointer is accepted when the open fails.
    EXPECT_EQ(CreateDBFileDRKDragster(folder.Path().c_str(), DB_NAME, nullptr), nullptr);

}

// A damaged file and one that another program holds locked are refused at the open with a message
// naming the file and its folder; the file is left as it was.
TEST(CDBFileDRKDragster, DamagedOrLockedDatabaseIsRefusedAndLeftAsItWas)
{
    // Reads the whole file, so the test can show that the refused open changed no byte.
    const auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaged" : "locked");
        trov::test::TempFolder folder;
        ASSERT_TRUE(trov::test::CreateTestDatabase(folder.Path()));
        const std::string file = folder / "DrkTest_DB_200run.db";
        CDatabase other;
        if (damaged) {
            // The tests table's first page (page 2), its header overwritten.
            std::fstream bytes(file, std::ios::binary | std::ios::in | std::ios::out);
            // seekp on an fstream opened for both input and output overwrites in place, without
            // truncating the file.
            bytes.seekp(4096);
            bytes.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
        } else {
            // The second connection takes an exclusive transaction and holds it for the rest of
            // the iteration, so the open under test meets a held lock.
            other.OpenEx(("DBQ=" + file).c_str());
            other.ExecuteSQL("BEGIN EXCLUSIVE");
        }
        // Taken after the damage or the lock, so the comparison covers only the open under test.
        const std::string before = bytesOf(file);
        CString error;
        EXPECT_EQ(CreateDBFileDRKDragster(folder.Path().c_str(), DB_NAME, &error), nullptr);
        const std::string header = "ERROR opening QOR Test Database 'DrkTest_DB_200run.db'\nin folder '" + folder.Path() + "'.\n\n";
        EXPECT_EQ(std::string(error.GetString()),
                  header + (damaged ? "Return code: -1\ndatabase disk image is malformed\n\nState:HY000,Native:11,Origin:[Trov][SQLite]\n"
                                    : "Another program is using this database. Close it, then try again."));
        // EXPECT_TRUE on the comparison keeps gtest from printing two whole file images when they
        // differ.
        EXPECT_TRUE(bytesOf(file) == before);
    }
}
