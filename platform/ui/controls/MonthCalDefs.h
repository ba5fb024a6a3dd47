#pragma once
// Messages of the month calendar (SysMonthCal32), the date picker's drop-down. The style bits
// (MCS_*) live in platform/ui/StyleNames.def; the range flags (GDTR_*) are the picker's.

#include "platform/ui/controls/DateTimeDefs.h"

#define MONTHCAL_CLASS "SysMonthCal32"

constexpr UINT MCM_FIRST = 0x1000;
constexpr UINT MCM_GETCURSEL = MCM_FIRST + 1;
constexpr UINT MCM_SETCURSEL = MCM_FIRST + 2;
constexpr UINT MCM_GETMINREQRECT = MCM_FIRST + 9;
constexpr UINT MCM_GETRANGE = MCM_FIRST + 17;
constexpr UINT MCM_SETRANGE = MCM_FIRST + 18;
