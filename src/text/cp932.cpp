#include "text/cp932.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/cp932_tables.h"
#include "text/utf8.h"

namespace {

using namespace cp932;
using Byte = unsigned char;

// The tables as the converters use them, made from the generated ones when
// rovi is compiled: each character's UTF-8 bytes as utf8_encoded gives
// them, 0 for no character.
constexpr size_t row_count = std::size(cp932_pairs);

// The pairs row after row, each lead byte's row found by its offset, which
// is row 0 (no character at all) for a byte that leads none; then one
// lookup finds a pair or tells that there is none.
struct ToUtf8 {
    uint32_t single[128];      // each byte 0x80-0xFF alone, "?" for none
    uint16_t row_offset[128];  // each byte 0x80-0xFF as a lead
    uint32_t pairs[row_count * cp932_trail_count];
};

constexpr ToUtf8 make_to_utf8()
{
    ToUtf8 t{};
    for (size_t b = 0; b < 128; ++b) {
        t.single[b] = utf8_encoded(cp932_single[b] != 0 ? cp932_single[b] : '?');
        t.row_offset[b] = static_cast<uint16_t>(cp932_lead_row[b] * cp932_trail_count);
    }
    for (size_t r = 0; r < row_count; ++r) {
        for (size_t i = 0; i < cp932_trail_count; ++i)
            t.pairs[r * cp932_trail_count + i] = cp932_pairs[r][i] != 0 ? utf8_encoded(cp932_pairs[r][i]) : 0;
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

// Each code is kept with its bytes in the order they are written, the
// first in the low byte: above 0xFF for two bytes, since a trail byte is
// at least 0x40.
constexpr uint16_t written_order(uint16_t code)
{
    return code > 0xff ? static_cast<uint16_t>((code & 0xff) << 8 | code >> 8) : code;
}

struct FromUnicode {
    uint8_t page_of[256];  // by code point / 256
    uint16_t pages[pages_used.count][256];
};

static_assert(pages_used.count <= 256);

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
    for_each_character(
        [&t](uint16_t cp, uint16_t code) { t.pages[t.page_of[cp >> 8]][cp & 0xff] = written_order(code); });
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

// All four bytes of an encoded character at `out`, its first byte first;
// those past its length are scratch.
inline void put_word(char* out, uint32_t c)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &c, 4);
    } else {
        for (int k = 0; k < 4; ++k)
            out[k] = static_cast<char>(c >> 8 * k);
    }
}

// ASCII runs and pairs, the bulk of any text, while each step can read
// and write eight bytes unchecked: a step writes at most three bytes for
// every two it reads, so that bounding the input bounds the output too.
// An ASCII run is taken eight bytes at a time (the whole word stored, the
// ASCII bytes at its start kept), a pair with one lookup.  Stops before
// anything else.
inline void convert_run(const Byte*& in, const Byte* end, char*& out, const char* out_end)
{
    const auto in_left = static_cast<size_t>(end - in);
    const auto room = static_cast<size_t>(out_end - out);
    if (in_left < 8 || room < 8)
        return;
    const size_t steps_room = (room - 8) / 3 * 2;
    const Byte* const limit = in + (in_left - 8 < steps_room ? in_left - 8 : steps_room);
    while (in < limit) {
        const Byte b = *in;
        if (b < 0x80) {
            uint64_t word;
            std::memcpy(&word, in, 8);
            std::memcpy(out, &word, 8);
            const size_t n = ascii_prefix(word);
            in += n;
            out += n;
            continue;
        }
        const size_t trail = in[1] - size_t{cp932_first_trail};
        if (trail >= cp932_trail_count)
            return;
        const uint32_t c = to_utf8.pairs[to_utf8.row_offset[size_t{b} - 0x80] + trail];
        if (c == 0)
            return;
        put_word(out, c);
        out += c >> 24;
        in += 2;
    }
}

// The character at `in`: an ASCII byte, a pair where the next byte is a
// trail of this lead, else the byte alone, "?" for no character.  False
// when it does not fit.
inline bool convert_one(const Byte*& in, const Byte* end, char*& out, const char* out_end)
{
    const auto room = static_cast<size_t>(out_end - out);
    if (*in < 0x80) {
        if (room == 0)
            return false;
        *out++ = static_cast<char>(*in++);
        return true;
    }
    const size_t b = *in - 0x80u;
    uint32_t c = 0;
    if (end - in >= 2) {
        const unsigned trail = in[1] - cp932_first_trail;
        if (trail < cp932_trail_count)
            c = to_utf8.pairs[to_utf8.row_offset[b] + trail];
    }
    size_t taken = 2;
    if (c == 0) {
        c = to_utf8.single[b];
        taken = 1;
    }
    const size_t length = c >> 24;
    if (room >= 4) {
        put_word(out, c);
    } else if (length <= room) {
        for (size_t k = 0; k < length; ++k)
            out[k] = static_cast<char>(c >> 8 * k);
    } else {
        return false;
    }
    out += length;
    in += taken;
    return true;
}

}  // namespace

size_t sjis_to_utf8(const char*& from, size_t& size, char* to, size_t capacity)
{
    const auto* in = reinterpret_cast<const Byte*>(from);
    const auto* const end = in + size;
    char* out = to;
    const char* const out_end = to + capacity;
    for (;;) {
        convert_run(in, end, out, out_end);
        if (in == end || !convert_one(in, end, out, out_end))
            break;
    }
    size -= static_cast<size_t>(reinterpret_cast<const char*>(in) - from);
    from = reinterpret_cast<const char*>(in);
    return static_cast<size_t>(out - to);
}

namespace {

inline uint16_t code_of(uint32_t cp) { return from_unicode.pages[from_unicode.page_of[cp >> 8]][cp & 0xff]; }

// The code of a character read from at least two bytes of UTF-8, as
// kept in from_unicode.  Both bytes are stored either way, the second
// scratch for a one-byte code: it lands on what has been read already.
inline void put_code(char*& out, uint16_t kept)
{
    out[0] = static_cast<char>(kept);
    out[1] = static_cast<char>(kept >> 8);
    out += kept > 0xff ? 2 : 1;
}

}  // namespace

size_t utf8_to_sjis(const char* from, size_t size, char* to)
{
    const auto* in = reinterpret_cast<const Byte*>(from);
    const auto* const end = in + size;
    char* out = to;
    while (in < end) {
        const Byte lead = *in;
        const auto left = static_cast<size_t>(end - in);
        if (lead < 0x80) {
            // Eight ASCII bytes at a time.  Only a word that is ASCII
            // throughout is stored, since in place the rest of it would land
            // on bytes not yet read.
            uint64_t word;
            if (left >= 8 && (std::memcpy(&word, in, 8), (word & high_bits) == 0)) {
                std::memcpy(out, &word, 8);
                in += 8;
                out += 8;
            } else {
                *out++ = static_cast<char>(lead);
                ++in;
            }
        } else if (lead < 0xe0) {
            if (left < 2)
                break;
            put_code(out, code_of((lead & 0x1fu) << 6 | (in[1] & 0x3fu)));
            in += 2;
        } else if (lead < 0xf0) {
            if (left < 3)
                break;
            put_code(out, code_of((lead & 0x0fu) << 12 | (in[1] & 0x3fu) << 6 | (in[2] & 0x3fu)));
            in += 3;
        } else {
            // Beyond the BMP, where nothing has a Shift-JIS form.
            if (left < 4)
                break;
            const uint32_t cp = (lead & 0x07u) << 18 | (in[1] & 0x3fu) << 12 | (in[2] & 0x3fu) << 6 | (in[3] & 0x3fu);
            if (cp < cp932_dropped_first || cp > cp932_dropped_last)
                *out++ = static_cast<char>(no_form);
            in += 4;
        }
    }
    return static_cast<size_t>(out - to);
}

namespace {

// The code point of a whole sequence of `length` bytes, which have been
// checked.
inline uint32_t code_point(const Byte* in, unsigned length)
{
    if (length == 2)
        return (in[0] & 0x1fu) << 6 | (in[1] & 0x3fu);
    if (length == 3)
        return (in[0] & 0x0fu) << 12 | (in[1] & 0x3fu) << 6 | (in[2] & 0x3fu);
    return (in[0] & 0x07u) << 18 | (in[1] & 0x3fu) << 12 | (in[2] & 0x3fu) << 6 | (in[3] & 0x3fu);
}

// The code point of a three-byte character in the low three bytes of `w`,
// the first lowest (as read from memory on a little-endian machine), or 0
// when they hold none: a lead 0xE0-0xEF, two bytes 0x80-0xBF, and no
// overlong form (below U+0800) or surrogate (U+D800-U+DFFF), which show in
// the lead's four bits with the top bit of the second byte's six.
inline uint32_t three_byte_code_point(uint32_t w)
{
    if ((w & 0xc0c0f0u) != 0x8080e0u)
        return 0;
    const uint32_t top = w & 0x200fu;
    if (top == 0 || top == 0x200du)
        return 0;
    return (w & 0x0fu) << 12 | (w & 0x3f00u) >> 2 | (w & 0x3f0000u) >> 16;
}

// The character at `in`, of `left` bytes, checked as is_utf8 checks it and
// converted as utf8_to_sjis converts it: false when it is none.  One cut
// off at the end is dropped, `in` then moving to the end, when the text may
// end cut.
inline bool convert_checked(const Byte*& in, size_t left, bool may_end_cut, char*& out)
{
    const Byte lead = *in;
    if (lead < 0x80) {
        *out++ = static_cast<char>(lead);
        ++in;
        return true;
    }
    if (lead < 0xc0)
        return false;
    const Utf8Lead l = utf8_leads.of[lead - 0xc0];
    if (l.length == 0)
        return false;
    const size_t have = left < l.length ? left : l.length;
    if (have > 1 && (in[1] < l.low || in[1] > l.high))
        return false;
    for (size_t k = 2; k < have; ++k) {
        if ((in[k] & 0xc0) != 0x80)
            return false;
    }
    if (have < l.length) {
        in += have;
        return may_end_cut;
    }
    const uint32_t cp = code_point(in, l.length);
    if (l.length < 4)
        put_code(out, code_of(cp));
    else if (cp < cp932_dropped_first || cp > cp932_dropped_last)
        *out++ = static_cast<char>(no_form);
    in += l.length;
    return true;
}

// Six bytes of text already converted, by those bytes: a three-byte
// character and either another or three ASCII bytes.  The names of a table
// repeat from line to line (a holiday's name, year after year), and six
// bytes found here are neither checked nor converted again.  A key of 0
// stands for none, so that a slot starts empty.
struct SixByteCache {
    struct Slot {
        uint64_t key;
        uint64_t sjis;  // its bytes, as many as `size`
        uint32_t size;
    };
    Slot slots[128];
};

SixByteCache::Slot& slot_of(SixByteCache& cache, uint64_t key)
{
    return cache.slots[(key * 0x9e3779b97f4a7c15u) >> 57];
}

constexpr uint64_t low_six_bytes = 0xffff'ffff'ffffu;

// Stores the 16 bytes at `in` at `out` and returns how many of them, at
// least one, are ASCII before the first that is not.
inline size_t copy_ascii_run(const Byte* in, char* out)
{
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(v));
    return high == 0 ? 16 : static_cast<size_t>(std::countr_zero(high));
#else
    uint64_t word;
    std::memcpy(&word, in, 8);
    std::memcpy(out, &word, 8);
    return ascii_prefix(word);
#endif
}

// Only speed: the ASCII runs and three-byte characters (every kanji and
// kana) that make up nearly all of a table, taken while 16 bytes are left,
// on a little-endian machine; stops before anything else, which
// convert_checked takes.  An ASCII run is stored a word at a time and
// those of its bytes kept that are ASCII: Shift-JIS is never longer, so
// the word fits where the input's did.  A three-byte character is taken
// with the three bytes after it, through the cache, when they are another
// or ASCII.
void convert_common_run(const Byte*& in, const Byte* end, char*& out, SixByteCache& cache)
{
    if constexpr (std::endian::native == std::endian::little) {
        if (end - in < 16)
            return;
        const Byte* const limit = end - 16;
        while (in <= limit) {
            if (*in < 0x80) {
                const size_t n = copy_ascii_run(in, out);
                in += n;
                out += n;
                continue;
            }
            uint64_t word;
            std::memcpy(&word, in, 8);
            const uint64_t key = word & low_six_bytes;
            SixByteCache::Slot& slot = slot_of(cache, key);
            if (slot.key == key) {
                std::memcpy(out, &slot.sjis, 8);
                out += slot.size;
                in += 6;
                continue;
            }
            const uint32_t first = three_byte_code_point(static_cast<uint32_t>(word));
            if (first == 0)
                return;
            char* const start = out;
            put_code(out, code_of(first));
            in += 3;
            const uint32_t next = static_cast<uint32_t>(word >> 24) & 0xffffffu;
            if ((next & 0x808080u) == 0) {
                std::memcpy(out, &next, 4);
                out += 3;
            } else if (const uint32_t second = three_byte_code_point(next)) {
                put_code(out, code_of(second));
            } else {
                continue;
            }
            in += 3;
            std::memcpy(&slot.sjis, start, 8);
            slot.size = static_cast<uint32_t>(out - start);
            slot.key = key;
        }
    }
}

}  // namespace

size_t checked_utf8_to_sjis(const char* from, size_t size, bool may_end_cut, char* to)
{
    const auto* in = reinterpret_cast<const Byte*>(from);
    const auto* const end = in + size;
    char* out = to;
    // The cache is set up once the first character has been taken, so that
    // a text that is no UTF-8 from its first character on (a table in
    // Shift-JIS) costs nothing more.
    SixByteCache cache;
    bool cached = false;
    for (;;) {
        if (cached)
            convert_common_run(in, end, out, cache);
        if (in == end)
            break;
        if (!convert_checked(in, static_cast<size_t>(end - in), may_end_cut, out))
            return not_utf8;
        if (!cached) {
            for (SixByteCache::Slot& slot : cache.slots)
                slot.key = 0;
            cached = true;
        }
    }
    return static_cast<size_t>(out - to);
}
