/*
 * Serves the four code-and-name tables through one template, parameterised by the table and column
 * names in NameTableColumns; each derived class supplies only those names. Find, Update, Delete
 * and Insert build one-parameter filters on the code or name column. They leave positioning, row
 * editing and code allocation to the CXRS helpers, and copy between the bound row and the caller's
 * record. Three fields are bound, in this order: counter, code and name.
 */
#pragma once
// The four name tables (vehicles, tracks, drivers, championships): a counter, a code and a name.
// Code 0 is the supplied default entry; inserted rows get codes from 1 up.

#include "testdb/CXRS.h"

struct NameTableColumns
{
    const char* table;   // "[TAB_PILOTI]"
    const char* counter; // "[COUNTER_PILOTI]"
    const char* code;    // "CODICE_PILOTA"
    const char* name;    // "NOME_PILOTA"
};

template <class Record>
class CRSDbNameTable : public CXRS, public IRSDbNameTable<Record>
{
public:
    // The filters are built once from the column names, for example "CODICE_PILOTA = ?". Each call
    // adds only its parameter value.
    CRSDbNameTable(CDatabase* database, const NameTableColumns& columns) :
        CXRS(database, columns.table), m_columns(columns),
        m_codeFilter(CString(columns.code) + " = ?"), m_nameFilter(CString(columns.name) + " = ?")
    {
        // This count must match the three RFX calls in DoFieldExchange.
        m_nFields = 3;
    }

    void DoFieldExchange(CFieldExchange* fx) override
    {
        fx->SetFieldType(CFieldExchange::outputColumn);
        RFX_Long(fx, m_columns.counter, m_counter);
        // The counter name is passed in already bracketed, while the code and name are bracketed
        // here, for example CODICE_PILOTA becomes [CODICE_PILOTA].
        RFX_Long(fx, CString("[") + m_columns.code + "]", m_row.code);
        RFX_Text(fx, CString("[") + m_columns.name + "]", m_row.name, 255);
        BindParams(fx);
    }

    int Find(Record* record, int mode, const CString* filter, const CString* sort) override
    {
        if (!record)
            return -1;
        // Any mode other than current, next or previous needs a sort order, and is refused with -1
        // without one.
        if (mode != TESTDB_FIND_CURRENT && mode != TESTDB_FIND_NEXT && mode != TESTDB_FIND_PREVIOUS && !sort)
            return -1;
        LPCTSTR tableFilter = nullptr;
        // Mode -5 finds by the record's name and -6 by its code. The parameters are cleared first
        // so that none left from an earlier search is bound as well.
        if (mode == -5 || mode == -6) {
            ClearParams();
            tableFilter = mode == -5 ? m_nameFilter.GetString() : m_codeFilter.GetString();
            if (mode == -5)
                AddParam(record->name);
            else
                AddParam(record->code);
        }
        else if (mode <= -7 && mode >= -12) {
            // Modes -7 to -12 filter on test columns elsewhere and have no meaning for a name
            // table.
            return -1;
        }
        int result = PositionFind(mode, filter, sort ? sort->GetString() : nullptr, tableFilter);
        // The record is filled only when a row was found (1). Other results leave it as the caller
        // passed it.
        if (result == 1) {
            record->code = m_row.code;
            record->name = m_row.name;
        }
        return result;
    }

    int Update(const Record* record, BOOL requery) override
    {
        if (!record)
            return -1;
        // The row is located by the record's code and only its name is written, so the code cannot
        // change.
        return UpdateRow(requery, m_codeFilter, record->code, [&] { m_row.name = record->name; });
    }

    int Delete(const int* code) override
    {
        if (!code)
            return -1;
        return DeleteRow(m_codeFilter, *code);
    }

    int Insert(const Record* record) override
    {
        if (!record || record->name.IsEmpty())
            return -1;
        long long code = NextCode(m_columns.code, [this] { return m_row.code; });
        // A -2 from NextCode is passed on. Any other negative value means no code, and 0 is
        // returned with nothing added.
        if (code == -2)
            return -2;
        if (code < 0)
            return 0;
        return AddRow([&] {
            m_row.code = static_cast<int>(code);
            m_row.name = record->name;
        });
    }

    int LoadAll(std::map<int, CString>* names) override
    {
        if (!names)
            return -1;
        names->clear();
        ClearParams();
        // The whole table, still in the order the last Find sorted it.
        const CString sort = m_strSort;
        // The map is keyed by code, so a code stored twice keeps the name of the last row visited.
        return VisitAllRows([&] { (*names)[m_row.code] = m_row.name; }, sort);
    }

private:
    NameTableColumns m_columns;
    CString m_codeFilter;
    CString m_nameFilter;
    int m_counter = 0;
    NAME_TABLE_DB m_row;
};

class CRSDbVeicoli : public CRSDbNameTable<VEICOLO_DB>
{
public:
    explicit CRSDbVeicoli(CDatabase* database) :
        CRSDbNameTable(database, {"[TAB_VEICOLI]", "[COUNTER_TAB_VEICOLI]", "CODICE_VEICOLO", "NOME_VEICOLO"})
    {
    }
};

class CRSDbPiste : public CRSDbNameTable<PISTA_DB>
{
public:
    explicit CRSDbPiste(CDatabase* database) :
        CRSDbNameTable(database, {"[TAB_PISTE]", "[COUNTER_TAB_PISTE]", "CODICE_PISTA", "NOME_PISTA"})
    {
    }
};

class CRSDbPiloti : public CRSDbNameTable<PILOTA_DB>
{
public:
    explicit CRSDbPiloti(CDatabase* database) :
        CRSDbNameTable(database, {"[TAB_PILOTI]", "[COUNTER_PILOTI]", "CODICE_PILOTA", "NOME_PILOTA"})
    {
    }
};

class CRSDbCampionati : public CRSDbNameTable<CAMPIONATO_DB>
{
public:
    explicit CRSDbCampionati(CDatabase* database) :
        CRSDbNameTable(database,
                       {"[TAB_CAMPIONATI]", "[COUNTER_TAB_CAMPIONATI]", "CODICE_CAMPIONATO", "NOME_CAMPIONATO"})
    {
    }
};
