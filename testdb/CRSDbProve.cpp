/*
 * Binds TAB_PROVE to a PROVA_DB row plus the table's counter, eighteen fields in all, and offers
 * find, update, delete and insert over it through the CXRS helpers. Find turns modes -5 to -12
 * into a parameter filter on one or two columns taken from the caller's record. Other modes reach
 * PositionFind without a table filter. FindMapOfTrack walks one track's tests with mode -7 and
 * then next.
 */
#include "testdb/CRSDbProve.h"

IMPLEMENT_DYNAMIC(CRSDbProve, CXRS)

CRSDbProve::CRSDbProve(CDatabase* database) : CXRS(database, "[TAB_PROVE]")
{
    // Eighteen fields: the counter and the seventeen PROVA_DB members exchanged below, in that
    // order.
    m_nFields = 18;
}

void CRSDbProve::DoFieldExchange(CFieldExchange* fx)
{
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, "[COUNTER_TAB_PROVE]", m_counter);
    RFX_Long(fx, "[CODICE_PROVA]", m_row.CODICE_PROVA);
    RFX_Text(fx, "[NOME_PROVA]", m_row.NOME_PROVA, 255);
    RFX_Text(fx, "[NOME_FILE]", m_row.NOME_FILE, 255);
    RFX_Text(fx, "[PATH_FILE]", m_row.PATH_FILE, 255);
    RFX_Date(fx, "[DATAORA_FILE]", m_row.DATAORA_FILE);
    RFX_Bool(fx, "[IS_IMPORTATO]", m_row.IS_IMPORTATO);
    RFX_Long(fx, "[CODICE_TIPOPROVA]", m_row.CODICE_TIPOPROVA);
    RFX_Long(fx, "[CODICE_VEICOLO]", m_row.CODICE_VEICOLO);
    RFX_Long(fx, "[CODICE_PILOTA]", m_row.CODICE_PILOTA);
    RFX_Long(fx, "[CODICE_CAMPIONATO]", m_row.CODICE_CAMPIONATO);
    RFX_Long(fx, "[CODICE_PISTA]", m_row.CODICE_PISTA);
    RFX_Text(fx, "[COMMENTO]", m_row.COMMENTO, 255);
    RFX_Date(fx, "[DATAORA_PROVA]", m_row.DATAORA_PROVA);
    RFX_Long(fx, "[NUMERO_GIRI_PROVA]", m_row.NUMERO_GIRI_PROVA);
    RFX_Long(fx, "[NUMERO_GIRO_BEST]", m_row.NUMERO_GIRO_BEST);
    RFX_Long(fx, "[TEMPO_GIRO_BEST]", m_row.TEMPO_GIRO_BEST);
    RFX_Text(fx, "[NOME_MAPPA]", m_row.NOME_MAPPA, 255);
    BindParams(fx);
}

int CRSDbProve::Find(PROVA_DB* record, int mode, const CString* filter)
{
    if (!record)
        return -1;
    LPCTSTR tableFilter = nullptr;
    // Parameters are cleared only for the filtering modes. Current, next and previous keep the
    // filter already bound, so they continue the last search.
    if (mode <= -5 && mode >= -12)
        ClearParams();
    switch (mode) {
    case -5:
        // Mode -5 matches a run file by both name and path. The other cases each match one code,
        // except -12, which matches a track within a championship.
        tableFilter = "NOME_FILE = ? AND PATH_FILE = ?";
        AddParam(record->NOME_FILE);
        AddParam(record->PATH_FILE);
        break;
    case -6:
        tableFilter = "NOME_MAPPA = ?";
        AddParam(record->NOME_MAPPA);
        break;
    case -7:
        tableFilter = "CODICE_PISTA = ?";
        AddParam(record->CODICE_PISTA);
        break;
    case -8:
        tableFilter = "CODICE_VEICOLO = ?";
        AddParam(record->CODICE_VEICOLO);
        break;
    case -9:
        tableFilter = "CODICE_PILOTA = ?";
        AddParam(record->CODICE_PILOTA);
        break;
    case -10:
        tableFilter = "CODICE_CAMPIONATO = ?";
        AddParam(record->CODICE_CAMPIONATO);
        break;
    case -11:
        tableFilter = "CODICE_PROVA = ?";
        AddParam(record->CODICE_PROVA);
        break;
    case -12:
        tableFilter = "CODICE_PISTA = ? AND CODICE_CAMPIONATO = ?";
        AddParam(record->CODICE_PISTA);
        AddParam(record->CODICE_CAMPIONATO);
        break;
    default: break;
    }
    // No sort order is passed, so tests come back in the order the helper gives by default.
    int result = PositionFind(mode, filter, nullptr, tableFilter);
    // Only a found row overwrites the record.
    if (result == 1)
        *record = m_row;
    return result;
}

void CRSDbProve::WriteRecord(const PROVA_DB& record)
{
    // The test code of the row in place survives the copy, whatever code the record carries.
    int code = m_row.CODICE_PROVA;
    m_row = record;
    m_row.CODICE_PROVA = code;
}

int CRSDbProve::Update(const PROVA_DB* record, BOOL requery)
{
    if (!record)
        return -1;
    return UpdateRow(requery, "CODICE_PROVA = ?", record->CODICE_PROVA, [&] { WriteRecord(*record); });
}

int CRSDbProve::Delete(const int* testCode)
{
    if (!testCode)
        return -1;
    return DeleteRow("CODICE_PROVA = ?", *testCode);
}

int CRSDbProve::Insert(const PROVA_DB* record)
{
    // A test needs a name, a file name and a path to be inserted. Without them the result is -1.
    if (!record || record->NOME_PROVA.IsEmpty() || record->NOME_FILE.IsEmpty() || record->PATH_FILE.IsEmpty())
        return -1;
    long long code = NextCode("CODICE_PROVA", [this] { return m_row.CODICE_PROVA; });
    // A -2 from NextCode passes through. Any other negative value gives 0 with no row added.
    if (code == -2)
        return -2;
    if (code < 0)
        return 0;
    return AddRow([&] {
        m_row = *record;
        m_row.CODICE_PROVA = static_cast<int>(code);
    });
}

int CRSDbProve::FindMapOfTrack(PROVA_DB* record)
{
    if (!record)
        return -1;
    PROVA_DB wanted = *record;
    PROVA_DB examined;
    examined.CODICE_PISTA = wanted.CODICE_PISTA;
    // The search starts at the first test of the wanted track, since the filter is on CODICE_PISTA
    // alone.
    int result = Find(&examined, -7, nullptr);
    while (result == 1) {
        // The walk stops at a test that has a map name and whose file name and path both differ
        // from the wanted ones, compared without case.
        if (!examined.NOME_MAPPA.IsEmpty() && examined.NOME_FILE.CompareNoCase(wanted.NOME_FILE) != 0 &&
            examined.PATH_FILE.CompareNoCase(wanted.PATH_FILE) != 0)
            break;
        result = Find(&examined, TESTDB_FIND_NEXT, nullptr);
    }
    *record = examined;
    return result;
}
