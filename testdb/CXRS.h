#pragma once
// The common base of the test database's recordsets: the shared rules by which every table
// operation re-opens, positions, edits and deletes, and the parameters its filters bind.

#include "channels/CXRecordset.h"
#include "testdb/IDBFileDRKDragster.h"

#include <climits>
#include <vector>

class CXRS : public CXRecordset, public IXRS
{
    DECLARE_DYNAMIC(CXRS)
public:
    CXRS(CDatabase* database, LPCTSTR sql);

    BOOL OpenWithSql();

protected:
    // Positions the recordset for a Find. tableFilter (with the parameters set before) is the
    // table's own lookup, or null for the common modes. 1 on a row, 0 none, -1 bad mode or a null
    // filter for mode 0, -2 the open failed.
    int PositionFind(int mode, const CString* filter, LPCTSTR sort, LPCTSTR tableFilter);
    // Edits the row whose code is code (requery, through codeFilter) or the current row and
    // lets write() fill it.
    template <class Write>
    int UpdateRow(BOOL requery, LPCTSTR codeFilter, int code, Write write)
    {
        if (requery) {
            ClearParams();
            AddParam(code);
            if (!ReopenWithParams(codeFilter, m_strSort))
                return -2;
        }
        int result = -1;
        if (!IsBOF() && !IsEOF()) {
            Edit();
            write();
            result = Update() ? 1 : 0;
        }
        if (requery)
            CloseIfOpen();
        return result;
    }
    // Deletes the first row whose code is code, through codeFilter: 1, -1 none, -2 open failed.
    int DeleteRow(LPCTSTR codeFilter, int code);
    // The highest code of the table plus 1 (1 for an empty table, codes below 1 ignored), read
    // through codeColumn's sort; -2 when the open failed, a negative value on overflow (-1).
    template <class ReadCode>
    long long NextCode(LPCTSTR codeColumn, ReadCode readCode)
    {
        CString sort = m_strSort;
        ClearParams();
        BOOL opened = Reopen(nullptr, 0, CString(codeColumn) + " DESC");
        m_strSort = sort;
        if (!opened)
            return -2;
        long long highest = 0;
        if (!IsBOF() && !IsEOF() && readCode() > highest)
            highest = readCode();
        CloseIfOpen();
        return highest >= INT_MAX ? -1 : highest + 1;
    }
    // Adds a row, lets fill() write it, saves: 1 saved, 0 not, -2 open failed.
    template <class Fill>
    int AddRow(Fill fill)
    {
        ClearParams();
        if (!Reopen(nullptr, 0, m_strSort))
            return -2;
        AddNew();
        fill();
        int result = Update() ? 1 : 0;
        CloseIfOpen();
        return result;
    }

    // Parameters of the next filter, bound in order by BindParams.
    void ClearParams();
    void AddParam(int value);
    void AddParam(const CString& value);
    void BindParams(CFieldExchange* fx);
    BOOL ReopenWithParams(LPCTSTR filter, LPCTSTR sort);

private:
    struct Param
    {
        bool isText = false;
        int number = 0;
        CString text;
    };
    std::vector<Param> m_params;
};
