// Formatting one line of output: plain stores through a pointer into a
// line buffer, which is then appended to the output in one piece.  Each
// helper takes the end of the line and returns it.
#pragma once

#include <cstddef>
#include <cstring>

#include "output/display.h"
#include "output/outbuf.h"

inline constexpr char esc = '\x1b';

// SGR modes of `put_attribute`.
inline constexpr int attr_colour = 1;
inline constexpr int attr_reverse = 2;
inline constexpr int attr_blink = 3;

// One line of output is formatted in `Line::data` with plain stores through
// a local pointer, then appended to the calendar in one piece.  The widest
// line, a grid row with every cell coloured, takes under 300 bytes; the
// rest of `room` lets a fixed-size store of blanks run past what it means to
// write.  Each helper takes the end of the line and returns it.
struct Line {
    static constexpr size_t room = 512;
    char data[room];
};

inline char* put_line(OutBuf& out, Line& l, char* end)
{
    put(out, l.data, static_cast<size_t>(end - l.data));
    return l.data;
}

// Only speed, for the lists of a line a day: a line formatted where it
// stays, at the end of the output itself when that has room for a line,
// and so never copied; else in `spare`, and then dropped as put() drops
// what does not fit, with the output marked overflowed.
inline char* begin_line(OutBuf& out, Line& spare)
{
    return OutBuf::capacity - out.length >= Line::room ? out.data + out.length : spare.data;
}

// Keeps what begin_line's line holds up to `end`, and begins the next.
inline char* keep_line(OutBuf& out, Line& spare, char* end)
{
    if (end >= spare.data && end <= spare.data + Line::room)
        out.overflow = true;
    else
        out.length = static_cast<size_t>(end - out.data);
    return begin_line(out, spare);
}

inline char* put_text(char* p, const char* bytes, size_t size)
{
    std::memcpy(p, bytes, size);
    return p + size;
}

inline char* put_spaces(char* p, int count)
{
    static constexpr char blanks[32] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (; count > 0; count -= 32) {
        std::memcpy(p, blanks, sizeof blanks);
        p += count < 32 ? count : 32;
    }
    return p;
}

// 0-99 as two characters, the tens a `pad` below 10: "%2d" with a blank,
// "%02d" with "0".
struct DigitPairs {
    char of[100][2];
};

constexpr DigitPairs make_digit_pairs(char pad)
{
    DigitPairs t{};
    for (int v = 0; v < 100; ++v) {
        t.of[v][0] = v < 10 ? pad : static_cast<char>('0' + v / 10);
        t.of[v][1] = static_cast<char>('0' + v % 10);
    }
    return t;
}

// "%2d", the only numbers a block shows.
inline constexpr DigitPairs two_digits = make_digit_pairs(' ');

inline char* put_number(char* p, int value)
{
    std::memcpy(p, two_digits.of[value], 2);
    return p + 2;
}

// One select-graphic-rendition sequence; nothing in plain mode.
inline char* put_attribute(char* p, const Display& d, int mode, int colour)
{
    if (d.plain)
        return p;
    *p++ = esc;
    *p++ = '[';
    if (colour != 0) {
        *p++ = '3';
        *p++ = static_cast<char>('0' + colour);
    }
    if (mode != attr_colour) {
        if (colour != 0)
            *p++ = ';';
        *p++ = mode == attr_reverse ? '7' : '5';
    }
    *p++ = 'm';
    return p;
}

inline constexpr DigitPairs digit_pairs = make_digit_pairs('0');

// 0-99 as two digits, zero-padded.
inline char* put_two_digits(char* p, int value)
{
    std::memcpy(p, digit_pairs.of[value], 2);
    return p + 2;
}

// 0-99 without leading zeros.
inline char* put_small_number(char* p, int value)
{
    if (value >= 10)
        return put_two_digits(p, value);
    *p = static_cast<char>('0' + value);
    return p + 1;
}

// `width` decimal digits of `value`, which is not negative, zero-padded;
// formatted by hand, since a year of lines would spend more on snprintf
// than on everything else.
inline char* put_padded(char* p, int value, int width)
{
    for (int i = width - 1; i >= 0; --i, value /= 10)
        p[i] = static_cast<char>('0' + value % 10);
    return p + width;
}

// A date as YYYY-MM-DD, or as YYYYMMDD when the separator is '\0'.
inline char* put_date(char* p, const Date& d, char separator = '-')
{
    const int year = western_year(d.year);
    p = put_two_digits(put_two_digits(p, year / 100), year % 100);
    if (separator != '\0')
        *p++ = separator;
    p = put_two_digits(p, d.month);
    if (separator != '\0')
        *p++ = separator;
    return put_two_digits(p, d.day);
}

// 日 月 火 水 木 金 土, Sunday first.
inline constexpr char weekday_kanji[7][3] = {"\x93\xfa", "\x8c\x8e", "\x89\xce", "\x90\x85",
                                             "\x96\xd8", "\x8b\xe0", "\x93\x79"};
