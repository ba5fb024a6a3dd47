#pragma once
// A day of the civil (proleptic Gregorian) calendar, with the arithmetic the date picker and its
// month calendar share: counting days, weekdays and month lengths.

#include <compare>

#include "platform/core/CTime.h"

namespace platform::ui {

struct CalendarDate {
    int year = 1970;
    int month = 1;
    int day = 1;

    auto operator<=>(const CalendarDate&) const = default;

    // Days since 1970-01-01 (negative before it), and back.
    long DayNumber() const;
    static CalendarDate FromDayNumber(long days);
    // 0 = Sunday.
    int DayOfWeek() const;
    CalendarDate AddDays(long days) const { return FromDayNumber(DayNumber() + days); }
    // The same day months away, held to the last day of a shorter month.
    CalendarDate AddMonths(int months) const;

    static int DaysInMonth(int year, int month);
    // English names, as the picker shows them: "January" for 1, "Sunday" for 0.
    static const char* MonthName(int month);
    static const char* DayName(int dayOfWeek);
    static CalendarDate Of(const SYSTEMTIME& time);
    // The date at midnight, with its day of the week.
    SYSTEMTIME ToSystemTime() const;
};

}  // namespace platform::ui
