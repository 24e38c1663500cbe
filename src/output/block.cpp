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

// SGR modes of `attribute`.
constexpr int attr_colour = 1;
constexpr int attr_reverse = 2;
constexpr int attr_blink = 3;

// One line of output, formatted with plain stores and then appended to the
// calendar in one piece.  The widest line rovi prints, a grid row with every
// cell coloured, takes under 300 bytes; the rest of `room` lets a fixed-size
// store of blanks run past what it means to write.
struct Line {
    static constexpr size_t room = 512;
    char data[room];
    char* p = data;
};

void flush(OutBuf& out, Line& l)
{
    put(out, l.data, static_cast<size_t>(l.p - l.data));
    l.p = l.data;
}

void text(Line& l, const char* bytes, size_t size)
{
    std::memcpy(l.p, bytes, size);
    l.p += size;
}

void spaces(Line& l, int count)
{
    static constexpr char blanks[32] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (; count > 0; count -= 32) {
        std::memcpy(l.p, blanks, sizeof blanks);
        l.p += count < 32 ? count : 32;
    }
}

// "%2d" of 0-99, the only numbers a block shows.
struct TwoDigits {
    char of[100][2];
};

constexpr TwoDigits make_two_digits()
{
    TwoDigits t{};
    for (int v = 0; v < 100; ++v) {
        t.of[v][0] = v < 10 ? ' ' : static_cast<char>('0' + v / 10);
        t.of[v][1] = static_cast<char>('0' + v % 10);
    }
    return t;
}

constexpr TwoDigits two_digits = make_two_digits();

void number(Line& l, int value)
{
    std::memcpy(l.p, two_digits.of[value], 2);
    l.p += 2;
}

// One select-graphic-rendition sequence; nothing in plain mode.
void attribute(Line& l, const Display& d, int mode, int colour)
{
    if (d.plain)
        return;
    char* p = l.p;
    *p++ = esc;
    *p++ = '[';
    if (colour != 0) {
        *p++ = '3';
        *p++ = static_cast<char>('0' + colour);
    }
    if (mode != attr_colour) {
        if (colour != 0)
            *p++ = ';';
        *p++ = mode == attr_reverse ? '7' : '5';
    }
    *p++ = 'm';
    l.p = p;
}

struct Column {
    int year;
    int month;
    int first_weekday;
    int length;
    int today;          // the date that blinks, 0 when today is in another month
    int day;            // the next day to print
    int8_t colour[32];  // of each date, from day_colours
};

// Marker state: whether the previous cell of the row was a holiday cell.
struct RowState {
    bool previous_holiday = false;
};

void marker(Line& l, const Display& d, RowState& row, int colour)
{
    // Saturdays in the Saturday colour are not holiday cells, Sundays are.
    const bool holiday = colour != 0 && colour != d.colours.saturday;
    char m = ' ';
    if (d.plain) {
        if (holiday)
            m = row.previous_holiday ? '=' : '(';
        else if (row.previous_holiday)
            m = ')';
    }
    *l.p++ = m;
    row.previous_holiday = holiday;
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

// The column's next cell; true when it lay past the end of its month.
bool column_cell(Line& l, const Display& d, RowState& row, Column& c)
{
    const int day = c.day++;
    if (day > c.length) {
        marker(l, d, row, 0);
        spaces(l, 2);
        return true;
    }
    const int colour = c.colour[day];
    const bool today = day == c.today;
    marker(l, d, row, colour);
    attribute(l, d, today ? attr_blink : attr_colour, colour);
    number(l, day);
    if (today || colour != 0)
        attribute(l, d, attr_colour, 0);
    return false;
}

void print_month_titles(OutBuf& out, const Display& d, int month)
{
    Line l;
    spaces(l, 7);
    for (int i = 0; i < column_count; ++i, month = month % 12 + 1) {
        attribute(l, d, attr_reverse, 6);
        text(l, month == 10 && d.izumo ? izumo_october : month_titles[month], 20);
        attribute(l, d, attr_colour, 0);
        spaces(l, 3);
    }
    text(l, "\n       ", 8);
    for (int i = 0; i < column_count; ++i) {
        attribute(l, d, attr_colour, d.colours.sunday);
        text(l, sunday_name, 2);
        attribute(l, d, attr_colour, 0);
        text(l, weekday_names, 16);
        attribute(l, d, attr_colour, d.colours.saturday);
        text(l, saturday_name, 2);
        attribute(l, d, attr_colour, 0);
        spaces(l, 3);
    }
    *l.p++ = '\n';
    flush(out, l);
}

// True when the month had no unlisted holiday left (the column is blank).
bool next_holiday(Line& l, const Display& d, HolidayTable& table, int year, int month)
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
        spaces(l, 21);
        return true;
    }
    attribute(l, d, attr_reverse, best->colour);
    number(l, month);
    *l.p++ = '/';
    number(l, best_day);
    attribute(l, d, attr_colour, 0);
    const size_t name_length = std::strlen(best->name);
    spaces(l, 16 - static_cast<int>(name_length));
    text(l, best->name, name_length);
    best->listed = 1;
    return false;
}

void print_grid(OutBuf& out, const Display& d, Column (&columns)[column_count])
{
    // The first row starts each month under the weekday of its 1st.
    Line l;
    RowState row;
    spaces(l, 6);
    for (Column& c : columns) {
        spaces(l, 3 * c.first_weekday);
        for (int position = c.first_weekday; position < 7; ++position)
            column_cell(l, d, row, c);
        marker(l, d, row, 0);
        *l.p++ = ' ';
    }
    *l.p++ = '\n';
    flush(out, l);

    // Further rows until one in which every cell lay past its month's end.
    bool all_blank = false;
    while (!all_blank) {
        row = RowState{};
        all_blank = true;
        spaces(l, 6);
        for (Column& c : columns) {
            for (int position = 0; position < 7; ++position)
                all_blank &= column_cell(l, d, row, c);
            marker(l, d, row, 0);
            *l.p++ = ' ';
        }
        *l.p++ = '\n';
        flush(out, l);
    }
}

void print_holiday_list(OutBuf& out, const Display& d, HolidayTable& table, const Column (&columns)[column_count])
{
    Line l;
    bool all_blank = false;
    while (!all_blank) {
        all_blank = true;
        spaces(l, 6);
        for (const Column& c : columns) {
            all_blank &= next_holiday(l, d, table, c.year, c.month);
            spaces(l, 2);
        }
        *l.p++ = '\n';
        flush(out, l);
    }
}

// An era label as it stands in the header: up to its NUL.
void label(Line& l, const char (&text_of)[label_size])
{
    text(l, text_of, std::strlen(text_of));
}

}  // namespace

void print_block(OutBuf& out, const Display& d, HolidayTable& table, int year, int first_month)
{
    print_month_titles(out, d, first_month);

    Column columns[column_count];
    for (Column& c : columns) {
        c.year = year;
        c.month = first_month;
        c.first_weekday = weekday(year, first_month, 1);
        c.length = days_in_month(year, first_month);
        c.today = year == d.today_year && first_month == d.today_month ? d.today_day : 0;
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

    Line l;
    text(l, "\n       ", 8);
    attribute(l, d, attr_colour, 3);
    switch (first_month) {
    case 11:  // November, December | January
        spaces(l, 11);
        label(l, label_a);
        spaces(l, 15);
        label(l, label_b);
        break;
    case 12:  // December | January, February
        label(l, label_a);
        spaces(l, 14);
        label(l, label_b);
        break;
    default:
        spaces(l, 23);
        label(l, label_a);
        break;
    }
    *l.p++ = '\n';
    attribute(l, d, attr_colour, 0);
    *l.p++ = '\n';
    flush(out, l);
}
