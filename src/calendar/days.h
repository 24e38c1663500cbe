// Day arithmetic for the calendar's range.
//
// There is no century rule: the four-year cycle is exact from 1 March 1900 to
// 28 February 2100, which covers every month rovi can show (December 1900 to
// January 2100).  Years are counted from 1900 and months 1-12 throughout.
#pragma once

#include <cstdint>

// Serial day number of a date.  Month 13 is January of the following year,
// and months beyond run on in the same way.  The year is taken to begin in
// March, so that the leap day ends it: January and February count as months
// 13 and 14 of the year before.  Division truncates toward zero.
constexpr int32_t day_number(int32_t year, int32_t month, int32_t day)
{
    if (month <= 2) {
        month += 12;
        year -= 1;
    }
    // Days from 1 March to the first of the month: the month lengths from
    // March on run 31 30 31 30 31 in a cycle of 153 days every 5 months.
    const int32_t days_since_march = (153 * (month - 3) + 2) / 5;
    // 276 puts the epoch where day numbers modulo 7 count from Sunday.
    return (1461 * year) / 4 + days_since_march + day + 276;
}

// 0 = Sunday ... 6 = Saturday.  Months above 12 are accepted and run on into
// the following years, as the formula gives.
constexpr int weekday(int year, int month, int day) { return day_number(year, month, day) % 7; }

// Length of a month, 28-31 for months 1-12: up to the first of the next.
constexpr int days_in_month(int year, int month) { return day_number(year, month + 1, 1) - day_number(year, month, 1); }

// 0-based ordinal of a date within its year.
constexpr int day_of_year(int year, int month, int day) { return day_number(year, month, day) - day_number(year, 1, 1); }

// A month of a year, years counted from 1900.
struct YearMonth {
    int year;
    int month;  // 1-12
};

constexpr bool operator==(YearMonth a, YearMonth b) { return a.year == b.year && a.month == b.month; }

constexpr YearMonth next_month(YearMonth m) { return m.month == 12 ? YearMonth{m.year + 1, 1} : YearMonth{m.year, m.month + 1}; }

constexpr YearMonth previous_month(YearMonth m) { return m.month == 1 ? YearMonth{m.year - 1, 12} : YearMonth{m.year, m.month - 1}; }

// Key of a month, years since 1900 x 16 + month, for ordering months.  Kept
// in int so that no value a table line can hold overflows it.
constexpr int month_key(int year, int month) { return year * 16 + month; }
