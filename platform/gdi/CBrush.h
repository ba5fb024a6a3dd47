/*
 * Wraps an HBRUSH. Each Create method passes the handle from the matching GDI call to Attach and
 * returns Attach's result, the colour constructor makes a solid brush at once, and FromHandle maps
 * a raw brush to a wrapper.
 */
#pragma once

#include "platform/gdi/CGdiObject.h"

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreateBrushIndirect(const LOGBRUSH* logBrush) { return Attach(::CreateBrushIndirect(logBrush)); }
    BOOL CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }
    int GetLogBrush(LOGBRUSH* logBrush) const { return ::GetObject(m_hObject, sizeof(LOGBRUSH), logBrush); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH brush) { return platform::gdi::WrapperOf<CBrush>(brush); }
};
