#pragma once
// TAB_PUNTI_SPEZZATE: the points of the conversion curves, read per curve in point order.

#include "channels/CXRecordset.h"
#include "channels/SensorDbRecords.h"

constexpr int CURVE_POINTS = 16;

class CRSPuntiSpezzate : public CXRecordset
{
    DECLARE_DYNAMIC(CRSPuntiSpezzate)
public:
    explicit CRSPuntiSpezzate(CDatabase* database);
    void DoFieldExchange(CFieldExchange* fx) override;

    // Clears the 16 points and copies the curve's first 16 in order: 1 when rows were copied,
    // 0 when the curve has none, -2 when the recordset cannot be opened.
    int LoadCurve(BYTE curve, PUNTO_SPEZZATA points[CURVE_POINTS]);

    BYTE m_codeSpezzata = 0;
    BYTE m_ordinamentoPunti = 0;
    LONG m_ascissaPunto = 0;
    LONG m_ordinataPunto = 0;

private:
    BYTE m_keyCurve = 0;
};
