/*
 * Holds a signed count of seconds; the part getters derive days, hours, minutes and seconds by
 * truncating division.
 */
#pragma once
// A signed span of whole seconds.

#include "platform/core/CString.h"

#include <cstdint>

class CTimeSpan
{
public:
    CTimeSpan() = default;
    CTimeSpan(int64_t seconds) : m_span(seconds) {}
    // Fields may exceed their usual range: (1, 25, 0, 0) is 49 hours, 176400 seconds.
    CTimeSpan(LONG days, int hours, int minutes, int seconds)
        : m_span(((static_cast<int64_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds)
    {}

    int64_t GetTimeSpan() const { return m_span; }
    int64_t GetDays() const { return m_span / 86400; }
    int64_t GetTotalHours() const { return m_span / 3600; }
    // Division truncates toward zero, so a negative span gives negative parts: for -90 seconds,
    // GetMinutes is -1 and GetSeconds is -30.
    LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    int64_t GetTotalMinutes() const { return m_span / 60; }
    LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    int64_t GetTotalSeconds() const { return m_span; }
    LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }

    // %D days, %H hours, %M minutes, %S seconds (two digits), %% a percent sign.
    CString Format(LPCTSTR format) const;

    CTimeSpan operator+(CTimeSpan other) const { return CTimeSpan(m_span + other.m_span); }
    CTimeSpan operator-(CTimeSpan other) const { return CTimeSpan(m_span - other.m_span); }
    CTimeSpan& operator+=(CTimeSpan other) { m_span += other.m_span; return *this; }
    CTimeSpan& operator-=(CTimeSpan other) { m_span -= other.m_span; return *this; }
    CTimeSpan operator-() const { return CTimeSpan(-m_span); }
    friend auto operator<=>(CTimeSpan a, CTimeSpan b) = default;

private:
    int64_t m_span = 0;
};
