#pragma once
// The date and time picker's wrapper: each member sends the documented message.

#include "platform/core/CTime.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/controls/DateTimeDefs.h"

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(DATETIMEPICK_CLASS, nullptr, style, rect, parent, id);
    }
    // GDT_VALID with the time, or GDT_ERROR.
    DWORD GetTime(SYSTEMTIME* time) const
    {
        return static_cast<DWORD>(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time)));
    }
    DWORD GetTime(CTime& time) const;
    // A null time asks for "no date" (GDT_NONE), which this picker refuses.
    BOOL SetTime(const SYSTEMTIME* time)
    {
        return static_cast<BOOL>(SendMessage(DTM_SETSYSTEMTIME, time ? GDT_VALID : GDT_NONE, reinterpret_cast<LPARAM>(time)));
    }
    BOOL SetTime(const CTime* time);
    BOOL SetTime(const CTime& time) { return SetTime(&time); }
    BOOL SetFormat(LPCTSTR format) { return static_cast<BOOL>(SendMessage(DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(format))); }
    // A null limit leaves that side open.
    BOOL SetRange(const CTime* minimum, const CTime* maximum);
    // GDTR_MIN | GDTR_MAX of the limits set; the given CTimes receive them.
    DWORD GetRange(CTime* minimum, CTime* maximum) const;
};
