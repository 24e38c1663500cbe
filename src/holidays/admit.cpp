#include <cstdint>
#include <cstring>

#include "calendar/business.h"
#include "calendar/days.h"
#include "holidays/japan.h"
#include "holidays/mapped.h"
#include "holidays/table.h"

namespace {

// A date's bit in the index, or -1 for one beyond it.
int index_bit(int32_t number)
{
    const int32_t bit = number - DayIndex::first_day;
    return bit >= 0 && bit < DayIndex::days ? bit : -1;
}

bool holds_bit(const uint64_t* words, int bit) { return bit >= 0 && (words[bit >> 6] >> (bit & 63) & 1) != 0; }

void set_bit(uint64_t* words, int bit) { words[bit >> 6] |= uint64_t{1} << (bit & 63); }

// The bit of a stored entry in the index, -1 for an entry on no day of it
// or one that is no day off.
int entry_bit(const HolidayEntry& e)
{
    if (!e.day_off || e.month < 1 || e.month > 12 || e.day < 1)
        return -1;
    // A day's number runs on from its month's first: is_real_date and
    // day_number at the cost of one of them, and of none for a day that
    // every month holds.
    const int32_t first = day_number(e.year, e.month, 1);
    if (e.day > 28 && e.day > day_number(e.year, e.month + 1, 1) - first)
        return -1;
    return index_bit(first + e.day - 1);
}

// An entry past the capacity is only counted.
void store(HolidayTable& table, const HolidayEntry& e)
{
    if (table.count == HolidayTable::capacity) {
        ++table.left_out;
        return;
    }
    table.entries[table.count++] = e;
    table.conventions += is_business_convention(e.kind);
}

// Brings the index up to the entries stored: it is asked only when an
// entry of kind s or a comes, or the table is settled, so that a table of
// entries that heed no date (Japan's days) never builds one.  A date is
// taken by a day off already held on the same year, month and day, one of
// @bank's and @gov's aside.  A marked day takes no date, so a payday listed
// first moves no day off.
void index_entries(HolidayTable& table)
{
    for (; table.indexed < table.count; ++table.indexed) {
        const HolidayEntry& e = table.entries[table.indexed];
        const int bit = entry_bit(e);
        if (bit < 0)
            continue;
        set_bit(table.days.off, bit);
        if (!e.takes_no_date)
            set_bit(table.days.taken, bit);
    }
}

// An entry with its year: the last day resolved, then its rule for Sundays
// and taken dates applied.  A date the calendar does not hold (30 February,
// a month above 12) is on no weekday and takes no date, so it is stored as
// it is: listed under its month, never shown in a grid, never a day off.
void admit_dated(HolidayTable& table, const HolidayEntry& entry)
{
    // Only kinds s and a heed a Sunday or a taken date; the rest (Japan's
    // days among them, all of kind n) are stored as they stand.
    const bool heeds = entry.kind == 's' || entry.kind == 'a';
    if (!heeds && entry.day != last_day) {
        store(table, entry);
        return;
    }
    HolidayEntry e = entry;
    if (e.day == last_day)
        e.day = static_cast<int16_t>(days_in_month(e.year, e.month));
    if (heeds && is_real_date(e.year, e.month, e.day)) {
        index_entries(table);
        const int32_t number = day_number(e.year, e.month, e.day);
        if (number % 7 == 0 || holds_bit(table.days.taken, index_bit(number))) {
            if (e.kind == 'a')
                return;
            // The moved date is not tested again: not for a Sunday, a clash or the window.
            const Date next = date_of(number + 1);
            e.year = next.year;
            e.month = next.month;
            e.day = next.day;
        }
    }
    store(table, e);
}

// Gives an every-year entry the year it has inside the window; false when
// the entry's month is not on display.  Months above 12, never shown, are
// placed by the same comparisons.
bool place_in_window(const MonthWindow& w, HolidayEntry& e)
{
    if (w.first_month < w.last_month) {
        if (e.month < w.first_month || e.month > w.last_month)
            return false;
        e.year = w.first_year;
        return true;
    }
    // The window crosses the turn of the year.
    if (e.month <= w.last_month) {
        e.year = w.last_year;
        return true;
    }
    if (e.month >= w.first_month) {
        e.year = w.first_year;
        return true;
    }
    return false;
}

// One month of an entry: an entry of a given year when that month is on
// display, an every-year one in each year of the window that shows its
// month, the earlier first (a window of more than twelve months shows some
// months twice).  A month above 12, never shown, is placed once, by the
// comparisons of place_in_window.
void admit_one_month(HolidayTable& table, const TableWindow& window, const HolidayEntry& entry)
{
    if (entry.year != every_year) {
        if (may_enter(window.keys, entry.year, entry.month))
            admit_dated(table, entry);
        return;
    }
    HolidayEntry e = entry;
    if (e.month > 12) {
        if (place_in_window(window.months, e))
            admit_dated(table, e);
        return;
    }
    for (int year = window.months.first_year; year <= window.months.last_year; ++year) {
        if (holds_key(window.keys, month_key(year, e.month))) {
            e.year = static_cast<int16_t>(year);
            admit_dated(table, e);
        }
    }
}

void admit(HolidayTable& table, const TableWindow& window, const HolidayEntry& entry)
{
    if (entry.month != every_month) {
        admit_one_month(table, window, entry);
        return;
    }
    for (int16_t month = 1; month <= 12; ++month) {
        HolidayEntry copy = entry;
        copy.month = month;
        admit_one_month(table, window, copy);
    }
}

// Where a full table keeps what an entry of many months adds to left_out:
// one of every year or of every month (of every year, or of one of the
// first three years of the window, which a view's never passes).  nullptr
// for an entry of one month, which costs little as it is, and for one of a
// month above 12.
int32_t* full_table_count(FullTableCounts& full, const TableWindow& window, const HolidayEntry& e)
{
    if (e.month != every_month && (e.year != every_year || e.month < 1 || e.month > 12))
        return nullptr;
    int year = 0;
    if (e.year != every_year) {
        year = e.year - window.months.first_year + 1;
        if (year < 1 || year >= FullTableCounts::years)
            return nullptr;
    }
    const int month = e.month == every_month ? 12 : e.month - 1;
    const int day = e.day == last_day ? 31 : e.day >= 1 && e.day <= 31 ? e.day - 1 : 32;
    const int slot = (((e.kind == 'a') * FullTableCounts::years + year) * FullTableCounts::months + month) *
                         FullTableCounts::days + day;
    if (full.plus_one[slot] == 0)
        full.known[full.count++] = static_cast<uint16_t>(slot);
    return &full.plus_one[slot];
}

// Room for more of the walk's entries: the pool mapped anew at twice its
// size, up to its capacity, which every list full fills exactly.
bool grow_pool(WalkTable& walk)
{
    constexpr uint32_t first_size = 4096 / sizeof(WalkEntry);
    const uint32_t size = walk.pool_size == 0 ? first_size
                          : walk.pool_size < WalkTable::pool_capacity / 2 ? 2 * walk.pool_size
                                                                          : WalkTable::pool_capacity;
    auto* pool = static_cast<WalkEntry*>(map_memory(size * sizeof(WalkEntry)));
    if (pool == nullptr)
        return false;
    if (walk.pooled > 0)
        std::memcpy(static_cast<void*>(pool), walk.pool, walk.pooled * sizeof(WalkEntry));
    unmap_memory(walk.pool, walk.pool_size * sizeof(WalkEntry));
    walk.pool = pool;
    walk.pool_size = size;
    return true;
}

// -b's walk: an entry filed under the months it may fall in.  A marked day
// makes no day a day off, and a date beyond every month is never one.
void file(WalkTable& walk, WalkFill& fill, const WalkEntry& entry)
{
    if (fill.reading != walk.reading)
        fill = WalkFill{walk.reading, 0, false, 0, 0};
    if (fill.count == walk_month_capacity) {
        fill.over = true;
        return;
    }
    if (walk.pooled == walk.pool_size && !grow_pool(walk)) {
        walk.short_of_memory = true;
        return;
    }
    walk.pool[walk.pooled] = entry;
    const uint32_t place = ++walk.pooled;
    if (fill.count++ == 0)
        fill.first = place;
    else
        walk.pool[fill.last - 1].next = place;
    fill.last = place;
}

// An entry of one month of a given year, under that month; false when the
// month's list keeps no more.  A date the month does not hold is never a
// day off, nor takes a date.
bool file_dated(WalkTable& walk, int year, int month, const WalkEntry& w)
{
    const int k = walk_month_index(year, month);
    if (k < 0 || k >= WalkTable::months || (w.day > 28 && w.day > days_in_month(year, month)))
        return true;
    WalkFill& fill = walk.dated_fill[k];
    file(walk, fill, w);
    return !fill.over;
}

void file_for_walk(WalkTable& walk, const HolidayEntry& e)
{
    if (!e.day_off || (e.day != last_day && (e.day < 1 || e.day > 31)))
        return;
    if (e.month != every_month && (e.month < 1 || e.month > 12))
        return;
    WalkEntry w;
    w.order = ++walk.next_order;
    w.day = static_cast<int8_t>(e.day);
    w.kind = e.kind;
    w.takes_no_date = e.takes_no_date;
    if (e.month != every_month) {
        if (e.year == every_year)
            file(walk, walk.every_year_fill[e.month - 1], w);
        else
            file_dated(walk, e.year, e.month, w);
        return;
    }
    // Every month: once each of the twelve lists has left one out, every
    // later entry of every month is left out of them all, and costs nothing
    // more.
    if (e.year != every_year && (e.year < 0 || e.year > last_year))
        return;
    uint32_t& all_over = e.year == every_year ? walk.every_year_over : walk.year_over[e.year];
    if (all_over == walk.reading)
        return;
    bool room = false;
    for (int month = 1; month <= 12; ++month) {
        if (e.year != every_year) {
            room = file_dated(walk, e.year, month, w) || room;
        } else {
            WalkFill& fill = walk.every_year_fill[month - 1];
            file(walk, fill, w);
            room = room || !fill.over;
        }
    }
    if (!room)
        all_over = walk.reading;
}

}  // namespace

void clear_table(HolidayTable& table)
{
    for (int i = 0; i < table.indexed; ++i) {
        const int bit = entry_bit(table.entries[i]);
        if (bit >= 0) {
            table.days.off[bit >> 6] = 0;
            table.days.taken[bit >> 6] = 0;
        }
    }
    table.count = 0;
    table.indexed = 0;
    table.left_out = 0;
    table.conventions = 0;
    FullTableCounts& full = table.full;
    for (int i = 0; i < full.count; ++i)
        full.plus_one[full.known[i]] = 0;
    full.count = 0;
}

void add_holiday(HolidayTable& table, const TableWindow& window, const HolidayEntry& entry)
{
    if (table.walk != nullptr) {
        file_for_walk(*table.walk, entry);
        return;
    }
    int32_t* known = table.count == HolidayTable::capacity ? full_table_count(table.full, window, entry) : nullptr;
    if (known != nullptr && *known != 0) {
        table.left_out += *known - 1;
        return;
    }
    const long long before = table.left_out;
    admit(table, window, entry);
    if (known != nullptr)
        *known = static_cast<int32_t>(table.left_out - before) + 1;
}

bool holds_day_off(const HolidayTable& table, int year, int month, int day)
{
    if (!is_real_date(year, month, day))
        return false;
    if (holds_bit(table.days.off, index_bit(day_number(year, month, day))))
        return true;
    for (int i = table.indexed; i < table.count; ++i) {
        const HolidayEntry& e = table.entries[i];
        if (e.day_off && e.year == year && e.month == month && e.day == day)
            return true;
    }
    return false;
}

uint32_t month_days_off(const HolidayTable& table, YearMonth month)
{
    const int first = index_bit(day_number(month.year, month.month, 1));
    const int length = days_in_month(month.year, month.month);
    if (first < 0 || first + length > DayIndex::days)
        return 0;
    const int word = first >> 6;
    const int shift = first & 63;
    uint64_t bits = table.days.off[word] >> shift;
    if (shift != 0 && word + 1 < DayIndex::words)
        bits |= table.days.off[word + 1] << (64 - shift);
    uint32_t days = (static_cast<uint32_t>(bits) & ((uint32_t{1} << length) - 1)) << 1;
    for (int i = table.indexed; i < table.count; ++i) {
        const HolidayEntry& e = table.entries[i];
        if (e.day_off && e.year == month.year && e.month == month.month && e.day >= 1 && e.day <= length)
            days |= uint32_t{1} << e.day;
    }
    return days;
}

namespace {

uint32_t table_month_days_off(void* context, YearMonth month)
{
    return month_days_off(*static_cast<const HolidayTable*>(context), month);
}

constexpr Convention convention_of(char kind)
{
    return kind == 'p' ? Convention::preceding : kind == 'f' ? Convention::following : Convention::modified_following;
}

}  // namespace

void settle_conventions(HolidayTable& table)
{
    if (table.conventions == 0)
        return;
    table.conventions = 0;  // settled once: a second settling leaves them
    index_entries(table);
    const DaysOff days_off{table_month_days_off, &table};
    for (int i = 0; i < table.count; ++i) {
        HolidayEntry& e = table.entries[i];
        if (!is_business_convention(e.kind) || !is_real_date(e.year, e.month, e.day))
            continue;
        Date moved;
        if (adjust_to_business_day(Date{e.year, e.month, e.day}, convention_of(e.kind), days_off, moved)) {
            e.year = moved.year;
            e.month = moved.month;
            e.day = moved.day;
        }
        // Once settled, an entry stays: a second settling of the same
        // holidays leaves them as they are.
        e.kind = 'n';
    }
}

void begin_walk(WalkTable& walk)
{
    ++walk.reading;
    walk.pooled = 0;
    walk.short_of_memory = false;
    walk.next_order = 0;
    walk.japan = 0;
}

void end_walk(WalkTable& walk)
{
    unmap_memory(walk.pool, walk.pool_size * sizeof(WalkEntry));
    walk.pool = nullptr;
    walk.pool_size = 0;
    walk.pooled = 0;
}

void note_japan(WalkTable& walk) { walk.japan = ++walk.next_order; }

namespace {

// Japan's days off of a month, worked out a year at a time.
uint32_t japan_days_of(WalkTable& walk, YearMonth month)
{
    uint32_t(&days)[12] = walk.japan_days[month.year];
    if (!walk.japan_known[month.year]) {
        DayOff list[max_days_off];
        const int count = japan_days_off(month.year, list);
        for (uint32_t& d : days)
            d = 0;
        for (int i = 0; i < count; ++i)
            days[list[i].month - 1] |= uint32_t{1} << list[i].day;
        walk.japan_known[month.year] = true;
    }
    return days[month.month - 1];
}

// The walk's entries filed under one of the two months a month's days off
// are worked out from, taken in their order.
struct WalkSource {
    const WalkEntry* at;  // the next entry, nullptr past the last
    int month;            // 0 for the month before, 1 for the month itself
};

const WalkEntry* first_of(const WalkTable& walk, const WalkFill& fill)
{
    return fill.reading == walk.reading && fill.count > 0 ? &walk.pool[fill.first - 1] : nullptr;
}

// An entry on the day at `bit` of the two months' days (the month before's
// first, from its 1st, whose weekday is `first_weekday`), admitted by the
// rules of admit_dated for days off: `off` and `taken` as the index's.
void admit_to_bits(uint64_t& off, uint64_t& taken, int first_weekday, int bit, char kind, bool takes_no_date)
{
    if ((kind == 's' || kind == 'a') && ((first_weekday + bit) % 7 == 0 || (taken >> bit & 1) != 0)) {
        if (kind == 'a')
            return;
        ++bit;  // not tested again; past the second month it counts for neither
    }
    off |= uint64_t{1} << bit;
    if (!takes_no_date)
        taken |= uint64_t{1} << bit;
}

}  // namespace

uint32_t walk_days_off(WalkTable& walk, YearMonth month, bool& left_out)
{
    if (!year_in_range(month.year))
        return 0;
    const YearMonth months[2] = {previous_month(month), month};
    int first[2];
    int length[2];
    WalkSource sources[4];
    for (int i = 0; i < 2; ++i) {
        length[i] = days_in_month(months[i].year, months[i].month);
        first[i] = i == 0 ? 0 : length[0];
        const int k = walk_month_index(months[i].year, months[i].month);
        const int m = months[i].month - 1;
        const WalkFill& dated = walk.dated_fill[k];
        const WalkFill& every = walk.every_year_fill[m];
        sources[2 * i] = WalkSource{first_of(walk, dated), i};
        sources[2 * i + 1] = WalkSource{first_of(walk, every), i};
        left_out = left_out || (dated.reading == walk.reading && dated.over) ||
                   (every.reading == walk.reading && every.over);
    }
    const int first_weekday = day_number(months[0].year, months[0].month, 1) % 7;
    uint64_t off = 0;
    uint64_t taken = 0;
    int taken_in[2] = {0, 0};
    bool japan_due = walk.japan != 0;
    for (;;) {
        WalkSource* next = nullptr;
        for (WalkSource& s : sources) {
            if (s.at != nullptr && (next == nullptr || s.at->order < next->at->order))
                next = &s;
        }
        if (japan_due && (next == nullptr || walk.japan < next->at->order)) {
            // Japan's days are of kind n: each is a day off and takes its date.
            for (int i = 0; i < 2; ++i) {
                const uint64_t days = uint64_t{japan_days_of(walk, months[i])} >> 1 << first[i];
                off |= days;
                taken |= days;
            }
            japan_due = false;
            continue;
        }
        if (next == nullptr)
            break;
        const WalkEntry& w = *next->at;
        next->at = w.next != 0 ? &walk.pool[w.next - 1] : nullptr;
        const int i = next->month;
        if (taken_in[i] == walk_month_capacity) {
            left_out = true;
            continue;
        }
        ++taken_in[i];
        const int day = w.day == last_day ? length[i] : w.day;
        if (day <= length[i])
            admit_to_bits(off, taken, first_weekday, first[i] + day - 1, w.kind, w.takes_no_date);
    }
    return static_cast<uint32_t>((off >> first[1]) & ((uint64_t{1} << length[1]) - 1)) << 1;
}
