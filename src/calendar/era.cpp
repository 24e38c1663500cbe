#include "calendar/era.h"

#include <algorithm>
#include <cstring>

#include "calendar/kanshi.h"
#include "text/bytes.h"

namespace {

constexpr char first_year_word[] = "\x8c\xb3\x94\x4e";  // 元年

// Up to its NUL; at most 8 bytes, as every piece of a label is.
char* put_text(char* p, const char* text)
{
    for (int i = 0; i < 8 && text[i] != '\0'; ++i)
        *p++ = text[i];
    return p;
}

// A number as %d writes it.
char* put_int(char* p, int value)
{
    char digits[12];
    int n = 0;
    unsigned v = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do
        digits[n++] = static_cast<char>('0' + v % 10);
    while ((v /= 10) != 0);
    if (value < 0)
        *p++ = '-';
    while (n > 0)
        *p++ = digits[--n];
    return p;
}

// Every era a year can be given in, in order, each built into the
// header's own.  An era year n is the year first_year + n - 1.  Each is in
// force in the header from the month of `first_key`, and for a date from
// `first_day`.
struct KnownEra {
    char letter;
    int first_key;
    int first_year;
    Date first_day;
    char name[5];  // Shift-JIS
    char utf8[7];
};

constexpr KnownEra known_eras[] = {
    // 明治, from before any month rovi shows
    {'m', -2147483647, year_of_western(1868), Date{year_of_western(1868), 10, 23}, "\x96\xbe\x8e\xa1", "明治"},
    {'t', month_key(12, 7), year_of_western(1912), Date{12, 7, 30}, "\x91\xe5\x90\xb3", "大正"},
    {'s', month_key(26, 12), year_of_western(1926), Date{26, 12, 25}, "\x8f\xba\x98\x61", "昭和"},
    {'h', month_key(89, 1), year_of_western(1989), Date{89, 1, 8}, "\x95\xbd\x90\xac", "平成"},
    {'r', month_key(119, 5), year_of_western(2019), Date{119, 5, 1}, "\x97\xdf\x98\x61", "令和"},
};
constexpr int builtin_count = 5;

bool is_two_double_byte_characters(const char* name, int length)
{
    if (length != 4)
        return false;
    for (int i = 0; i < 4; i += 2) {
        if (!is_sjis_lead(static_cast<unsigned char>(name[i])) ||
            !is_sjis_trail(static_cast<unsigned char>(name[i + 1])))
            return false;
    }
    return true;
}

}  // namespace

EraTable builtin_eras()
{
    // The month an era began belongs wholly to it.
    EraTable table{};
    for (int i = 0; i < builtin_count; ++i) {
        const KnownEra& k = known_eras[i];
        Era& era = table.eras[table.count++];
        era.first_key = k.first_key;
        era.first_year = k.first_year;
        std::memcpy(era.name, k.name, sizeof era.name);
    }
    return table;
}

size_t read_era(const char* text, bool letters, WrittenEra& era)
{
    constexpr size_t count = sizeof known_eras / sizeof known_eras[0];
    for (size_t i = 0; i < count; ++i) {
        const KnownEra& k = known_eras[i];
        size_t taken = 0;
        if (letters && fold_byte(text[0]) == k.letter)
            taken = 1;
        else if (starts_with(text, k.name, 4))
            taken = 4;
        else if (starts_with(text, k.utf8, 6))
            taken = 6;
        if (taken == 0)
            continue;
        era.first_year = k.first_year;
        era.first_day = day_number(k.first_day);
        era.last_day = i + 1 < count ? day_number(known_eras[i + 1].first_day) - 1 : day_number(last_year, 12, 31);
        return taken;
    }
    return 0;
}

bool era_year_offset(char letter, int& offset)
{
    for (const KnownEra& k : known_eras) {
        if (k.letter == letter) {
            offset = k.first_year - 1;
            return true;
        }
    }
    return false;
}

bool add_era(EraTable& table, int year, int month, const char* name, int name_length)
{
    const int key = month_key(year, month);
    // An era already held, as every table written before 令和 was built in
    // names it, changes nothing.
    for (int i = 0; i < table.count; ++i) {
        const Era& held = table.eras[i];
        if (held.first_key == key && name_length == 4 && starts_with(held.name, name, 4))
            return true;
    }
    if (table.count >= EraTable::capacity || key <= table.eras[table.count - 1].first_key)
        return false;
    if (!is_two_double_byte_characters(name, name_length))
        return false;
    Era& era = table.eras[table.count++];
    era.first_key = key;
    era.first_year = year;
    std::memcpy(era.name, name, 4);
    era.name[4] = '\0';
    return true;
}

void era_label(const EraTable& table, int year, int month, char (&label)[label_size])
{
    const int key = month_key(year, month);
    const Era* era = &table.eras[0];
    for (int i = 1; i < table.count && table.eras[i].first_key <= key; ++i)
        era = &table.eras[i];

    const int n = year - era->first_year + 1;
    // The spacing differs by the width of the era year so that every label
    // comes out 20 bytes wide: "2026  (令和8)   丙午".  Formatting goes
    // through a roomier buffer so that no era year, however wide, can reach
    // past the caller's 29 bytes.  By hand, since snprintf would cost more
    // than the rest of a calendar's header.
    char text[64];
    char* p = put_int(text, western_year(year));
    p = put_text(p, n == 1 || n > 99 ? " (" : "  (");
    p = put_text(p, era->name);
    p = n == 1 ? put_text(p, first_year_word) : put_int(p, n);
    p = put_text(p, n == 1 ? ") " : n <= 9 ? ")   " : ")  ");
    p = put_text(p, kanshi_name(year_kanshi(year)));
    const size_t length = std::min(static_cast<size_t>(p - text), sizeof label - 1);
    std::memcpy(label, text, length);
    label[length] = '\0';
}
