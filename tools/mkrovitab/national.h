// Japan's days off under the Act on National Holidays (in force since July
// 1948) and the one-day laws beside it, as currently legislated, for the
// years 1949-2099.  Each year stands on its own: no rule reaches across the
// turn of a year.
#pragma once

#include <cstdint>

constexpr int first_national_year = 1949;
constexpr int last_national_year = 2099;

// The busiest year (2019) has 22 days off.
constexpr int max_days_off = 32;

struct DayOff {
    int8_t month;      // 1-12
    int8_t day;        // 1-31
    const char* name;  // Shift-JIS, zero-terminated, at most 16 bytes
};

// Fills `out` with every day off of the Western year `full_year`, in date
// order, one entry a day: the holidays themselves, then the substitute
// holidays (named 振替休日) and citizens' holidays (国民の休日) they bring.
// Returns the count; 0 for a year outside 1949-2099.
int national_days_off(int full_year, DayOff (&out)[max_days_off]);

// Day of March of the vernal equinox day and of September of the autumnal
// one, by the usual prediction formulas; valid for 1949-2099.
int vernal_equinox_day(int full_year);
int autumnal_equinox_day(int full_year);
