// A bound text's limit counts characters, as the stored texts and the edits count them, and it
// holds only for what is written: a row whose other texts are long takes an edit of one column.

#include "platform/db/CRecordset.h"

#include "tests/support/SqliteBuilder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Texts of five characters: ASCII, accented letters (2 UTF-8 bytes each) and euro signs (3 each).
const char* const FIVE_PLAIN = "abcde";
const char* const FIVE_ACCENTED = "\u00E9t\u00E9\u00E9\u00E9";
const char* const FIVE_EUROS = "\u20AC\u20AC\u20AC\u20AC\u20AC";

class CNotesSet : public CRecordset
{
public:
    explicit CNotesSet(CDatabase* db) : CRecordset(db) { m_nFields = 3; }
    CString GetDefaultSQL() override { return "[NOTES]"; }
    void DoFieldExchange(CFieldExchange* fx) override
    {
        fx->SetFieldType(CFieldExchange::outputColumn);
        RFX_Long(fx, "[ID]", m_id);
        RFX_Text(fx, "[TITLE]", m_title, 5);
        RFX_Text(fx, "[BODY]", m_body, 5);
    }
    LONG m_id = 0;
    CString m_title;
    CString m_body;
};

// Whether the set's Update is refused as too long a text; the edit or new row is then cancelled.
bool UpdateRefusedAsTooLong(CNotesSet& set)
{
    bool refused = false;
    try {
        set.Update();
    } catch (CDBException* e) {
        refused = e->m_nRetCode == AFX_SQL_ERROR_DATA_TRUNCATED;
        e->Delete();
    }
    set.CancelUpdate();
    return refused;
}

class RecordsetTextLimit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trov::test::CreateSqliteDatabase(
            m_folder / "Notes.db", "CREATE TABLE NOTES (ID INTEGER PRIMARY KEY, TITLE TEXT, BODY TEXT);"));
        m_db.OpenEx(("DBQ=" + (m_folder / "Notes.db")).c_str());
    }
    std::string Column(const char* column, int id)
    {
        CNotesSet set(&m_db);
        set.m_strFilter.Format("ID = %d", id);
        set.Open();
        return set.IsEOF() ? "(none)" : (CString(column) == "TITLE" ? set.m_title : set.m_body).str();
    }

    trov::test::TempFolder m_folder;
    CDatabase m_db;
};

// Texts of the limit's length go in whole however many bytes they take; one character more is
// refused, on an insert and on an edit alike, and the row keeps what it had.
TEST_F(RecordsetTextLimit, CountsCharactersNotBytes)
{
    for (const char* five : {FIVE_PLAIN, FIVE_ACCENTED, FIVE_EUROS}) {
        SCOPED_TRACE(five);
        CNotesSet set(&m_db);
        set.Open();
        set.AddNew();
        set.m_title = five;
        set.m_body = five;
        EXPECT_TRUE(set.Update());
        set.Requery();
        set.MoveLast();
        EXPECT_EQ(set.m_title, five);
        EXPECT_EQ(set.m_body, five);

        set.AddNew();
        set.m_title = CString(five) + "x";
        EXPECT_TRUE(UpdateRefusedAsTooLong(set)) << "six characters inserted";
        set.Edit();
        set.m_body = CString("x") + five;
        EXPECT_TRUE(UpdateRefusedAsTooLong(set)) << "six characters written";
        EXPECT_EQ(Column("BODY", set.m_id), five);
    }
    EXPECT_EQ(Column("TITLE", 4), "(none)") << "no over-long row was added";
}

// A row that already holds a text over the limit (written by another program) takes the edit of
// another column, and keeps that text as it is.
TEST_F(RecordsetTextLimit, AnEditChecksOnlyTheColumnsItWrites)
{
    m_db.ExecuteSQL("INSERT INTO NOTES (ID, TITLE, BODY) VALUES (1, 'old', 'a body far longer than five')");
    CNotesSet set(&m_db);
    set.Open();
    set.Edit();
    set.m_title = FIVE_EUROS;
    EXPECT_TRUE(set.Update());
    EXPECT_EQ(Column("TITLE", 1), FIVE_EUROS);
    EXPECT_EQ(Column("BODY", 1), "a body far longer than five");

    // The long text itself, when it is written, is still refused.
    set.Edit();
    set.m_body += ".";
    EXPECT_TRUE(UpdateRefusedAsTooLong(set)) << "the long body written";
}

} // namespace
