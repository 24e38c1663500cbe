#include "output/layout.h"

namespace {

// What a cell is to the markers of plain mode.
enum Run : uint8_t { no_run, day_off_run, marked_run };

// The marker between a cell of one kind and the next, by [before][after]:
// "(" opens a run of days off and "[" one of marked days, "=" joins two of
// a kind, ")" and "]" close them, and "|" stands between runs of each kind.
// Each row starts outside a run.
constexpr char markers[3][3] = {
    {' ', '(', '['},
    {')', '=', '|'},
    {']', '|', '='},
};

Run run_of(const ColourSettings& colours, const Cell& c, bool sunday)
{
    if (c.holds_entry && !c.holds_day_off && !sunday)
        return marked_run;
    return c.colour != 0 && c.colour != colours.saturday ? day_off_run : no_run;
}

void mark_runs(const ColourSettings& colours, MonthLayout& layout)
{
    for (int row = 0; row < layout.day_rows; ++row) {
        Run before = no_run;
        for (int i = 0; i < days_a_week; ++i) {
            Cell& c = layout.cells[row][i];
            const Run run = c.day == 0 ? no_run : run_of(colours, c, i == 0);
            c.marker = markers[before][run];
            before = run;
        }
        layout.closing[row] = markers[before][no_run];
    }
}

}  // namespace

namespace {

// What placing entries in a month needs of it.
struct MonthFrame {
    int first_weekday;
    int length;
};

// The month's cells, empty of entries.
MonthFrame begin_month(const ColourSettings& colours, YearMonth month, MonthLayout& layout)
{
    layout.month = month;
    const MonthFrame f{weekday(month.year, month.month, 1), days_in_month(month.year, month.month)};
    layout.day_rows = (f.first_weekday + f.length + days_a_week - 1) / days_a_week;
    layout.listed_count = 0;

    // The cells in one run, Sunday of the first row first: the day of the
    // month `day` stands in cell first_weekday + day - 1.
    Cell* cells = &layout.cells[0][0];
    const int used = layout.day_rows * days_a_week;
    for (int i = 0; i < used; ++i)
        cells[i] = Cell{};
    for (int day = 1; day <= f.length; ++day)
        cells[f.first_weekday + day - 1].day = static_cast<int8_t>(day);
    // Sundays and Saturdays in their colours, then each holiday on its date,
    // so that of two on one date the one admitted later decides.
    for (int row = 0; row < layout.day_rows; ++row) {
        Cell* week = layout.cells[row];
        if (week[0].day != 0)
            week[0].colour = static_cast<int8_t>(colours.sunday);
        if (week[days_a_week - 1].day != 0)
            week[days_a_week - 1].colour = static_cast<int8_t>(colours.saturday);
        layout.closing[row] = ' ';
    }
    return f;
}

// One entry of the month, in order of admission.  The list runs by day,
// and on equal days by order of admission; days of 99 and above are never
// listed, days past the month's end are.
void place_entry(const MonthFrame& f, const HolidayEntry& e, MonthLayout& layout)
{
    if (e.day >= 1 && e.day <= f.length) {
        // A marked day never colours over a day off, so that a day off
        // never looks like a marked day.
        Cell& c = (&layout.cells[0][0])[f.first_weekday + e.day - 1];
        if (e.day_off || !c.holds_day_off)
            c.colour = static_cast<int8_t>(e.colour);
        c.holds_entry = true;
        c.holds_day_off = c.holds_day_off || e.day_off;
    }
    if (e.day >= 99 || layout.listed_count == calendar_entries)
        return;
    int at = layout.listed_count++;
    for (; at > 0 && layout.listed[at - 1]->day > e.day; --at)
        layout.listed[at] = layout.listed[at - 1];
    layout.listed[at] = &e;
}

void finish_month(const Display& d, const ColourSettings& colours, const MonthFrame& f, MonthLayout& layout)
{
    const YearMonth month = layout.month;
    if (month == YearMonth{d.today.year, d.today.month} && d.today.day >= 1 && d.today.day <= f.length)
        (&layout.cells[0][0])[f.first_weekday + d.today.day - 1].today = true;
    if (d.plain)
        mark_runs(colours, layout);
}

}  // namespace

void lay_out_month(const Display& d, const ColourSettings& colours, const HolidayTable& table, int entries,
                   YearMonth month, MonthLayout& layout)
{
    const MonthFrame f = begin_month(colours, month, layout);
    for (int i = 0; i < entries; ++i) {
        const HolidayEntry& e = table.entries[i];
        if (e.year == month.year && e.month == month.month)
            place_entry(f, e, layout);
    }
    finish_month(d, colours, f, layout);
}

void lay_out_block(const Display& d, const ColourSettings& colours, const HolidayTable& table, int entries,
                   YearMonth first, int count, BlockLayout& block)
{
    block.column_count = count;
    MonthFrame frames[max_columns];
    YearMonth month = first;
    for (int i = 0; i < count; ++i, month = next_month(month))
        frames[i] = begin_month(colours, month, block.columns[i]);
    // One pass over the entries for all the columns: an entry's month
    // gives its column.
    for (int i = 0; i < entries; ++i) {
        const HolidayEntry& e = table.entries[i];
        if (e.month < 1 || e.month > 12)
            continue;
        const int column = (e.year - first.year) * 12 + e.month - first.month;
        if (column >= 0 && column < count)
            place_entry(frames[column], e, block.columns[column]);
    }
    block.grid_rows = 0;
    block.list_rows = 0;
    for (int i = 0; i < count; ++i) {
        MonthLayout& m = block.columns[i];
        finish_month(d, colours, frames[i], m);
        if (m.day_rows > block.grid_rows)
            block.grid_rows = m.day_rows;
        if (m.listed_count > block.list_rows)
            block.list_rows = m.listed_count;
    }
    // The grid and the list each end with one all-blank row.
    ++block.grid_rows;
    ++block.list_rows;
}

int calendar_kept_entries(const HolidayTable& table, const View& view, bool& all)
{
    // A table of no more entries than the calendar takes is kept whole.
    if (table.count <= calendar_entries) {
        all = table.left_out == 0;
        return table.count;
    }
    const int first = view.first.year * 12 + view.first.month - 1;
    int shown = 0;
    for (int i = 0; i < table.count; ++i) {
        const HolidayEntry& e = table.entries[i];
        const int month = e.year * 12 + e.month - 1;
        if (e.month < 1 || e.month > 12 || month < first || month >= first + view.months)
            continue;
        if (shown == calendar_entries) {
            all = false;
            return i;
        }
        ++shown;
    }
    all = table.left_out == 0;
    return table.count;
}
