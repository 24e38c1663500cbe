// Byte-level text rules shared by the command line and the table reader.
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

// Reads a decimal number the way every number in rovi is read: leading
// spaces and tabs skipped, an optional sign, then digits up to the first
// non-digit.  No digits give 0.  The value is 16-bit and wraps around, so the
// sum is kept unsigned, where wrapping is defined, and converted at the end.
constexpr int16_t read_number(const char* p)
{
    while (is_blank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    uint16_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = static_cast<uint16_t>(value * 10u + static_cast<uint16_t>(*p - '0'));
    if (negative)
        value = static_cast<uint16_t>(0u - value);
    return static_cast<int16_t>(value);
}

// read_number for a token that starts with its first non-blank byte, as
// every token does: the usual plain digits without a second look.
constexpr int16_t token_number(const char* token)
{
    unsigned digit = static_cast<unsigned char>(*token) - unsigned{'0'};
    if (digit > 9)
        return read_number(token);
    uint16_t value = static_cast<uint16_t>(digit);
    while ((digit = static_cast<unsigned char>(*++token) - unsigned{'0'}) <= 9)
        value = static_cast<uint16_t>(value * 10u + digit);
    return static_cast<int16_t>(value);
}

// Byte classes of table text: blanks separate fields, and a NUL, a newline
// or a "#" ends the text of a line.  One table lookup a byte keeps the
// reader cheap on tables of thousands of lines.
enum : uint8_t { byte_blank = 1, byte_end = 2 };

struct ByteClasses {
    uint8_t of[256];
};

constexpr ByteClasses make_byte_classes()
{
    ByteClasses c{};
    c.of[static_cast<unsigned char>(' ')] = byte_blank;
    c.of[static_cast<unsigned char>('\t')] = byte_blank;
    c.of[0] = byte_end;
    c.of[static_cast<unsigned char>('\n')] = byte_end;
    c.of[static_cast<unsigned char>('#')] = byte_end;
    return c;
}

inline constexpr ByteClasses byte_classes = make_byte_classes();

constexpr uint8_t byte_class(char c) { return byte_classes.of[static_cast<unsigned char>(c)]; }

// Moves `p` past spaces and tabs and returns the length of the token that
// starts there: it ends at a space, a tab, or the end of the line's text (a
// newline, a "#" or a NUL byte).
inline size_t next_token(const char*& p)
{
    while (byte_class(*p) == byte_blank)
        ++p;
    size_t n = 0;
    while (byte_class(p[n]) == 0)
        ++n;
    return n;
}
