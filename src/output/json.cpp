#include "output/json.h"

#include <cstdint>
#include <cstring>

#include "calendar/kanshi.h"
#include "koyomi/koyomi.h"
#include "koyomi/sky.h"
#include "output/line.h"
#include "output/words.h"
#include "text/cp932.h"

namespace {

// Text fixed in the source, its length known to the compiler.
template <size_t N>
char* put_literal(char* p, const char (&text)[N])
{
    std::memcpy(p, text, N - 1);
    return p + N - 1;
}

// Shift-JIS text as a JSON string of UTF-8: quotes and backslashes
// escaped.  A control byte or DEL becomes "?", as wherever rovi shows a
// name, so that a reader that prints the string (jq -r) sends no command
// to a terminal; so does a byte that is no part of a Shift-JIS character,
// in the conversion.
char* put_string(char* p, const char* sjis, size_t size)
{
    *p++ = '"';
    while (size > 0) {
        char utf8[3 * name_capacity];
        const size_t n = sjis_to_utf8(sjis, size, utf8, sizeof utf8);
        for (size_t i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(utf8[i]);
            if (c == '"' || c == '\\') {
                *p++ = '\\';
                *p++ = utf8[i];
            } else {
                *p++ = c < 0x20 || c == 0x7f ? '?' : utf8[i];
            }
        }
    }
    *p++ = '"';
    return p;
}

char* put_string(char* p, const char* sjis) { return put_string(p, sjis, std::strlen(sjis)); }

char* put_bool(char* p, bool value) { return value ? put_literal(p, "true") : put_literal(p, "false"); }

// The almanac's names in UTF-8, as the compiler converts them.
struct Names {
    Word rokuyo[6];
    Word kanshi[60];
    Word term[term_count];
    Word phase[4];
};

constexpr Names names_of(const Charset& charset)
{
    Names n{};
    for (int i = 0; i < 6; ++i)
        n.rokuyo[i] = word_of(charset, rokuyo_name(i));
    for (int i = 0; i < 60; ++i)
        n.kanshi[i] = word_of(charset, kanshi_name(i));
    for (int i = 0; i < term_count; ++i)
        n.term[i] = word_of(charset, term_name(i));
    for (int i = 0; i < 4; ++i)
        n.phase[i] = word_of(charset, phase_name(i));
    return n;
}

constexpr Names names = names_of(utf8_charset);

// A name of those, inside a JSON string's quotes: none holds a quote, a
// backslash or a control byte.  The quotes stand in the text around it.
char* put_name(char* p, const Word& name) { return put_word(p, name); }

// Everything of a day's object but its holidays, up to the "[" they stand
// in.  The fixed text between the fields is written in as few pieces as
// it can be, since a year of objects spends most of its time on them.
char* put_almanac(char* p, int day, int weekday, const MonthPrefix& month, const Koyomi& k, const SkyDay& sky)
{
    p = put_literal(p, "{\"date\":\"");
    p = put_day_date(p, month, day);
    p = put_literal(p, "\",\"weekday\":");
    *p++ = static_cast<char>('0' + weekday);
    p = put_literal(p, ",\"rokuyo\":\"");
    p = put_name(p, names.rokuyo[k.rokuyo]);
    p = put_literal(p, "\",\"kyureki\":{\"month\":");
    p = put_small_number(p, k.lunar_month);
    p = put_literal(p, ",\"day\":");
    p = put_small_number(p, k.lunar_day);
    p = k.leap ? put_literal(p, ",\"leap\":true},\"kanshi\":\"") : put_literal(p, ",\"leap\":false},\"kanshi\":\"");
    p = put_name(p, names.kanshi[k.kanshi]);
    // A solar term comes first among the day's named days, a 雑節 after it.
    if (k.terms[0] != no_term && k.terms[0] < term_setsubun) {
        p = put_literal(p, "\",\"sekki\":\"");
        p = put_name(p, names.term[k.terms[0]]);
        p = put_literal(p, "\",\"zassetsu\":[");
    } else {
        p = put_literal(p, "\",\"sekki\":null,\"zassetsu\":[");
    }
    bool first = true;
    for (const int8_t term : k.terms) {
        if (term >= term_setsubun) {
            p = first ? put_literal(p, "\"") : put_literal(p, ",\"");
            p = put_name(p, names.term[term]);
            *p++ = '"';
            first = false;
        }
    }
    p = put_literal(p, "],\"sunrise\":\"");
    p = put_clock_time(p, sky.sunrise);
    p = put_literal(p, "\",\"sunset\":\"");
    p = put_clock_time(p, sky.sunset);
    p = put_literal(p, "\",\"moon_age\":");
    // The age without the blank that aligns it.
    p = put_moon_age(p, sky.moon_age);
    if (sky.moon_age < 100) {
        p[-4] = p[-3];
        p[-3] = p[-2];
        p[-2] = p[-1];
        --p;
    }
    if (sky.phase == no_phase)
        return put_literal(p, ",\"moon_phase\":null,\"holidays\":[");
    p = put_literal(p, ",\"moon_phase\":{\"name\":\"");
    p = put_name(p, names.phase[sky.phase]);
    p = put_literal(p, "\",\"time\":\"");
    p = put_clock_time(p, sky.phase_minute);
    return put_literal(p, "\"},\"holidays\":[");
}

// Inlined into its one caller, where it runs once a day of the list.
[[gnu::always_inline]] inline void put_day(OutBuf& out, const HolidayTable& table, const DayEntries& entries, int day, int weekday,
             const MonthPrefix& month, const Koyomi& k, const SkyDay& sky)
{
    Line spare;
    char* p = put_almanac(begin_line(out, spare), day, weekday, month, k, sky);
    // A day may hold many entries, so each goes out on its own.
    for (int i = entries.first_of[day]; i < entries.first_of[day + 1]; ++i) {
        const HolidayEntry& e = table.entries[entries.index[i]];
        if (i > entries.first_of[day])
            *p++ = ',';
        p = put_literal(p, "{\"name\":");
        p = put_string(p, e.name);
        p = put_literal(p, ",\"off\":");
        p = put_bool(p, e.day_off);
        *p++ = '}';
        p = keep_line(out, spare, p);
    }
    keep_line(out, spare, put_literal(p, "]}\n"));
}

void put_month(OutBuf& out, const Holidays& holidays, const DayEntries& entries, YearMonth month, int first,
               int last)
{
    const HolidayTable& table = holidays.table;
    Koyomi days[31];
    SkyDay skies[31];
    if (koyomi_month(month.year, month.month, days) == 0 || sky_month(month.year, month.month, holidays.place, skies) == 0)
        return;
    const MonthPrefix prefix = month_prefix(month);
    const int first_weekday = weekday(month.year, month.month, 1);
    for (int day = first; day <= last; ++day)
        put_day(out, table, entries, day, (first_weekday + day - 1) % 7, prefix, days[day - 1], skies[day - 1]);
}

}  // namespace

void print_json_days(OutBuf& out, const View& view, const Holidays& holidays)
{
    ListEntries entries;
    gather_list(holidays.table, view.first, view.months, entries);
    YearMonth month = view.first;
    for (int i = 0; i < view.months; ++i, month = next_month(month))
        put_month(out, holidays, month_entries(entries, i), month, 1, days_in_month(month.year, month.month));
}

void print_json_day(OutBuf& out, const Holidays& holidays, const Date& day)
{
    const YearMonth month{day.year, day.month};
    ListEntries entries;
    gather_list(holidays.table, month, 1, entries);
    put_month(out, holidays, month_entries(entries, 0), month, day.day, day.day);
}
