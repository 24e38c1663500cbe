#include "holidays/scan.h"

#include "text/bytes.h"

namespace {

// The rules, a byte at a time: what the 16-byte scans below find faster,
// and finish with.
size_t plain_run_bytewise(const char* p, const char* limit)
{
    const char* const from = p;
    while (p < limit && static_cast<signed char>(*p) >= '$')
        ++p;
    return static_cast<size_t>(p - from);
}

const char* blanks_end_bytewise(const char* p, const char* limit)
{
    for (;;) {
        if (p < limit && is_blank(*p))
            ++p;
        else if (limit - p >= 2 && p[0] == '\x81' && p[1] == '\x40')
            p += 2;
        else
            return p;
    }
}

[[maybe_unused]] const char* text_end_bytewise(const char* p)
{
    while (*p != '\0' && *p != '\n' && *p != '#')
        ++p;
    return p;
}

}  // namespace

#if defined(__SSE2__)
#include <emmintrin.h>


const char* text_end(const char* p)
{
    const __m128i nul = _mm_setzero_si128();
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i hash = _mm_set1_epi8('#');
    for (;; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i ends =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, nul), _mm_cmpeq_epi8(v, newline)), _mm_cmpeq_epi8(v, hash));
        if (const int mask = _mm_movemask_epi8(ends))
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
}

const char* blanks_end(const char* p, const char* limit)
{
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lead = _mm_set1_epi8('\x81');
    const __m128i trail = _mm_set1_epi8('\x40');
    // Sixteen bytes and the one after them, all before `limit`: a byte is
    // in the run when it is a space or a tab, or a byte of a full-width
    // space.  Within a run no 0x81 0x40 starts anywhere but at a blank, so
    // the run is the bytes up to the first that is none of these.
    while (limit - p >= 17) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned one = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, tab))));
        if (one == 0xffffu) {
            p += 16;
            continue;
        }
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const unsigned wide = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(v, lead), _mm_cmpeq_epi8(next, trail))));
        const unsigned run = static_cast<unsigned>(__builtin_ctz(~(one | wide | wide << 1) | 0x10000u));
        if (run < 16)
            return p + run;
        p += (wide & 0x8000u) != 0 ? 17 : 16;  // a full-width space across the sixteenth byte
    }
    return blanks_end_bytewise(p, limit);
}

size_t plain_run(const char* p, const char* limit)
{
    const char* const from = p;
    const __m128i first_plain = _mm_set1_epi8('$');
    // Bytes above 0x7F are below "$" as signed bytes.
    while (limit - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const int other = _mm_movemask_epi8(_mm_cmplt_epi8(v, first_plain)))
            return static_cast<size_t>(p - from) + static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(other)));
        p += 16;
    }
    return static_cast<size_t>(p - from) + plain_run_bytewise(p, limit);
}

#else

size_t plain_run(const char* p, const char* limit) { return plain_run_bytewise(p, limit); }

const char* text_end(const char* p) { return text_end_bytewise(p); }

const char* blanks_end(const char* p, const char* limit) { return blanks_end_bytewise(p, limit); }

#endif
