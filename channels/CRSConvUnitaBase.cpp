/*
 * Maps the base-unit conversion table, where each row holds coefficients A1 and A0 for a pair of
 * input and output unit codes. The constructor visits every row once and caches each under its
 * pair of codes. Find by key answers from that cache when it can; otherwise it runs a lookup whose
 * two placeholders DoFieldExchange binds to m_keyIn and m_keyOut.
 */
#include "channels/CRSConvUnitaBase.h"

IMPLEMENT_DYNAMIC(CRSConvUnitaBase, CXRecordset)

CRSConvUnitaBase::CRSConvUnitaBase(CDatabase* database) :
    CXRecordset(database, "select CODE_UNITAMIS_BASE_IN, CODE_UNITAMIS_BASE_OUT, COEFF_A1, COEFF_A0 from "
                          "[FW_CONVERSIONI_UNITABASE]")
{
    // Matches the four output columns bound in DoFieldExchange.
    m_nFields = 4;
    VisitAllRows(
        [this] { m_cache.SetAt(ConversionKey(m_codeUnitaMisBaseIn, m_codeUnitaMisBaseOut), CurrentRow()); });
}

void CRSConvUnitaBase::DoFieldExchange(CFieldExchange* fx)
{
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Byte(fx, "[CODE_UNITAMIS_BASE_IN]", m_codeUnitaMisBaseIn);
    RFX_Byte(fx, "[CODE_UNITAMIS_BASE_OUT]", m_codeUnitaMisBaseOut);
    RFX_Single(fx, "[COEFF_A1]", m_coeffA1);
    RFX_Single(fx, "[COEFF_A0]", m_coeffA0);
    // Parameters are bound only for the two-parameter lookup, in the order of the ? placeholders
    // in Find's filter.
    if (m_nParams == 2) {
        fx->SetFieldType(CFieldExchange::param);
        RFX_Byte(fx, "[CODE_UNITAMIS_BASE_IN]", m_keyIn);
        RFX_Byte(fx, "[CODE_UNITAMIS_BASE_OUT]", m_keyOut);
    }
}

int CRSConvUnitaBase::Find(CONV_UNITA_BASE_DB* row, int mode, LPCTSTR filter, LPCTSTR sort)
{
    if (!row)
        return -1;
    // A cache hit returns 1 without a query; other modes, an empty cache or a miss go to the
    // database.
    if (mode == FIND_BY_KEY && !m_cache.IsEmpty() &&
        m_cache.Lookup(ConversionKey(row->codeUnitaMisBaseIn, row->codeUnitaMisBaseOut), *row))
        return 1;
    // The key must be stored before PositionForFind, since the query reads it through the
    // parameter binding.
    m_keyIn = row->codeUnitaMisBaseIn;
    m_keyOut = row->codeUnitaMisBaseOut;
    int result =
        PositionForFind(mode, filter, sort, "CODE_UNITAMIS_BASE_IN = ? AND CODE_UNITAMIS_BASE_OUT = ?", 2);
    if (result == 1)
        *row = CurrentRow();
    return result;
}
