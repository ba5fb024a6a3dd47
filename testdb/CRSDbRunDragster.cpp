#include "testdb/CRSDbRunDragster.h"

#include "testdb/TestDbSchema.h"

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
    if (level >= CRSDbRunDragster::NEWEST_SCHEMA_LEVEL)
        return "[TAB_RUN]";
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
    UINT count = 1;
#define TROV_RUN_COUNT(name, kind, columnLevel)                                                              \
    if (columnLevel <= level)                                                                                \
        ++count;
    TROV_RUN_COLUMNS(TROV_RUN_COUNT)
#undef TROV_RUN_COUNT
    return count;
}

} // namespace

CRSDbRunDragster::CRSDbRunDragster(CDatabase* database) : CXRS(database, "[TAB_RUN]")
{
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
    if (result == 1)
        *record = m_row;
    return result;
}

void CRSDbRunDragster::WriteRecord(const RUN_DB& record)
{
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
