// Dates and day arithmetic for the calendar's range.
//
// There is no century rule: the four-year cycle is exact from 1 March 1900 to
// 28 February 2100, which covers every month rovi can show (December 1900 to
// January 2100).  Years are counted from 1900 and months 1-12 throughout.
#pragma once

#include <cstdint>

// The years a date can be asked about, counted from 1900: 1901 to 2099.
constexpr int first_year = 1;
constexpr int last_year = 199;

constexpr bool year_in_range(int year) { return year >= first_year && year <= last_year; }

// Every year is kept counted from 1900; only text shows the Western year.
constexpr int western_year(int year) { return year + 1900; }
constexpr int year_of_western(int western) { return western - 1900; }

// A year as the command line and the table write it: a Western year of the
// range as that year, any other number as counted from 1900 already (89 is
// 1989, 101 is 2001), in 16 bits like every number rovi reads.
constexpr int16_t year_as_written(int16_t value)
{
    return year_in_range(year_of_western(value)) ? static_cast<int16_t>(year_of_western(value)) : value;
}

// a / b rounded down, where C++ rounds toward zero.
constexpr int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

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

struct Date {
    int16_t year = 0;   // years since 1900
    int16_t month = 1;  // 1-12
    int16_t day = 1;    // 1-31
};

constexpr bool operator==(const Date& a, const Date& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

constexpr int32_t day_number(const Date& d) { return day_number(d.year, d.month, d.day); }

// The date of a day number: the inverse of day_number, for the days from
// 1 March 1900 on.  Counted from 1 March 1900, a year from March holds
// 1461 / 4 days on average and its months the 153 / 5 cycle above.
constexpr Date date_of(int32_t number)
{
    const int32_t since_march_1900 = number - day_number(0, 3, 1);
    const int32_t year = (4 * since_march_1900 + 3) / 1461;
    const int32_t in_year = since_march_1900 - (1461 * year) / 4;
    const int32_t month = (5 * in_year + 2) / 153;  // 0 = March
    const int32_t day = in_year - (153 * month + 2) / 5 + 1;
    return month < 10 ? Date{static_cast<int16_t>(year), static_cast<int16_t>(month + 3), static_cast<int16_t>(day)}
                      : Date{static_cast<int16_t>(year + 1), static_cast<int16_t>(month - 9), static_cast<int16_t>(day)};
}

constexpr Date add_days(const Date& d, int days) { return date_of(day_number(d) + days); }

// Whether a date is one of the calendar: a month 1-12 and a day of it.
constexpr bool is_real_date(int year, int month, int day)
{
    return month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month);
}

// Within 1901-01-01 to 2099-12-31, the days rovi answers about.
constexpr bool in_range(const Date& d) { return year_in_range(d.year); }

// A month of a year, years counted from 1900.
struct YearMonth {
    int year;
    int month;  // 1-12
};

constexpr bool operator==(YearMonth a, YearMonth b) { return a.year == b.year && a.month == b.month; }

constexpr YearMonth next_month(YearMonth m) { return m.month == 12 ? YearMonth{m.year + 1, 1} : YearMonth{m.year, m.month + 1}; }

constexpr YearMonth previous_month(YearMonth m) { return m.month == 1 ? YearMonth{m.year - 1, 12} : YearMonth{m.year, m.month - 1}; }

constexpr YearMonth month_of(const Date& d) { return YearMonth{d.year, d.month}; }

// Key of a month, years since 1900 x 16 + month, for ordering months.  Kept
// in int so that no value a table line can hold overflows it.
constexpr int month_key(int year, int month) { return year * 16 + month; }

// First and last (year since 1900, month 1-12) of a run of months: those
// whose holidays a view takes in.
struct MonthWindow {
    int16_t first_year = 0;
    int16_t first_month = 1;
    int16_t last_year = 0;
    int16_t last_month = 12;
};

// The window as a range of month keys.
struct KeyRange {
    int first;
    unsigned span;
};

constexpr KeyRange key_range(const MonthWindow& w)
{
    const int first = month_key(w.first_year, w.first_month);
    return KeyRange{first, static_cast<unsigned>(month_key(w.last_year, w.last_month) - first)};
}

// Whether a month's key lies in the range: one comparison, since most lines
// of a long table name a month outside it.
constexpr bool holds_key(const KeyRange& r, int key) { return static_cast<unsigned>(key - r.first) <= r.span; }

// The three months around one: the one before, it, and the one after.
constexpr MonthWindow three_months_around(YearMonth m)
{
    const YearMonth first = previous_month(m);
    const YearMonth last = next_month(m);
    return MonthWindow{static_cast<int16_t>(first.year), static_cast<int16_t>(first.month),
                       static_cast<int16_t>(last.year), static_cast<int16_t>(last.month)};
}
