/*
 * Converts between the stored count of seconds and broken-down local or UTC time using mktime,
 * localtime_r, gmtime_r and strftime. Each field getter converts the whole moment again through
 * LocalField, so reading year and then month makes two conversions. Current time comes from the
 * clock seam, so a test clock installed there also drives GetCurrentTime and GetLocalTime.
 */
#include "platform/core/CTime.h"

#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"

#include <string>

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
{
    tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // Any negative dst becomes -1 and any positive value 1, the only values mktime interprets this
    // way.
    fields.tm_isdst = dst < 0 ? -1 : (dst > 0 ? 1 : 0);
    time_t t = mktime(&fields);
    // mktime returns -1 both on failure and for a real moment; a -1 whose normalized date is 31
    // December 1969 is accepted as a time.
    if (t == static_cast<time_t>(-1) && !(fields.tm_year == 69 && fields.tm_mon == 11 && fields.tm_mday == 31))
        AfxThrowInvalidArgException();
    m_time = static_cast<int64_t>(t);
}

CTime::CTime(const SYSTEMTIME& time, int dst)
    : CTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, dst)
{}

CTime CTime::GetCurrentTime()
{
    return CTime(platform::core::WallClockSeconds());
}

struct tm* CTime::GetLocalTm(struct tm* result) const
{
    time_t t = static_cast<time_t>(m_time);
    return result ? localtime_r(&t, result) : nullptr;
}

struct tm* CTime::GetGmtTm(struct tm* result) const
{
    time_t t = static_cast<time_t>(m_time);
    return result ? gmtime_r(&t, result) : nullptr;
}

// The member pointer picks the tm field, and offset turns tm's values into calendar ones: tm_wday
// 0 (Sunday) plus 1 gives 1. Returns 0 when the conversion fails.
int CTime::LocalField(int tm::*field, int offset) const
{
    tm fields{};
    return GetLocalTm(&fields) ? fields.*field + offset : 0;
}

int CTime::GetYear() const { return LocalField(&tm::tm_year, 1900); }
int CTime::GetMonth() const { return LocalField(&tm::tm_mon, 1); }
int CTime::GetDay() const { return LocalField(&tm::tm_mday, 0); }
int CTime::GetHour() const { return LocalField(&tm::tm_hour, 0); }
int CTime::GetMinute() const { return LocalField(&tm::tm_min, 0); }
int CTime::GetSecond() const { return LocalField(&tm::tm_sec, 0); }
int CTime::GetDayOfWeek() const { return LocalField(&tm::tm_wday, 1); }

BOOL CTime::GetAsSystemTime(SYSTEMTIME& time) const
{
    tm fields{};
    if (!GetLocalTm(&fields))
        return FALSE;
    // wDayOfWeek takes tm_wday unchanged (0 = Sunday), unlike GetDayOfWeek; milliseconds are
    // always 0.
    time = SYSTEMTIME{static_cast<WORD>(fields.tm_year + 1900), static_cast<WORD>(fields.tm_mon + 1),
                      static_cast<WORD>(fields.tm_wday), static_cast<WORD>(fields.tm_mday),
                      static_cast<WORD>(fields.tm_hour), static_cast<WORD>(fields.tm_min),
                      static_cast<WORD>(fields.tm_sec), 0};
    return TRUE;
}

CString FormatTimeFields(LPCTSTR format, const tm& fields)
{
    // "%#d" means "%d without leading zeros"; strftime spells that "%-d".
    std::string pattern(format ? format : "");
    // Skips the byte after each '%', so in "%%#d" the escaped percent is kept and "#d" stays
    // literal.
    for (size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '%')
            continue;
        if (pattern[i + 1] == '#')
            pattern[i + 1] = '-';
        ++i;
    }
    if (pattern.empty())
        return CString();
    // strftime returns 0 both on overflow and for empty output, so the buffer is sized generously:
    // 256 bytes plus 16 per format byte.
    std::string buffer(256 + pattern.size() * 16, '\0');
    size_t length = strftime(buffer.data(), buffer.size(), pattern.c_str(), &fields);
    buffer.resize(length);
    return CString(buffer);
}

CString CTime::Format(LPCTSTR format) const
{
    tm fields{};
    return GetLocalTm(&fields) ? FormatTimeFields(format, fields) : CString();
}

CString CTime::FormatGmt(LPCTSTR format) const
{
    tm fields{};
    return GetGmtTm(&fields) ? FormatTimeFields(format, fields) : CString();
}

void GetLocalTime(SYSTEMTIME* time)
{
    if (time)
        CTime::GetCurrentTime().GetAsSystemTime(*time);
}
