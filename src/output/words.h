// The fixed words of the lists that give a line a day (-k, -m, -j), as
// they are written in each output character set: converted by the
// compiler, so that a list written in UTF-8 costs what one in Shift-JIS
// does rather than a conversion of every line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "calendar/days.h"
#include "holidays/table.h"
#include "output/layout.h"
#include "output/line.h"
#include "text/charset.h"

// A word as it is written: its bytes, as many as `size` (the rest zero),
// and the columns it takes, which are its bytes in Shift-JIS.  The longest,
// a named day of four kanji, takes 12 bytes in UTF-8.
constexpr size_t word_max = 12;

struct Word {
    char text[word_max];
    uint8_t size;
    uint8_t columns;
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

// A list's words made for every output character set, by `make`.
template <class Words>
struct InEveryCharset {
    Words in[charset_count];

    const Words& operator[](const Charset& charset) const { return in[charset.index]; }
};

template <class Words>
constexpr InEveryCharset<Words> in_every_charset(Words (*make)(const Charset&))
{
    InEveryCharset<Words> all{};
    for (int i = 0; i < charset_count; ++i)
        all.in[i] = make(*charsets[i]);
    return all;
}

// A word is copied whole, its zeros past `size` scratch that the line's
// room takes.
inline char* put_word(char* p, const Word& word)
{
    std::memcpy(p, word.text, word_max);
    return p + word.size;
}

// Only speed, for a year of lines: every minute of a day as "HH:MM", and
// every age of the Moon in tenths of a day as " D.T" or "DD.T", looked up
// rather than divided out.
struct SkyNumbers {
    char time[1440][5];
    char age[300][4];
};

constexpr SkyNumbers make_sky_numbers()
{
    SkyNumbers n{};
    for (int m = 0; m < 1440; ++m) {
        const char text[5] = {static_cast<char>('0' + m / 600), static_cast<char>('0' + m / 60 % 10), ':',
                              static_cast<char>('0' + m % 60 / 10), static_cast<char>('0' + m % 10)};
        for (int i = 0; i < 5; ++i)
            n.time[m][i] = text[i];
    }
    for (int t = 0; t < 300; ++t) {
        n.age[t][0] = t >= 100 ? static_cast<char>('0' + t / 100) : ' ';
        n.age[t][1] = static_cast<char>('0' + t / 10 % 10);
        n.age[t][2] = '.';
        n.age[t][3] = static_cast<char>('0' + t % 10);
    }
    return n;
}

inline constexpr SkyNumbers sky_numbers = make_sky_numbers();

// "HH:MM" of minutes after midnight.
inline char* put_clock_time(char* p, int minutes)
{
    std::memcpy(p, sky_numbers.time[minutes], 5);
    return p + 5;
}

// The Moon's age, tenths of a day, as "D.T" right-aligned in 4 columns.
inline char* put_moon_age(char* p, int tenths)
{
    std::memcpy(p, sky_numbers.age[tenths], 4);
    return p + 4;
}

// "YYYY-MM-", the same on every line of a month.
struct MonthPrefix {
    char text[10];  // and room for the day, which each line writes over
};

inline MonthPrefix month_prefix(YearMonth month)
{
    MonthPrefix prefix;
    put_date(prefix.text, Date{static_cast<int16_t>(month.year), static_cast<int16_t>(month.month), 1});
    return prefix;
}

inline char* put_day_date(char* p, const MonthPrefix& month, int day)
{
    p = put_text(p, month.text, 8);
    return put_two_digits(p, day);
}

// The weekday `word` in its cell's colour, blinking when it is today; a
// day the grid shows without colour gets no sequence at all.
inline char* put_weekday(char* p, const Display& d, const Word& word, const Cell& c)
{
    const bool attributed = c.today || c.colour != 0;
    if (attributed)
        p = put_attribute(p, d, c.today ? attr_blink : attr_colour, c.colour);
    p = put_word(p, word);
    if (attributed)
        p = put_attribute(p, d, attr_colour, 0);
    return p;
}

// The entries of the months a list shows that fall on a day of them, by
// month and day and, within a day, in table order, gathered once for the
// whole list: where each day's begin (a month's 32 slots from its index x
// 32, day 0 holding none), and each entry at its day's place.
struct ListEntries {
    static constexpr int max_months = 12;
    uint16_t first_of[max_months * 32 + 1];
    uint16_t index[HolidayTable::capacity];
};

// The entries of one month of them, by day: day d's are index[first_of[d]]
// up to index[first_of[d + 1]].
struct DayEntries {
    const uint16_t* first_of;
    const uint16_t* index;
};

inline DayEntries month_entries(const ListEntries& l, int month_index)
{
    return DayEntries{l.first_of + month_index * 32, l.index};
}

// The slot of an entry among `months` months from `first`, -1 when it
// stands in none of them.  A day past its month's end (30 February) has a
// slot that no day of the month reads.
inline int list_slot(YearMonth first, int months, const HolidayEntry& e)
{
    const int m = (e.year - first.year) * 12 + e.month - first.month;
    if (m < 0 || m >= months || e.month < 1 || e.month > 12 || e.day < 1 || e.day > 31)
        return -1;
    return m * 32 + e.day;
}

inline void gather_list(const HolidayTable& table, YearMonth first, int months, ListEntries& l)
{
    const int slots = months * 32 + 1;
    uint16_t count[ListEntries::max_months * 32 + 1];
    std::memset(count, 0, sizeof count[0] * static_cast<size_t>(slots));
    for (int i = 0; i < table.count; ++i) {
        const int slot = list_slot(first, months, table.entries[i]);
        if (slot >= 0)
            ++count[slot];
    }
    uint16_t at = 0;
    for (int slot = 0; slot < slots; ++slot) {
        l.first_of[slot] = at;
        at = static_cast<uint16_t>(at + count[slot]);
        count[slot] = l.first_of[slot];
    }
    for (int i = 0; i < table.count; ++i) {
        const int slot = list_slot(first, months, table.entries[i]);
        if (slot >= 0)
            l.index[count[slot]++] = static_cast<uint16_t>(i);
    }
}
