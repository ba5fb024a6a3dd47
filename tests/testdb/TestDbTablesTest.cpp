// The runs, tests and name tables: find modes, walks, and insert/update/delete checked on the
// file itself with the sqlite3 client.

#include "platform/db/CDatabase.h"
#include "testdb/CDBFileDRKDragster.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDbBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using trov::test::SqliteClientQuery;

namespace {

// Each Open builds a new DrkTest_DB_200run.db in a temporary folder, optionally seeded with SQL,
// and opens it through the factory. TearDown hands the handle back to DeleteDBFileDRKDragster;
// m_db starts as nullptr.
class TestDbTables : public ::testing::Test
{
protected:
    void Open(const std::string& seedSql = "")
    {
        std::string error;
        ASSERT_TRUE(trov::test::CreateTestDatabase(m_folder.Path(), seedSql, &error)) << error;
        CString text;
        m_db = CreateDBFileDRKDragster(m_folder.Path().c_str(), "DrkTest_DB_200run", &text);
        ASSERT_NE(m_db, nullptr) << text.GetString();
    }
    void TearDown() override { DeleteDBFileDRKDragster(m_db); }
    // Query reads the file through the sqlite3 command-line client, so results are its text output
    // with columns joined by '|' and rows by line.
    std::string Query(const std::string& sql) { return SqliteClientQuery(m_folder / "DrkTest_DB_200run.db", sql); }

    trov::test::TempFolder m_folder;
    IDBFileDRKDragster* m_db = nullptr;
};

// Test 10 holds runs 1 and 2 (numbers 1 and 2), and test 20 holds run 3 (number 1).
constexpr const char* SEED_RUNS = "INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN, NOME_RUN) VALUES "
                                  "(1, 10, 1, 'a'), (2, 10, 2, 'b'), (3, 20, 1, 'c');";

} // namespace

TEST_F(TestDbTables, RunFindModes)
{
    Open(SEED_RUNS);
    IRSDbRunDragster* runs = m_db->GetRSDbRunDragster();
    // Mode -4 on a closed recordset opens the whole table and steps to its second row.
    RUN_DB run;
    EXPECT_EQ(runs->Find(&run, -4, nullptr), 1);
    EXPECT_EQ(run.CODICE_RUN, 2);

    struct Case
    {
        int mode;
        int test, number, code; // the record's key members
        const char* filter;
        int result;
        int codeAfter; // 99 when the record must stay untouched
    };
    // Mode -2 finds the first row, -3 the last, -5 the first run of a test, -6 a run by code, -7 a
    // run by test and number, and 0 a row by filter. A mode that finds nothing returns 0 and
    // leaves the record as it was, as with code 9 or test 30. Mode 0 without a filter, -8, 1 and
    // -14 return -1.
    const Case cases[] = {
        {-2, 0, 0, 99, nullptr, 1, 1},       {-3, 0, 0, 99, nullptr, 1, 3},
        {-5, 10, 0, 99, nullptr, 1, 1},      {-5, 30, 0, 99, nullptr, 0, 99},
        {-6, 0, 0, 2, nullptr, 1, 2},        {-6, 0, 0, 9, nullptr, 0, 9},
        {-7, 20, 1, 99, nullptr, 1, 3},      {-7, 20, 2, 99, nullptr, 0, 99},
        {0, 0, 0, 99, "NUMERO_RUN = 2", 1, 2}, {0, 0, 0, 99, nullptr, -1, 99},
        {-8, 10, 0, 99, nullptr, -1, 99},    {1, 0, 0, 99, nullptr, -1, 99},
        {-14, 0, 0, 99, nullptr, -1, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        RUN_DB record;
        record.CODICE_PROVA = c.test;
        record.NUMERO_RUN = c.number;
        record.CODICE_RUN = c.code;
        // A filter pointer is passed only when the case has a filter, so the null-filter path of
        // mode 0 is covered too.
        CString filter = c.filter ? c.filter : "";
        EXPECT_EQ(runs->Find(&record, c.mode, c.filter ? &filter : nullptr), c.result);
        EXPECT_EQ(record.CODICE_RUN, c.codeAfter);
    }
    EXPECT_EQ(runs->Find(nullptr, -2, nullptr), -1);

    // A walk over one test's runs ends at its last run; a test without runs gives 0 twice.
    run.CODICE_PROVA = 10;
    std::vector<int> codes;
    // Mode -5 opens the chosen test's runs at their first row. Each -4 then steps through that
    // same set until a result other than 1 comes back.
    for (int result = runs->Find(&run, -5, nullptr); result == 1; result = runs->Find(&run, -4, nullptr))
        codes.push_back(run.CODICE_RUN);
    EXPECT_EQ(codes, (std::vector<int>{1, 2}));
    run.CODICE_PROVA = 30;
    EXPECT_EQ(runs->Find(&run, -5, nullptr), 0);
    EXPECT_EQ(runs->Find(&run, -4, nullptr), 0);
    // Previous from the first row of the whole table.
    EXPECT_EQ(runs->Find(&run, -2, nullptr), 1);
    // Stepping back from the first row returns 0, not -1.
    EXPECT_EQ(runs->Find(&run, -13, nullptr), 0);
}

TEST_F(TestDbTables, RunInsertUpdateDeleteOnTheFile)
{
    Open();
    IRSDbRunDragster* runs = m_db->GetRSDbRunDragster();
    RUN_DB run;
    int newCode = 42;
    // A default record cannot be inserted: the result is -1 and the code argument is left as it
    // was.
    EXPECT_EQ(runs->Insert(&run, &newCode), -1);
    EXPECT_EQ(newCode, 42);

    run.CODICE_RUN = 77; // ignored
    run.CODICE_PROVA = 5;
    run.NUMERO_RUN = 3;
    run.NOME_RUN = "Ray's run";
    run.WHEEL_CIRC = 1234.5f;
    run.TIME_1320 = 7123;
    run.DATE_TIME = CTime(int64_t{1700000000});
    run.NOTE_SETTINGS = "settings";
    run.TIMENEW_1320 = 71234;
    run.NASCOSTO = 0;
    ASSERT_EQ(runs->Insert(&run, &newCode), 1);
    // In an empty table the first code given is 1.
    EXPECT_EQ(newCode, 1);
    // The apostrophe in the name is stored as typed, and CTime is stored as seconds since the
    // epoch.
    EXPECT_EQ(Query("SELECT CODICE_RUN, CODICE_PROVA, NUMERO_RUN, NOME_RUN, WHEEL_CIRC, TIME_1320, DATE_TIME, "
                    "NOTE_SETTINGS, TIMENEW_1320, NASCOSTO FROM TAB_RUN;"),
              "1|5|3|Ray's run|1234.5|7123|1700000000|settings|71234|0");

    // Codes continue from the highest one, whatever the order of the rows.
    Query("INSERT INTO TAB_RUN (CODICE_RUN, NOME_RUN) VALUES (7, 'x'), (2, 'y');");
    EXPECT_EQ(runs->Insert(&run, &newCode), 1);
    // The highest code present is 7, so the next one is 8.
    EXPECT_EQ(newCode, 8);

    // Update of the row a Find stands on, then hiding and showing by requery.
    RUN_DB found;
    found.CODICE_PROVA = 5;
    found.NUMERO_RUN = 3;
    // Runs 1 and 8 both have test 5 and number 3. Mode -7 stands on run 1, which is the row that
    // Update with FALSE writes to.
    ASSERT_EQ(runs->Find(&found, -7, nullptr), 1);
    found.NOME_RUN = "renamed";
    found.CODICE_RUN = 999; // the code is never written
    EXPECT_EQ(runs->Update(&found, FALSE), 1);
    EXPECT_EQ(Query("SELECT group_concat(CODICE_RUN || ':' || NOME_RUN, ',') FROM TAB_RUN WHERE CODICE_PROVA = 5;"),
              "1:renamed,8:Ray's run");
    found.CODICE_RUN = 8;
    found.NASCOSTO = 1;
    // With TRUE the row is found by CODICE_RUN, so run 8 is changed and also takes the name
    // "renamed" carried in the record. A code that does not exist, such as 55, gives -1.
    EXPECT_EQ(runs->Update(&found, TRUE), 1);
    EXPECT_EQ(Query("SELECT NASCOSTO, NOME_RUN FROM TAB_RUN WHERE CODICE_RUN = 8;"), "1|renamed");
    found.NASCOSTO = 0;
    EXPECT_EQ(runs->Update(&found, TRUE), 1);
    EXPECT_EQ(Query("SELECT NASCOSTO FROM TAB_RUN WHERE CODICE_RUN = 8;"), "0");
    found.CODICE_RUN = 55;
    EXPECT_EQ(runs->Update(&found, TRUE), -1);

    int missing = 55;
    int existing = 7;
    // Deleting a code that is not in the table gives -1. Deleting 7 leaves runs 1, 2 and 8.
    EXPECT_EQ(runs->Delete(&missing), -1);
    EXPECT_EQ(runs->Delete(&existing), 1);
    EXPECT_EQ(Query("SELECT group_concat(CODICE_RUN, ',') FROM (SELECT CODICE_RUN FROM TAB_RUN ORDER BY 1);"),
              "1,2,8");
}

TEST_F(TestDbTables, TestFindModesAndRoundTrip)
{
    // O''Neil doubles the apostrophe for SQL. Tests 1 and 2 are both on track 3, but only test 1
    // has a map.
    Open("INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, NOME_FILE, PATH_FILE, CODICE_PISTA, CODICE_CAMPIONATO,"
         " CODICE_VEICOLO, CODICE_PILOTA, NOME_MAPPA) VALUES"
         " (1, 't1', 'O''Neil.drk', '/data/', 3, 4, 5, 6, 'map'),"
         " (2, 't2', 'b.drk', '/data/', 3, 9, 5, 7, ''),"
         " (3, 't3', 'c.drk', '/other/', 8, 4, 1, 6, '');");
    IRSDbProve* tests = m_db->GetRSDbProve();
    struct Case
    {
        int mode;
        const char* file;
        const char* path;
        const char* map;
        int track, championship, vehicle, driver, code;
        int result;
        int codeAfter;
    };
    // Mode -5 matches file name (ignoring case) and path. The other modes match on: -6 map, -7
    // track, -8 vehicle, -9 driver, -10 championship, -11 code, and -12 track together with
    // championship.
    const Case cases[] = {
        {-5, "O'Neil.drk", "/data/", "", 0, 0, 0, 0, 99, 1, 1},
        {-5, "o'neil.DRK", "/data/", "", 0, 0, 0, 0, 99, 1, 1}, // names compare without case
        {-5, "O'Neil.drk", "/other/", "", 0, 0, 0, 0, 99, 0, 99},
        {-6, "", "", "map", 0, 0, 0, 0, 99, 1, 1},
        {-7, "", "", "", 8, 0, 0, 0, 99, 1, 3},
        {-8, "", "", "", 0, 0, 1, 0, 99, 1, 3},
        {-9, "", "", "", 0, 0, 0, 7, 99, 1, 2},
        {-10, "", "", "", 0, 9, 0, 0, 99, 1, 2},
        {-11, "", "", "", 0, 0, 0, 0, 3, 1, 3},
        {-12, "", "", "", 3, 9, 0, 0, 99, 1, 2},
        {-12, "", "", "", 8, 9, 0, 0, 99, 0, 99},
        {-14, "", "", "", 0, 0, 0, 0, 99, -1, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PROVA_DB test;
        test.NOME_FILE = c.file;
        test.PATH_FILE = c.path;
        test.NOME_MAPPA = c.map;
        test.CODICE_PISTA = c.track;
        test.CODICE_CAMPIONATO = c.championship;
        test.CODICE_VEICOLO = c.vehicle;
        test.CODICE_PILOTA = c.driver;
        test.CODICE_PROVA = c.code;
        EXPECT_EQ(tests->Find(&test, c.mode, nullptr), c.result);
        EXPECT_EQ(test.CODICE_PROVA, c.codeAfter);
    }

    // Another test of track 3 that keeps a map.
    PROVA_DB own;
    own.CODICE_PISTA = 3;
    own.NOME_FILE = "b.drk";
    own.PATH_FILE = "/elsewhere/";
    // A map is found on another test of the same track: test 1 is chosen because test 2's map is
    // empty.
    EXPECT_EQ(tests->FindMapOfTrack(&own), 1);
    EXPECT_EQ(own.CODICE_PROVA, 1);

    PROVA_DB added;
    added.NOME_PROVA = "new";
    added.NOME_FILE = "d.drk";
    // An insert without PATH_FILE is refused with -1.
    EXPECT_EQ(tests->Insert(&added), -1);
    added.PATH_FILE = "/it's/";
    added.DATAORA_FILE = CTime(int64_t{1600000000});
    added.IS_IMPORTATO = TRUE;
    ASSERT_EQ(tests->Insert(&added), 1);
    // The code of the new row is read back with a find by file and path: 4, one past the three
    // seeded tests.
    ASSERT_EQ(tests->Find(&added, -5, nullptr), 1);
    EXPECT_EQ(added.CODICE_PROVA, 4);
    added.COMMENTO = "commented";
    EXPECT_EQ(tests->Update(&added, TRUE), 1);
    EXPECT_EQ(Query("SELECT CODICE_PROVA, PATH_FILE, DATAORA_FILE, IS_IMPORTATO, COMMENTO FROM TAB_PROVE "
                    "WHERE NOME_FILE = 'd.drk';"),
              "4|/it's/|1600000000|1|commented");
    int code = 4;
    EXPECT_EQ(tests->Delete(&code), 1);
    // A second delete of the same code finds nothing and gives -1.
    EXPECT_EQ(tests->Delete(&code), -1);
    EXPECT_EQ(Query("SELECT count(*) FROM TAB_PROVE;"), "3");
}

namespace {

// The same script runs against each name table. Each table already holds code 0 named "None", so
// the first insert gets code 1. The names callback lists code:name pairs in code order, and its
// string argument is not used.
template <class Record>
void CheckNameTable(IRSDbNameTable<Record>* table, const char* nameColumn,
                    const std::function<std::string(const std::string&)>& names)
{
    const CString noSort;
    Record record;
    record.name = "Nobody's";
    // A name that is not found returns 0 and sets the code to -1.
    EXPECT_EQ(table->Find(&record, -5, nullptr, &noSort), 0);
    EXPECT_EQ(record.code, -1);
    ASSERT_EQ(table->Insert(&record), 1);
    EXPECT_EQ(table->Find(&record, -5, nullptr, &noSort), 1);
    EXPECT_EQ(record.code, 1);
    Record empty;
    EXPECT_EQ(table->Insert(&empty), -1);
    // Mode -7 is refused with -1 by name tables. Mode -2 with a null sort pointer is also refused,
    // while -4 with a null sort pointer works.
    EXPECT_EQ(table->Find(&record, -7, nullptr, &noSort), -1);
    EXPECT_EQ(table->Find(&record, -2, nullptr, nullptr), -1);

    record.name = "Second";
    ASSERT_EQ(table->Insert(&record), 1);
    // Sorted by name descending, the order is "Second", "None", "Nobody's" ('n' sorts after 'b').
    // So -2 gives "Second" and -4 then gives "None".
    const CString byNameDescending = CString(nameColumn) + " DESC";
    Record first;
    EXPECT_EQ(table->Find(&first, -2, nullptr, &byNameDescending), 1);
    EXPECT_EQ(first.name, "Second");
    EXPECT_EQ(table->Find(&first, -4, nullptr, nullptr), 1);
    EXPECT_EQ(first.name, "None");

    Record byCode;
    byCode.code = 2;
    ASSERT_EQ(table->Find(&byCode, -6, nullptr, &noSort), 1);
    byCode.name = "Renamed";
    EXPECT_EQ(table->Update(&byCode, FALSE), 1);
    EXPECT_EQ(names(""), "0:None,1:Nobody's,2:Renamed");

    // LoadAll fills the map keyed by code, with all three rows including code 0.
    std::map<int, CString> all;
    EXPECT_EQ(table->Find(&first, -2, nullptr, &byNameDescending), 1);
    EXPECT_EQ(table->LoadAll(&all), 1);
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], "Nobody's");
    // LoadAll kept the sort of the last Find: stepping back from its end meets the lowest name.
    Record last;
    EXPECT_EQ(table->Find(&last, TESTDB_FIND_PREVIOUS, nullptr, nullptr), 1);
    EXPECT_EQ(last.name, "Nobody's");
    int code = 1;
    EXPECT_EQ(table->Delete(&code), 1);
    EXPECT_EQ(table->Delete(&code), -1);
    EXPECT_EQ(names(""), "0:None,2:Renamed");
}

} // namespace

TEST_F(TestDbTables, NameTables)
{
    Open();
    // This makes one query closure per table. Each closure captures its column and table names by
    // value and reads them through the client.
    auto names = [this](const char* table, const char* code, const char* name) {
        return [=, this](const std::string&) {
            return Query(std::string("SELECT group_concat(c || ':' || n, ',') FROM (SELECT ") + code + " c, " + name +
                         " n FROM " + table + " ORDER BY 1);");
        };
    };
    CheckNameTable(m_db->GetRSDbVeicoli(), "NOME_VEICOLO", names("TAB_VEICOLI", "CODICE_VEICOLO", "NOME_VEICOLO"));
    CheckNameTable(m_db->GetRSDbPiste(), "NOME_PISTA", names("TAB_PISTE", "CODICE_PISTA", "NOME_PISTA"));
    CheckNameTable(m_db->GetRSDbPiloti(), "NOME_PILOTA", names("TAB_PILOTI", "CODICE_PILOTA", "NOME_PILOTA"));
    CheckNameTable(m_db->GetRSDbCampionati(), "NOME_CAMPIONATO", names("TAB_CAMPIONATI", "CODICE_CAMPIONATO", "NOME_CAMPIONATO"));
}

// The client reads a file beside a program that is writing it: it waits for the write to end
// instead of failing with "database is locked".
TEST_F(TestDbTables, TheClientWaitsOutAWriteInProgress)
{
    // The writer holds an uncommitted exclusive delete of run 3, and a second thread commits it
    // after 500 ms. The count of 2 shows the client blocked until the commit instead of reading
    // the rows from before the delete.
    Open(SEED_RUNS);
    CDatabase writer;
    ASSERT_TRUE(writer.OpenEx(("DBQ=" + (m_folder / "DrkTest_DB_200run.db")).c_str()));
    writer.ExecuteSQL("BEGIN EXCLUSIVE");
    writer.ExecuteSQL("DELETE FROM TAB_RUN WHERE CODICE_RUN = 3");
    std::thread commit([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        writer.ExecuteSQL("COMMIT");
    });
    std::string count;
    EXPECT_NO_THROW(count = Query("SELECT COUNT(*) FROM TAB_RUN;"));
    // The join comes before the writer is closed, so the commit thread is done with the writer
    // before Close runs.
    commit.join();
    EXPECT_EQ(count, "2");
    writer.Close();
}
