// Every official day off in Japan from 1901 to 2099: the festival days and
// holidays of the imperial decrees and ordinances up to 1948, the holidays of
// the Act on National Holidays (in force since 20 July 1948) as currently
// legislated, with the substitute and citizens' holidays it brings, and the
// one-day holidays made by laws of their own.  Later years are predictions:
// the equinox days are fixed only a year ahead.
//
// Each year stands on its own, since no rule reaches across the turn of a
// year, and one year costs a few thousand instructions: rovi works out the
// years it shows on every run.
#pragma once

#include <cstdint>

// The busiest year (2019) has 22 days off.
constexpr int max_days_off = 32;

struct DayOff {
    int8_t month;      // 1-12
    int8_t day;        // 1-31
    const char* name;  // Shift-JIS, at most 16 bytes, in 17 with zeros after them
};

// Fills `out` with every day off of a year (counted from 1900), in date
// order, one entry a day: the holidays themselves, then from 1973 on the
// substitute holidays (named 振替休日) and from 1985 on the citizens'
// holidays (国民の休日) they bring.  Returns the count; 0 for a year outside
// 1901-2099.
int japan_days_off(int year, DayOff (&out)[max_days_off]);

// The days off of months `first_month` to `last_month` (1-12) of a year,
// exactly those japan_days_off gives for them, in the same order.  Only
// speed, since a view shows a few months of a year: the walk takes only
// the rules of those months and of the month on either side, as every
// substitute and citizens' holiday falls within days of the holidays that
// bring it.
int japan_days_off_in(int year, int first_month, int last_month, DayOff (&out)[max_days_off]);

// Day of March of the vernal equinox day and of September of the autumnal
// one in a year (counted from 1900): as published up to 1948, by the usual
// prediction formulas after; valid for 1901-2099.
int vernal_equinox_day(int year);
int autumnal_equinox_day(int year);

// The days offices close at the turn of the year, each every year: a
// list of days of two months, December's before January's.
struct YearEndDays {
    const DayOff* days;
    int count;
};

// The banks' holidays of the Order for Enforcement of the Banking Act
// (銀行法施行令), article 5: 31 December, 2 and 3 January, named 銀行休業日;
// the Tokyo Stock Exchange closes on them too.
extern const YearEndDays bank_days;

// The holidays of the Act on Holidays of Administrative Organs (行政機関の
// 休日に関する法律), article 1: 29 December to 3 January, named 年末年始, but
// for 1 January, which is 元日 already.
extern const YearEndDays government_days;
