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

// One line of output is formatted in `Line::data` with plain stores through
// a local pointer, then appended to the calendar in one piece.  The widest
// line rovi prints, a grid row with every cell coloured, takes under 300
// bytes; the rest of `room` lets a fixed-size store of blanks run past what
// it means to write.  Each helper takes the end of the line and returns it.
struct Line {
    static constexpr size_t room = 512;
    char data[room];
};

char* flush(OutBuf& out, Line& l, char* end)
{
    put(out, l.data, static_cast<size_t>(end - l.data));
    return l.data;
}

char* text(char* p, const char* bytes, size_t size)
{
    std::memcpy(p, bytes, size);
    return p + size;
}

char* spaces(char* p, int count)
{
    static constexpr char blanks[32] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (; count > 0; count -= 32) {
        std::memcpy(p, blanks, sizeof blanks);
        p += count < 32 ? count : 32;
    }
    return p;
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

char* number(char* p, int value)
{
    std::memcpy(p, two_digits.of[value], 2);
    return p + 2;
}

// One select-graphic-rendition sequence; nothing in plain mode.
char* attribute(char* p, const Display& d, int mode, int colour)
{
    if (d.plain)
        return p;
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
    return p;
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

char* marker(char* p, const Display& d, RowState& row, int colour)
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
    *p++ = m;
    row.previous_holiday = holiday;
    return p;
}

// The colour of each date of a column: the holiday admitted last on it, else
// the Sunday or Saturday colour, else 0.  Worked out once a month rather than
// by searching the table for every cell.
void day_colours(const Display& d, const HolidayTable& table, Column& c)
{
    int position = c.first_weekday;
    for (int day = 1; day <= c.length; ++day) {
        c.colour[day] = static_cast<int8_t>(position == 0 ? d.colours.sunday : position == 6 ? d.colours.saturday : 0);
        if (++position == 7)
            position = 0;
    }
    for (int i = 0; i < table.count; ++i) {
        const HolidayEntry& e = table.entries[i];
        if (e.year == c.year && e.month == c.month && e.day >= 1 && e.day <= c.length)
            c.colour[e.day] = static_cast<int8_t>(e.colour);
    }
}

// The column's next cell; `blank` is cleared unless it lay past the end of
// its month.
char* column_cell(char* p, const Display& d, RowState& row, Column& c, bool& blank)
{
    const int day = c.day++;
    if (day > c.length) {
        p = marker(p, d, row, 0);
        return spaces(p, 2);
    }
    blank = false;
    const int colour = c.colour[day];
    const bool today = day == c.today;
    p = marker(p, d, row, colour);
    p = attribute(p, d, today ? attr_blink : attr_colour, colour);
    p = number(p, day);
    if (today || colour != 0)
        p = attribute(p, d, attr_colour, 0);
    return p;
}

void print_month_titles(OutBuf& out, const Display& d, int month)
{
    Line l;
    char* p = spaces(l.data, 7);
    for (int i = 0; i < column_count; ++i, month = month % 12 + 1) {
        p = attribute(p, d, attr_reverse, 6);
        p = text(p, month == 10 && d.izumo ? izumo_october : month_titles[month], 20);
        p = attribute(p, d, attr_colour, 0);
        p = spaces(p, 3);
    }
    p = text(p, "\n       ", 8);
    for (int i = 0; i < column_count; ++i) {
        p = attribute(p, d, attr_colour, d.colours.sunday);
        p = text(p, sunday_name, 2);
        p = attribute(p, d, attr_colour, 0);
        p = text(p, weekday_names, 16);
        p = attribute(p, d, attr_colour, d.colours.saturday);
        p = text(p, saturday_name, 2);
        p = attribute(p, d, attr_colour, 0);
        p = spaces(p, 3);
    }
    *p++ = '\n';
    flush(out, l, p);
}

// The month's next unlisted holiday, or blanks when it has none left (and
// `blank` stays set).
char* next_holiday(char* p, const Display& d, HolidayTable& table, int year, int month, bool& blank)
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
    if (best == nullptr)
        return spaces(p, 21);
    blank = false;
    p = attribute(p, d, attr_reverse, best->colour);
    p = number(p, month);
    *p++ = '/';
    p = number(p, best_day);
    p = attribute(p, d, attr_colour, 0);
    const size_t name_length = std::strlen(best->name);
    p = spaces(p, 16 - static_cast<int>(name_length));
    best->listed = 1;
    return text(p, best->name, name_length);
}

void print_grid(OutBuf& out, const Display& d, Column (&columns)[column_count])
{
    // The first row starts each month under the weekday of its 1st.
    Line l;
    RowState row;
    bool blank = true;
    char* p = spaces(l.data, 6);
    for (Column& c : columns) {
        p = spaces(p, 3 * c.first_weekday);
        for (int position = c.first_weekday; position < 7; ++position)
            p = column_cell(p, d, row, c, blank);
        p = marker(p, d, row, 0);
        *p++ = ' ';
    }
    *p++ = '\n';
    p = flush(out, l, p);

    // Further rows until one in which every cell lay past its month's end.
    do {
        row = RowState{};
        blank = true;
        p = spaces(p, 6);
        for (Column& c : columns) {
            for (int position = 0; position < 7; ++position)
                p = column_cell(p, d, row, c, blank);
            p = marker(p, d, row, 0);
            *p++ = ' ';
        }
        *p++ = '\n';
        p = flush(out, l, p);
    } while (!blank);
}

void print_holiday_list(OutBuf& out, const Display& d, HolidayTable& table, const Column (&columns)[column_count])
{
    Line l;
    char* p = l.data;
    bool blank;
    do {
        blank = true;
        p = spaces(p, 6);
        for (const Column& c : columns) {
            p = next_holiday(p, d, table, c.year, c.month, blank);
            p = spaces(p, 2);
        }
        *p++ = '\n';
        p = flush(out, l, p);
    } while (!blank);
}

// An era label as it stands in the header: up to its NUL.
char* label(char* p, const char (&text_of)[label_size])
{
    return text(p, text_of, std::strlen(text_of));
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
    char* p = text(l.data, "\n       ", 8);
    p = attribute(p, d, attr_colour, 3);
    switch (first_month) {
    case 11:  // November, December | January
        p = spaces(p, 11);
        p = label(p, label_a);
        p = spaces(p, 15);
        p = label(p, label_b);
        break;
    case 12:  // December | January, February
        p = label(p, label_a);
        p = spaces(p, 14);
        p = label(p, label_b);
        break;
    default:
        p = spaces(p, 23);
        p = label(p, label_a);
        break;
    }
    *p++ = '\n';
    p = attribute(p, d, attr_colour, 0);
    *p++ = '\n';
    flush(out, l, p);
}
