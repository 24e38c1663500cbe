#include "output/day_list.h"

#include <cstdint>
#include <cstring>

#include "calendar/kanshi.h"
#include "koyomi/koyomi.h"
#include "output/layout.h"
#include "output/line.h"
#include "output/words.h"
#include "text/bytes.h"

namespace {

constexpr char old_calendar[] = "\x8b\x8c";  // 旧
constexpr char leap[] = "\x89\x5b";          // 閏
constexpr char month_word[] = "\x8c\x8e";    // 月
constexpr char day_word[] = "\x93\xfa";      // 日
constexpr int old_date_width = 12;           // 旧閏11月30日, the widest, in columns

// Every fixed word of the day list in one character set.
struct Words {
    Word weekday[7];
    Word rokuyo[6];
    Word kanshi[60];
    Word term[term_count];
    Word old_calendar, leap, month_word, day_word;
};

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

constexpr InEveryCharset<Words> all_words = in_every_charset(words_of);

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
    p = put_small_number(p, k.lunar_month);
    columns += static_cast<int>(p - digits);
    p = put_word(p, w.month_word);
    digits = p;
    p = put_small_number(p, k.lunar_day);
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
    p = put_weekday(p, d, w.weekday[weekday], c);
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

// The lines of `first` to `last` (days of `layout`'s month), each with the
// names of the entries on it.
void put_days(OutBuf& out, const Display& d, const Words& w, const Charset& charset, const HolidayTable& table,
              const DayEntries& entries, const MonthLayout& layout, const Koyomi (&days)[31], int first, int last)
{
    const int first_weekday = weekday(layout.month.year, layout.month.month, 1);
    const Cell* cells = &layout.cells[0][0];
    const MonthPrefix prefix = month_prefix(layout.month);
    Line spare;
    for (int day = first; day <= last; ++day) {
        const int at = first_weekday + day - 1;
        char* p = put_almanac(begin_line(out, spare), d, w, prefix, day, cells[at], at % 7, days[day - 1]);
        // A day may hold many entries, so each name goes out on its own.
        for (int i = entries.first_of[day]; i < entries.first_of[day + 1]; ++i) {
            const char* name = table.entries[entries.index[i]].name;
            const size_t length = std::strlen(name);
            if (length == 0)
                continue;
            *p++ = ' ';
            p = keep_line(out, spare, put_name(p, charset, name, length));
        }
        *p++ = '\n';
        keep_line(out, spare, p);
    }
}

void put_month(OutBuf& out, const Display& d, const Words& w, const Charset& charset, const Holidays& holidays,
               const DayEntries& entries, YearMonth month, int first, int last)
{
    Koyomi days[31];
    if (koyomi_month(month.year, month.month, days) == 0)
        return;
    MonthLayout layout;
    lay_out_month(d, holidays.colours, holidays.table, holidays.table.count, month, layout);
    put_days(out, d, w, charset, holidays.table, entries, layout, days, first, last);
}

}  // namespace

void print_day_list(OutBuf& out, const Display& d, const View& view, const Holidays& holidays, const Charset& charset)
{
    const Words& w = all_words[charset];
    ListEntries entries;
    gather_list(holidays.table, view.first, view.months, entries);
    YearMonth month = view.first;
    for (int i = 0; i < view.months; ++i, month = next_month(month))
        put_month(out, d, w, charset, holidays, month_entries(entries, i), month, 1,
                  days_in_month(month.year, month.month));
}

void print_day_line(OutBuf& out, const Display& d, const Holidays& holidays, const Date& day)
{
    const YearMonth month{day.year, day.month};
    ListEntries entries;
    gather_list(holidays.table, month, 1, entries);
    put_month(out, d, all_words[sjis_charset], sjis_charset, holidays, month_entries(entries, 0), month, day.day,
              day.day);
}
