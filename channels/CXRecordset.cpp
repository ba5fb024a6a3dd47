/*
 * Wraps a recordset around one fixed SELECT. Reopen closes, sets filter, parameter count and sort,
 * and opens again. PositionForFind turns a Find mode into such a reopen or a move and reports
 * whether a row is current. The Checked moves test the BOF or EOF flag and return 0 without moving
 * when it is set.
 */
#include "channels/CXRecordset.h"

IMPLEMENT_DYNAMIC(CXRecordset, CRecordset)

CXRecordset::CXRecordset(CDatabase* database, LPCTSTR sql) : CRecordset(database), m_strSqlText(sql) {}

CString CXRecordset::GetDefaultConnect()
{
    return "ODBC;DSN=Database di Microsoft Access";
}

CString CXRecordset::GetDefaultSQL()
{
    return m_strSqlText;
}

void CXRecordset::DoFieldExchange(CFieldExchange*) {}

BOOL CXRecordset::OpenDefault()
{
    return Open(CRecordset::dynaset, m_strSqlText, CRecordset::none);
}

void CXRecordset::CloseIfOpen()
{
    if (IsOpen())
        Close();
}

int CXRecordset::MoveFirstChecked()
{
    if (IsBOF())
        return 0;
    MoveFirst();
    return 1;
}

int CXRecordset::MoveNextChecked()
{
    if (IsEOF())
        return 0;
    MoveNext();
    return 1;
}

int CXRecordset::MovePrevChecked()
{
    if (IsBOF())
        return 0;
    MovePrev();
    return 1;
}

int CXRecordset::MoveLastChecked()
{
    if (IsEOF())
        return 0;
    MoveLast();
    return 1;
}

int CXRecordset::CountRecords()
{
    MoveFirst();
    int count = 0;
    while (!IsEOF()) {
        ++count;
        MoveNext();
    }
    return count;
}

int CXRecordset::MoveToRecord(int number)
{
    MoveFirst();
    // Example: asking for row 3 of a two-row set stops at EOF after row 2 and returns 2.
    int reached = IsEOF() ? 0 : 1;
    while (reached < number && !IsEOF()) {
        MoveNext();
        if (!IsEOF())
            ++reached;
    }
    return reached & 0xFFFF;
}

BOOL CXRecordset::IsEmpty() const
{
    return IsBOF() && IsEOF();
}

BOOL CXRecordset::UpdateChecked()
{
    return Update() ? TRUE : FALSE;
}

void CXRecordset::DeleteAndMoveNext()
{
    Delete();
    MoveNext();
}

BOOL CXRecordset::Reopen(LPCTSTR filter, UINT params, LPCTSTR sort)
{
    CloseIfOpen();
    // Filter and sort take effect only on open, so they are set after closing; null means none.
    m_strFilter = filter ? filter : "";
    // A derived DoFieldExchange binds its key parameter only when this is 1.
    m_nParams = params;
    m_strSort = sort ? sort : "";
    return OpenDefault();
}

int CXRecordset::PositionForFind(int mode, LPCTSTR filter, LPCTSTR sort, LPCTSTR keyFilter, UINT keyParams)
{
    switch (mode) {
    case FIND_BY_KEY:
        if (!Reopen(keyFilter, keyParams, sort))
            return -2;
        break;
    case FIND_BY_FILTER:
        // Mode 0 with a null or empty filter gives -1 before anything is reopened.
        if (!filter || !*filter)
            return -1;
        if (!Reopen(filter, 0, sort))
            return -2;
        break;
    case FIND_FIRST:
        if (!Reopen(nullptr, 0, sort))
            return -2;
        break;
    case FIND_LAST:
        if (!Reopen(nullptr, 0, sort))
            return -2;
        MoveLastChecked();
        break;
    case FIND_NEXT:
    case FIND_PREVIOUS:
    case FIND_CURRENT:
        // These modes keep an open recordset with its current filter and position, and reopen
        // unfiltered only when it is closed.
        if (!IsOpen() && !Reopen(nullptr, 0, sort))
            return -2;
        if (mode == FIND_NEXT)
            MoveNextChecked();
        else if (mode == FIND_PREVIOUS)
            MovePrevChecked();
        break;
    default: return -1;
    }
    return IsBOF() || IsEOF() ? 0 : 1;
}
