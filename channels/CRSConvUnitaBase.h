#pragma once
// FW_CONVERSIONI_UNITABASE: gain and offset between two base units, cached by (out << 16) | in.

#include "channels/CXRecordset.h"
#include "channels/SensorDbRecords.h"
#include "platform/core/Collections.h"

class CRSConvUnitaBase : public CXRecordset
{
    DECLARE_DYNAMIC(CRSConvUnitaBase)
public:
    explicit CRSConvUnitaBase(CDatabase* database);
    void DoFieldExchange(CFieldExchange* fx) override;

    // As CRSSensori::Find, keyed by the pair (in, out).
    int Find(CONV_UNITA_BASE_DB* row, int mode, LPCTSTR filter, LPCTSTR sort);

    BYTE m_codeUnitaMisBaseIn = 0;
    BYTE m_codeUnitaMisBaseOut = 0;
    float m_coeffA1 = 0;
    float m_coeffA0 = 0;

private:
    CONV_UNITA_BASE_DB CurrentRow() const
    {
        return CONV_UNITA_BASE_DB{m_codeUnitaMisBaseIn, m_codeUnitaMisBaseOut, m_coeffA1, m_coeffA0};
    }

    CMap<DWORD, DWORD, CONV_UNITA_BASE_DB, const CONV_UNITA_BASE_DB&> m_cache{10};
    BYTE m_keyIn = 0;
    BYTE m_keyOut = 0;
};
