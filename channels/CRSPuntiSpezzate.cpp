/*
 * Reads one conversion curve's points from TAB_PUNTI_SPEZZATE. LoadCurve reopens the recordset
 * filtered by the curve code, which DoFieldExchange binds as a parameter. It then copies the rows,
 * in point order, into a fixed array of CURVE_POINTS.
 */
#include "channels/CRSPuntiSpezzate.h"

IMPLEMENT_DYNAMIC(CRSPuntiSpezzate, CXRecordset)

CRSPuntiSpezzate::CRSPuntiSpezzate(CDatabase* database) :
    CXRecordset(database,
                "select CODE_SPEZZATA, ORDINAMENTO_PUNTI, ASCISSA_PUNTO, ORDINATA_PUNTO from [TAB_PUNTI_SPEZZATE]")
{
    m_nFields = 4;
    m_strSort = "ORDINAMENTO_PUNTI";
}

void CRSPuntiSpezzate::DoFieldExchange(CFieldExchange* fx)
{
    fx->SetFieldType(CFieldExchange::outputColumn);
    RFX_Byte(fx, "[CODE_SPEZZATA]", m_codeSpezzata);
    RFX_Byte(fx, "[ORDINAMENTO_PUNTI]", m_ordinamentoPunti);
    RFX_Long(fx, "[ASCISSA_PUNTO]", m_ascissaPunto);
    RFX_Long(fx, "[ORDINATA_PUNTO]", m_ordinataPunto);
    if (m_nParams == 1) {
        fx->SetFieldType(CFieldExchange::param);
        RFX_Byte(fx, "[CODE_SPEZZATA]", m_keyCurve);
    }
}

int CRSPuntiSpezzate::LoadCurve(BYTE curve, PUNTO_SPEZZATA points[CURVE_POINTS])
{
    // Cleared first, so a curve with 5 points leaves slots 5 to 15 as {0, 0}.
    for (int i = 0; i < CURVE_POINTS; ++i)
        points[i] = PUNTO_SPEZZATA{0, 0};
    m_keyCurve = curve;
    if (!Reopen("CODE_SPEZZATA = ?", 1, "ORDINAMENTO_PUNTI"))
        return -2;
    if (IsEmpty())
        return 0;
    int copied = 0;
    // Rows past the sixteenth are ignored.
    for (MoveFirst(); !IsEOF() && copied < CURVE_POINTS; MoveNext())
        points[copied++] = PUNTO_SPEZZATA{m_ascissaPunto, m_ordinataPunto};
    return 1;
}
