/*
 * Adds CTime overloads to the picker wrapper. Each one converts between CTime and SYSTEMTIME and
 * sends the DTM_* message through the SYSTEMTIME members.
 */
#include "platform/ui/controls/CDateTimeCtrl.h"

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

DWORD CDateTimeCtrl::GetTime(CTime& time) const
{
    SYSTEMTIME st{};
    DWORD result = GetTime(&st);
    // The CTime is left unchanged unless the picker reports a valid time.
    if (result == static_cast<DWORD>(GDT_VALID))
        time = CTime(st);
    return result;
}

BOOL CDateTimeCtrl::SetTime(const CTime* time)
{
    SYSTEMTIME st{};
    // If the CTime cannot be converted, FALSE is returned and nothing is sent.
    if (time && !time->GetAsSystemTime(st))
        return FALSE;
    return SetTime(time ? &st : nullptr);
}

BOOL CDateTimeCtrl::SetRange(const CTime* minimum, const CTime* maximum)
{
    SYSTEMTIME limits[2]{};
    WPARAM flags = 0;
    // A limit that fails to convert is left open, the same as a null one.
    if (minimum && minimum->GetAsSystemTime(limits[0]))
        flags |= GDTR_MIN;
    if (maximum && maximum->GetAsSystemTime(limits[1]))
        flags |= GDTR_MAX;
    return static_cast<BOOL>(SendMessage(DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(limits)));
}

DWORD CDateTimeCtrl::GetRange(CTime* minimum, CTime* maximum) const
{
    SYSTEMTIME limits[2]{};
    auto flags = static_cast<DWORD>(SendMessage(DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(limits)));
    if (minimum && (flags & GDTR_MIN))
        *minimum = CTime(limits[0]);
    if (maximum && (flags & GDTR_MAX))
        *maximum = CTime(limits[1]);
    return flags;
}
