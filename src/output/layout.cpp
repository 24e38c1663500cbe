#include "output/layout.h"

namespace {

// Plain mode brackets runs of holiday cells: "(" opens one, "=" joins two,
// ")" closes one after its last cell.  Each row starts outside a run.
char run_marker(bool& in_run, bool holiday)
{
    const char m = holiday ? (in_run ? '=' : '(') : (in_run ? ')' : ' ');
    in_run = holiday;
    return m;
}

void mark_runs(const ColourSettings& colours, MonthLayout& layout)
{
    for (int row = 0; row < layout.day_rows; ++row) {
        bool in_run = false;
        for (Cell& c : layout.cells[row])
            c.marker = run_marker(in_run, c.colour != 0 && c.colour != colours.saturday);
        layout.closing[row] = run_marker(in_run, false);
    }
}

}  // namespace

void lay_out_month(const Display& d, const ColourSettings& colours, const HolidayTable& table, YearMonth month,
                   MonthLayout& layout)
{
    layout.month = month;
    const int first_weekday = weekday(month.year, month.month, 1);
    const int length = days_in_month(month.year, month.month);
    layout.day_rows = (first_weekday + length + days_a_week - 1) / days_a_week;

    // The cells in one run, Sunday of the first row first: the day of the
    // month `day` stands in cell first_weekday + day - 1.
    Cell* cells = &layout.cells[0][0];
    const int used = layout.day_rows * days_a_week;
    for (int i = 0; i < used; ++i)
        cells[i] = Cell{};
    for (int day = 1; day <= length; ++day)
        cells[first_weekday + day - 1].day = static_cast<int8_t>(day);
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
    // The list runs by day, and on equal days by order of admission; days
    // of 99 and above are never listed, days past the month's end are.
    int listed = 0;
    for (int i = 0; i < table.count; ++i) {
        const HolidayEntry& e = table.entries[i];
        if (e.year != month.year || e.month != month.month)
            continue;
        if (e.day >= 1 && e.day <= length)
            cells[first_weekday + e.day - 1].colour = static_cast<int8_t>(e.colour);
        if (e.day >= 99)
            continue;
        int at = listed++;
        for (; at > 0 && layout.listed[at - 1]->day > e.day; --at)
            layout.listed[at] = layout.listed[at - 1];
        layout.listed[at] = &e;
    }
    layout.listed_count = listed;
    if (month == YearMonth{d.today.year, d.today.month} && d.today.day >= 1 && d.today.day <= length)
        cells[first_weekday + d.today.day - 1].today = true;
    if (d.plain)
        mark_runs(colours, layout);
}

void lay_out_block(const Display& d, const ColourSettings& colours, const HolidayTable& table, YearMonth first,
                   int count, BlockLayout& block)
{
    block.column_count = count;
    block.grid_rows = 0;
    block.list_rows = 0;
    YearMonth month = first;
    for (int i = 0; i < count; ++i, month = next_month(month)) {
        MonthLayout& m = block.columns[i];
        lay_out_month(d, colours, table, month, m);
        if (m.day_rows > block.grid_rows)
            block.grid_rows = m.day_rows;
        if (m.listed_count > block.list_rows)
            block.list_rows = m.listed_count;
    }
    // The grid and the list each end with one all-blank row.
    ++block.grid_rows;
    ++block.list_rows;
}
