// UTF-8 as rovi takes it from a table: shortest forms only, no surrogates,
// nothing above U+10FFFF.
#pragma once

#include <cstddef>
#include <cstring>

// What a lead byte 0xC0-0xFF begins: the length of its sequence (0: none)
// and the range of the byte after it, which keeps out overlong forms,
// surrogates and code points above U+10FFFF.  Every later byte is 0x80-0xBF.
struct Utf8Lead {
    unsigned char length;
    unsigned char low;
    unsigned char high;
};

namespace utf8_detail {

struct LeadRange {
    unsigned char first;
    unsigned char last;
    Utf8Lead lead;
};

inline constexpr LeadRange lead_ranges[] = {
    {0xc2, 0xdf, {2, 0x80, 0xbf}},
    {0xe0, 0xe0, {3, 0xa0, 0xbf}},  // U+0800 and up
    {0xe1, 0xec, {3, 0x80, 0xbf}},
    {0xed, 0xed, {3, 0x80, 0x9f}},  // below the surrogates
    {0xee, 0xef, {3, 0x80, 0xbf}},
    {0xf0, 0xf0, {4, 0x90, 0xbf}},  // U+10000 and up
    {0xf1, 0xf3, {4, 0x80, 0xbf}},
    {0xf4, 0xf4, {4, 0x80, 0x8f}},  // up to U+10FFFF
};

struct LeadTable {
    Utf8Lead of[64];  // by lead byte - 0xC0
};

constexpr LeadTable make_lead_table()
{
    LeadTable t{};
    for (const LeadRange& r : lead_ranges) {
        for (unsigned b = r.first; b <= r.last; ++b)
            t.of[b - 0xc0] = r.lead;
    }
    return t;
}

}  // namespace utf8_detail

inline constexpr utf8_detail::LeadTable utf8_leads = utf8_detail::make_lead_table();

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
