#include "output/block.h"

#include <cstring>

#include "calendar/days.h"

namespace {

constexpr char esc = '\x1b';

// Each title is exactly 20 bytes of Shift-JIS.
constexpr const char* month_titles[13] = {
    nullptr,
    "   January  \x96\x72\x8c\x8e    ",      // 睦月
    "   February  \x94\x40\x8c\x8e   ",      // 如月
    "     March  \x96\xed\x90\xb6    ",      // 弥生
    "     April  \x89\x4b\x8c\x8e    ",      // 卯月
    "      May  \x8e\x48\x8c\x8e     ",      // 皐月
    "    June  \x90\x85\x96\xb3\x8c\x8e    ",  // 水無月
    "     July  \x95\xb6\x8c\x8e     ",      // 文月
    "    August  \x97\x74\x8c\x8e    ",      // 葉月
    "  September  \x92\xb7\x8c\x8e   ",      // 長月
    "  October  \x90\x5f\x96\xb3\x8c\x8e   ",  // 神無月
    "   November  \x91\x9a\x8c\x8e   ",      // 霜月
    "   December  \x8e\x74\x91\x96   ",      // 師走
};
constexpr const char izumo_october[] = "  October  \x90\x5f\x97\x4c\x8c\x8e   ";  // 神有月

constexpr char sunday_name[] = "\x93\xfa";                                               // 日
constexpr char weekday_names[] = " \x8c\x8e \x89\xce \x90\x85 \x96\xd8 \x8b\xe0 ";   // " 月 火 水 木 金 "
constexpr char saturday_name[] = "\x93\x79";                                             // 土

constexpr int column_count = 3;

struct Column {
    int year;
    int month;
    int first_weekday;
    int length;
    bool holds_today;
    int day;         // the next day to print
    int8_t colour[32];  // of each date, from day_colours
};

// Marker state: whether the previous cell of the row was a holiday cell.
struct RowState {
    bool previous_holiday = false;
};

void print_marker(OutBuf& out, const Display& d, RowState& row, int colour)
{
    // Saturdays in the Saturday colour are not holiday cells, Sundays are.
    const bool holiday = colour != 0 && colour != d.colours.saturday;
    char marker = ' ';
    if (d.plain) {
        if (holiday)
            marker = row.previous_holiday ? '=' : '(';
        else if (row.previous_holiday)
            marker = ')';
    }
    put_char(out, marker);
    row.previous_holiday = holiday;
}

// True when the day lies past the end of its month (a blank cell).
bool print_day_cell(OutBuf& out, const Display& d, RowState& row, int day, int length, int colour, bool today)
{
    if (day > length) {
        print_marker(out, d, row, 0);
        put_spaces(out, 2);
        return true;
    }
    print_marker(out, d, row, colour);
    set_attribute(out, d, today ? attr_blink : attr_colour, colour);
    put_number(out, day, 2);
    if (today || colour != 0)
        set_attribute(out, d, attr_colour, 0);
    return false;
}

// The colour of each date of a column: the holiday admitted last on it, else
// the Sunday or Saturday colour, else 0.  Worked out once a month rather than
// by searching the table for every cell.
void day_colours(const Display& d, const HolidayTable& table, Column& c)
{
    for (int day = 1; day <= c.length; ++day) {
        const int position = (c.first_weekday + day - 1) % 7;
        c.colour[day] = static_cast<int8_t>(position == 0 ? d.colours.sunday : position == 6 ? d.colours.saturday : 0);
    }
    for (int i = 0; i < table.count; ++i) {
        const HolidayEntry& e = table.entries[i];
        if (e.year == c.year && e.month == c.month && e.day >= 1 && e.day <= c.length)
            c.colour[e.day] = static_cast<int8_t>(e.colour);
    }
}

bool print_column_cell(OutBuf& out, const Display& d, RowState& row, Column& c)
{
    const int day = c.day++;
    const int colour = day <= c.length ? c.colour[day] : 0;
    const bool today = c.holds_today && day == d.today_day;
    return print_day_cell(out, d, row, day, c.length, colour, today);
}

void print_month_titles(OutBuf& out, const Display& d, int month)
{
    put_spaces(out, 7);
    for (int i = 0; i < column_count; ++i, month = month % 12 + 1) {
        set_attribute(out, d, attr_reverse, 6);
        put(out, month == 10 && d.izumo ? izumo_october : month_titles[month], 20);
        set_attribute(out, d, attr_colour, 0);
        put_spaces(out, 3);
    }
    put(out, "\n       ");
    for (int i = 0; i < column_count; ++i) {
        set_attribute(out, d, attr_colour, d.colours.sunday);
        put(out, sunday_name, 2);
        set_attribute(out, d, attr_colour, 0);
        put(out, weekday_names, 16);
        set_attribute(out, d, attr_colour, d.colours.saturday);
        put(out, saturday_name, 2);
        set_attribute(out, d, attr_colour, 0);
        put_spaces(out, 3);
    }
    put_char(out, '\n');
}

// True when the month had no unlisted holiday left (the column is blank).
bool print_next_holiday(OutBuf& out, const Display& d, HolidayTable& table, int year, int month)
{
    // On equal days the entry earliest in the table wins; days of 99 and
    // above are never listed.
    HolidayEntry* best = nullptr;
    int best_day = 99;
    for (int i = 0; i < table.count; ++i) {
        HolidayEntry& e = table.entries[i];
        if (!e.listed && e.year == year && e.month == month && e.day < best_day) {
            best = &e;
            best_day = e.day;
        }
    }
    if (best == nullptr) {
        put_spaces(out, 21);
        return true;
    }
    set_attribute(out, d, attr_reverse, best->colour);
    put_number(out, best->month, 2);
    put_char(out, '/');
    put_number(out, best->day, 2);
    set_attribute(out, d, attr_colour, 0);
    const size_t name_length = std::strlen(best->name);
    put_spaces(out, 16 - static_cast<int>(name_length));
    put(out, best->name, name_length);
    best->listed = 1;
    return false;
}

void print_grid(OutBuf& out, const Display& d, Column (&columns)[column_count])
{
    // The first row starts each month under the weekday of its 1st.
    RowState row;
    put_spaces(out, 6);
    for (Column& c : columns) {
        put_spaces(out, 3 * c.first_weekday);
        for (int position = c.first_weekday; position < 7; ++position)
            print_column_cell(out, d, row, c);
        print_marker(out, d, row, 0);
        put_char(out, ' ');
    }
    put_char(out, '\n');

    // Further rows until one in which every cell lay past its month's end.
    bool all_blank = false;
    while (!all_blank) {
        row = RowState{};
        all_blank = true;
        put_spaces(out, 6);
        for (Column& c : columns) {
            for (int position = 0; position < 7; ++position)
                all_blank &= print_column_cell(out, d, row, c);
            print_marker(out, d, row, 0);
            put_char(out, ' ');
        }
        put_char(out, '\n');
    }
}

void print_holiday_list(OutBuf& out, const Display& d, HolidayTable& table, const Column (&columns)[column_count])
{
    bool all_blank = false;
    while (!all_blank) {
        all_blank = true;
        put_spaces(out, 6);
        for (const Column& c : columns) {
            all_blank &= print_next_holiday(out, d, table, c.year, c.month);
            put_spaces(out, 2);
        }
        put_char(out, '\n');
    }
}

}  // namespace

void set_attribute(OutBuf& out, const Display& d, int mode, int colour)
{
    if (d.plain)
        return;
    char sequence[8];
    int n = 0;
    sequence[n++] = esc;
    sequence[n++] = '[';
    if (colour != 0) {
        sequence[n++] = '3';
        sequence[n++] = static_cast<char>('0' + colour);
    }
    if (mode != attr_colour) {
        if (colour != 0)
            sequence[n++] = ';';
        sequence[n++] = mode == attr_reverse ? '7' : '5';
    }
    sequence[n++] = 'm';
    put(out, sequence, static_cast<size_t>(n));
}

void print_block(OutBuf& out, const Display& d, HolidayTable& table, int year, int first_month)
{
    print_month_titles(out, d, first_month);

    Column columns[column_count];
    for (Column& c : columns) {
        c.year = year;
        c.month = first_month;
        c.first_weekday = weekday(year, first_month, 1);
        c.length = days_in_month(year, first_month);
        c.holds_today = year == d.today_year && first_month == d.today_month;
        c.day = 1;
        day_colours(d, table, c);
        if (++first_month > 12) {
            first_month = 1;
            ++year;
        }
    }

    print_grid(out, d, columns);
    if (!d.no_list)
        print_holiday_list(out, d, table, columns);
}

void print_year_header(OutBuf& out, const Display& d, const EraTable& eras, int year, int first_month)
{
    char label_a[label_size];
    char label_b[label_size];
    era_label(eras, year, first_month, label_a);
    era_label(eras, year + 1, 1, label_b);

    put(out, "\n       ");
    set_attribute(out, d, attr_colour, 3);
    switch (first_month) {
    case 11:  // November, December | January
        put_spaces(out, 11);
        put(out, label_a);
        put_spaces(out, 15);
        put(out, label_b);
        break;
    case 12:  // December | January, February
        put(out, label_a);
        put_spaces(out, 14);
        put(out, label_b);
        break;
    default:
        put_spaces(out, 23);
        put(out, label_a);
        break;
    }
    put_char(out, '\n');
    set_attribute(out, d, attr_colour, 0);
    put_char(out, '\n');
}
