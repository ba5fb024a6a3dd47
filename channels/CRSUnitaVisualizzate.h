#pragma once
// FW_UNITAMISURA_VISUALIZ: the base unit of every displayed unit, cached by displayed-unit code.

#include "channels/CXRecordset.h"
#include "channels/SensorDbRecords.h"
#include "platform/core/Collections.h"

class CRSUnitaVisualizzate : public CXRecordset
{
    DECLARE_DYNAMIC(CRSUnitaVisualizzate)
public:
    explicit CRSUnitaVisualizzate(CDatabase* database);
    void DoFieldExchange(CFieldExchange* fx) override;

    // As CRSSensori::Find, keyed by the displayed-unit code.
    int Find(UNI_VIS_DB* row, int mode, LPCTSTR filter, LPCTSTR sort);

    LONG m_codiceUnitaVisualizzata = 0;
    BYTE m_codeUnitaMisuraBase = 0;

private:
    UNI_VIS_DB CurrentRow() const { return UNI_VIS_DB{m_codiceUnitaVisualizzata, m_codeUnitaMisuraBase}; }

    CMap<int32_t, int32_t, UNI_VIS_DB, const UNI_VIS_DB&> m_cache{10};
    LONG m_keyCode = 0;
};
