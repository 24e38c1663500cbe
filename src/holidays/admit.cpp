#include <cstdint>

#include "calendar/business.h"
#include "calendar/days.h"
#include "holidays/table.h"

namespace {

// A date is taken by a day off already held on the same year, month and
// day, one of @bank's and @gov's aside.  A marked day takes no date, so a
// payday listed first moves no day off.
bool date_taken(const HolidayTable& table, const HolidayEntry& e)
{
    for (int i = 0; i < table.count; ++i) {
        const HolidayEntry& held = table.entries[i];
        if (held.day_off && !held.takes_no_date && held.day == e.day && held.month == e.month && held.year == e.year)
            return true;
    }
    return false;
}

void store(HolidayTable& table, const HolidayEntry& e)
{
    if (table.count < HolidayTable::capacity) {
        table.entries[table.count++] = e;
        table.conventions += is_business_convention(e.kind);
    } else {
        ++table.left_out;
    }
}

// An entry with its year: the last day resolved, then its rule for Sundays
// and taken dates applied.  A date the calendar does not hold (30 February,
// a month above 12) is on no weekday and takes no date, so it is stored as
// it is: listed under its month, never shown in a grid, never a day off.
void admit_dated(HolidayTable& table, HolidayEntry e)
{
    if (e.day == last_day)
        e.day = static_cast<int16_t>(days_in_month(e.year, e.month));
    // Only kinds s and a heed a Sunday or a taken date; the rest (Japan's
    // days among them, all of kind n) are stored as they stand.
    const bool heeds = e.kind == 's' || e.kind == 'a';
    if (heeds && is_real_date(e.year, e.month, e.day) &&
        (weekday(e.year, e.month, e.day) == 0 || date_taken(table, e))) {
        if (e.kind == 'a')
            return;
        // The moved date is not tested again: not for a Sunday, a clash or the window.
        const Date next = add_days(Date{e.year, e.month, e.day}, 1);
        e.year = next.year;
        e.month = next.month;
        e.day = next.day;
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
void admit_one_month(HolidayTable& table, const TableWindow& window, HolidayEntry e)
{
    if (e.year != every_year) {
        if (may_enter(window.keys, e.year, e.month))
            admit_dated(table, e);
        return;
    }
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

}  // namespace

void add_holiday(HolidayTable& table, const TableWindow& window, const HolidayEntry& entry)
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

bool holds_day_off(const HolidayTable& table, int year, int month, int day)
{
    for (int i = 0; i < table.count; ++i) {
        const HolidayEntry& e = table.entries[i];
        if (e.day_off && e.year == year && e.month == month && e.day == day)
            return true;
    }
    return false;
}

namespace {

bool table_holds_day_off(void* context, const Date& day)
{
    return holds_day_off(*static_cast<const HolidayTable*>(context), day.year, day.month, day.day);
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
    const DaysOff days_off{table_holds_day_off, &table};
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
