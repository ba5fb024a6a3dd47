/*
 * Gives sensor rows from FW_SENSORI by sensor code. The constructor walks the whole table once
 * into a map, and Find answers key lookups from it. On a miss, or for any other mode, Find goes
 * through PositionForFind and copies the bound columns out as a SENSORE_DB.
 */
#include "channels/CRSSensori.h"

IMPLEMENT_DYNAMIC(CRSSensori, CXRecordset)

CRSSensori::CRSSensori(CDatabase* database) :
    CXRecordset(database, "select CODICE_SENSORE, CODICE_UNITMIS_BASE, FUNZIONE_O_SPEZZATA, COEFF_A4, COEFF_A3, "
                          "COEFF_A2, COEFF_A1, COEFF_A0 from [FW_SENSORI]")
{
    m_nFields = 8;
    VisitAllRows([this] { m_cache.SetAt(m_codiceSensore, CurrentRow()); });
}

void CRSSensori::DoFieldExchange(CFieldExchange* fx)
{
    // Output columns are bound in the same order as the columns of the stored SELECT.
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, "[CODICE_SENSORE]", m_codiceSensore);
    RFX_Byte(fx, "[CODICE_UNITMIS_BASE]", m_codiceUnitMisBase);
    RFX_Byte(fx, "[FUNZIONE_O_SPEZZATA]", m_funzioneOSpezzata);
    RFX_Single(fx, "[COEFF_A4]", m_coeffA4);
    RFX_Single(fx, "[COEFF_A3]", m_coeffA3);
    RFX_Single(fx, "[COEFF_A2]", m_coeffA2);
    RFX_Single(fx, "[COEFF_A1]", m_coeffA1);
    RFX_Single(fx, "[COEFF_A0]", m_coeffA0);
    if (m_nParams == 1) {
        fx->SetFieldType(CFieldExchange::param);
        RFX_Long(fx, "[CODICE_SENSORE]", m_keyCode);
    }
}

SENSORE_DB CRSSensori::CurrentRow() const
{
    return SENSORE_DB{m_codiceSensore, m_codiceUnitMisBase, m_funzioneOSpezzata, m_coeffA4,
                      m_coeffA3,       m_coeffA2,           m_coeffA1,           m_coeffA0};
}

int CRSSensori::Find(SENSORE_DB* row, int mode, LPCTSTR filter, LPCTSTR sort)
{
    if (!row)
        return -1;
    // Only key lookups use the map. The map is filled once in the constructor and Find never adds
    // to it, so rows added to the table later are found only through the recordset.
    if (mode == FIND_BY_KEY && !m_cache.IsEmpty() && m_cache.Lookup(row->codiceSensore, *row))
        return 1;
    m_keyCode = row->codiceSensore;
    int result = PositionForFind(mode, filter, sort, "CODICE_SENSORE = ?", 1);
    if (result == 1)
        *row = CurrentRow();
    return result;
}
