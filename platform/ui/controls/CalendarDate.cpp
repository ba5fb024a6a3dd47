/*
 * Converts civil dates to and from a count of days since 1970-01-01 and derives weekdays, month
 * shifts and month lengths from that count. AddDays rides on the two conversions, and DayOfWeek
 * and ToSystemTime rest on DayNumber. The name tables serve MonthName and DayName, and the
 * SYSTEMTIME helpers carry dates in and out of the platform's time structure.
 */
#include "platform/ui/controls/CalendarDate.h"

#include <algorithm>

namespace platform::ui {

namespace {
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
}  // namespace

// The civil-calendar day count over 400-year eras of 146097 days, each starting on March 1st so
// that the leap day falls at an era year's end.
long CalendarDate::DayNumber() const
{
    // January and February count as months 11 and 12 of the year before, so the leap day falls at
    // the end of the shifted year.
    int y = year - (month <= 2);
    // Floor division for negative years: y = -1 gives -400 / 400 = -1, so yearOfEra stays within
    // 0..399.
    long era = (y >= 0 ? y : y - 399) / 400;
    long yearOfEra = y - era * 400;
    // March maps to 0 and January to 10: (153 * 10 + 2) / 5 = 306, the days from March 1st to
    // January 1st.
    long dayOfYear = (153L * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Worked: 1970-01-01 gives y 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

CalendarDate CalendarDate::FromDayNumber(long days)
{
    days += 719468;
    // The same floor division as DayNumber, here in days, so dayOfEra stays within 0..146096.
    long era = (days >= 0 ? days : days - 146096) / 146097;
    long dayOfEra = days - era * 146097;
    // Taking out the leap days before dividing by 365 gives the year of the era; day 0 of 1970
    // gives dayOfEra 135080 and yearOfEra 369.
    long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    long mp = (5 * dayOfYear + 2) / 153;
    int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    // mp counts from March, so 10 and 11 are January and February.
    int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Those two months belong to the next civil year, which undoes the shift in DayNumber.
    int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
    return CalendarDate{year, month, day};
}

int CalendarDate::DayOfWeek() const
{
    // The + 11 keeps the sum positive when DayNumber is negative: day -1 gives (-1 + 11) % 7 = 3,
    // a Wednesday.
    return static_cast<int>(((DayNumber() % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

CalendarDate CalendarDate::AddMonths(int months) const
{
    int index = year * 12 + (month - 1) + months;
    int y = index / 12;
    // Example: January 31st, 2024 plus one month gives index 2024 * 12 + 1, so February 2024, and
    // the day is held to 29.
    int m = index % 12 + 1;
    return CalendarDate{y, m, std::min(day, DaysInMonth(y, m))};
}

int CalendarDate::DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // 2000 is a leap year and 1900 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return days[month - 1] + (month == 2 && leap);
}

const char* CalendarDate::MonthName(int month) { return month >= 1 && month <= 12 ? kMonthNames[month - 1] : ""; }

const char* CalendarDate::DayName(int dayOfWeek) { return dayOfWeek >= 0 && dayOfWeek < 7 ? kDayNames[dayOfWeek] : ""; }

CalendarDate CalendarDate::Of(const SYSTEMTIME& time) { return CalendarDate{time.wYear, time.wMonth, time.wDay}; }

SYSTEMTIME CalendarDate::ToSystemTime() const
{
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wDayOfWeek = static_cast<WORD>(DayOfWeek());
    return t;
}

}  // namespace platform::ui
