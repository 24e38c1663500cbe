#include "output/day_list.h"

#include <cstdint>
#include <cstring>

#include "calendar/kanshi.h"
#include "koyomi/koyomi.h"
#include "output/layout.h"
#include "output/line.h"
#include "text/bytes.h"
#include "text/cp932.h"
#include "text/cp932_tables.h"

namespace {

constexpr char old_calendar[] = "\x8b\x8c";  // 旧
constexpr char leap[] = "\x89\x5b";          // 閏
constexpr char month_word[] = "\x8c\x8e";    // 月
constexpr char day_word[] = "\x93\xfa";      // 日
constexpr int old_date_width = 12;           // 旧閏11月30日, the widest, in columns

// A fixed word of the day list as it is written: its bytes, as many as
// `size` (the rest zero), and the columns it takes, which are its bytes in
// Shift-JIS.  The longest, a named day of four kanji, takes 12 bytes in
// UTF-8.
constexpr size_t word_max = 12;

struct Word {
    char text[word_max];
    uint8_t size;
    uint8_t columns;
};

// Every fixed word of the day list in one character set.
struct Words {
    Word weekday[7];
    Word rokuyo[6];
    Word kanshi[60];
    Word term[term_count];
    Word old_calendar, leap, month_word, day_word;
};

constexpr Word word_of(const Charset& charset, const char* sjis)
{
    Word w{};
    size_t size = 0;
    while (sjis[size] != '\0')
        ++size;
    w.size = static_cast<uint8_t>(charset.fixed_from_sjis(sjis, size, w.text));
    w.columns = static_cast<uint8_t>(size);
    return w;
}

constexpr Words words_of(const Charset& charset)
{
    Words w{};
    for (int i = 0; i < 7; ++i)
        w.weekday[i] = word_of(charset, weekday_kanji[i]);
    for (int i = 0; i < 6; ++i)
        w.rokuyo[i] = word_of(charset, rokuyo_name(i));
    for (int i = 0; i < 60; ++i)
        w.kanshi[i] = word_of(charset, kanshi_name(i));
    for (int i = 0; i < term_count; ++i)
        w.term[i] = word_of(charset, term_name(i));
    w.old_calendar = word_of(charset, old_calendar);
    w.leap = word_of(charset, leap);
    w.month_word = word_of(charset, month_word);
    w.day_word = word_of(charset, day_word);
    return w;
}

// The words in every output character set, as the compiler converts them,
// so that a day list written in UTF-8 costs what one in Shift-JIS does
// rather than a conversion of every line.
struct AllWords {
    Words in[charset_count];
};

constexpr AllWords all_words = [] {
    AllWords a{};
    for (int i = 0; i < charset_count; ++i)
        a.in[i] = words_of(*charsets[i]);
    return a;
}();

const Words& words_in(const Charset& charset) { return all_words.in[charset.index]; }

// A word is copied whole, its zeros past `size` scratch that the line's
// room takes.
char* put_word(char* p, const Word& word)
{
    std::memcpy(p, word.text, word_max);
    return p + word.size;
}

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
char* put_weekday(char* p, const Display& d, const Words& w, const Cell& c, int weekday)
{
    const bool attributed = c.today || c.colour != 0;
    if (attributed)
        p = put_attribute(p, d, c.today ? attr_blink : attr_colour, c.colour);
    p = put_word(p, w.weekday[weekday]);
    if (attributed)
        p = put_attribute(p, d, attr_colour, 0);
    return p;
}

// 旧3月20日, or 旧閏11月1日 in a leap month, padded to 12 columns.
char* put_old_date(char* p, const Words& w, const Koyomi& k)
{
    int columns = w.old_calendar.columns + w.month_word.columns + w.day_word.columns;
    p = put_word(p, w.old_calendar);
    if (k.leap) {
        p = put_word(p, w.leap);
        columns += w.leap.columns;
    }
    char* digits = p;
    p = put_digits(p, k.lunar_month);
    columns += static_cast<int>(p - digits);
    p = put_word(p, w.month_word);
    digits = p;
    p = put_digits(p, k.lunar_day);
    columns += static_cast<int>(p - digits);
    p = put_word(p, w.day_word);
    return put_spaces(p, old_date_width - columns);
}

// The fixed part of a day's line, up to its named days.
// Inlined into its one caller, where it runs once a day of the list.
[[gnu::always_inline]] inline char* put_almanac(char* p, const Display& d, const Words& w, const MonthPrefix& month, int day, const Cell& c,
                  int weekday, const Koyomi& k)
{
    p = put_day_date(p, month, day);
    *p++ = ' ';
    p = put_weekday(p, d, w, c, weekday);
    *p++ = ' ';
    p = put_word(p, w.rokuyo[k.rokuyo]);
    *p++ = ' ';
    p = put_old_date(p, w, k);
    *p++ = ' ';
    p = put_word(p, w.kanshi[k.kanshi]);
    for (const int8_t term : k.terms) {
        if (term == no_term)
            continue;
        *p++ = ' ';
        p = put_word(p, w.term[term]);
    }
    return p;
}

// A name from the table, each byte that is no part of a Shift-JIS
// character shown as "?" (copy_shown), in the output character set, where
// each of its bytes takes at most three.
char* put_name(char* p, const Charset& charset, const char* name, size_t length)
{
    if (charset.from_sjis == nullptr)
        return copy_shown(p, name, length);
    char shown[name_capacity];
    const char* from = shown;
    size_t left = static_cast<size_t>(copy_shown(shown, name, length) - shown);
    return p + charset.from_sjis(from, left, p, 3 * name_capacity + 4);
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
void put_days(OutBuf& out, const Display& d, const Words& w, const Charset& charset, const HolidayTable& table,
              const MonthLayout& layout, const Koyomi (&days)[31], int first, int last)
{
    const int first_weekday = weekday(layout.month.year, layout.month.month, 1);
    const Cell* cells = &layout.cells[0][0];
    const MonthPrefix prefix = month_prefix(layout.month);
    MonthEntries entries;
    gather(table, layout.month, days_in_month(layout.month.year, layout.month.month), entries);
    for (int day = first; day <= last; ++day) {
        const int at = first_weekday + day - 1;
        Line l;
        char* p = put_almanac(l.data, d, w, prefix, day, cells[at], at % 7, days[day - 1]);
        // A day may hold many entries, so each name goes out on its own.
        for (int i = entries.first_of[day]; i < entries.first_of[day + 1]; ++i) {
            const char* name = table.entries[entries.index[i]].name;
            const size_t length = std::strlen(name);
            if (length == 0)
                continue;
            *p++ = ' ';
            p = put_line(out, l, put_name(p, charset, name, length));
        }
        *p++ = '\n';
        put_line(out, l, p);
    }
}

void put_month(OutBuf& out, const Display& d, const Words& w, const Charset& charset, const Holidays& holidays,
               YearMonth month, int first, int last)
{
    Koyomi days[31];
    if (koyomi_month(month.year, month.month, days) == 0)
        return;
    MonthLayout layout;
    lay_out_month(d, holidays.colours, holidays.table, holidays.table.count, month, layout);
    put_days(out, d, w, charset, holidays.table, layout, days, first, last);
}

}  // namespace

void print_day_list(OutBuf& out, const Display& d, const View& view, const Holidays& holidays, const Charset& charset)
{
    const Words& w = words_in(charset);
    YearMonth month = view.first;
    for (int i = 0; i < view.months; ++i, month = next_month(month))
        put_month(out, d, w, charset, holidays, month, 1, days_in_month(month.year, month.month));
}

void print_day_line(OutBuf& out, const Display& d, const Holidays& holidays, const Date& day)
{
    put_month(out, d, words_in(sjis_charset), sjis_charset, holidays, YearMonth{day.year, day.month}, day.day, day.day);
}
