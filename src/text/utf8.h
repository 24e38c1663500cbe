// UTF-8 as rovi takes it from a table: shortest forms only, no surrogates,
// nothing above U+10FFFF.
#pragma once

#include <cstddef>
#include <cstring>

// Whether `text` is UTF-8.  With `may_end_cut`, its last character may be
// incomplete (a text cut off at a byte limit, or a piece of a longer text),
// though what there is of it must be right.
bool is_utf8(const char* text, size_t size, bool may_end_cut);


// The byte-order mark, U+FEFF, which is no part of the text it begins.
constexpr size_t byte_order_mark_size = 3;

inline bool starts_with_byte_order_mark(const char* text, size_t size)
{
    return size >= byte_order_mark_size && std::memcmp(text, "\xef\xbb\xbf", byte_order_mark_size) == 0;
}
