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

// Moves `p` past spaces and tabs and returns the length of the token that
// starts there: it ends at a space, a tab, a newline or the end of the text.
inline size_t next_token(const char*& p)
{
    while (is_blank(*p))
        ++p;
    size_t n = 0;
    while (p[n] != '\0' && p[n] != '\n' && !is_blank(p[n]))
        ++n;
    return n;
}
