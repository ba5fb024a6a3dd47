/*
 * These tests exercise the recordset and database classes against a SQLite file built fresh for
 * each test from a script. CPeopleSet binds all nine PEOPLE columns, plus a NAME parameter when
 * asked for one. DbErrorOf turns each expected CDBException into its message text. The tests cover
 * walking, editing, adding, deleting, filters, parameters, read-only and read-transaction
 * connections, and how a connection string is turned into a database file.
 */
#include "platform/db/CRecordset.h"

#include "platform/core/CTime.h"

#include "tests/support/SqliteBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDbBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// The three rows have RANK 10, 20 and 30, so sorting or filtering on RANK gives a known order.
// AUTOINCREMENT numbers them 1 to 3.
const char* const PEOPLE_SCRIPT = R"(
CREATE TABLE PEOPLE (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  NAME TEXT COLLATE NOCASE,
  SHORTNUM INTEGER, SMALL INTEGER, SINGLEVAL REAL, DOUBLEVAL REAL, FLAG INTEGER, RANK INTEGER, BORN INTEGER);
INSERT INTO PEOPLE (NAME, SHORTNUM, SMALL, SINGLEVAL, DOUBLEVAL, FLAG, RANK) VALUES
  ('Anna', -5, 200, 1.5, 2.25, 1, 10),
  ('Bruno', 7, 0, -0.5, 1e10, 0, 20),
  ('Carla', 0, 255, 0, 0, 1, 30);
)";

class CPeopleSet : public CRecordset
{
public:
    explicit CPeopleSet(CDatabase* db, bool byName = false) : CRecordset(db)
    {
        // Nine, to match the nine output columns bound in DoFieldExchange.
        m_nFields = 9;
        // One parameter is bound only for a filter holding a '?'.
        m_nParams = byName ? 1 : 0;
    }
    CString GetDefaultSQL() override { return "[PEOPLE]"; }
    void DoFieldExchange(CFieldExchange* fx) override
    {
        fx->SetFieldType(CFieldExchange::outputColumn);
        RFX_Long(fx, "[ID]", m_id);
        // A width of 20 caps the stored name; a longer value is refused on Update.
        RFX_Text(fx, "[NAME]", m_name, 20);
        RFX_Int(fx, "[SHORTNUM]", m_short);
        RFX_Byte(fx, "[SMALL]", m_small);
        RFX_Single(fx, "[SINGLEVAL]", m_single);
        RFX_Double(fx, "[DOUBLEVAL]", m_double);
        RFX_Bool(fx, "[FLAG]", m_flag);
        RFX_Long(fx, "[RANK]", m_rank);
        RFX_Date(fx, "[BORN]", m_born);
        // The parameter is bound after the columns and only when m_nParams says one is expected.
        if (m_nParams == 1) {
            fx->SetFieldType(CFieldExchange::param);
            RFX_Text(fx, "[NAME]", m_nameParam);
        }
    }

    LONG m_id = 0;
    CString m_name;
    int m_short = 0;
    BYTE m_small = 0;
    float m_single = 0;
    double m_double = 0;
    BOOL m_flag = FALSE;
    LONG m_rank = 0;
    CTime m_born;
    CString m_nameParam;
};

// Runs the call and returns the CDBException it raised (freed), or fails.
template <typename Call>
CString DbErrorOf(Call call)
{
    // If the call throws, the exception object is freed with Delete after its message is copied.
    // If it does not throw, a test failure is recorded and an empty string is returned.
    try {
        call();
    } catch (CDBException* e) {
        CString text = e->m_strError;
        e->Delete();
        return text;
    }
    ADD_FAILURE() << "no CDBException";
    return "";
}

class RecordsetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        // Built as People.db, yet Connect names People.mdb. Resolving the path swaps the
        // extension, as the check at 572 shows.
        ASSERT_TRUE(trov::test::CreateSqliteDatabase((m_folder / "People.db"), PEOPLE_SCRIPT, &error)) << error;
        m_db.OpenEx(Connect());
    }
    CString Connect() const { return CString("ODBC;UID=sa;DBQ=") + (m_folder / "People.mdb").c_str(); }

    trov::test::TempFolder m_folder;
    CDatabase m_db;
};

TEST_F(RecordsetTest, ReadsEveryFieldKindInSortOrder)
{
    CPeopleSet set(&m_db);
    set.m_strSort = "RANK DESC";
    set.Open();
    // Sorted by RANK DESC, the rows come as Carla (30), Bruno (20), Anna (10).
    EXPECT_EQ(set.GetRecordCount(), 3);
    EXPECT_EQ(set.m_name, "Carla");
    EXPECT_EQ(set.m_small, 255);
    set.MoveNext();
    EXPECT_EQ(set.m_name, "Bruno");
    EXPECT_EQ(set.m_short, 7);
    EXPECT_EQ(set.m_double, 1e10);
    EXPECT_FALSE(set.m_flag);
    set.MoveNext();
    EXPECT_EQ(set.m_name, "Anna");
    EXPECT_EQ(set.m_short, -5);
    EXPECT_EQ(set.m_single, 1.5f);
    EXPECT_TRUE(set.m_flag);
    set.MoveNext();
    EXPECT_TRUE(set.IsEOF());
    EXPECT_FALSE(set.IsBOF());
    // Moving past EOF raises an error, while MovePrev from EOF goes back to the last row.
    DbErrorOf([&] { set.MoveNext(); });
    set.MovePrev();
    EXPECT_EQ(set.m_name, "Anna");
    set.MoveFirst();
    // MovePrev from the first row lands on BOF.
    set.MovePrev();
    EXPECT_TRUE(set.IsBOF());
    set.MoveLast();
    EXPECT_EQ(set.m_rank, 10);
}

TEST_F(RecordsetTest, EditingWhileWalkingVisitsEveryRowOnce)
{
    // Each edit moves the row to the end of the sort order; a live cursor would meet it again.
    CPeopleSet set(&m_db);
    set.m_strSort = "RANK";
    set.Open();
    std::vector<CString> seen;
    while (!set.IsEOF()) {
        seen.push_back(set.m_name);
        set.Edit();
        set.m_rank += 100;
        EXPECT_TRUE(set.Update());
        // Anna, then Bruno, then Carla become 110, 120 and 130, which is 100 + 10 times the count
        // seen so far.
        EXPECT_EQ(set.m_rank, 100 + 10 * static_cast<LONG>(seen.size())) << "the row is read back after Update";
        set.MoveNext();
    }
    // Each row is visited once even though its new RANK sorts it after the others.
    EXPECT_EQ(seen, (std::vector<CString>{"Anna", "Bruno", "Carla"}));
    // Once requeried, Anna's 110 is the lowest rank, so she comes first.
    set.Requery();
    EXPECT_EQ(set.m_name, "Anna");
    EXPECT_EQ(set.m_rank, 110);
}

TEST_F(RecordsetTest, UpdateWritesOnlyChangedFields)
{
    CPeopleSet set(&m_db);
    set.m_strFilter = "RANK = 20";
    set.Open();
    set.Edit();
    // An Edit with no field changed makes Update return false.
    EXPECT_FALSE(set.Update()) << "nothing changed";

    set.Edit();
    set.m_name = "Bruna";
    // Another writer changes a different column between Edit and Update: its change stays.
    m_db.ExecuteSQL("UPDATE PEOPLE SET SHORTNUM = 99 WHERE RANK = 20");
    // Only NAME is written, so the outside SHORTNUM of 99 survives and is read back.
    EXPECT_TRUE(set.Update());
    EXPECT_EQ(set.m_name, "Bruna");
    EXPECT_EQ(set.m_short, 99);
}

TEST_F(RecordsetTest, ParameterCarriesAQuoteAndMatchesWithoutCase)
{
    {
        CPeopleSet add(&m_db);
        add.Open();
        add.AddNew();
        add.m_name = "O'Brien";
        add.m_rank = 40;
        // 4102444800 is above 2^31 (2147483648), so a 32-bit seconds count could not hold it.
        add.m_born = CTime(4102444800LL); // past 2038: the date column keeps 64-bit seconds
        EXPECT_TRUE(add.Update());
        EXPECT_EQ(add.GetRecordCount(), 4);
        // AddNew does not move the cursor off the first row.
        EXPECT_EQ(add.m_name, "Anna") << "the current row stays after an added row";
    }
    CPeopleSet set(&m_db, true);
    set.m_strFilter = "NAME = ?";
    // The lowercase value still matches, because the NAME column uses COLLATE NOCASE.
    set.m_nameParam = "o'brien";
    set.Open();
    ASSERT_FALSE(set.IsEOF());
    EXPECT_EQ(set.m_name, "O'Brien");
    // AUTOINCREMENT gives the fourth row ID 4, even though m_id was never set.
    EXPECT_EQ(set.m_id, 4) << "the counter column is left to the database";
    EXPECT_EQ(set.m_short, 0);
    EXPECT_EQ(set.m_born.GetTime(), 4102444800LL);
    set.MoveNext();
    EXPECT_TRUE(set.IsEOF());

    // The parameter is compared as a value, so this text just matches no row.
    set.m_nameParam = "'; DROP TABLE PEOPLE; --";
    set.Requery();
    EXPECT_TRUE(set.IsBOF() && set.IsEOF());
}

TEST_F(RecordsetTest, DeletedRowsStayInTheWalk)
{
    CPeopleSet set(&m_db);
    set.Open();
    set.MoveNext();
    set.Delete();
    EXPECT_TRUE(set.IsDeleted());
    // A deleted row cannot be edited.
    DbErrorOf([&] { set.Edit(); });
    set.MoveNext();
    EXPECT_EQ(set.m_name, "Carla");
    set.MovePrev();
    // The deleted row is still a position in the walk until Requery drops it.
    EXPECT_TRUE(set.IsDeleted());
    set.Requery();
    EXPECT_EQ(set.GetRecordCount(), 2);
}

TEST_F(RecordsetTest, RefusesValuesItCannotStore)
{
    CPeopleSet set(&m_db);
    set.Open();
    set.Edit();
    // Longer than the 20-byte width bound for NAME.
    set.m_name = "a name that is longer than twenty bytes";
    DbErrorOf([&] { set.Update(); });
    set.Requery();
    // The refused Update left the stored name unchanged.
    EXPECT_EQ(set.m_name, "Anna");

    m_db.ExecuteSQL("UPDATE PEOPLE SET SMALL = 300 WHERE ID = 2");
    // The byte column holds 300: reported, never wrapped into 44.
    CPeopleSet reread(&m_db);
    reread.m_strFilter = "ID = 2";
    // 300 does not fit a BYTE; wrapping would give 300 - 256 = 44, so the read must fail.
    EXPECT_FALSE(DbErrorOf([&] { reread.Open(); }).IsEmpty());
}

TEST_F(RecordsetTest, MisuseRaisesDatabaseErrors)
{
    CPeopleSet set(&m_db);
    set.m_strFilter = "NOSUCHCOLUMN = 1";
    // The error text names the unknown column, and the set stays closed.
    EXPECT_NE(DbErrorOf([&] { set.Open(); }).Find("NOSUCHCOLUMN"), -1);
    EXPECT_FALSE(set.IsOpen());

    CPeopleSet unbound(&m_db, true);
    unbound.m_strFilter = "RANK = 1";
    // One parameter is expected, but the filter has no '?', so Open fails.
    DbErrorOf([&] { unbound.Open(); });

    set.m_strFilter = "RANK = 99";
    set.Open();
    // An empty result is at BOF and EOF at once.
    EXPECT_TRUE(set.IsBOF() && set.IsEOF());
    set.MoveFirst();
    EXPECT_TRUE(set.IsEOF());
    // With no current row, both Update and Edit fail.
    DbErrorOf([&] { set.Update(); });
    DbErrorOf([&] { set.Edit(); });
}

TEST_F(RecordsetTest, ReadOnlyConnectionRefusesWrites)
{
    CDatabase readOnly;
    readOnly.OpenEx(Connect(), CDatabase::openReadOnly);
    CPeopleSet set(&readOnly);
    set.Open();
    EXPECT_FALSE(set.CanUpdate());
    DbErrorOf([&] { set.Edit(); });
    // A read-only connection refuses direct SQL writes as well.
    DbErrorOf([&] { readOnly.ExecuteSQL("DELETE FROM PEOPLE"); });
}

TEST_F(RecordsetTest, ReportsTheTableColumnsInOrder)
{
    CStringArray columns;
    m_db.GetTableColumns("PEOPLE", columns);
    ASSERT_EQ(columns.GetSize(), 9);
    EXPECT_EQ(columns[1], "NAME");
    // For an unknown table the array is emptied rather than left with the old columns.
    m_db.GetTableColumns("NOPE", columns);
    EXPECT_EQ(columns.GetSize(), 0);
}

TEST_F(RecordsetTest, ReopensWithManyFiltersAndAfterTheConnectionChanged)
{
    // More filters than the recordset keeps prepared, each opened and requeried in turn.
    CPeopleSet set(&m_db);
    for (int round = 0; round < 2; ++round) {
        // Ranks 0, 4, ..., 36 give ten filters per round and twenty opens in all.
        for (int rank = 0; rank <= 36; rank += 4) {
            set.Close();
            set.m_strFilter.Format("RANK >= %d", rank);
            set.Open();
            set.m_strFilter.Format("RANK <= %d", rank);
            set.Requery();
            // RANK <= rank keeps rank/10 rows, so 24 gives 2 rows (10 and 20).
            EXPECT_EQ(set.GetRecordCount(), rank / 10) << rank;
            if (rank >= 10) {
                // Any result with a row holds Anna (RANK 10).
                EXPECT_EQ(set.m_name, "Anna");
            }
        }
    }
    set.Close();

    // The same SQL on the connection opened again, to another file, reads that file.
    m_db.Close();
    std::string error;
    ASSERT_TRUE(trov::test::CreateSqliteDatabase((m_folder / "Other.db"), PEOPLE_SCRIPT, &error)) << error;
    m_db.OpenEx(CString("DBQ=") + (m_folder / "Other.db").c_str());
    m_db.ExecuteSQL("UPDATE PEOPLE SET NAME = 'Anne' WHERE RANK = 10");
    set.m_strFilter = "RANK <= 36";
    set.Open();
    EXPECT_EQ(set.GetRecordCount(), 3);
    EXPECT_EQ(set.m_name, "Anne");
}

TEST_F(RecordsetTest, ReadTransactionKeepsOutsideWritersOutUntilItEnds)
{
    const std::string file = m_folder / "People.db";
    auto outsideWrite = [&] {
        try {
            trov::test::SqliteClientQuery(file, "UPDATE PEOPLE SET RANK = RANK + 1 WHERE ID = 3");
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    };
    m_db.BeginRead();
    m_db.BeginRead();
    // Two BeginRead calls nest; while any is held, another process's write fails.
    EXPECT_FALSE(outsideWrite()) << "another process writes while the walk reads";
    // This connection still writes, alone and in a transaction, and reads its own writes.
    m_db.ExecuteSQL("UPDATE PEOPLE SET RANK = 11 WHERE ID = 1");
    m_db.BeginTrans();
    m_db.ExecuteSQL("UPDATE PEOPLE SET RANK = 21 WHERE ID = 2");
    m_db.CommitTrans();
    // The added column is not bound, so the nine named bindings still read the rows.
    m_db.ExecuteSQL("ALTER TABLE PEOPLE ADD COLUMN EXTRA INTEGER");
    CPeopleSet set(&m_db);
    set.m_strSort = "ID";
    set.Open();
    // Sorted by ID, the second row is ID 2, whose RANK was just set to 21.
    set.MoveNext();
    EXPECT_EQ(set.m_rank, 21);
    m_db.EndRead();
    EXPECT_FALSE(outsideWrite()) << "the inner end of a nested read ends nothing";
    m_db.EndRead();
    EXPECT_TRUE(outsideWrite());
    // The outside write ran only once, turning Carla's 30 into 31.
    EXPECT_EQ(trov::test::SqliteClientQuery(file, "SELECT group_concat(RANK) FROM PEOPLE"), "11,21,31");

    // A read still held is given up with the connection.
    m_db.BeginRead();
    m_db.Close();
    EXPECT_TRUE(outsideWrite());
}

TEST(DatabaseOpenTest, FindsTheFileThroughTheConnectionString)
{
    trov::test::TempFolder folder;
    ASSERT_TRUE(trov::test::CreateSqliteDatabase((folder / "Named.db"), PEOPLE_SCRIPT));
    // The DSN file points DBQ at Named.mdb, which resolves to the Named.db made above.
    std::ofstream((folder / "Q.dsn")) << "[ODBC]\nDRIVER=Microsoft Access Driver (*.mdb)\nDBQ="
                                        << (folder / "Named.mdb") << "\n";

    CDatabase viaDsn;
    EXPECT_TRUE(viaDsn.OpenEx(CString("FileDSN=") + (folder / "Q.dsn").c_str() + ";UID=sa"));
    EXPECT_EQ(viaDsn.GetDatabaseName(), (folder / "Named.db").c_str());

    // The extension is swapped to .db and backslashes become forward slashes.
    EXPECT_EQ(CDatabase::ResolveDatabasePath("FILEDSN=x.dsn;dbq=C:\\Prog\\DATABASE\\Db.MDB"), "C:/Prog/DATABASE/Db.db");

    // A missing database is an error and is never created; so is a file that is not a database.
    CDatabase missing;
    CString missingPath = CString((folder / "Missing.db").c_str());
    EXPECT_NE(DbErrorOf([&] { missing.OpenEx("DBQ=" + missingPath); }).Find("Missing.db"), -1);
    EXPECT_FALSE(missing.IsOpen());
    // Opening a missing file must not create it.
    EXPECT_FALSE(std::filesystem::exists(missingPath.str()));
    std::ofstream((folder / "Junk.db")) << "this is not a database, only some text long enough to be read";
    CDatabase junk;
    DbErrorOf([&] { junk.OpenEx(CString("DBQ=") + (folder / "Junk.db").c_str(), CDatabase::openReadOnly); });
    EXPECT_FALSE(junk.IsOpen());
    // A connection string with no database file is an error too.
    DbErrorOf([&] { junk.OpenEx("UID=sa"); });
}

} // namespace
