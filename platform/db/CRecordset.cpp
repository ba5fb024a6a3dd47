/*
 * Implements the recordset as a list of rowids fetched once, plus a cached statement that reads
 * one row by its rowid. Open parses the table out of the SQL, runs DoFieldExchange once through
 * CollectBindings, builds the row-read SQL from the bound column names and fetches the rowid list.
 * The Move functions go through GoTo, which cancels any pending edit and loads the row into the
 * bound members. Edit and AddNew snapshot the members with ReadFields; Update compares the members
 * against that snapshot to build an UPDATE or an INSERT, and CancelUpdate writes a snapshot back.
 */
#include "platform/db/CRecordset.h"

#include "platform/db/internal/StatementCache.h"

#include <algorithm>
#include <cctype>

#include <sqlite3.h>

IMPLEMENT_DYNAMIC(CRecordset, CObject)

using platform::db::DbValue;
using platform::db::Statement;
using platform::db::ThrowDBError;

namespace {

// Used so that keyword and column-name matches ignore ASCII case.
std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // For example, "  t1 " gives first 2 and last 3, so substr(2, 2) is "t1".
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The position of a keyword standing as a word of its own, or npos.
size_t FindWord(const std::string& lowered, const std::string& word, size_t start = 0)
{
    // Each hit is tested, and the search resumes one past it. In "selected select x", the hit at 0
    // fails the after test and the one at 9 is returned.
    for (size_t at = lowered.find(word, start); at != std::string::npos; at = lowered.find(word, at + 1)) {
        bool before = at == 0 || std::isspace(static_cast<unsigned char>(lowered[at - 1]));
        size_t end = at + word.size();
        // A '[' may follow directly, so "from[T]" matches. Before the word, only the start or
        // whitespace counts, so "x,from" does not match.
        bool after = end == lowered.size() || std::isspace(static_cast<unsigned char>(lowered[end])) ||
                     lowered[end] == '[';
        if (before && after)
            return at;
    }
    return std::string::npos;
}

// Length of a table name at the start of text: "[name]", "\"name\"" or a bare word.
size_t TableTokenLength(const std::string& text)
{
    if (text.empty())
        return 0;
    if (text[0] == '[' || text[0] == '"') {
        // An unclosed quote or bracket gives 0, which ParseSource reports as naming no table.
        size_t close = text.find(text[0] == '[' ? ']' : '"', 1);
        return close == std::string::npos ? 0 : close + 1;
    }
    size_t end = 0;
    // A bare name ends at whitespace or ';', so both "T1;" and "T1 WHERE A = ?" give 2.
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != ';')
        ++end;
    return end;
}

std::string Unbracketed(const std::string& name)
{
    // Strips only one matching outer pair; "[a" stays as it is.
    if (name.size() >= 2 && ((name.front() == '[' && name.back() == ']') || (name.front() == '"' && name.back() == '"')))
        return name.substr(1, name.size() - 2);
    return name;
}

} // namespace

CRecordset::CRecordset(CDatabase* database) :
    m_pDatabase(database), m_statements(std::make_unique<platform::db::StatementCache>())
{
}

CRecordset::~CRecordset()
{
    // Close only clears state; m_statements goes with the object itself.
    Close();
}

CString CRecordset::GetDefaultConnect()
{
    return "ODBC;";
}

CString CRecordset::GetDefaultSQL()
{
    return "";
}

void CRecordset::DoFieldExchange(CFieldExchange*) {}

BOOL CRecordset::CanUpdate() const
{
    return m_bOpen && !m_bReadOnly;
}

BOOL CRecordset::Open(UINT openType, LPCTSTR sql, DWORD options)
{
    if (m_bOpen)
        ThrowDBError(AFX_SQL_ERROR_ILLEGAL_MODE, "HY010", "The recordset is already open");
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        ThrowDBError(AFX_SQL_ERROR_CONNECT_FAIL, "08003", "The recordset has no open connection");
    // A null sql falls back to GetDefaultSQL, whose base version returns empty and so fails in
    // ParseSource.
    ParseSource(Trimmed(sql ? std::string(sql) : GetDefaultSQL().str()));
    CollectBindings();
    // The recordset is read-only when the caller asks for it or when the database cannot update.
    m_bReadOnly = (options & readOnly) || !m_pDatabase->CanUpdate();

    std::string columns;
    for (const auto& column : m_columns)
        columns += (columns.empty() ? "" : ", ") + column.name.str();
    // Column names go into the SQL exactly as given to the RFX_ calls. For example, "[ID]" and
    // "[NAME]" on table "[T]" give "SELECT [ID], [NAME] FROM [T] WHERE rowid = ?".
    m_readRowSql = "SELECT " + columns + " FROM " + m_table + " WHERE rowid = ?";
    // Set before the fetch, so that a failing fetch goes through Close, which leaves the recordset
    // closed before the exception is rethrown.
    m_bOpen = TRUE;
    try {
        FetchRowList();
    } catch (...) {
        Close();
        throw;
    }
    return TRUE;
}

void CRecordset::ParseSource(const std::string& sql)
{
    std::string lowered = Lowered(sql);
    std::string rest = sql;
    // Only SQL that starts with the word select has its FROM searched; anything else is taken to
    // start with the table name. The select list is dropped, because the bound columns decide what
    // is read.
    if (FindWord(lowered, "select") == 0) {
        size_t from = FindWord(lowered, "from");
        if (from == std::string::npos)
            ThrowDBError(AFX_SQL_ERROR_ILLEGAL_MODE, "42000", "The recordset's SELECT names no table");
        // The +4 skips "from". For example, "SELECT * FROM [T] WHERE A = ?" leaves "[T] WHERE A =
        // ?", so m_table becomes "[T]" and m_tail becomes " WHERE A = ?".
        rest = Trimmed(sql.substr(from + 4));
    }
    size_t length = TableTokenLength(rest);
    if (length == 0)
        ThrowDBError(AFX_SQL_ERROR_ILLEGAL_MODE, "42000", "The recordset names no table");
    m_table = rest.substr(0, length);
    m_tail = rest.substr(length);
}

void CRecordset::CollectBindings()
{
    CFieldExchange fx(this);
    DoFieldExchange(&fx);
    if (fx.Columns().empty())
        ThrowDBError(AFX_SQL_ERROR_ILLEGAL_MODE, "07009", "The recordset binds no column");
    // An m_nFields of 0 skips the column-count check, but m_nParams is always compared, so a
    // recordset with parameters must set it.
    if ((m_nFields != 0 && fx.Columns().size() != m_nFields) || fx.Params().size() != m_nParams)
        ThrowDBError(AFX_SQL_ERROR_ILLEGAL_MODE, "07002",
                     "The bound columns or parameters do not match m_nFields or m_nParams");
    // Copied out of the local exchange; the member addresses stay those given to the RFX_ calls.
    m_columns = fx.Columns();
    m_params = fx.Params();
}

void CRecordset::FetchRowList()
{
    // The tail from the source SQL comes before the filter and the sort. For example, table "[T]"
    // with filter "A = ?" and sort "B" gives "SELECT rowid FROM [T] WHERE A = ? ORDER BY B".
    std::string sql = "SELECT rowid FROM " + m_table + m_tail;
    if (!m_strFilter.IsEmpty())
        sql += " WHERE " + m_strFilter.str();
    if (!m_strSort.IsEmpty())
        sql += " ORDER BY " + m_strSort.str();
    m_strSQL = CString(sql);

    sqlite3* db = m_pDatabase->GetHandle();
    // Cleared before the cache is used, so a failure below leaves no pointer from an earlier
    // fetch.
    m_readRow = nullptr;
    Statement& query = m_statements->Get(db, sql);
    // Checked after preparing, because the '?' marks may sit in the tail as well as in the filter.
    // For example, one param binding against two marks throws.
    if (query.ParameterCount() != static_cast<int>(m_params.size()))
        ThrowDBError(AFX_SQL_ERROR_ILLEGAL_MODE, "07002", "The filter's parameters do not match m_nParams");
    for (size_t i = 0; i < m_params.size(); ++i)
        query.Bind(static_cast<int>(i + 1), m_params[i].read(m_params[i].member));
    m_rowIds.clear();
    // The rowid list is fixed here, and rows that match later appear only after the next fetch.
    while (query.Step())
        m_rowIds.push_back(query.Column(0).AsInteger());
    // Taken after the walk above, which is done with its statement, so that neither evicts the other.
    m_readRow = &m_statements->Get(db, m_readRowSql);

    m_editMode = EditMode::none;
    if (m_rowIds.empty()) {
        m_index = -1;
        // With no rows the members keep whatever they held, and BOF and EOF are both set.
        m_bBOF = m_bEOF = TRUE;
        m_bDeleted = FALSE;
    } else {
        GoTo(0);
    }
}

void CRecordset::Close()
{
    // m_statements is left alone so prepared statements carry over to a later Open, while
    // m_readRow is fetched again by that Open.
    m_readRow = nullptr;
    m_rowIds.clear();
    m_columns.clear();
    m_params.clear();
    m_editStart.clear();
    m_beforeAdd.clear();
    m_editMode = EditMode::none;
    m_bOpen = FALSE;
    m_bBOF = m_bEOF = TRUE;
    m_bDeleted = FALSE;
    m_index = -1;
}

BOOL CRecordset::Requery()
{
    RequireOpen();
    FetchRowList();
    return TRUE;
}

void CRecordset::RequireOpen() const
{
    if (!m_bOpen)
        ThrowDBError(AFX_SQL_ERROR_ILLEGAL_MODE, "HY010", "The recordset is not open");
}

void CRecordset::RequireUpdatable() const
{
    RequireOpen();
    if (m_bReadOnly)
        ThrowDBError(AFX_SQL_ERROR_RECORDSET_READONLY, "HY000", "The recordset is read-only");
}

void CRecordset::RequireCurrentRow() const
{
    if (m_bBOF || m_bEOF || m_bDeleted)
        ThrowDBError(AFX_SQL_ERROR_NO_CURRENT_RECORD, "24000", "No current record");
}

void CRecordset::GoTo(long index)
{
    // Any pending Edit or AddNew is undone first, restoring the members before the new row
    // overwrites them.
    CancelUpdate();
    m_index = index;
    m_bBOF = index < 0;
    // For example, with 3 rows, index 3 sets EOF and index -1 sets BOF, and in both cases the
    // members keep their values.
    m_bEOF = index >= static_cast<long>(m_rowIds.size());
    if (m_bBOF || m_bEOF) {
        m_bDeleted = FALSE;
        return;
    }
    LoadCurrentRow();
}

void CRecordset::LoadCurrentRow()
{
    // Reset before binding, since an earlier use may have left the statement part-way through a
    // result.
    m_readRow->Reset();
    m_readRow->Bind(1, DbValue::OfInteger(m_rowIds[static_cast<size_t>(m_index)]));
    // No row means the rowid was deleted after the list was fetched, so the members are emptied
    // and IsDeleted reports it.
    if (!m_readRow->Step()) {
        m_bDeleted = TRUE;
        SetFieldsEmpty();
        return;
    }
    m_bDeleted = FALSE;
    std::vector<DbValue> values;
    // Column i of the read statement belongs to binding i, because the SELECT lists the columns in
    // binding order.
    for (int i = 0; i < static_cast<int>(m_columns.size()); ++i)
        values.push_back(m_readRow->Column(i));
    // Reset once the values are copied out into DbValues, so the statement does not stay active
    // between moves.
    m_readRow->Reset();
    WriteFields(values);
}

void CRecordset::SetFieldsEmpty()
{
    // Default DbValues are nulls, so each writer sets its member's empty value.
    WriteFields(std::vector<DbValue>(m_columns.size()));
}

std::vector<DbValue> CRecordset::ReadFields() const
{
    std::vector<DbValue> values;
    values.reserve(m_columns.size());
    for (const auto& column : m_columns)
        values.push_back(column.read(column.member));
    return values;
}

void CRecordset::WriteFields(const std::vector<DbValue>& values)
{
    // Stops at the shorter of the two lists.
    for (size_t i = 0; i < m_columns.size() && i < values.size(); ++i)
        m_columns[i].write(m_columns[i].member, values[i]);
}

void CRecordset::MoveFirst()
{
    RequireOpen();
    // With no rows, MoveFirst does nothing and BOF and EOF stay set.
    if (!m_rowIds.empty())
        GoTo(0);
}

void CRecordset::MoveLast()
{
    RequireOpen();
    if (!m_rowIds.empty())
        GoTo(static_cast<long>(m_rowIds.size()) - 1);
}

void CRecordset::MoveNext()
{
    RequireOpen();
    // Moving next from the last row is allowed and lands on EOF; only a move from EOF throws.
    if (m_bEOF)
        ThrowDBError(AFX_SQL_ERROR_NO_DATA_FOUND, "HY109", "Attempt to move past the last record");
    GoTo(m_index + 1);
}

void CRecordset::MovePrev()
{
    RequireOpen();
    if (m_bBOF)
        ThrowDBError(AFX_SQL_ERROR_NO_DATA_FOUND, "HY109", "Attempt to move before the first record");
    GoTo(m_index - 1);
}

void CRecordset::Edit()
{
    RequireUpdatable();
    // A pending edit is cancelled before the current row is checked, so on BOF, EOF or a deleted
    // row Edit throws with the members already restored.
    CancelUpdate();
    RequireCurrentRow();
    m_editStart = ReadFields();
    m_editMode = EditMode::edit;
}

void CRecordset::AddNew()
{
    RequireUpdatable();
    CancelUpdate();
    // Two snapshots are taken. m_beforeAdd brings back the current row on cancel or after the
    // insert, and m_editStart holds the empty values so InsertNewRow can tell whether the
    // auto-number column was set.
    m_beforeAdd = ReadFields();
    SetFieldsEmpty();
    m_editStart = ReadFields();
    m_editMode = EditMode::addNew;
}

void CRecordset::CancelUpdate()
{
    if (m_editMode == EditMode::edit)
        WriteFields(m_editStart);
    else if (m_editMode == EditMode::addNew)
        WriteFields(m_beforeAdd);
    m_editMode = EditMode::none;
}

BOOL CRecordset::Update()
{
    RequireUpdatable();
    switch (m_editMode) {
    case EditMode::edit: return UpdateEditedRow();
    case EditMode::addNew: return InsertNewRow();
    case EditMode::none: break;
    }
    // Reached when no Edit or AddNew is pending, including a second Update, since both paths set
    // the mode to none.
    ThrowDBError(AFX_SQL_ERROR_ILLEGAL_MODE, "HY010", "Update without Edit or AddNew");
}

BOOL CRecordset::UpdateEditedRow()
{
    std::vector<DbValue> values = ReadFields();
    std::string assignments;
    std::vector<DbValue> bound;
    for (size_t i = 0; i < values.size(); ++i) {
        // Only changed fields are written. For example, editing NAME alone gives "UPDATE [T] SET
        // [NAME] = ? WHERE rowid = ?".
        if (values[i] == m_editStart[i])
            continue;
        // Limits are checked before any SQL runs, so a text that is too long leaves the row
        // untouched and the edit still pending.
        platform::db::CheckTextLimit(m_columns[i], values[i]);
        assignments += (assignments.empty() ? "" : ", ") + m_columns[i].name.str() + " = ?";
        bound.push_back(values[i]);
    }
    // The edit ends here whether or not anything is written; when nothing changed, FALSE returns
    // without running a statement.
    m_editMode = EditMode::none;
    if (bound.empty())
        return FALSE;

    sqlite3* db = m_pDatabase->GetHandle();
    // Prepared fresh each time because the SET list varies; the values go in only as parameters.
    Statement update(db, "UPDATE " + m_table + " SET " + assignments + " WHERE rowid = ?");
    for (size_t i = 0; i < bound.size(); ++i)
        update.Bind(static_cast<int>(i + 1), bound[i]);
    update.Bind(static_cast<int>(bound.size() + 1), DbValue::OfInteger(m_rowIds[static_cast<size_t>(m_index)]));
    update.Step();
    // No changed row means the row was deleted meanwhile, and the reload marks it deleted before
    // the error is raised.
    if (sqlite3_changes(db) != 1) {
        LoadCurrentRow();
        ThrowDBError(AFX_SQL_ERROR_INCORRECT_ROWS, "HY000", "The record being edited no longer exists");
    }
    // Reloaded so the members show the values as the database stored them.
    LoadCurrentRow();
    return TRUE;
}

// The column bound to the table's own row number (an INTEGER PRIMARY KEY, the counter of the
// table), or -1. A new row leaves it to the database unless the caller set it.
int CRecordset::AutoNumberColumn()
{
    // The subquery counts the key columns, so a composite primary key yields no row, and the
    // declared type must be INTEGER in any case.
    Statement info(m_pDatabase->GetHandle(),
                   "SELECT name FROM pragma_table_info(?) WHERE pk = 1 AND upper(type) = 'INTEGER' "
                   "AND (SELECT count(*) FROM pragma_table_info(?) WHERE pk > 0) = 1");
    std::string table = Unbracketed(m_table);
    info.Bind(1, DbValue::OfText(table));
    info.Bind(2, DbValue::OfText(table));
    if (!info.Step())
        return -1;
    std::string key = Lowered(info.Column(0).AsText());
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (Lowered(Unbracketed(m_columns[i].name.str())) == key)
            return static_cast<int>(i);
    return -1;
}

BOOL CRecordset::InsertNewRow()
{
    std::vector<DbValue> values = ReadFields();
    int autoNumber = AutoNumberColumn();
    std::string names;
    std::string marks;
    std::vector<DbValue> bound;
    for (size_t i = 0; i < values.size(); ++i) {
        // The auto-number column is left out only while it still holds the empty value set by
        // AddNew; every other column is always inserted.
        if (static_cast<int>(i) == autoNumber && values[i] == m_editStart[i])
            continue;
        platform::db::CheckTextLimit(m_columns[i], values[i]);
        names += (names.empty() ? "" : ", ") + m_columns[i].name.str();
        marks += marks.empty() ? "?" : ", ?";
        bound.push_back(values[i]);
    }
    sqlite3* db = m_pDatabase->GetHandle();
    // With nothing bound, DEFAULT VALUES inserts a row built from the table's defaults.
    std::string sql = bound.empty() ? "INSERT INTO " + m_table + " DEFAULT VALUES"
                                    : "INSERT INTO " + m_table + " (" + names + ") VALUES (" + marks + ")";
    Statement insert(db, sql);
    for (size_t i = 0; i < bound.size(); ++i)
        insert.Bind(static_cast<int>(i + 1), bound[i]);
    insert.Step();
    // The new rowid joins the end of the list whatever the sort order, and GetRecordCount grows by
    // one while the current index stays put.
    m_rowIds.push_back(sqlite3_last_insert_rowid(db));

    // The current row stays what it was before AddNew.
    m_editMode = EditMode::none;
    // On BOF or EOF there is no row to reload, so the members get back the values they had before
    // AddNew.
    if (m_bBOF || m_bEOF)
        WriteFields(m_beforeAdd);
    else
        LoadCurrentRow();
    return TRUE;
}

void CRecordset::Delete()
{
    RequireUpdatable();
    CancelUpdate();
    RequireCurrentRow();
    sqlite3* db = m_pDatabase->GetHandle();
    Statement remove(db, "DELETE FROM " + m_table + " WHERE rowid = ?");
    remove.Bind(1, DbValue::OfInteger(m_rowIds[static_cast<size_t>(m_index)]));
    remove.Step();
    // The rowid stays in the list and the index stays put. The members keep their values, and
    // moving back to this row later finds no row and marks it deleted again.
    m_bDeleted = TRUE;
}
