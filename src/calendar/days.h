// Day arithmetic for the calendar's range.
//
// There is no century rule: the four-year cycle is exact from 1 March 1900 to
// 28 February 2100, which covers every month rovi can show (December 1900 to
// January 2100).  Years are counted from 1900 throughout.
#pragma once

#include <cstdint>

// Serial day number of (year, month index, day); the month index is 0-11 with
// January = 0, and 12 means January of the following year.  January and
// February are counted as months 12 and 13 of the previous year so that the
// leap day falls at the end of the cycle.  Division truncates toward zero.
constexpr int32_t day_number(int32_t year, int32_t month_index, int32_t day)
{
    if (month_index <= 1) {
        month_index += 12;
        year -= 1;
    }
    return (1461 * year) / 4 + (153 * month_index + 1071) / 5 + day + 1;
}

// 0 = Sunday ... 6 = Saturday; month 1-12.  Months above 12 are accepted and
// run on into the following years, as the formula gives.
constexpr int weekday(int year, int month, int day)
{
    return day_number(year, month - 1, day) % 7;
}

// Length of a month, 28-31 for months 1-12.  December is measured up to
// January of the next year.
constexpr int days_in_month(int year, int month)
{
    const int32_t next = month == 12 ? day_number(year + 1, 0, 1) : day_number(year, month, 1);
    return next - day_number(year, month - 1, 1);
}

// 0-based ordinal of a date within its year; month index 0-11.
constexpr int day_of_year(int year, int month_index, int day)
{
    return day_number(year, month_index, day) - day_number(year, 0, 1);
}

// Key of a month, years since 1900 x 16 + month, for ordering months.  Kept
// in int so that no value a table line can hold overflows it.
constexpr int month_key(int year, int month) { return year * 16 + month; }
