/*
 * Maps base-unit codes to their display text from FW_UNITABASE. It answers first from a map filled
 * by the constructor's walk of the table, and otherwise reopens the recordset filtered on the
 * code.
 */
#include "channels/CRSStringheUnita.h"

IMPLEMENT_DYNAMIC(CRSStringheUnita, CXRecordset)

CRSStringheUnita::CRSStringheUnita(CDatabase* database) :
    CXRecordset(database, "select CODICE_UNITA_BASE, STRINGA_UNITAMISURA from [FW_UNITABASE]")
{
    m_nFields = 2;
    VisitAllRows([this] { m_cache.SetAt(m_codiceUnitaBase, m_stringaUnitaMisura); });
}

void CRSStringheUnita::DoFieldExchange(CFieldExchange* fx)
{
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Byte(fx, "[CODICE_UNITA_BASE]", m_codiceUnitaBase);
    RFX_Text(fx, "[STRINGA_UNITAMISURA]", m_stringaUnitaMisura);
    if (m_nParams == 1) {
        fx->SetFieldType(CFieldExchange::param);
        RFX_Byte(fx, "[CODICE_UNITA_BASE]", m_keyCode);
    }
}

CString CRSStringheUnita::GetText(BYTE baseUnit)
{
    CString text;
    if (!m_cache.IsEmpty() && m_cache.Lookup(baseUnit, text))
        return text;
    m_keyCode = baseUnit;
    // Any result but 1, including a code with no row, gives an empty string.
    if (PositionForFind(FIND_BY_KEY, nullptr, nullptr, "CODICE_UNITA_BASE = ?", 1) != 1)
        return CString();
    return m_stringaUnitaMisura;
}
