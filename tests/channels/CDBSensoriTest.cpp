/*
 * Tests the sensor database wrapper against SQLite files written into a temporary folder: a
 * read-only open, the error text for a missing or incomplete database, the lookup cache, and
 * walking a table by mode. Create writes a database file from a script, and Open opens the folder.
 * Write changes the file through a second connection while the wrapper's own connection stays
 * open, so a test can tell cached answers from fresh queries. Find returns 1 when it fills the
 * row, 0 when no row matches and -1 when the call is refused.
 */
#include "channels/CDBSensori.h"

#include "tests/support/SqliteBuilder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Schema of the five tables the wrapper reads, with no rows; tests append their INSERT statements
// to it.
const char* const TABLES = R"(
CREATE TABLE FW_SENSORI (CODICE_SENSORE INTEGER, CODICE_UNITMIS_BASE INTEGER, FUNZIONE_O_SPEZZATA INTEGER,
  COEFF_A4 REAL, COEFF_A3 REAL, COEFF_A2 REAL, COEFF_A1 REAL, COEFF_A0 REAL);
CREATE TABLE FW_UNITAMISURA_VISUALIZ (CODICE_UNITA_VISUALIZZATA INTEGER, CODE_UNITAMISURA_BASE INTEGER);
CREATE TABLE FW_CONVERSIONI_UNITABASE (CODE_UNITAMIS_BASE_IN INTEGER, CODE_UNITAMIS_BASE_OUT INTEGER,
  COEFF_A1 REAL, COEFF_A0 REAL);
CREATE TABLE FW_UNITABASE (CODICE_UNITA_BASE INTEGER, STRINGA_UNITAMISURA TEXT COLLATE NOCASE);
CREATE TABLE TAB_PUNTI_SPEZZATE (CODE_SPEZZATA INTEGER, ORDINAMENTO_PUNTI INTEGER, ASCISSA_PUNTO INTEGER,
  ORDINATA_PUNTO INTEGER);
)";

class SensorDatabaseTest : public ::testing::Test
{
protected:
    void Create(const std::string& script)
    {
        std::string error;
        // Writes the file under the name the wrapper looks for in the folder.
        ASSERT_TRUE(trov::test::CreateSqliteDatabase(m_folder / "Configs_20800QOR.db", script, &error)) << error;
    }
    int Open(CString& error) { return m_db.OpenDatabase(m_folder.Path().c_str(), error); }
    // A second connection that writes while the program's read-only one stays open.
    void Write(const char* sql)
    {
        CDatabase writer;
        // The connection string names the file by its full path.
        writer.OpenEx(CString("DBQ=") + (m_folder / "Configs_20800QOR.db").c_str());
        writer.ExecuteSQL(sql);
    }

    trov::test::TempFolder m_folder;
    CDBSensori m_db{"Configs_20800QOR"};
};

TEST_F(SensorDatabaseTest, OpensTheSeedDatabaseReadOnly)
{
    ASSERT_TRUE(trov::test::CreateSensorDatabase(m_folder.Path()));
    CString error;
    ASSERT_EQ(Open(error), 1) << error.GetString();
    EXPECT_TRUE(m_db.IsDatabaseOpen());
    EXPECT_FALSE(m_db.CanUpdate());

    // Only the key is set; mode -5 looks the row up by that key and fills the other fields. Unary
    // plus turns each field into a plain number for the comparison.
    SENSORE_DB speed{3001};
    EXPECT_EQ(m_db.GetSensors()->Find(&speed, -5, nullptr, ""), 1);
    EXPECT_EQ(+speed.codiceUnitMisBase, 30);
    EXPECT_EQ(+speed.funzioneOSpezzata, 1);
    EXPECT_FLOAT_EQ(+speed.coeffA1, 0.1f);
    EXPECT_EQ(m_db.GetUnitTexts()->GetText(21), "\xC2\xB0" "F");

    // Empty folder and a second open: 0, error text untouched.
    error = "kept";
    EXPECT_EQ(Open(error), 0);
    EXPECT_EQ(m_db.OpenDatabase("", error), 0);
    EXPECT_EQ(error, "kept");
}

TEST_F(SensorDatabaseTest, MissingOrBrokenDatabaseGivesTheErrorText)
{
    CString error;
    EXPECT_EQ(Open(error), 0);
    // The heading names a .mdb file while the file looked for ends in .db. The test checks the
    // heading's exact text, and then only that the .db name appears somewhere in the error.
    CString heading = CString("ERROR opening QOR Sensor Database 'Configs_20800QOR.mdb' \nin folder '") +
                      m_folder.Path().c_str() + "'.\n\nReturn code: -1\n";
    EXPECT_EQ(error.Left(heading.GetLength()), heading);
    EXPECT_NE(error.Find("Configs_20800QOR.db"), -1) << error.GetString();
    EXPECT_FALSE(m_db.IsDatabaseOpen());
    EXPECT_FALSE(m_db.IsOpen());
    EXPECT_FALSE(m_folder.Exists("Configs_20800QOR.db")) << "a missing database is never created";

    // A table missing: the cache load raises the database error, which the open reports.
    Create("CREATE TABLE FW_UNITABASE (CODICE_UNITA_BASE INTEGER, STRINGA_UNITAMISURA TEXT);");
    // Only FW_UNITABASE exists, so the open fails while loading; the error names
    // FW_UNITAMISURA_VISUALIZ and carries the database's state text.
    EXPECT_EQ(Open(error), 0);
    EXPECT_NE(error.Find("FW_UNITAMISURA_VISUALIZ"), -1) << error.GetString();
    EXPECT_NE(error.Find("State:"), -1);
    EXPECT_FALSE(m_db.IsOpen());
}

TEST_F(SensorDatabaseTest, EmptyTablesOpenAndEveryLookupQueries)
{
    Create(TABLES);
    CString error;
    ASSERT_EQ(Open(error), 1) << error.GetString();
    SENSORE_DB sensor{5};
    // With empty tables a key lookup returns 0 and an unknown unit code gives an empty text.
    EXPECT_EQ(m_db.GetSensors()->Find(&sensor, -5, nullptr, ""), 0);
    EXPECT_EQ(m_db.GetUnitTexts()->GetText(20), "");

    // Rows added after the open are found by the key query, and are not cached.
    Write("INSERT INTO FW_SENSORI VALUES (5, 20, 0, 0, 0, 0, 0, 0);"
          "INSERT INTO FW_UNITABASE VALUES (20, 'degrees');");
    // Found because a key missing from the cache is queried from the file on each lookup; the
    // delete below makes the same lookup return 0 again.
    EXPECT_EQ(m_db.GetSensors()->Find(&sensor, -5, nullptr, ""), 1);
    EXPECT_EQ(+sensor.codiceUnitMisBase, 20);
    EXPECT_EQ(m_db.GetUnitTexts()->GetText(20), "degrees");
    Write("DELETE FROM FW_SENSORI;");
    EXPECT_EQ(m_db.GetSensors()->Find(&sensor, -5, nullptr, ""), 0);
}

TEST_F(SensorDatabaseTest, CachesByKeyWithTheLastRowWinning)
{
    // Key 7 appears twice, and the cache built at open keeps the second row's base unit, 2. The
    // two conversion rows are the same pair of units in opposite directions and stay separate
    // entries.
    Create(std::string(TABLES) + R"(
INSERT INTO FW_SENSORI VALUES (7, 1, 0, 0, 0, 0, 1, 0), (7, 2, 0, 0, 0, 0, 2, 0), (9, 3, 1, 0, 0, 0, 3, 0);
INSERT INTO FW_CONVERSIONI_UNITABASE VALUES (3, 7, 2.0, 1.0), (7, 3, 0.5, -0.5);
)");
    CString error;
    ASSERT_EQ(Open(error), 1) << error.GetString();
    // With both tables emptied after the open, only the cache can answer the lookups below.
    Write("DELETE FROM FW_SENSORI; DELETE FROM FW_CONVERSIONI_UNITABASE;");

    SENSORE_DB sensor{7};
    EXPECT_EQ(m_db.GetSensors()->Find(&sensor, -5, nullptr, ""), 1) << "answered from the cache";
    EXPECT_EQ(+sensor.codiceUnitMisBase, 2);
    CONV_UNITA_BASE_DB there{3, 7};
    CONV_UNITA_BASE_DB back{7, 3};
    ASSERT_EQ(m_db.GetBaseUnitConversions()->Find(&there, -5, nullptr, ""), 1);
    ASSERT_EQ(m_db.GetBaseUnitConversions()->Find(&back, -5, nullptr, ""), 1);
    EXPECT_EQ(+there.coeffA1, 2.0f);
    EXPECT_EQ(+back.coeffA1, 0.5f);
    EXPECT_EQ(m_db.GetSensors()->Find(nullptr, -5, nullptr, ""), -1);
}

TEST_F(SensorDatabaseTest, WalksTheTableInEachMode)
{
    // Rows go in as 30, 10, 20, so the walk's order must come from the sort column passed to Find.
    Create(std::string(TABLES) + "INSERT INTO FW_SENSORI VALUES (30, 0, 0, 0, 0, 0, 0, 0), (10, 0, 0, 0, 0, 0, 0, 0), "
                                 "(20, 0, 0, 0, 0, 0, 0, 0);"
                                 "INSERT INTO TAB_PUNTI_SPEZZATE VALUES (4, 2, 100, 20), (4, 1, 0, 10), (5, 1, 7, 7);");
    CString error;
    ASSERT_EQ(Open(error), 1) << error.GetString();
    CRSSensori& sensors = *m_db.GetSensors();
    SENSORE_DB row{};
    // Gives the found code, or -100 plus the result: -100 for 0 (no row) and -101 for -1
    // (refused).
    auto code = [&](int mode, const char* filter = nullptr) {
        int result = sensors.Find(&row, mode, filter, "CODICE_SENSORE");
        return result == 1 ? +row.codiceSensore : -100 + result;
    };
    // Mode -2 gives the first row and -4 each next one, until it returns 0 past the end. Modes
    // -13, -1 and -3 each give 30, the last row in sort order. Mode 0 takes the first row that
    // matches its filter.
    EXPECT_EQ(code(-2), 10);
    EXPECT_EQ(code(-4), 20);
    EXPECT_EQ(code(-4), 30);
    EXPECT_EQ(code(-4), -100) << "after the last row";
    EXPECT_EQ(code(-13), 30);
    EXPECT_EQ(code(-1), 30);
    EXPECT_EQ(code(-3), 30);
    EXPECT_EQ(code(0, "CODICE_SENSORE < 25"), 10);
    EXPECT_EQ(code(0), -101) << "mode 0 needs a filter";
    EXPECT_EQ(code(-7), -101);

    PUNTO_SPEZZATA points[CURVE_POINTS];
    // Points come in ORDINAMENTO_PUNTI order, not insertion order: (0, 10) first, then (100, 20).
    // The third entry stays zero, and curve 5's point is not mixed in.
    EXPECT_EQ(m_db.GetCurvePoints()->LoadCurve(4, points), 1);
    EXPECT_EQ(+points[0].y, 10);
    EXPECT_EQ(+points[1].x, 100);
    EXPECT_EQ(+points[2].x, 0);
    // A curve with no points returns 0.
    EXPECT_EQ(m_db.GetCurvePoints()->LoadCurve(6, points), 0);
}

} // namespace
