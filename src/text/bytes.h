// Byte rules every part of rovi shares: case folding, blanks, numbers,
// Shift-JIS character bytes, and the bytes a terminal must never receive
// from text rovi only repeats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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

// Whether `text` begins with the `n` bytes of `prefix`.  `text` may be
// shorter: its terminating zero matches no byte of `prefix`.  A loop of
// its own, since a call of strncmp or memcmp would cost every run the
// dynamic linker's lookup of one more symbol.
constexpr bool starts_with(const char* text, const char* prefix, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (text[i] != prefix[i])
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

// Exactly `n` decimal digits at `p` as a number; false when any is no digit.
constexpr bool fixed_digits(const char* p, int n, int& value)
{
    value = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        value = value * 10 + (p[i] - '0');
    }
    return true;
}

// Shift-JIS by byte ranges: a single byte 0x20-0x7E or 0xA1-0xDF (the
// half-width kana), or a lead byte and its trail.
constexpr bool is_sjis_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc); }
constexpr bool is_sjis_trail(unsigned char c) { return c >= 0x40 && c <= 0xfc && c != 0x7f; }
constexpr bool is_sjis_single(unsigned char c) { return (c >= 0x20 && c <= 0x7e) || (c >= 0xa1 && c <= 0xdf); }

// A byte of a name that is no part of a Shift-JIS character would reach the
// terminal as a command (a control byte; 0x9B is CSI to some terminals) or
// as half a character that swallows what follows it.  Each such byte is
// shown as "?", which keeps every width.  A name may end in a lead byte
// whose trail was cut off at 16 bytes: that lead is shown as "?" too.
inline char* copy_shown(char* to, const char* from, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(from[i]);
        if (is_sjis_lead(c) && i + 1 < size && is_sjis_trail(static_cast<unsigned char>(from[i + 1]))) {
            to[i] = from[i];
            to[i + 1] = from[i + 1];
            ++i;
        } else {
            to[i] = is_sjis_single(c) ? from[i] : '?';
        }
    }
    return to + size;
}

// A byte of text rovi repeats from outside in its own messages (a value from
// the environment, a path): printable ASCII as it is, any other byte "?".
constexpr char shown_ascii(char c) { return c >= 0x20 && c <= 0x7e ? c : '?'; }

// Every line rovi writes of its own fits this many columns.
constexpr size_t line_width = 80;

// Copies `value`, text from outside, shown as printable ASCII, in at most
// `width` bytes (at least 3): a longer one is cut and ends with "...".
// Returns how many bytes it wrote.
inline size_t copy_fitted(char* to, const char* value, size_t width)
{
    const size_t size = std::strlen(value);
    const bool cut = size > width;
    const size_t kept = cut ? width - 3 : size;
    for (size_t i = 0; i < kept; ++i)
        to[i] = shown_ascii(value[i]);
    if (cut)
        std::memcpy(to + kept, "...", 3);
    return cut ? width : size;
}

// The columns a value has between BEFORE and AFTER in a line of
// `line_width` (a newline ending AFTER takes none), at least 3.
inline size_t room_between(const char* before, const char* after)
{
    const size_t after_length = std::strlen(after);
    const size_t fixed = std::strlen(before) + after_length - (after_length > 0 && after[after_length - 1] == '\n');
    return fixed + 3 < line_width ? line_width - fixed : 3;
}

// Formats BEFORE, VALUE and AFTER into `to`, which has room for a line and
// its newline: VALUE fitted into what is left of `line_width` columns.
// Returns the length.
inline size_t fit_line(char* to, const char* before, const char* value, const char* after)
{
    const size_t before_length = std::strlen(before);
    const size_t after_length = std::strlen(after);
    char* p = to;
    std::memcpy(p, before, before_length);
    p += before_length;
    p += copy_fitted(p, value, room_between(before, after));
    std::memcpy(p, after, after_length);
    return static_cast<size_t>(p + after_length - to);
}

// How many bytes at the start of `p` are ASCII (below 0x80).  Only a speed
// trick: tables are nearly all ASCII, and eight bytes are looked at a time.
inline size_t ascii_run(const unsigned char* p, size_t size)
{
    size_t i = 0;
    for (uint64_t word; i + 8 <= size; i += 8) {
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080u)
            break;
    }
    while (i < size && p[i] < 0x80)
        ++i;
    return i;
}
