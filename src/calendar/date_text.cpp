#include "calendar/date_text.h"

#include <cstring>
#include <initializer_list>

#include "calendar/era.h"
#include "text/bytes.h"

namespace {

// A character a date may hold beside ASCII, in either encoding.
struct Symbol {
    char utf8[4];
    char sjis[3];
};

constexpr Symbol year_kanji{"年", "\x94\x4e"};
constexpr Symbol month_kanji{"月", "\x8c\x8e"};
constexpr Symbol day_kanji{"日", "\x93\xfa"};
constexpr Symbol first_year_kanji{"元", "\x8c\xb3"};  // an era's first year, as in 令和元年

// The full-width forms of the separators, as an input method types them.
struct Separator {
    char ascii;
    Symbol wide;
};

constexpr Separator separators[] = {
    {'-', {"－", "\x81\x7c"}},
    {'/', {"／", "\x81\x5e"}},
    {'.', {"．", "\x81\x44"}},
};

// The bytes `s` takes at `p`, 0 when it is not there.
size_t match(const char* p, const Symbol& s)
{
    for (const char* form : {s.utf8, s.sjis}) {
        const size_t n = std::strlen(form);
        if (starts_with(p, form, n))
            return n;
    }
    return 0;
}

// A digit at `p`, ASCII or full-width (U+FF10-U+FF19: EF BC 90-99 in UTF-8,
// 82 4F-58 in Shift-JIS): its bytes, 0 for none.
size_t digit(const char* p, int& value)
{
    const auto b = [p](int i) { return static_cast<unsigned char>(p[i]); };
    if (b(0) >= '0' && b(0) <= '9') {
        value = b(0) - '0';
        return 1;
    }
    if (b(0) == 0xef && b(1) == 0xbc && b(2) >= 0x90 && b(2) <= 0x99) {
        value = b(2) - 0x90;
        return 3;
    }
    if (b(0) == 0x82 && b(1) >= 0x4f && b(1) <= 0x58) {
        value = b(1) - 0x4f;
        return 2;
    }
    return 0;
}

struct Number {
    int digits = 0;
    int value = 0;
    size_t length = 0;
};

// Up to `most` digits at `p`.
Number number(const char* p, int most)
{
    Number n;
    int d;
    for (size_t taken; n.digits < most && (taken = digit(p + n.length, d)) != 0; ++n.digits) {
        n.value = n.value * 10 + d;
        n.length += taken;
    }
    return n;
}

// A separator at `p`, ASCII or full-width: which one (its ASCII form), and
// its bytes; 0 for none.
size_t separator(const char* p, char& which)
{
    for (const Separator& s : separators) {
        size_t n = *p == s.ascii ? 1 : match(p, s.wide);
        if (n != 0) {
            which = s.ascii;
            return n;
        }
    }
    return 0;
}

// The year a date or an argument begins with: four digits of a Western
// year, or an era and its year (one or two digits, or 元 before 年).
struct YearPart {
    bool read = false;
    int year = 0;  // counted from 1900
    bool in_era = false;
    WrittenEra era;
    size_t length = 0;
};

YearPart year_part(const char* p, bool era_letters)
{
    YearPart y;
    if (const size_t n = read_era(p, era_letters, y.era)) {
        const Number digits = number(p + n, 2);
        int era_year = digits.value;
        size_t length = n + digits.length;
        if (digits.digits == 0) {
            const size_t first = match(p + n, first_year_kanji);
            if (first == 0 || match(p + n + first, year_kanji) == 0)
                return y;
            era_year = 1;
            length += first;
        }
        y.read = true;
        y.in_era = true;
        y.year = y.era.first_year + era_year - 1;
        y.length = length;
        return y;
    }
    const Number digits = number(p, 4);
    if (digits.digits == 4) {
        y.read = true;
        y.year = year_of_western(digits.value);
        y.length = digits.length;
    }
    return y;
}

// A month of 1 or 2 digits, 1 to 12: its bytes, 0 for none.
size_t month_part(const char* p, int& month)
{
    const Number n = number(p, 2);
    if (n.digits == 0 || n.value < 1 || n.value > 12)
        return 0;
    month = n.value;
    return n.length;
}

// A day of 1 or 2 digits, 1 to 31, or with `end_of_month` "end" (any case),
// which reads as 0: its bytes, 0 for none.
size_t day_part(const char* p, bool end_of_month, int& day)
{
    if (end_of_month && starts_folded(p, "end", 3)) {
        day = 0;
        return 3;
    }
    const Number n = number(p, 2);
    if (n.digits == 0 || n.value < 1 || n.value > 31)
        return 0;
    day = n.value;
    return n.length;
}

// The month and day after a year: 5月6日, or -5-6 with the same separator
// twice.  Their bytes, 0 for none.
size_t month_and_day(const char* p, bool end_of_month, int& month, int& day)
{
    const char* start = p;
    if (const size_t y = match(p, year_kanji)) {
        p += y;
        const size_t m = month_part(p, month);
        if (m == 0)
            return 0;
        p += m;
        const size_t mk = match(p, month_kanji);
        if (mk == 0)
            return 0;
        p += mk;
        const size_t d = day_part(p, false, day);
        if (d == 0)
            return 0;
        p += d;
        const size_t dk = match(p, day_kanji);
        return dk == 0 ? 0 : static_cast<size_t>(p + dk - start);
    }
    char first, second;
    const size_t s1 = separator(p, first);
    const size_t m = s1 != 0 ? month_part(p + s1, month) : 0;
    if (m == 0)
        return 0;
    p += s1 + m;
    const size_t s2 = separator(p, second);
    if (s2 == 0 || second != first)
        return 0;
    p += s2;
    const size_t d = day_part(p, end_of_month, day);
    return d == 0 ? 0 : static_cast<size_t>(p + d - start);
}

}  // namespace

DateText read_date(const char* text, bool end_of_month)
{
    DateText t;
    int year, month, day;
    bool in_era = false;
    WrittenEra era;
    // 20260506: eight digits and no more.
    const Number compact = number(text, 8);
    int next_digit;
    if (compact.digits == 8 && digit(text + compact.length, next_digit) == 0) {
        year = year_of_western(compact.value / 10000);
        month = compact.value / 100 % 100;
        day = compact.value % 100;
        if (month < 1 || month > 12 || day < 1 || day > 31)
            return t;
        t.length = compact.length;
    } else {
        const YearPart y = year_part(text, true);
        if (!y.read)
            return t;
        const size_t rest = month_and_day(text + y.length, end_of_month, month, day);
        if (rest == 0)
            return t;
        year = y.year;
        in_era = y.in_era;
        era = y.era;
        t.length = y.length + rest;
    }
    if (!year_in_range(year))
        return t;
    if (day == 0)
        day = days_in_month(year, month);
    t.date = Date{static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day)};
    const int32_t n = day_number(t.date);
    const bool exists = is_real_date(year, month, day) && (!in_era || (n >= era.first_day && n <= era.last_day));
    t.form = exists ? DateForm::date : DateForm::no_such_date;
    return t;
}

YearMonthText read_year_month(const char* text)
{
    YearMonthText t;
    int month = 0;
    // A month alone, written as a date writes it: ５, 5月, ５月.
    int first_digit;
    const bool wide = digit(text, first_digit) > 1;
    const Number alone = number(text, 3);
    const size_t month_mark = alone.digits > 0 ? match(text + alone.length, month_kanji) : 0;
    if (alone.digits > 0 && alone.digits <= 2 && (wide || month_mark != 0)) {
        t.shaped = true;
        t.read = month_part(text, month) == alone.length && text[alone.length + month_mark] == '\0';
        t.month = static_cast<int16_t>(month);
        return t;
    }
    WrittenEra era;
    const bool era_name = read_era(text, false, era) != 0;
    const YearPart y = year_part(text, true);
    char which;
    const char* p = text + y.length;
    const bool marked = y.read && (separator(p, which) != 0 || match(p, year_kanji) != 0);
    t.shaped = wide || era_name || marked;
    if (!t.shaped || !y.read)
        return t;
    t.has_year = true;
    t.year = static_cast<int16_t>(y.year);
    if (const size_t k = match(p, year_kanji)) {
        p += k;
        if (*p != '\0') {
            const size_t m = month_part(p, month);
            const size_t mk = m != 0 ? match(p + m, month_kanji) : 0;
            if (mk == 0)
                return t;
            p += m + mk;
        }
    } else if (const size_t s = separator(p, which)) {
        const size_t m = month_part(p + s, month);
        if (m == 0)
            return t;
        p += s + m;
    }
    t.month = static_cast<int16_t>(month);
    t.read = *p == '\0';
    return t;
}
