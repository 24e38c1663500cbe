#include <cstdint>

#include "calendar/days.h"
#include "holidays/table.h"

namespace {

// Gives an every-year entry the year it has inside the window; false when the
// entry's month is not on display.
bool place_in_window(const TableWindow& window, HolidayEntry& e)
{
    if (e.year != every_year)
        return may_enter(window.keys, e.year, e.month);
    const MonthWindow& w = window.months;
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

// Only month and day are compared: a date is taken whatever year holds it.
// A marked day takes no date, so a payday listed first moves no day off.
bool date_taken(const HolidayTable& table, const HolidayEntry& e)
{
    for (int i = 0; i < table.count; ++i) {
        const HolidayEntry& held = table.entries[i];
        if (held.day_off && held.month == e.month && held.day == e.day)
            return true;
    }
    return false;
}

// Moves the entry to the following day; December rolls into January of the
// next year.  A date the calendar does not hold steps on by its numbers: a
// day past its month's end to the 1st of the next month, and a month above
// 12, never shown, to the next number, where it stays unshown (the largest
// stays where it is rather than wrap).
void move_to_next_day(HolidayEntry& e)
{
    if (is_real_date(e.year, e.month, e.day)) {
        const Date next = add_days(Date{e.year, e.month, e.day}, 1);
        e.year = next.year;
        e.month = next.month;
        e.day = next.day;
        return;
    }
    e.day = 1;
    if (e.month == 12) {
        ++e.year;
        e.month = 1;
    } else if (e.month < INT16_MAX) {
        ++e.month;
    }
}

void admit_one_month(HolidayTable& table, const TableWindow& window, HolidayEntry e)
{
    if (table.count >= HolidayTable::capacity || !place_in_window(window, e))
        return;
    if (e.day == last_day)
        e.day = static_cast<int16_t>(days_in_month(e.year, e.month));
    if (weekday(e.year, e.month, e.day) == 0 || date_taken(table, e)) {
        if (e.kind == 'a')
            return;
        // The moved date is not tested again: not for a Sunday, a clash or the window.
        if (e.kind == 's')
            move_to_next_day(e);
    }
    table.entries[table.count++] = e;
}

}  // namespace

void add_holiday(HolidayTable& table, const TableWindow& window, const HolidayEntry& entry)
{
    if (entry.month != every_month) {
        admit_one_month(table, window, entry);
        return;
    }
    // Copies beyond the table's capacity are dropped silently.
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
