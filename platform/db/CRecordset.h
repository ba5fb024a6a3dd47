#pragma once
// The class library's recordset, as a dynaset over one SQLite table.
//
// Opening fetches the rowids of the rows that match (m_strFilter as WHERE, m_strSort as ORDER BY)
// once and keeps that list until Requery or Close. Moving reads the current row by its rowid, so
// rows edited while walking show their new values, rows deleted meanwhile report IsDeleted, and
// no edit reorders or skips the walk. Values from outside reach SQL only as parameters: '?' in the
// filter, bound in order by the RFX_ calls after SetFieldType(CFieldExchange::param).

#include "platform/db/CDatabase.h"
#include "platform/db/CFieldExchange.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::db {
class Statement;
class StatementCache;
} // namespace platform::db

constexpr UINT AFX_DB_USE_DEFAULT_TYPE = 0xFFFFFFFF;

class CRecordset : public CObject
{
    DECLARE_DYNAMIC(CRecordset)
public:
    // Every type opens the same dynaset here.
    enum OpenType
    {
        dynaset,
        snapshot,
        forwardOnly,
        dynamic
    };
    enum OpenOptions
    {
        none = 0x0,
        readOnly = 0x0004,
        appendOnly = 0x0008,
        skipDeletedRecords = 0x0010,
        noDirtyFieldCheck = 0x0020,
        executeDirect = 0x2000,
    };

    explicit CRecordset(CDatabase* database = nullptr);
    ~CRecordset() override;
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    // sql: a SELECT of one table or a table name ("[TABLE]"); nullptr takes GetDefaultSQL().
    // TRUE when open; errors raise CDBException*.
    virtual BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, LPCTSTR sql = nullptr, DWORD options = none);
    virtual void Close();
    BOOL IsOpen() const { return m_bOpen; }
    BOOL CanUpdate() const;

    BOOL IsBOF() const { return m_bBOF; }
    BOOL IsEOF() const { return m_bEOF; }
    BOOL IsDeleted() const { return m_bDeleted; }

    void MoveFirst();
    void MoveNext();
    void MovePrev();
    void MoveLast();

    virtual void AddNew();
    virtual void Edit();
    // Writes the fields that changed since Edit (every field of a new row); FALSE when none did.
    virtual BOOL Update();
    virtual void Delete();
    void CancelUpdate();

    virtual BOOL Requery();
    // The rows of the list fixed at open (those added since included).
    LONG GetRecordCount() const { return static_cast<LONG>(m_rowIds.size()); }
    // The statement the row list was fetched with.
    const CString& GetSQL() const { return m_strSQL; }

    virtual CString GetDefaultConnect();
    virtual CString GetDefaultSQL();
    virtual void DoFieldExchange(CFieldExchange* fx);

    CDatabase* m_pDatabase;
    CString m_strFilter;
    CString m_strSort;
    UINT m_nFields = 0;
    UINT m_nParams = 0;
    UINT m_nDefaultType = dynaset;

private:
    enum class EditMode { none, edit, addNew };

    void ParseSource(const std::string& sql);
    void CollectBindings();
    void FetchRowList();
    void GoTo(long index);
    void LoadCurrentRow();
    void SetFieldsEmpty();
    std::vector<platform::db::DbValue> ReadFields() const;
    void WriteFields(const std::vector<platform::db::DbValue>& values);
    void RequireOpen() const;
    void RequireUpdatable() const;
    void RequireCurrentRow() const;
    int AutoNumberColumn();
    BOOL UpdateEditedRow();
    BOOL InsertNewRow();

    BOOL m_bOpen = FALSE;
    BOOL m_bBOF = TRUE;
    BOOL m_bEOF = TRUE;
    BOOL m_bDeleted = FALSE;
    BOOL m_bReadOnly = FALSE;
    EditMode m_editMode = EditMode::none;
    long m_index = -1;

    CString m_strSQL;
    std::string m_table;
    std::string m_tail;
    std::vector<platform::db::FieldBinding> m_columns;
    std::vector<platform::db::FieldBinding> m_params;
    std::vector<int64_t> m_rowIds;
    std::vector<platform::db::DbValue> m_editStart;
    std::vector<platform::db::DbValue> m_beforeAdd;
    // Kept prepared from one open to the next: a table's lookups reopen it with the same SQL.
    std::unique_ptr<platform::db::StatementCache> m_statements;
    std::string m_readRowSql;
    // Valid while open: fetched from m_statements after the row list is read.
    platform::db::Statement* m_readRow = nullptr;
};
