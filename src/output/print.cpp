#include "output/print.h"

#include <cstring>

#include "output/line.h"
#include "text/bytes.h"

namespace {

// The geometry of a block.  Every column is 23 bytes wide: a title or the
// weekday names (20 bytes) and 3 blanks, or 7 cells of a marker and a
// two-digit day, a closing marker and a blank, or a list field (a date of 5
// bytes and a name of 16) and 2 blanks.  Escape sequences take no width.
constexpr int title_indent = 7;
constexpr int grid_indent = 6;
constexpr int title_width = 20;
constexpr int title_gap = 3;
constexpr int cell_width = 3;
constexpr int list_date_width = 5;  // "12/31"
constexpr int list_field_width = list_date_width + name_capacity;
constexpr int list_gap = 2;
constexpr int column_width = title_width + title_gap;
static_assert(days_a_week * cell_width + 2 == column_width);
static_assert(list_field_width + list_gap == column_width);
static_assert(title_indent == grid_indent + 1, "day numbers stand under the weekday names");

// Where the header's labels stand: over the middle column, over the first
// two and the third, or over the first and the second two.
constexpr int over_middle = column_width;
constexpr int over_two_then_one = 11;
constexpr int between_two_then_one = 15;
constexpr int between_one_then_two = 14;
static_assert(over_two_then_one + label_width + between_two_then_one == 2 * column_width);

template <size_t n>
constexpr bool all_titles_fit(const char* const (&titles)[n])
{
    for (const char* t : titles) {
        size_t length = 0;
        while (t[length] != '\0')
            ++length;
        if (length != title_width)
            return false;
    }
    return true;
}

// Each title is exactly 20 bytes of Shift-JIS.
constexpr const char* month_titles[12] = {
    "   January  \x96\x72\x8c\x8e    ",        // 睦月
    "   February  \x94\x40\x8c\x8e   ",        // 如月
    "     March  \x96\xed\x90\xb6    ",        // 弥生
    "     April  \x89\x4b\x8c\x8e    ",        // 卯月
    "      May  \x8e\x48\x8c\x8e     ",        // 皐月
    "    June  \x90\x85\x96\xb3\x8c\x8e    ",  // 水無月
    "     July  \x95\xb6\x8c\x8e     ",        // 文月
    "    August  \x97\x74\x8c\x8e    ",        // 葉月
    "  September  \x92\xb7\x8c\x8e   ",        // 長月
    "  October  \x90\x5f\x96\xb3\x8c\x8e   ",  // 神無月
    "   November  \x91\x9a\x8c\x8e   ",        // 霜月
    "   December  \x8e\x74\x91\x96   ",        // 師走
};
constexpr const char* izumo_october[1] = {"  October  \x90\x5f\x97\x4c\x8c\x8e   "};  // 神有月
static_assert(all_titles_fit(month_titles) && all_titles_fit(izumo_october));

// The weekday row of a month: 日, " 月 火 水 木 金 " and 土, the first and the
// last in their colours.
struct WeekdayRow {
    char middle[16];
};

constexpr WeekdayRow make_weekday_row()
{
    WeekdayRow row{};
    for (int i = 0; i < 5; ++i) {
        row.middle[3 * i] = ' ';
        row.middle[3 * i + 1] = weekday_kanji[i + 1][0];
        row.middle[3 * i + 2] = weekday_kanji[i + 1][1];
    }
    row.middle[15] = ' ';
    return row;
}

constexpr WeekdayRow weekday_row = make_weekday_row();
static_assert(2 + sizeof weekday_row.middle + 2 == title_width);

char* put_marker(char* p, const Display& d, char m)
{
    *p++ = d.plain ? m : ' ';
    return p;
}

char* put_cell(char* p, const Display& d, const Cell& c)
{
    p = put_marker(p, d, c.marker);
    if (c.day == 0)
        return put_spaces(p, 2);
    p = put_attribute(p, d, c.today ? attr_blink : attr_colour, c.colour);
    p = put_number(p, c.day);
    if (c.today || c.colour != 0)
        p = put_attribute(p, d, attr_colour, 0);
    return p;
}

void print_titles(OutBuf& out, const Display& d, const ColourSettings& colours, const BlockLayout& block)
{
    Line l;
    char* p = put_spaces(l.data, title_indent);
    for (int i = 0; i < block.column_count; ++i) {
        const int month = block.columns[i].month.month;
        p = put_attribute(p, d, attr_reverse, 6);
        p = put_text(p, month == 10 && d.izumo ? izumo_october[0] : month_titles[month - 1], title_width);
        p = put_attribute(p, d, attr_colour, 0);
        p = put_spaces(p, title_gap);
    }
    *p++ = '\n';
    p = put_spaces(p, title_indent);
    for (int i = 0; i < block.column_count; ++i) {
        p = put_attribute(p, d, attr_colour, colours.sunday);
        p = put_text(p, weekday_kanji[0], 2);
        p = put_attribute(p, d, attr_colour, 0);
        p = put_text(p, weekday_row.middle, sizeof weekday_row.middle);
        p = put_attribute(p, d, attr_colour, colours.saturday);
        p = put_text(p, weekday_kanji[6], 2);
        p = put_attribute(p, d, attr_colour, 0);
        p = put_spaces(p, title_gap);
    }
    *p++ = '\n';
    put_line(out, l, p);
}

void print_grid(OutBuf& out, const Display& d, const BlockLayout& block)
{
    Line l;
    char* p = l.data;
    for (int row = 0; row < block.grid_rows; ++row) {
        p = put_spaces(p, grid_indent);
        for (int i = 0; i < block.column_count; ++i) {
            const MonthLayout& m = block.columns[i];
            if (row >= m.day_rows) {
                p = put_spaces(p, column_width);
                continue;
            }
            for (const Cell& c : m.cells[row])
                p = put_cell(p, d, c);
            p = put_marker(p, d, m.closing[row]);
            *p++ = ' ';
        }
        *p++ = '\n';
        p = put_line(out, l, p);
    }
}

// "MM/DD" in reverse video and the holiday's colour, then its name
// right-aligned in 16 bytes.
char* put_list_field(char* p, const Display& d, const HolidayEntry& e)
{
    p = put_attribute(p, d, attr_reverse, e.colour);
    p = put_number(p, e.month);
    *p++ = '/';
    p = put_number(p, e.day);
    p = put_attribute(p, d, attr_colour, 0);
    const size_t name_length = std::strlen(e.name);
    p = put_spaces(p, name_capacity - static_cast<int>(name_length));
    return copy_shown(p, e.name, name_length);
}

void print_list(OutBuf& out, const Display& d, const BlockLayout& block)
{
    Line l;
    char* p = l.data;
    for (int row = 0; row < block.list_rows; ++row) {
        p = put_spaces(p, grid_indent);
        for (int i = 0; i < block.column_count; ++i) {
            const MonthLayout& m = block.columns[i];
            p = row < m.listed_count ? put_list_field(p, d, *m.listed[row]) : put_spaces(p, list_field_width);
            p = put_spaces(p, list_gap);
        }
        *p++ = '\n';
        p = put_line(out, l, p);
    }
}

// An era label as it stands in the header: up to its NUL.
char* put_label(char* p, const char (&label)[label_size])
{
    return put_text(p, label, std::strlen(label));
}

}  // namespace

void print_block(OutBuf& out, const Display& d, const ColourSettings& colours, const BlockLayout& block)
{
    print_titles(out, d, colours, block);
    print_grid(out, d, block);
    if (!d.no_list)
        print_list(out, d, block);
}

// A block is laid out on the stack, which rovi keeps small: no buffer of
// more than 4 KiB lives there.
static_assert(sizeof(BlockLayout) <= 4096);

bool print_calendar(OutBuf& out, const Display& d, const View& view, const Holidays& holidays)
{
    bool all = true;
    const int entries = calendar_kept_entries(holidays.table, view, all);
    print_year_header(out, d, holidays.eras, view.first, view.columns);
    YearMonth first = view.first;
    for (int shown = 0; shown < view.months; shown += view.columns) {
        BlockLayout block;
        lay_out_block(d, holidays.colours, holidays.table, entries, first, view.columns, block);
        print_block(out, d, holidays.colours, block);
        for (int i = 0; i < view.columns; ++i)
            first = next_month(first);
    }
    return all;
}

void print_day_entries(OutBuf& out, const Holidays& holidays, const Date& day)
{
    for (int i = 0; i < holidays.table.count; ++i) {
        const HolidayEntry& e = holidays.table.entries[i];
        if (e.year != day.year || e.month != day.month || e.day != day.day)
            continue;
        Line l;
        char* p = put_date(l.data, Date{e.year, e.month, e.day});
        const size_t name_length = std::strlen(e.name);
        if (name_length > 0) {
            *p++ = ' ';
            p = copy_shown(p, e.name, name_length);
        }
        *p++ = '\n';
        put_line(out, l, p);
    }
}

void print_date_line(OutBuf& out, const Date& day)
{
    Line l;
    char* p = put_date(l.data, day);
    *p++ = '\n';
    put_line(out, l, p);
}

void print_year_header(OutBuf& out, const Display& d, const EraTable& eras, YearMonth first, int columns)
{
    char label_a[label_size];
    char label_b[label_size];
    era_label(eras, first.year, first.month, label_a);
    era_label(eras, first.year + 1, 1, label_b);

    Line l;
    char* p = put_text(l.data, "\n", 1);
    p = put_spaces(p, title_indent);
    p = put_attribute(p, d, attr_colour, 3);
    if (columns == 1) {
        p = put_label(p, label_a);
    } else if (first.month == 11) {  // November, December | January
        p = put_spaces(p, over_two_then_one);
        p = put_label(p, label_a);
        p = put_spaces(p, between_two_then_one);
        p = put_label(p, label_b);
    } else if (first.month == 12) {  // December | January, February
        p = put_label(p, label_a);
        p = put_spaces(p, between_one_then_two);
        p = put_label(p, label_b);
    } else {
        p = put_spaces(p, over_middle);
        p = put_label(p, label_a);
    }
    *p++ = '\n';
    p = put_attribute(p, d, attr_colour, 0);
    *p++ = '\n';
    put_line(out, l, p);
}
