#include "output/layout.h"

namespace {

// The colour of each date: the holiday admitted last on it, else the
// Sunday or Saturday colour, else 0.
void day_colours(const ColourSettings& colours, const HolidayTable& table, YearMonth month, int first_weekday,
                 int length, int8_t (&colour)[32])
{
    int position = first_weekday;
    for (int day = 1; day <= length; ++day) {
        colour[day] = static_cast<int8_t>(position == 0 ? colours.sunday : position == 6 ? colours.saturday : 0);
        if (++position == days_a_week)
            position = 0;
    }
    for (int i = 0; i < table.count; ++i) {
        const HolidayEntry& e = table.entries[i];
        if (e.year == month.year && e.month == month.month && e.day >= 1 && e.day <= length)
            colour[e.day] = static_cast<int8_t>(e.colour);
    }
}

// Plain mode brackets runs of holiday cells: "(" opens one, "=" joins two,
// ")" closes one after its last cell.  Each row starts outside a run.
char marker(bool& in_run, bool holiday)
{
    const char m = holiday ? (in_run ? '=' : '(') : (in_run ? ')' : ' ');
    in_run = holiday;
    return m;
}

// The month's holidays in the order of the list: by day, and on equal days
// by order of admission.  Days of 99 and above are never listed.
void list_holidays(const HolidayTable& table, YearMonth month, MonthLayout& layout)
{
    int n = 0;
    for (int i = 0; i < table.count; ++i) {
        const HolidayEntry& e = table.entries[i];
        if (e.year != month.year || e.month != month.month || e.day >= 99)
            continue;
        int at = n++;
        for (; at > 0 && layout.listed[at - 1]->day > e.day; --at)
            layout.listed[at] = layout.listed[at - 1];
        layout.listed[at] = &e;
    }
    layout.listed_count = n;
}

}  // namespace

void lay_out_month(const Display& d, const ColourSettings& colours, const HolidayTable& table, YearMonth month,
                   MonthLayout& layout)
{
    layout.month = month;
    const int first_weekday = weekday(month.year, month.month, 1);
    const int length = days_in_month(month.year, month.month);
    int8_t colour[32];
    day_colours(colours, table, month, first_weekday, length, colour);
    const bool is_today_month = month == YearMonth{d.today.year, d.today.month};

    layout.day_rows = (first_weekday + length + days_a_week - 1) / days_a_week;
    for (int row = 0; row < max_day_rows; ++row) {
        bool in_run = false;
        for (int position = 0; position < days_a_week; ++position) {
            Cell& c = layout.cells[row][position];
            const int day = row * days_a_week + position - first_weekday + 1;
            c = Cell{};
            if (day >= 1 && day <= length) {
                c.day = static_cast<int8_t>(day);
                c.colour = colour[day];
                c.today = is_today_month && day == d.today.day;
            }
            c.marker = marker(in_run, c.colour != 0 && c.colour != colours.saturday);
        }
        layout.closing[row] = marker(in_run, false);
    }
    list_holidays(table, month, layout);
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
