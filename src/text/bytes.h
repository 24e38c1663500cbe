// Byte rules every part of rovi shares: case folding, blanks, numbers,
// Shift-JIS character bytes, and the bytes a terminal must never receive
// from text rovi only repeats.
#pragma once

#include <cstddef>
#include <cstdint>

// Case folding touches the bytes of "A"-"Z" only, wherever they stand, even
// as the second byte of a Shift-JIS character.
constexpr char fold_byte(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Whether the first `n` bytes of `text`, folded, are the first `n` bytes of
// `word` (which is lower case).  `text` may be shorter: its terminating zero
// matches nothing.
constexpr bool starts_folded(const char* text, const char* word, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (fold_byte(text[i]) != word[i])
            return false;
    }
    return true;
}

// Whether `text`, folded, is exactly `word`.
constexpr bool equals_folded(const char* text, const char* word)
{
    size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (fold_byte(text[i]) != word[i])
            return false;
    }
    return text[i] == '\0';
}

// The digits at `p`, up to the first non-digit, as a 16-bit value that
// wraps around; the sum is kept unsigned, where wrapping is defined.
constexpr uint16_t read_digits(const char* p)
{
    uint16_t value = 0;
    for (unsigned digit; (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p)
        value = static_cast<uint16_t>(value * 10u + digit);
    return value;
}

// The number that starts at `p` with its sign or its first digit: an
// optional sign, then digits; no digits give 0.  Nearly every number has no
// sign, so its digits are taken first.
constexpr int16_t read_signed_digits(const char* p)
{
    if (static_cast<unsigned char>(*p) - unsigned{'0'} <= 9)
        return static_cast<int16_t>(read_digits(p));
    if (*p == '-')
        return static_cast<int16_t>(static_cast<uint16_t>(0u - read_digits(p + 1)));
    return static_cast<int16_t>(read_digits(*p == '+' ? p + 1 : p));
}

// Reads a decimal number the way every number in rovi is read: leading
// spaces and tabs skipped, then the sign and digits.  Table fields, which
// start with their first non-blank byte, are read with read_signed_digits.
constexpr int16_t read_number(const char* p)
{
    while (is_blank(*p))
        ++p;
    return read_signed_digits(p);
}

// The two bytes of a double-byte Shift-JIS character.
constexpr bool is_sjis_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc); }
constexpr bool is_sjis_trail(unsigned char c) { return c >= 0x40 && c <= 0xfc && c != 0x7f; }

// A control byte in text that rovi only repeats (a holiday's name, a value
// from the environment) would be a command to the terminal, not text: it is
// shown as "?", which keeps every width.  Shift-JIS text holds none of these
// bytes, not even as the second byte of a character.
constexpr bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }
constexpr char shown_byte(char c) { return is_control(c) ? '?' : c; }

// Copies `size` bytes as they may be shown; returns the end of the copy.
inline char* copy_shown(char* to, const char* from, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        to[i] = shown_byte(from[i]);
    return to + size;
}
