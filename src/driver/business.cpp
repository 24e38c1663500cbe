#include "driver/business.h"

#include "calendar/days.h"
#include "holidays/file.h"
#include "holidays/table.h"

namespace {

// The walk loads the table for the three months around the month it is in,
// once a month: a long walk crosses more months than one window holds.
struct Walk {
    const Settings& s;
    RunBuffers& b;
    TableDiagnostics& d;
    TableStatus table = TableStatus::ok;
    YearMonth loaded{0, 0};
    bool any_loaded = false;
};

bool is_business_day(Walk& w, const Date& d)
{
    const int day_of_week = weekday(d.year, d.month, d.day);
    if (day_of_week == 0 || day_of_week == 6)
        return false;
    const YearMonth month{d.year, d.month};
    if (!w.any_loaded || !(month == w.loaded)) {
        // A table says the same wrong things in every window: only the
        // first reading reports them.
        w.d.muted = w.any_loaded;
        w.b.holidays.eras = builtin_eras();  // a reading adds the table's eras to those held
        if (load_holiday_table(w.s.table, view_around(d).window, w.d, w.b.table, w.b.holidays) != TableStatus::ok)
            w.table = TableStatus::unreadable;
        w.d.muted = false;
        w.loaded = month;
        w.any_loaded = true;
    }
    return !holds_day_off(w.b.holidays.table, d.year, d.month, d.day);
}

// One day on, or back when `step` is negative; false past the range.
bool step_day(Date& d, int step)
{
    if (step > 0 && d.day < days_in_month(d.year, d.month)) {
        ++d.day;
    } else if (step > 0) {
        const YearMonth next = next_month(YearMonth{d.year, d.month});
        d = Date{static_cast<int16_t>(next.year), static_cast<int16_t>(next.month), 1};
    } else if (d.day > 1) {
        --d.day;
    } else {
        const YearMonth last = previous_month(YearMonth{d.year, d.month});
        d = Date{static_cast<int16_t>(last.year), static_cast<int16_t>(last.month),
                 static_cast<int16_t>(days_in_month(last.year, last.month))};
    }
    return d.year >= 1 && d.year <= 199;
}

// From the date asked about, as many business days as the count says.
bool walk(Walk& w, Date& day)
{
    day = w.s.business_from;
    const int step = w.s.business_count < 0 ? -1 : 1;
    int left = w.s.business_count * step;
    // No count: the date itself, or else the next business day.
    if (left == 0) {
        if (is_business_day(w, day))
            return true;
        left = 1;
    }
    while (left > 0) {
        if (!step_day(day, step))
            return false;
        if (is_business_day(w, day))
            --left;
    }
    return true;
}

}  // namespace

bool find_business_day(const Settings& s, RunBuffers& b, TableDiagnostics& d, Date& day, TableStatus& table)
{
    Walk w{s, b, d};
    const bool found = walk(w, day);
    table = w.table;
    return found;
}
