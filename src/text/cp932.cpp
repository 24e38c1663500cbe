#include "text/cp932.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

#include "text/cp932_data.inc"

// The tables as the converters use them, made from the generated ones when
// rovi is compiled.

// A character's UTF-8 bytes, the first in the low byte, and their count in
// the top byte; 0 for no character.
constexpr uint32_t utf8_encoded(uint32_t cp)
{
    if (cp < 0x80)
        return 1u << 24 | cp;
    if (cp < 0x800)
        return 2u << 24 | (0x80 | (cp & 0x3f)) << 8 | (0xc0 | cp >> 6);
    return 3u << 24 | (0x80 | (cp & 0x3f)) << 16 | (0x80 | (cp >> 6 & 0x3f)) << 8 | (0xe0 | cp >> 12);
}

constexpr size_t row_count = std::size(cp932_pairs);

struct ToUtf8 {
    uint32_t single[128];                           // each byte 0x80-0xFF alone, "?" for none
    uint32_t pairs[row_count][cp932_trail_count];  // as cp932_pairs
};

constexpr ToUtf8 make_to_utf8()
{
    ToUtf8 t{};
    for (size_t b = 0; b < 128; ++b)
        t.single[b] = utf8_encoded(cp932_single[b] != 0 ? cp932_single[b] : '?');
    for (size_t r = 0; r < row_count; ++r) {
        for (size_t i = 0; i < cp932_trail_count; ++i)
            t.pairs[r][i] = cp932_pairs[r][i] != 0 ? utf8_encoded(cp932_pairs[r][i]) : 0;
    }
    return t;
}

constexpr ToUtf8 to_utf8 = make_to_utf8();

// Unicode to Shift-JIS: the code of each code point of the BMP, by pages
// of 256 code points, page 0 standing for every page without one.  A code
// up to 0xFF is one byte; 0x00FF (the byte 0xFF) stands for none.
constexpr uint16_t no_form = 0x00ff;

// Calls `f(code_point, code)` for the characters of the generated tables,
// in order of their codes, and then for the exceptions.
template <typename F>
constexpr void for_each_character(F f)
{
    for (uint16_t c = 0; c < 0x80; ++c)
        f(c, c);
    for (uint16_t b = 0x80; b < 0x100; ++b) {
        if (cp932_single[b - 0x80] != 0)
            f(cp932_single[b - 0x80], b);
    }
    for (uint16_t b = 0x80; b < 0x100; ++b) {
        const unsigned row = cp932_lead_row[b - 0x80];
        for (unsigned i = 0; row != 0 && i < cp932_trail_count; ++i) {
            if (cp932_pairs[row][i] != 0)
                f(cp932_pairs[row][i], static_cast<uint16_t>(b << 8 | (cp932_first_trail + i)));
        }
    }
    for (const Cp932Exception& e : cp932_exceptions)
        f(e.code_point, e.code);
}

struct UsedPages {
    bool used[256] = {};
    size_t count = 1;  // with page 0
};

constexpr UsedPages used_pages()
{
    UsedPages u;
    for_each_character([&u](uint16_t cp, uint16_t) {
        u.count += !u.used[cp >> 8];
        u.used[cp >> 8] = true;
    });
    return u;
}

constexpr UsedPages pages_used = used_pages();

struct FromUnicode {
    uint8_t page_of[256];  // by code point / 256
    uint16_t pages[pages_used.count][256];
};

constexpr FromUnicode make_from_unicode()
{
    FromUnicode t{};
    uint8_t next = 1;
    for (size_t p = 0; p < 256; ++p)
        t.page_of[p] = pages_used.used[p] ? next++ : 0;
    for (auto& page : t.pages) {
        for (uint16_t& code : page)
            code = no_form;
    }
    // A later code overrides an earlier one for the same code point, and an
    // exception all of them, as the generator took them.
    for_each_character([&t](uint16_t cp, uint16_t code) { t.pages[t.page_of[cp >> 8]][cp & 0xff] = code; });
    return t;
}

constexpr FromUnicode from_unicode = make_from_unicode();

constexpr uint64_t high_bits = 0x8080808080808080u;

// How many of the eight bytes of `word` (as they stand in memory) come
// before the first with its high bit set.
inline size_t ascii_prefix(uint64_t word)
{
    const uint64_t high = word & high_bits;
    const int bit = std::endian::native == std::endian::little ? std::countr_zero(high) : std::countl_zero(high);
    return static_cast<size_t>(bit) / 8;
}

}  // namespace

size_t sjis_to_utf8(const char*& from, size_t& size, char* to, size_t capacity)
{
    const auto* in = reinterpret_cast<const unsigned char*>(from);
    const auto* const end = in + size;
    char* out = to;
    char* const out_end = to + capacity;
    while (in < end) {
        const unsigned char b = *in;
        if (b < 0x80) {
            // ASCII, eight bytes at a time where both sides have room: the
            // whole word is stored and the ASCII bytes at its start kept.
            if (end - in >= 8 && out_end - out >= 8) {
                uint64_t word;
                std::memcpy(&word, in, 8);
                std::memcpy(out, &word, 8);
                const size_t n = ascii_prefix(word);
                in += n;
                out += n;
                continue;
            }
            if (out == out_end)
                break;
            *out++ = static_cast<char>(b);
            ++in;
            continue;
        }
        // A pair where the next byte is a trail of this lead, else the byte
        // alone, "?" for no character.
        uint32_t c = to_utf8.single[b - 0x80];
        size_t taken = 1;
        if (end - in > 1) {
            const unsigned trail = in[1] - cp932_first_trail;
            if (trail < cp932_trail_count) {
                if (const uint32_t pair = to_utf8.pairs[cp932_lead_row[b - 0x80]][trail]) {
                    c = pair;
                    taken = 2;
                }
            }
        }
        const size_t length = c >> 24;
        const auto room = static_cast<size_t>(out_end - out);
        if (room >= 3) {
            out[0] = static_cast<char>(c);
            out[1] = static_cast<char>(c >> 8);
            out[2] = static_cast<char>(c >> 16);
        } else if (length <= room) {
            for (size_t k = 0; k < length; ++k)
                out[k] = static_cast<char>(c >> 8 * k);
        } else {
            break;
        }
        out += length;
        in += taken;
    }
    size -= static_cast<size_t>(reinterpret_cast<const char*>(in) - from);
    from = reinterpret_cast<const char*>(in);
    return static_cast<size_t>(out - to);
}

size_t utf8_to_sjis(const char* from, size_t size, char* to)
{
    const auto* in = reinterpret_cast<const unsigned char*>(from);
    const auto* const end = in + size;
    char* out = to;
    while (in < end) {
        const unsigned char lead = *in;
        if (lead < 0x80) {
            // Eight ASCII bytes at a time.  Only a word that is ASCII
            // throughout is stored, since in place the rest of it would land
            // on bytes not yet read.
            uint64_t word;
            if (end - in >= 8 && (std::memcpy(&word, in, 8), (word & high_bits) == 0)) {
                std::memcpy(out, &word, 8);
                in += 8;
                out += 8;
            } else {
                *out++ = static_cast<char>(lead);
                ++in;
            }
            continue;
        }
        const size_t length = lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        if (static_cast<size_t>(end - in) < length)
            break;
        uint32_t cp = lead & (0x7fu >> length);
        for (size_t k = 1; k < length; ++k)
            cp = cp << 6 | (in[k] & 0x3fu);
        in += length;
        if (cp < 0x10000) {
            const uint16_t code = from_unicode.pages[from_unicode.page_of[cp >> 8]][cp & 0xff];
            if (code > 0xff)
                *out++ = static_cast<char>(code >> 8);
            *out++ = static_cast<char>(code);
        } else if (cp < cp932_dropped_first || cp > cp932_dropped_last) {
            *out++ = static_cast<char>(no_form);
        }
    }
    return static_cast<size_t>(out - to);
}
