#pragma once
// A moment as 64-bit seconds since 1970 (UTC), shown and built in local time.

#include "platform/core/CString.h"
#include "platform/core/CTimeSpan.h"

#include <cstdint>
#include <ctime>

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek; // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

class CTime
{
public:
    CTime() = default;
    CTime(int64_t time) : m_time(time) {}
    // Local time; dst -1 lets the system decide whether summer time applies. Fields out of range
    // carry over (month 13 is January of the next year). CInvalidArgException when the date
    // cannot be represented.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
    explicit CTime(const SYSTEMTIME& time, int dst = -1);

    // From the clock seam.
    static CTime GetCurrentTime();

    int64_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday

    // Null when the time cannot be shown.
    struct tm* GetLocalTm(struct tm* result) const;
    struct tm* GetGmtTm(struct tm* result) const;
    BOOL GetAsSystemTime(SYSTEMTIME& time) const;

    // strftime conversions in the C locale; "%#" (no leading zeros) is accepted as well.
    CString Format(LPCTSTR format) const;
    CString FormatGmt(LPCTSTR format) const;

    CTimeSpan operator-(CTime other) const { return CTimeSpan(m_time - other.m_time); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan()); }
    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
    CTime& operator+=(CTimeSpan span) { m_time += span.GetTimeSpan(); return *this; }
    CTime& operator-=(CTimeSpan span) { m_time -= span.GetTimeSpan(); return *this; }
    friend auto operator<=>(CTime a, CTime b) = default;

private:
    int LocalField(int tm::*field, int offset) const;

    int64_t m_time = 0;
};

// Fields already converted, formatted as CTime::Format does ("%#d" is "%d without leading zeros").
CString FormatTimeFields(LPCTSTR format, const struct tm& fields);

// The local time now, from the clock seam (milliseconds 0).
void GetLocalTime(SYSTEMTIME* time);
