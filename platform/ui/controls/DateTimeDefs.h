#pragma once
// Messages, notifications and records of the date and time picker (SysDateTimePick32). The style
// bits (DTS_*) live in platform/ui/StyleNames.def.

#include "platform/core/CTime.h"
#include "platform/ui/WindowMessages.h"

#define DATETIMEPICK_CLASS "SysDateTimePick32"

constexpr UINT DTM_FIRST = 0x1000;
constexpr UINT DTM_GETSYSTEMTIME = DTM_FIRST + 1;
constexpr UINT DTM_SETSYSTEMTIME = DTM_FIRST + 2;
constexpr UINT DTM_GETRANGE = DTM_FIRST + 3;
constexpr UINT DTM_SETRANGE = DTM_FIRST + 4;
constexpr UINT DTM_SETFORMAT = DTM_FIRST + 5;
constexpr UINT DTM_GETMONTHCAL = DTM_FIRST + 8;  // the open drop-down calendar, else NULL

constexpr UINT DTN_CLOSEUP = 0U - 753U;
constexpr UINT DTN_DROPDOWN = 0U - 754U;
constexpr UINT DTN_DATETIMECHANGE = 0U - 759U;

// DTM_GETSYSTEMTIME answers and DTM_SETSYSTEMTIME flags.
constexpr int GDT_ERROR = -1;
constexpr int GDT_VALID = 0;
constexpr int GDT_NONE = 1;
// DTM_GETRANGE answers and DTM_SETRANGE flags: which of the two limits is set.
constexpr UINT GDTR_MIN = 0x0001;
constexpr UINT GDTR_MAX = 0x0002;

struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    DWORD dwFlags;  // GDT_VALID or GDT_NONE
    SYSTEMTIME st;
};
using LPNMDATETIMECHANGE = NMDATETIMECHANGE*;
