#pragma once
// The common base of the sensor database's recordsets: a recordset over one stored SELECT, with
// checked moves and the row-positioning rules that the tables' lookups share.

#include "platform/db/CRecordset.h"

class CXRecordset : public CRecordset
{
    DECLARE_DYNAMIC(CXRecordset)
public:
    CXRecordset(CDatabase* database, LPCTSTR sql);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    // Opens as a dynaset with the stored SQL text; database errors raise CDBException*.
    BOOL OpenDefault();
    void CloseIfOpen();
    int MoveFirstChecked();
    int MoveNextChecked();
    int MovePrevChecked();
    int MoveLastChecked();
    int CountRecords();
    // Moves to the 1-based row number or the end; returns the number reached in its low 16 bits.
    int MoveToRecord(int number);
    BOOL IsEmpty() const;
    BOOL UpdateChecked();
    void DeleteAndMoveNext();

protected:
    // Lookup modes of the tables' Find operations.
    enum FindMode
    {
        FIND_CURRENT = -1,
        FIND_FIRST = -2,
        FIND_LAST = -3,
        FIND_NEXT = -4,
        FIND_BY_KEY = -5,
        FIND_PREVIOUS = -13,
        FIND_BY_FILTER = 0,
    };

    // Opens (or walks) the recordset for a Find mode: 1 on a row, 0 before the first or after the
    // last row, -1 for a bad mode or mode 0 without a filter, -2 when the recordset cannot be
    // opened. The key lookup (-5) filters by keyFilter, whose keyParams '?' the derived class
    // binds from its key members.
    int PositionForFind(int mode, LPCTSTR filter, LPCTSTR sort, LPCTSTR keyFilter, UINT keyParams);
    // Opens the whole table in the sort given (none by default) and calls visit() on every row:
    // 1, 0 for an empty table, -2 when the open failed.
    template <class Visit>
    int VisitAllRows(Visit visit, LPCTSTR sort = nullptr)
    {
        if (!Reopen(nullptr, 0, sort))
            return -2;
        if (IsEmpty())
            return 0;
        for (MoveFirst(); !IsEOF(); MoveNext())
            visit();
        return 1;
    }
    // Closes, sets filter, parameter count and sort, and opens; FALSE when the open failed.
    BOOL Reopen(LPCTSTR filter, UINT params, LPCTSTR sort);

    CString m_strSqlText;
};
