#include "output/json.h"

#include <cstdint>
#include <cstring>

#include "calendar/kanshi.h"
#include "koyomi/koyomi.h"
#include "output/line.h"
#include "text/cp932.h"

namespace {

char* put_word(char* p, const char* word) { return put_text(p, word, std::strlen(word)); }

char* put_small_number(char* p, int value)
{
    if (value >= 10)
        *p++ = static_cast<char>('0' + value / 10);
    *p++ = static_cast<char>('0' + value % 10);
    return p;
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

char* put_bool(char* p, bool value) { return put_word(p, value ? "true" : "false"); }

// Everything of a day's object but its holidays, up to the "[" they stand in.
char* put_almanac(char* p, const Date& date, const Koyomi& k)
{
    p = put_word(p, "{\"date\":\"");
    p = put_date(p, date);
    p = put_word(p, "\",\"weekday\":");
    *p++ = static_cast<char>('0' + weekday(date.year, date.month, date.day));
    p = put_word(p, ",\"rokuyo\":");
    p = put_string(p, rokuyo_name(k.rokuyo));
    p = put_word(p, ",\"kyureki\":{\"month\":");
    p = put_small_number(p, k.lunar_month);
    p = put_word(p, ",\"day\":");
    p = put_small_number(p, k.lunar_day);
    p = put_word(p, ",\"leap\":");
    p = put_bool(p, k.leap);
    p = put_word(p, "},\"kanshi\":");
    p = put_string(p, kanshi_name(k.kanshi));
    // A solar term comes first among the day's named days, a 雑節 after it.
    const bool sekki = k.terms[0] != no_term && k.terms[0] < term_setsubun;
    p = put_word(p, ",\"sekki\":");
    p = sekki ? put_string(p, term_name(k.terms[0])) : put_word(p, "null");
    p = put_word(p, ",\"zassetsu\":[");
    const char* comma = "";
    for (const int8_t term : k.terms) {
        if (term >= term_setsubun) {
            p = put_word(p, comma);
            p = put_string(p, term_name(term));
            comma = ",";
        }
    }
    return put_word(p, "],\"holidays\":[");
}

// The entries of a month, in table order.
struct MonthEntries {
    uint16_t index[HolidayTable::capacity];
    int count = 0;
};

void gather(const HolidayTable& table, YearMonth month, MonthEntries& m)
{
    for (int i = 0; i < table.count; ++i) {
        const HolidayEntry& e = table.entries[i];
        if (e.year == month.year && e.month == month.month)
            m.index[m.count++] = static_cast<uint16_t>(i);
    }
}

void put_day(OutBuf& out, const HolidayTable& table, const MonthEntries& entries, const Date& date,
             const Koyomi& k)
{
    Line l;
    char* p = put_almanac(l.data, date, k);
    const char* comma = "";
    // A day may hold many entries, so each goes out on its own.
    for (int i = 0; i < entries.count; ++i) {
        const HolidayEntry& e = table.entries[entries.index[i]];
        if (e.day != date.day)
            continue;
        p = put_word(p, comma);
        p = put_word(p, "{\"name\":");
        p = put_string(p, e.name);
        p = put_word(p, ",\"off\":");
        p = put_bool(p, e.day_off);
        *p++ = '}';
        p = put_line(out, l, p);
        comma = ",";
    }
    p = put_word(p, "]}\n");
    put_line(out, l, p);
}

void put_month(OutBuf& out, const HolidayTable& table, YearMonth month, int first, int last)
{
    Koyomi days[31];
    if (koyomi_month(month.year, month.month, days) == 0)
        return;
    MonthEntries entries;
    gather(table, month, entries);
    for (int day = first; day <= last; ++day) {
        const Date date{static_cast<int16_t>(month.year), static_cast<int16_t>(month.month), static_cast<int16_t>(day)};
        put_day(out, table, entries, date, days[day - 1]);
    }
}

}  // namespace

void print_json_days(OutBuf& out, const View& view, const Holidays& holidays)
{
    YearMonth month = view.first;
    for (int i = 0; i < view.months; ++i, month = next_month(month))
        put_month(out, holidays.table, month, 1, days_in_month(month.year, month.month));
}

void print_json_day(OutBuf& out, const Holidays& holidays, const Date& day)
{
    put_month(out, holidays.table, YearMonth{day.year, day.month}, day.day, day.day);
}
