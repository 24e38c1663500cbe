#include "output/day_list.h"

#include <cstdint>
#include <cstring>

#include "calendar/kanshi.h"
#include "koyomi/koyomi.h"
#include "output/layout.h"
#include "output/line.h"
#include "text/bytes.h"

namespace {

constexpr char old_calendar[] = "\x8b\x8c";  // 旧
constexpr char leap[] = "\x89\x5b";          // 閏
constexpr char month_word[] = "\x8c\x8e";    // 月
constexpr char day_word[] = "\x93\xfa";      // 日
constexpr int old_date_width = 12;           // 旧閏11月30日, the widest

char* put_digits(char* p, int value)
{
    if (value >= 10)
        *p++ = static_cast<char>('0' + value / 10);
    *p++ = static_cast<char>('0' + value % 10);
    return p;
}

// "YYYY-MM-", the same on every line of a month.
struct MonthPrefix {
    char text[10];  // and room for the day, which each line writes over
};

MonthPrefix month_prefix(YearMonth month)
{
    MonthPrefix prefix;
    put_date(prefix.text, Date{static_cast<int16_t>(month.year), static_cast<int16_t>(month.month), 1});
    return prefix;
}

char* put_day_date(char* p, const MonthPrefix& month, int day)
{
    p = put_text(p, month.text, 8);
    return put_padded(p, day, 2);
}

// The weekday in its cell's colour; a day the grid shows without colour
// gets no sequence at all.
char* put_weekday(char* p, const Display& d, const Cell& c, int weekday)
{
    const bool attributed = c.today || c.colour != 0;
    if (attributed)
        p = put_attribute(p, d, c.today ? attr_blink : attr_colour, c.colour);
    p = put_text(p, weekday_kanji[weekday], 2);
    if (attributed)
        p = put_attribute(p, d, attr_colour, 0);
    return p;
}

// 旧3月20日, or 旧閏11月1日 in a leap month, padded to 12 columns.
char* put_old_date(char* p, const Koyomi& k)
{
    char* start = p;
    p = put_text(p, old_calendar, 2);
    if (k.leap)
        p = put_text(p, leap, 2);
    p = put_digits(p, k.lunar_month);
    p = put_text(p, month_word, 2);
    p = put_digits(p, k.lunar_day);
    p = put_text(p, day_word, 2);
    return put_spaces(p, old_date_width - static_cast<int>(p - start));
}

// The fixed part of a day's line, up to its named days.
char* put_almanac(char* p, const Display& d, const MonthPrefix& month, int day, const Cell& c, int weekday,
                  const Koyomi& k)
{
    p = put_day_date(p, month, day);
    *p++ = ' ';
    p = put_weekday(p, d, c, weekday);
    *p++ = ' ';
    p = put_text(p, rokuyo_name(k.rokuyo), 4);
    *p++ = ' ';
    p = put_old_date(p, k);
    *p++ = ' ';
    p = put_text(p, kanshi_name(k.kanshi), 4);
    for (const int8_t term : k.terms) {
        if (term == no_term)
            continue;
        const char* name = term_name(term);
        *p++ = ' ';
        p = put_text(p, name, std::strlen(name));
    }
    return p;
}

// The entries of a month with a day of it, by day and, within a day, in
// table order: the counts of each day, then each entry at its day's place.
struct MonthEntries {
    uint16_t first_of[33];  // where each day's entries begin; day 32 ends the last
    uint16_t index[HolidayTable::capacity];
};

void gather(const HolidayTable& table, YearMonth month, int length, MonthEntries& m)
{
    uint16_t count[33] = {};
    for (int i = 0; i < table.count; ++i) {
        const HolidayEntry& e = table.entries[i];
        if (e.year == month.year && e.month == month.month && e.day >= 1 && e.day <= length)
            ++count[e.day];
    }
    uint16_t at = 0;
    for (int day = 0; day <= 32; ++day) {
        m.first_of[day] = at;
        at = static_cast<uint16_t>(at + (day < 32 ? count[day] : 0));
        count[day] = m.first_of[day];
    }
    for (int i = 0; i < table.count; ++i) {
        const HolidayEntry& e = table.entries[i];
        if (e.year == month.year && e.month == month.month && e.day >= 1 && e.day <= length)
            m.index[count[e.day]++] = static_cast<uint16_t>(i);
    }
}

// The lines of `first` to `last` (days of `layout`'s month), each with the
// names of the entries on it.
void put_days(OutBuf& out, const Display& d, const HolidayTable& table, const MonthLayout& layout,
              const Koyomi (&days)[31], int first, int last)
{
    const int first_weekday = weekday(layout.month.year, layout.month.month, 1);
    const Cell* cells = &layout.cells[0][0];
    const MonthPrefix prefix = month_prefix(layout.month);
    MonthEntries entries;
    gather(table, layout.month, days_in_month(layout.month.year, layout.month.month), entries);
    for (int day = first; day <= last; ++day) {
        const int at = first_weekday + day - 1;
        Line l;
        char* p = put_almanac(l.data, d, prefix, day, cells[at], at % 7, days[day - 1]);
        // A day may hold many entries, so each name goes out on its own.
        for (int i = entries.first_of[day]; i < entries.first_of[day + 1]; ++i) {
            const char* name = table.entries[entries.index[i]].name;
            const size_t length = std::strlen(name);
            if (length == 0)
                continue;
            *p++ = ' ';
            p = put_line(out, l, copy_shown(p, name, length));
        }
        *p++ = '\n';
        put_line(out, l, p);
    }
}

void put_month(OutBuf& out, const Display& d, const Holidays& holidays, YearMonth month, int first, int last)
{
    Koyomi days[31];
    if (koyomi_month(month.year, month.month, days) == 0)
        return;
    MonthLayout layout;
    lay_out_month(d, holidays.colours, holidays.table, holidays.table.count, month, layout);
    put_days(out, d, holidays.table, layout, days, first, last);
}

}  // namespace

void print_day_list(OutBuf& out, const Display& d, const View& view, const Holidays& holidays)
{
    YearMonth month = view.first;
    for (int i = 0; i < view.months; ++i, month = next_month(month))
        put_month(out, d, holidays, month, 1, days_in_month(month.year, month.month));
}

void print_day_line(OutBuf& out, const Display& d, const Holidays& holidays, const Date& day)
{
    put_month(out, d, holidays, YearMonth{day.year, day.month}, day.day, day.day);
}
