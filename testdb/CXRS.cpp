/*
 * Holds the parameters that a table's next filter binds, and carries out the positioning and
 * delete steps that the test database's recordsets share. A table lookup first sets its parameters
 * with ClearParams and AddParam. ReopenWithParams then reopens with that count, and BindParams
 * hands the parameters to the field exchange in the order they were added, one for each ? in the
 * filter.
 */
#include "testdb/CXRS.h"

IMPLEMENT_DYNAMIC(CXRS, CXRecordset)

CXRS::CXRS(CDatabase* database, LPCTSTR sql) : CXRecordset(database, sql) {}

BOOL CXRS::OpenWithSql()
{
    return OpenDefault();
}

int CXRS::PositionFind(int mode, const CString* filter, LPCTSTR sort, LPCTSTR tableFilter)
{
    // A table's own lookup arrives with its parameters already added, so this path keeps them and
    // reopens with their count.
    if (tableFilter) {
        if (!ReopenWithParams(tableFilter, sort))
            return -2;
        return IsBOF() || IsEOF() ? 0 : 1;
    }
    if (mode == TESTDB_FIND_FILTER) {
        if (!filter)
            return -1;
        ClearParams();
        if (!Reopen(*filter, 0, sort))
            return -2;
        return IsBOF() || IsEOF() ? 0 : 1;
    }
    switch (mode) {
    case TESTDB_FIND_CURRENT:
    case TESTDB_FIND_FIRST:
    case TESTDB_FIND_LAST:
    case TESTDB_FIND_NEXT:
    case TESTDB_FIND_PREVIOUS:
        // First and last start over, so any parameters left by a table lookup are cleared;
        // current, next and previous on an open recordset keep them for the rows the last Find
        // selected.
        if (mode == TESTDB_FIND_FIRST || mode == TESTDB_FIND_LAST || !IsOpen())
            ClearParams();
        return PositionForFind(mode, nullptr, sort, nullptr, 0);
    default: return -1;
    }
}

int CXRS::DeleteRow(LPCTSTR codeFilter, int code)
{
    ClearParams();
    AddParam(code);
    if (!ReopenWithParams(codeFilter, m_strSort))
        return -2;
    // BOF and EOF together mean the filter matched no row.
    if (IsBOF() && IsEOF()) {
        CloseIfOpen();
        return -1;
    }
    Delete();
    // After Delete the recordset still stands on the deleted row, so it moves on while a row
    // follows.
    if (!IsEOF())
        MoveNext();
    CloseIfOpen();
    return 1;
}

void CXRS::ClearParams()
{
    m_params.clear();
}

void CXRS::AddParam(int value)
{
    m_params.push_back(Param{false, value, CString()});
}

void CXRS::AddParam(const CString& value)
{
    m_params.push_back(Param{true, 0, value});
}

void CXRS::BindParams(CFieldExchange* fx)
{
    // When m_nParams is zero nothing is bound, even if m_params still holds entries.
    if (m_nParams == 0)
        return;
    fx->SetFieldType(CFieldExchange::param);
    for (Param& param : m_params) {
        if (param.isText)
            RFX_Text(fx, "?", param.text);
        else
            RFX_Long(fx, "?", param.number);
    }
}

BOOL CXRS::ReopenWithParams(LPCTSTR filter, LPCTSTR sort)
{
    return Reopen(filter, static_cast<UINT>(m_params.size()), sort);
}
