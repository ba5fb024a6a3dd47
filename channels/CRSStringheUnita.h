#pragma once
// FW_UNITABASE: the display text of every base unit, cached by base-unit code.

#include "channels/CXRecordset.h"
#include "platform/core/Collections.h"

class CRSStringheUnita : public CXRecordset
{
    DECLARE_DYNAMIC(CRSStringheUnita)
public:
    explicit CRSStringheUnita(CDatabase* database);
    void DoFieldExchange(CFieldExchange* fx) override;

    // The unit's text; empty when the table has none for the code.
    CString GetText(BYTE baseUnit);

    BYTE m_codiceUnitaBase = 0;
    CString m_stringaUnitaMisura;

private:
    CMap<BYTE, BYTE, CString, const CString&> m_cache{10};
    BYTE m_keyCode = 0;
};
