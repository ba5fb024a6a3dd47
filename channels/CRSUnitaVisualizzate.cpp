/*
 * Finds the base unit of a displayed unit in FW_UNITAMISURA_VISUALIZ. A map from displayed-unit
 * code, filled in the constructor, serves key lookups; other modes go through PositionForFind.
 */
#include "channels/CRSUnitaVisualizzate.h"

IMPLEMENT_DYNAMIC(CRSUnitaVisualizzate, CXRecordset)

CRSUnitaVisualizzate::CRSUnitaVisualizzate(CDatabase* database) :
    CXRecordset(database, "select CODICE_UNITA_VISUALIZZATA, CODE_UNITAMISURA_BASE from [FW_UNITAMISURA_VISUALIZ]")
{
    m_nFields = 2;
    VisitAllRows([this] { m_cache.SetAt(m_codiceUnitaVisualizzata, CurrentRow()); });
}

void CRSUnitaVisualizzate::DoFieldExchange(CFieldExchange* fx)
{
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Long(fx, "[CODICE_UNITA_VISUALIZZATA]", m_codiceUnitaVisualizzata);
    RFX_Byte(fx, "[CODE_UNITAMISURA_BASE]", m_codeUnitaMisuraBase);
    if (m_nParams == 1) {
        fx->SetFieldType(CFieldExchange::param);
        RFX_Long(fx, "[CODICE_UNITA_VISUALIZZATA]", m_keyCode);
    }
}

int CRSUnitaVisualizzate::Find(UNI_VIS_DB* row, int mode, LPCTSTR filter, LPCTSTR sort)
{
    if (!row)
        return -1;
    if (mode == FIND_BY_KEY && !m_cache.IsEmpty() && m_cache.Lookup(row->codiceUnitaVisualizzata, *row))
        return 1;
    // Set before positioning, because the key mode's reopen binds this member to the filter's '?'.
    // The filter stays in place, so later next or previous moves walk only the matching rows.
    m_keyCode = row->codiceUnitaVisualizzata;
    int result = PositionForFind(mode, filter, sort, "CODICE_UNITA_VISUALIZZATA = ?", 1);
    if (result == 1)
        *row = CurrentRow();
    return result;
}
