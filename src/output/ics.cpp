#include "output/ics.h"

#include <cstdio>
#include <cstring>

#include "calendar/days.h"
#include "output/line.h"
#include "text/bytes.h"
#include "text/cp932.h"

namespace {

constexpr size_t fold_width = 75;  // bytes of a line, CRLF not counted

// A UTF-8 name takes at most three bytes a Shift-JIS byte, and escaped twice that.
constexpr size_t utf8_name_capacity = 3 * name_capacity;
constexpr size_t line_capacity = 64 + 2 * utf8_name_capacity;

struct ContentLine {
    char data[line_capacity];
    size_t length = 0;
};

void add(ContentLine& l, const char* text, size_t size)
{
    std::memcpy(l.data + l.length, text, size);
    l.length += size;
}

void add(ContentLine& l, const char* text) { add(l, text, std::strlen(text)); }

// A content line of rovi's own, folded as every content line is.
void put_content(OutBuf& out, const char* text) { put_folded_line(out, text, std::strlen(text)); }

// TEXT as RFC 5545 escapes it; control bytes, which it does not allow,
// are shown as "?" as everywhere else.
void add_escaped(ContentLine& l, const char* text, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (c == '\\' || c == ',' || c == ';') {
            l.data[l.length++] = '\\';
            l.data[l.length++] = c;
        } else if (c == '\n') {
            add(l, "\\n", 2);
        } else {
            const auto byte = static_cast<unsigned char>(c);
            l.data[l.length++] = byte < 0x20 || byte == 0x7f ? '?' : c;
        }
    }
}

bool is_shown(const HolidayEntry& e, const View& view)
{
    if (!is_real_date(e.year, e.month, e.day))
        return false;
    const int months = (e.year - view.first.year) * 12 + (e.month - view.first.month);
    return months >= 0 && months < view.months;
}

// The entries of each date and name counted as they come, to number them:
// a key's slot is found by its hash, and the key's first entry stands for
// it there and keeps its count, so that each entry costs a lookup however
// many there are.
struct KeyCounts {
    static constexpr unsigned slots = 2048;  // a power of two, twice the table's capacity
    int16_t first[slots];  // 1 + the index of the key's first entry, 0 for an empty slot
    int16_t count[HolidayTable::capacity];  // of the key whose first entry is at the index
};
static_assert((KeyCounts::slots & (KeyCounts::slots - 1)) == 0 && KeyCounts::slots >= 2 * HolidayTable::capacity,
              "the probing needs a power of two with room to spare for every entry");

uint32_t key_hash(const HolidayEntry& e)
{
    // FNV-1a over the date and the name's bytes.
    uint32_t h = 2166136261u;
    const uint32_t date = static_cast<uint32_t>(e.year) << 16 ^ static_cast<uint32_t>(e.month) << 8 ^
                          static_cast<uint32_t>(e.day);
    for (int shift = 0; shift < 32; shift += 8)
        h = (h ^ (date >> shift & 0xff)) * 16777619u;
    for (const char* p = e.name; *p != '\0'; ++p)
        h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return h;
}

bool same_key(const HolidayEntry& a, const HolidayEntry& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && std::strcmp(a.name, b.name) == 0;
}

// The number of the entry at `index` among those of its date and name, from
// 1, the entries before it having been counted.
int count_entry(KeyCounts& counts, const HolidayTable& table, int index)
{
    const HolidayEntry& e = table.entries[index];
    for (unsigned slot = key_hash(e) & (KeyCounts::slots - 1);; slot = (slot + 1) & (KeyCounts::slots - 1)) {
        const int first = counts.first[slot] - 1;
        if (first < 0) {
            counts.first[slot] = static_cast<int16_t>(index + 1);
            counts.count[index] = 1;
            return 1;
        }
        if (same_key(table.entries[first], e))
            return ++counts.count[first];
    }
}

void add_date(ContentLine& l, int year, int month, int day)
{
    const Date date{static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day)};
    l.length = static_cast<size_t>(put_date(l.data + l.length, date, '\0') - l.data);
}

// The UID stands for the date and the name, so that importing twice
// updates: the date, the name's Shift-JIS bytes in hexadecimal, and the
// entry's number among those of that date and name.
void put_uid(OutBuf& out, const HolidayEntry& e, int n)
{
    static constexpr char hex[] = "0123456789abcdef";
    ContentLine l;
    add(l, "UID:");
    add_date(l, e.year, e.month, e.day);
    l.data[l.length++] = '-';
    for (const char* p = e.name; *p != '\0'; ++p) {
        l.data[l.length++] = hex[static_cast<unsigned char>(*p) >> 4];
        l.data[l.length++] = hex[static_cast<unsigned char>(*p) & 15];
    }
    l.data[l.length++] = '-';
    const int width = n < 10 ? 1 : n < 100 ? 2 : 3;
    l.length = static_cast<size_t>(put_padded(l.data + l.length, n, width) - l.data);
    add(l, "@rovi");
    put_folded_line(out, l.data, l.length);
}

void put_event(OutBuf& out, const HolidayEntry& e, int ordinal, const char* stamp)
{
    char name[utf8_name_capacity];
    const char* from = e.name;
    size_t left = std::strlen(e.name);
    const size_t name_length = sjis_to_utf8(from, left, name, sizeof name);
    put_content(out, "BEGIN:VEVENT");
    put_uid(out, e, ordinal);
    put_content(out, stamp);
    ContentLine start, end, summary;
    add(start, "DTSTART;VALUE=DATE:");
    add_date(start, e.year, e.month, e.day);
    put_folded_line(out, start.data, start.length);
    const Date next = add_days(Date{e.year, e.month, e.day}, 1);
    add(end, "DTEND;VALUE=DATE:");
    add_date(end, next.year, next.month, next.day);
    put_folded_line(out, end.data, end.length);
    add(summary, "SUMMARY:");
    add_escaped(summary, name, name_length);
    put_folded_line(out, summary.data, summary.length);
    put_content(out, "TRANSP:TRANSPARENT");
    put_content(out, e.day_off ? "CATEGORIES:HOLIDAY" : "CATEGORIES:MARKED");
    put_content(out, "END:VEVENT");
}

// DTSTAMP must be a real date of four digits: a clock outside the range
// gives the nearest end of it.
Date stamp_date(const Date& today)
{
    if (today.year < first_year)
        return Date{first_year, 1, 1};
    if (today.year > last_year)
        return Date{last_year, 12, 31};
    return today;
}

}  // namespace

void put_folded_line(OutBuf& out, const char* line, size_t size)
{
    size_t room = fold_width;
    while (size > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xc0) == 0x80)
            --cut;
        put(out, line, cut);
        put(out, "\r\n ", 3);
        line += cut;
        size -= cut;
        room = fold_width - 1;  // after the blank that begins a continuation
    }
    put(out, line, size);
    put(out, "\r\n", 2);
}

void print_ics(OutBuf& out, const Holidays& holidays, const View& view, const Date& today, const char* version)
{
    char text[96];
    put_content(out, "BEGIN:VCALENDAR");
    put_content(out, "VERSION:2.0");
    std::snprintf(text, sizeof text, "PRODID:-//rovi//rovi %s//EN", version);
    put_content(out, text);
    put_content(out, "CALSCALE:GREGORIAN");
    char stamp[32] = "DTSTAMP:";
    std::memcpy(put_date(stamp + 8, stamp_date(today), '\0'), "T000000Z", 9);
    // Entries of one date are all shown or none, so those shown are all the
    // ones an entry is numbered among.
    KeyCounts counts;
    for (int16_t& slot : counts.first)
        slot = 0;
    for (int i = 0; i < holidays.table.count; ++i) {
        if (is_shown(holidays.table.entries[i], view))
            put_event(out, holidays.table.entries[i], count_entry(counts, holidays.table, i), stamp);
    }
    put_content(out, "END:VCALENDAR");
}
