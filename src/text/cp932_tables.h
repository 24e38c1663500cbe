// The converter's tables (cp932_data.inc, which tools/mkcp932 writes from
// the system's own converter), and what the compiler works out from them:
// a character's UTF-8 bytes, and the UTF-8 form of Shift-JIS text fixed in
// rovi's source, so that such text need not be converted as rovi runs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cp932 {

#include "text/cp932_data.inc"

}  // namespace cp932

// A character's UTF-8 bytes, the first in the low byte, and their count in
// the top byte.
constexpr uint32_t utf8_encoded(uint32_t cp)
{
    if (cp < 0x80)
        return 1u << 24 | cp;
    if (cp < 0x800)
        return 2u << 24 | (0x80 | (cp & 0x3f)) << 8 | (0xc0 | cp >> 6);
    return 3u << 24 | (0x80 | (cp & 0x3f)) << 16 | (0x80 | (cp >> 6 & 0x3f)) << 8 | (0xe0 | cp >> 12);
}

// Converts `size` bytes of Shift-JIS at `from` to UTF-8 at `to`, which has
// room for three bytes for each of them, into exactly the bytes
// sjis_to_utf8 (text/cp932.h) writes; returns how many.  For text fixed
// in the source, converted by the compiler: a character at a time, where
// sjis_to_utf8 is quicker at run time.
constexpr size_t fixed_sjis_to_utf8(const char* from, size_t size, char* to)
{
    size_t written = 0;
    for (size_t i = 0; i < size;) {
        const auto b = static_cast<unsigned char>(from[i]);
        uint32_t c = b < 0x80 ? utf8_encoded(b) : 0;
        size_t taken = 1;
        if (c == 0 && i + 1 < size) {
            const unsigned trail = static_cast<unsigned char>(from[i + 1]) - cp932::cp932_first_trail;
            const uint16_t pair =
                trail < cp932::cp932_trail_count ? cp932::cp932_pairs[cp932::cp932_lead_row[b - 0x80]][trail] : 0;
            if (pair != 0) {
                c = utf8_encoded(pair);
                taken = 2;
            }
        }
        if (c == 0)
            c = utf8_encoded(cp932::cp932_single[b - 0x80] != 0 ? cp932::cp932_single[b - 0x80] : '?');
        for (uint32_t k = 0; k < c >> 24; ++k)
            to[written++] = static_cast<char>(c >> 8 * k);
        i += taken;
    }
    return written;
}
