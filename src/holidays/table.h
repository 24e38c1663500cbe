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

// Which days hold a stored entry that is a day off (`off`), and which one
// that takes its date from a later entry of kind s or a (`taken`), by day
// number from 1 January 1900 to 31 December 2100: beyond every month a view
// reads (December 1900 to January 2100) and the day after it, where an
// entry may be moved.  Admission asks it whether a date is taken, in one
// lookup however many entries are held.  It is brought up to the entries
// stored when an entry of kind s or a comes and when the table is settled,
// so that a table of entries that heed no date (Japan's days are all of
// kind n) never makes one; holds_day_off and month_days_off look at the
// entries stored after that one by one.  Each entry indexed sets at most a
// word of each, and emptying the table clears those.
struct DayIndex {
    static constexpr int32_t first_day = day_number(0, 1, 1);
    static constexpr int32_t days = day_number(201, 1, 1) - first_day;
    static constexpr int words = (days + 63) / 64;
    uint64_t off[words] = {};
    uint64_t taken[words] = {};
};

// Once the table is full no entry is stored, and what an entry of many
// months adds to left_out rests only on whether it is of kind a (which may
// be dropped rather than left out), its year (every year, or one of the
// window's first three), its month (every month, or one of every year) and
// its day (1-31, the last, or any other, never real): the count for each,
// plus one (0 while not yet known), worked out by admission the first time
// and added after, so that a table of nothing but such lines after a full
// one costs no more a line than reading it.
struct FullTableCounts {
    static constexpr int years = 4;    // every year, then the window's first three
    static constexpr int months = 13;  // 1-12, then every month
    static constexpr int days = 33;    // 1-31, the last, then any other
    static constexpr int slots = 2 * years * months * days;
    int32_t plus_one[slots] = {};
    uint16_t known[slots] = {};  // the slots set, `count` of them
    int count = 0;
};

struct WalkTable;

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
    DayIndex days;
    int indexed = 0;  // the first entries, in the index
    FullTableCounts full;
    // While the tables are read for -b's walk, where the days off go
    // instead of into `entries` (walk_days_off works a month out of them).
    WalkTable* walk = nullptr;
};

// Empties the table for a reading: no entries, none left out, an empty index.
void clear_table(HolidayTable& table);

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

// Whether an entry that is a day off stands on a date of the calendar: what
// -q answers, and what makes a weekday no business day.
bool holds_day_off(const HolidayTable& table, int year, int month, int day);

// The days of a month on which an entry that is a day off stands, as bits:
// bit d for day d.
uint32_t month_days_off(const HolidayTable& table, YearMonth month);

// -b's walk goes by the days off the run's tables give every month it
// reaches.  The tables are read once for it: each entry that is a day off
// is kept with its place in the reading, filed under the month it falls in
// (an entry of every year under its month, one of every month under each),
// and a month's days off are worked out when the walk reaches it, by
// admitting the entries of that month and of the one before, in the order
// read, as -q admits them from the tables read for the three months around
// a date of it (the month after never moves a day into it).  A month takes
// in at most `walk_month_capacity` entries, Japan's days aside, so that a
// hostile table costs no more a month than a full one; the rest are left
// out, and said to be.
constexpr int walk_month_capacity = 100;

struct WalkEntry {
    uint32_t order = 0;  // its place among the entries read, from 1
    int8_t day = 0;      // 1-31, or last_day
    char kind = 0;       // s, n or a
    bool takes_no_date = false;
    uint32_t next = 0;  // the next entry of its list, 1 + its place in the pool; 0 for none
};

// A list of entries in the order read, linked through the pool: how many it
// holds, whether more were read than it keeps, and its first and last, for
// the reading they were filed in.  A list filed in an earlier reading holds
// none, so that a reading begins without clearing them.
struct WalkFill {
    uint32_t reading = 0;
    uint8_t count = 0;
    bool over = false;
    uint32_t first = 0;  // 1 + the place in the pool, 0 for none
    uint32_t last = 0;
};

struct WalkTable {
    // December 1900 (the month before the first a walk reaches) to December 2099.
    static constexpr int months = 12 * last_year + 1;
    WalkFill dated_fill[months];
    WalkFill every_year_fill[12];
    // The entries of every list, where they are filed, in memory mapped as
    // the tables fill it (`pool_size` entries of it), up to what every list
    // full would hold; given back by end_walk.  `short_of_memory` when an
    // entry found no room.
    static constexpr uint32_t pool_capacity = (months + 12) * walk_month_capacity;
    WalkEntry* pool = nullptr;
    uint32_t pool_size = 0;
    uint32_t pooled = 0;
    bool short_of_memory = false;
    // The reading in which every month's list of every year, or of a year,
    // had left an entry out: an entry of every month adds nothing to them.
    uint32_t every_year_over = 0;
    uint32_t year_over[last_year + 1] = {};
    uint32_t reading = 0;  // the reading under way, from 1
    uint32_t next_order = 0;
    uint32_t japan = 0;  // the order of @japan, 0 when no table has it
    // Japan's days off of each year once worked out, which no reading
    // changes: bit d of [year][month - 1] for day d.
    uint32_t japan_days[last_year + 1][12] = {};
    bool japan_known[last_year + 1] = {};
};

// The walk's index of a month from December 1900 to December 2099.
constexpr int walk_month_index(int year, int month) { return year * 12 + month - 12; }

// Empties the walk's entries for a reading of the run's tables.
void begin_walk(WalkTable& walk);

// Gives back the memory of the walk's entries, once its answer is given.
void end_walk(WalkTable& walk);

// @japan, read at this point of the tables: Japan's days stand in the order
// among the entries that the line has.
void note_japan(WalkTable& walk);

// The days off of a month from January 1901 to December 2099 as bits (bit
// d for day d); `left_out` is set when the month, or the one before, held
// more entries than it takes in.  Only speed: the entries are admitted to
// bits of the two months' days by the rules add_holiday follows, which
// hold for days off alone, without the names and kinds of a table.
uint32_t walk_days_off(WalkTable& walk, YearMonth month, bool& left_out);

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
