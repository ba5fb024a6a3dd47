#pragma once
// Record field exchange: a recordset's DoFieldExchange names each bound member with an RFX_
// call. The layer runs it once per open to learn the bound columns (by "[COLUMN]" name) and
// the parameters (after SetFieldType(CFieldExchange::param)), in the order of the calls.

#include "platform/core/CString.h"
#include "platform/db/DbValue.h"

#include <vector>

class CRecordset;
class CTime;

constexpr int SQL_VARCHAR = 12;

namespace platform::db {

// One bound member: how to read it out of the record and put a database value into it.
struct FieldBinding
{
    CString name;
    void* member = nullptr;
    // The most characters a text may have when it is written; 0: no limit.
    int maxLength = 0;
    DbValue (*read)(const void* member) = nullptr;
    // A null value sets the member's empty value (0, "", FALSE).
    void (*write)(void* member, const DbValue& value) = nullptr;
};

// Refuses a value about to be written that is longer than its binding's limit. Characters are
// counted as the stored texts and the edits count them, one Windows-1252 character each, whatever
// their length in UTF-8. Only written values are checked: a row read whole is never refused for a
// column that the write leaves as it is.
void CheckTextLimit(const FieldBinding& binding, const DbValue& value);

} // namespace platform::db

class CFieldExchange
{
public:
    enum FieldType
    {
        noFieldType = -1,
        outputColumn = 0,
        param = 1,
        inputParam = param,
    };

    explicit CFieldExchange(CRecordset* recordset) : m_prs(recordset) {}

    void SetFieldType(UINT fieldType) { m_nFieldType = fieldType; }
    UINT GetFieldType() const { return m_nFieldType; }

    // Called by the RFX_ functions.
    void Bind(platform::db::FieldBinding binding);

    const std::vector<platform::db::FieldBinding>& Columns() const { return m_columns; }
    const std::vector<platform::db::FieldBinding>& Params() const { return m_params; }

    CRecordset* m_prs;

private:
    UINT m_nFieldType = outputColumn;
    std::vector<platform::db::FieldBinding> m_columns;
    std::vector<platform::db::FieldBinding> m_params;
};

// 32-bit integer column.
void RFX_Long(CFieldExchange* fx, LPCTSTR name, LONG& value);
// 16-bit integer column held in an int.
void RFX_Int(CFieldExchange* fx, LPCTSTR name, int& value);
void RFX_Byte(CFieldExchange* fx, LPCTSTR name, BYTE& value);
void RFX_Single(CFieldExchange* fx, LPCTSTR name, float& value);
void RFX_Double(CFieldExchange* fx, LPCTSTR name, double& value);
// Text of at most maxLength characters; a longer value is refused when written, never cut.
void RFX_Text(CFieldExchange* fx, LPCTSTR name, CString& value, int maxLength = 255, int columnType = SQL_VARCHAR,
              short scale = 0);
// Date-time column stored as 64-bit seconds since 1970.
void RFX_Date(CFieldExchange* fx, LPCTSTR name, CTime& value);
// Yes/no column stored as 0 or 1.
void RFX_Bool(CFieldExchange* fx, LPCTSTR name, BOOL& value);
