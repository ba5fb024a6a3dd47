/*
 * Binds TAB_RUN according to its schema level. The X-macro TROV_RUN_COLUMNS lists each column with
 * its kind and the level at which it joined the table. The select text, the field count and the
 * field exchange all include only the columns up to the level detected at construction, so an
 * older table is read without its later columns. Find, Update, Delete and Insert follow the other
 * recordsets through CXRS. FindRunsOfEveryTest bypasses the recordset: it reuses a prepared
 * statement that joins tests to their runs and calls a visitor once per run, or once with no run
 * for a test that has none.
 */
#include "testdb/CRSDbRunDragster.h"

#include "platform/db/internal/Statement.h"
#include "testdb/TestDbSchema.h"

#include <climits>
#include <cstring>

IMPLEMENT_DYNAMIC(CRSDbRunDragster, CXRS)

namespace {

void Exchange(CFieldExchange* fx, LPCTSTR name, int& value)
{
    RFX_Long(fx, name, value);
}
void Exchange(CFieldExchange* fx, LPCTSTR name, float& value)
{
    RFX_Single(fx, name, value);
}
void Exchange(CFieldExchange* fx, LPCTSTR name, CString& value)
{
    RFX_Text(fx, name, value, 255);
}
void Exchange(CFieldExchange* fx, LPCTSTR name, CTime& value)
{
    RFX_Date(fx, name, value);
}

CString SelectForLevel(int level)
{
    // At the newest level every column is present, so the table name alone is used as the source.
    if (level >= CRSDbRunDragster::NEWEST_SCHEMA_LEVEL)
        return "[TAB_RUN]";
    // Columns are appended in macro order, the same order DoFieldExchange binds them, so each
    // result column lands in its own member.
    CString sql = "select COUNTER_TAB_RUN";
#define TROV_RUN_SELECT(name, kind, columnLevel)                                                             \
    if (columnLevel <= level)                                                                                \
        sql += ", " #name;
    TROV_RUN_COLUMNS(TROV_RUN_SELECT)
#undef TROV_RUN_SELECT
    return sql + " from [TAB_RUN]";
}

UINT ColumnsForLevel(int level)
{
    // The count starts at 1 for COUNTER_TAB_RUN. For example, two macro columns at or below the
    // level give 3.
    UINT count = 1;
#define TROV_RUN_COUNT(name, kind, columnLevel)                                                              \
    if (columnLevel <= level)                                                                                \
        ++count;
    TROV_RUN_COLUMNS(TROV_RUN_COUNT)
#undef TROV_RUN_COUNT
    return count;
}

// The level at which a column joined TAB_RUN.
int LevelOfColumn(const char* name)
{
#define TROV_RUN_LEVEL(column, kind, columnLevel)                                                            \
    if (std::strcmp(name, #column) == 0)                                                                     \
        return columnLevel;
    TROV_RUN_COLUMNS(TROV_RUN_LEVEL)
#undef TROV_RUN_LEVEL
    return INT_MAX;
}

// The grid's columns of the runs table, in the order they are read; a column the table does not
// have yet reads as 0.
constexpr const char* GRID_RUN_COLUMNS[] = {
    "CODICE_RUN",       "NUMERO_RUN",   "NOME_RUN",     "NOTE_RUN",     "DATE_TIME", "CODICE_TIPO_RUN",
    "TIMENEW_REACTION", "TIMENEW_0330", "TIMENEW_0660", "TIMENEW_1320", "NASCOSTO",
};
// Every column of the tests table, in the order of PROVA_DB.
constexpr const char* GRID_TEST_COLUMNS[] = {
    "CODICE_PROVA",   "NOME_PROVA",     "NOME_FILE",      "PATH_FILE",         "DATAORA_FILE",
    "IS_IMPORTATO",   "CODICE_TIPOPROVA", "CODICE_VEICOLO", "CODICE_PILOTA",   "CODICE_CAMPIONATO",
    "CODICE_PISTA",   "COMMENTO",       "DATAORA_PROVA",  "NUMERO_GIRI_PROVA", "NUMERO_GIRO_BEST",
    "TEMPO_GIRO_BEST", "NOME_MAPPA",
};
// The grid query puts the 17 test columns at 0 to 16, then the test counter at 17, the run counter
// at 18, and the run columns from 19.
constexpr int TEST_COUNTER_COLUMN = static_cast<int>(std::size(GRID_TEST_COLUMNS));
constexpr int RUN_COUNTER_COLUMN = TEST_COUNTER_COLUMN + 1;
constexpr int FIRST_RUN_COLUMN = RUN_COUNTER_COLUMN + 1;

// Tests by code from the highest down and each test's runs by number, as the grid lists them;
// the two indexes on the codes give that order without a sort.
std::string GridRowsSql(int level)
{
    std::string sql = "SELECT ";
    for (const char* column : GRID_TEST_COLUMNS)
        sql += std::string("p.") + column + ", ";
    sql += "p.COUNTER_TAB_PROVE, r.COUNTER_TAB_RUN";
    for (const char* column : GRID_RUN_COLUMNS)
        sql += LevelOfColumn(column) <= level ? std::string(", r.") + column : std::string(", 0");
    // The LEFT JOIN keeps tests without runs, giving one row for each with a NULL run counter.
    return sql + " FROM [TAB_PROVE] AS p LEFT JOIN [TAB_RUN] AS r ON r.CODICE_PROVA = p.CODICE_PROVA "
                 "ORDER BY p.CODICE_PROVA DESC, p.COUNTER_TAB_PROVE DESC, r.NUMERO_RUN, r.COUNTER_TAB_RUN";
}

// A stored number that an int cannot hold is an error, as it is for a bound member.
int IntAt(const platform::db::Statement& row, int column)
{
    // The column is read as 64-bit first, so that a stored value outside int is caught instead of
    // truncated.
    const int64_t value = row.Column(column).AsInteger();
    if (value < INT_MIN || value > INT_MAX)
        platform::db::ThrowDBError(AFX_SQL_ERROR_VALUE_OUT_OF_RANGE, "22003", "Numeric value out of range");
    return static_cast<int>(value);
}

CString TextAt(const platform::db::Statement& row, int column)
{
    return CString(row.Column(column).AsText());
}

CTime TimeAt(const platform::db::Statement& row, int column)
{
    // The stored integer is passed to CTime as its time value.
    return CTime(row.Column(column).AsInteger());
}

void ReadTest(const platform::db::Statement& row, PROVA_DB& test)
{
    int c = 0;
    test.CODICE_PROVA = IntAt(row, c++);
    test.NOME_PROVA = TextAt(row, c++);
    test.NOME_FILE = TextAt(row, c++);
    test.PATH_FILE = TextAt(row, c++);
    test.DATAORA_FILE = TimeAt(row, c++);
    // Any nonzero stored value reads as TRUE.
    test.IS_IMPORTATO = row.Column(c++).AsInteger() != 0 ? TRUE : FALSE;
    test.CODICE_TIPOPROVA = IntAt(row, c++);
    test.CODICE_VEICOLO = IntAt(row, c++);
    test.CODICE_PILOTA = IntAt(row, c++);
    test.CODICE_CAMPIONATO = IntAt(row, c++);
    test.CODICE_PISTA = IntAt(row, c++);
    test.COMMENTO = TextAt(row, c++);
    test.DATAORA_PROVA = TimeAt(row, c++);
    test.NUMERO_GIRI_PROVA = IntAt(row, c++);
    test.NUMERO_GIRO_BEST = IntAt(row, c++);
    test.TEMPO_GIRO_BEST = IntAt(row, c++);
    test.NOME_MAPPA = TextAt(row, c++);
}

void ReadGridRun(const platform::db::Statement& row, RUN_GRID_DB& run)
{
    // Run columns start after both counters, at index 19.
    int c = FIRST_RUN_COLUMN;
    run.CODICE_RUN = IntAt(row, c++);
    run.NUMERO_RUN = IntAt(row, c++);
    run.NOME_RUN = TextAt(row, c++);
    run.NOTE_RUN = TextAt(row, c++);
    run.DATE_TIME = TimeAt(row, c++);
    run.CODICE_TIPO_RUN = IntAt(row, c++);
    run.TIMENEW_REACTION = IntAt(row, c++);
    run.TIMENEW_0330 = IntAt(row, c++);
    run.TIMENEW_0660 = IntAt(row, c++);
    run.TIMENEW_1320 = IntAt(row, c++);
    run.NASCOSTO = IntAt(row, c++);
}

} // namespace

CRSDbRunDragster::~CRSDbRunDragster() = default;

CRSDbRunDragster::CRSDbRunDragster(CDatabase* database) : CXRS(database, "[TAB_RUN]")
{
    // The level must be known before the select text and the field count, which both depend on it.
    m_schemaLevel = DetectSchemaLevel(database);
    m_strSqlText = SelectForLevel(m_schemaLevel);
    m_nFields = ColumnsForLevel(m_schemaLevel);
}

int CRSDbRunDragster::DetectSchemaLevel(CDatabase* database)
{
    CStringArray columns;
    database->GetTableColumns("TAB_RUN", columns);
    return trov::testdb::RunSchemaLevel(columns);
}

void CRSDbRunDragster::DoFieldExchange(CFieldExchange* fx)
{
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, "[COUNTER_TAB_RUN]", m_counter);
#define TROV_RUN_EXCHANGE(name, kind, columnLevel)                                                           \
    if (columnLevel <= m_schemaLevel)                                                                        \
        Exchange(fx, "[" #name "]", m_row.name);
    TROV_RUN_COLUMNS(TROV_RUN_EXCHANGE)
#undef TROV_RUN_EXCHANGE
    BindParams(fx);
}

int CRSDbRunDragster::Find(RUN_DB* record, int mode, const CString* filter)
{
    if (!record)
        return -1;
    LPCTSTR tableFilter = nullptr;
    if (mode <= -5 && mode >= -12)
        ClearParams();
    switch (mode) {
    // Mode -5 lists the runs of one test, -6 finds one run by its code, and -7 finds a test's run
    // by its number.
    case -5:
        tableFilter = "CODICE_PROVA = ?";
        AddParam(record->CODICE_PROVA);
        break;
    case -6:
        tableFilter = "CODICE_RUN = ?";
        AddParam(record->CODICE_RUN);
        break;
    case -7:
        tableFilter = "CODICE_PROVA = ? AND NUMERO_RUN = ?";
        AddParam(record->CODICE_PROVA);
        AddParam(record->NUMERO_RUN);
        break;
    default: break;
    }
    int result = PositionFind(mode, filter, nullptr, tableFilter);
    // The record is filled only when a row was found.
    if (result == 1)
        *record = m_row;
    return result;
}

void CRSDbRunDragster::WriteRecord(const RUN_DB& record)
{
    // As with tests, the run code of the row in place is kept, whatever code the record carries.
    int code = m_row.CODICE_RUN;
    m_row = record;
    m_row.CODICE_RUN = code;
}

int CRSDbRunDragster::Update(const RUN_DB* record, BOOL requery)
{
    if (!record)
        return -1;
    return UpdateRow(requery, "CODICE_RUN = ?", record->CODICE_RUN, [&] { WriteRecord(*record); });
}

int CRSDbRunDragster::Delete(const int* runCode)
{
    if (!runCode)
        return -1;
    return DeleteRow("CODICE_RUN = ?", *runCode);
}

int CRSDbRunDragster::Insert(const RUN_DB* record, int* newCode)
{
    // The caller must give a place for the new code and a run name.
    if (!record || !newCode || record->NOME_RUN.IsEmpty())
        return -1;
    long long code = NextCode("CODICE_RUN", [this] { return m_row.CODICE_RUN; });
    if (code == -2)
        return -2;
    *newCode = static_cast<int>(code);
    if (code < 0)
        return 0;
    return AddRow([&] {
        m_row = *record;
        m_row.CODICE_RUN = static_cast<int>(code);
    });
}

int CRSDbRunDragster::FindRunsOfEveryTest(const std::function<void(const PROVA_DB&, const RUN_GRID_DB*)>& visit)
{
    sqlite3* db = m_pDatabase != nullptr && m_pDatabase->IsOpen() ? m_pDatabase->GetHandle() : nullptr;
    // With no open connection the result is -2, and the visitor is never called.
    if (db == nullptr)
        return -2;
    // The statement is prepared once and reused. It is rebuilt only when the connection handle has
    // changed.
    if (!m_gridRows || m_gridRows->Connection() != db) {
        // A table without one of the columns read is the database's error, told as any other.
        m_gridRows.reset();
        m_gridRows = std::make_unique<platform::db::Statement>(db, GridRowsSql(m_schemaLevel));
    }
    platform::db::Statement& rows = *m_gridRows;
    // Reset also when a visit throws, so that the statement holds no read of the file afterwards.
    struct ResetAtEnd
    {
        platform::db::Statement& statement;
        ~ResetAtEnd() { statement.Reset(); }
    } resetAtEnd{rows};
    // Resetting before the first step makes a statement left part-way start again from its first
    // row.
    rows.Reset();
    PROVA_DB test;
    RUN_GRID_DB run;
    int64_t testCounter = 0;
    bool anyTest = false;
    while (rows.Step()) {
        const int64_t counter = rows.Column(TEST_COUNTER_COLUMN).AsInteger();
        // The ORDER BY keeps one test's rows together, so the test is read only when its counter
        // changes. For example, counters 9, 9, 4 read a test at the first and third rows.
        if (!anyTest || counter != testCounter) {
            ReadTest(rows, test);
            testCounter = counter;
            anyTest = true;
        }
        // A NULL run counter is the join's row for a test without runs. The visitor then receives
        // nullptr.
        if (rows.Column(RUN_COUNTER_COLUMN).IsNull()) {
            visit(test, nullptr);
            continue;
        }
        ReadGridRun(rows, run);
        // The run passed is a local reused for each row, so it is valid only during the call.
        visit(test, &run);
    }
    // The result is 1 even when the tables are empty and no visit was made.
    return 1;
}
