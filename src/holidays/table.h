// The in-memory holiday table and the settings that come with it.
#pragma once

#include <cstdint>

#include "calendar/days.h"
#include "calendar/era.h"
#include "calendar/place.h"

// Open values used while an entry is parsed; admission resolves them.
constexpr int16_t every_year = -1;
constexpr int16_t every_month = -1;
constexpr int16_t last_day = -1;

constexpr int name_capacity = 16;  // bytes of Shift-JIS text

// The kinds of a marked day that move it to a business day.
constexpr bool is_business_convention(char kind) { return kind == 'p' || kind == 'f' || kind == 'm'; }

// Every member of what a run's buffers hold is zero unless set, so that a
// run works the same whether its buffers were constructed or are the zero
// bytes the loader maps: whoever makes an entry sets what it means.
struct HolidayEntry {
    int16_t year = 0;  // years since 1900
    int16_t month = 0;
    int16_t day = 0;
    int16_t colour = 0;  // 1-7
    char name[name_capacity + 1] = {};
    // What to do on a Sunday or a taken date: s(hift), n(one), a(bandon); or
    // for a marked day, what to do on a day that is no business day:
    // p(receding), f(ollowing), m(odified following).
    char kind = 0;
    bool day_off = false;        // false for a marked day (after @mark): shown, but no day off
    bool takes_no_date = false;  // a day off that moves or drops no entry after it (@bank, @gov)
};

// Every entry of the months a run reads, in the order of admission, up to
// a capacity far above what a real table holds in a year; an entry past it
// is counted and left out.  The calendar views show the first
// `calendar_entries` of them.
struct HolidayTable {
    static constexpr int capacity = 1000;
    HolidayEntry entries[capacity];
    int count = 0;
    long long left_out = 0;
    int conventions = 0;  // entries of kind p, f or m, which settle_conventions moves
};

constexpr int calendar_entries = 100;

// ANSI colour numbers: 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan,
// 7 white; 0 means no colour.
struct ColourSettings {
    int16_t sunday = 0;
    int16_t holiday = 0;
    int16_t saturday = 0;
};

// What every table starts from.
constexpr ColourSettings default_colours{1, 1, 4};

// The window with its key range, worked out once for a whole table.
struct TableWindow {
    MonthWindow months;
    KeyRange keys;
};

constexpr TableWindow table_window(const MonthWindow& w) { return TableWindow{w, key_range(w)}; }

// Whether a parsed entry can enter the table at all: every-year and
// every-month entries can, an entry of a given year only when its month is on
// display.  Most lines of a long table fail this, so it is kept to one
// comparison; parsed years and months are at least 1 unless open (-1), so
// one test of the sign finds either open value.
inline bool may_enter(const KeyRange& r, int16_t year, int16_t month)
{
    return (year | month) < 0 || holds_key(r, month_key(year, month));
}

// Admits one parsed entry: expands every-month entries, keeps what falls in
// the window, gives every-year entries their year (each year of the window
// that shows their month), resolves the last day and applies the entry's
// rule for Sundays and taken dates.
void add_holiday(HolidayTable& table, const TableWindow& window, const HolidayEntry& entry);

// Moves each marked day of kind p, f or m that does not fall on a business
// day to the one its convention names, business days being the weekdays
// on which the table holds no day off.  Done once the whole run's tables
// are read, so that every day off counts, whatever line gives it.
void settle_conventions(HolidayTable& table);

// Whether an entry that is a day off stands on `day`: what -q answers, and
// what makes a weekday no business day.
bool holds_day_off(const HolidayTable& table, int year, int month, int day);

// What reading a table gives: its holidays, its colours, and the eras the
// header knows (the built-in ones and any the table adds).
struct Holidays {
    HolidayTable table;
    ColourSettings colours;
    EraTable eras;
    Place place;  // whose sunrise and sunset the almanac gives: Tokyo, or the last @place read
    // A bit for each directive that acts once a run and has (holidays/reader.cpp).
    uint16_t acted_once = 0;
};
