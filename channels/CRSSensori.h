#pragma once
// FW_SENSORI: every sensor's base unit, curve kind and polynomial, cached by sensor code.

#include "channels/CXRecordset.h"
#include "channels/SensorDbRecords.h"
#include "platform/core/Collections.h"

class CRSSensori : public CXRecordset
{
    DECLARE_DYNAMIC(CRSSensori)
public:
    // Loads the whole table into the cache; database errors raise CDBException*.
    explicit CRSSensori(CDatabase* database);
    void DoFieldExchange(CFieldExchange* fx) override;

    // row: in with the key filled in, out with the row found. 1 found, 0 none, -1 bad
    // arguments or mode, -2 the recordset cannot be opened. Mode -5 answers from the cache first.
    int Find(SENSORE_DB* row, int mode, LPCTSTR filter, LPCTSTR sort);

    LONG m_codiceSensore = 0;
    BYTE m_codiceUnitMisBase = 0;
    BYTE m_funzioneOSpezzata = 0;
    float m_coeffA4 = 0;
    float m_coeffA3 = 0;
    float m_coeffA2 = 0;
    float m_coeffA1 = 0;
    float m_coeffA0 = 0;

private:
    SENSORE_DB CurrentRow() const;

    CMap<int32_t, int32_t, SENSORE_DB, const SENSORE_DB&> m_cache{10};
    LONG m_keyCode = 0;
};
