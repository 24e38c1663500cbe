#include "holidays/plain_lines.h"

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "holidays/entry.h"

#if defined(__SSE2__)

namespace {

// Lines, taken whole from the bits of two masks over 64 bytes of text: where
// they hold blanks, and where a line's text may end.  This way several
// short lines are classified at once, 16 bytes at a time.
struct BlockMasks {
    uint64_t blank;
    uint64_t end;  // every byte up to "#" that is not a blank (NUL, newline and "#" among them), and 0x81
};

BlockMasks classify(const char* p)
{
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i top = _mm_set1_epi8('#');
    const __m128i wide_blank_lead = _mm_set1_epi8('\x81');
    const __m128i zero = _mm_setzero_si128();
    uint64_t blank = 0;
    uint64_t low = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i blanks = _mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, tab));
        // 0x81 may begin a full-width space: such a line is the general road's.
        const __m128i lows =
            _mm_or_si128(_mm_cmpeq_epi8(_mm_subs_epu8(v, top), zero), _mm_cmpeq_epi8(v, wide_blank_lead));
        blank |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(blanks))) << (16 * i);
        low |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(lows))) << (16 * i);
    }
    return BlockMasks{blank, low & ~blank};
}

// Tokens of a line whose text ends at bit `limit` of the masks: a bit where
// each token begins.  Only a name needs its length, so a token's end is
// looked for only when asked.
struct MaskTokens {
    const char* text;
    uint64_t firsts;
    uint64_t stops;  // blanks, and the end of the text
    unsigned limit;
    unsigned last = 0;

    MaskTokens(const char* line, uint64_t text_bits, uint64_t blank, unsigned end)
        : text(line), firsts(text_bits & ~(text_bits << 1)), stops(blank | uint64_t{1} << end), limit(end)
    {
    }

    bool next(const char*& token)
    {
        if (firsts == 0) {
            token = text + limit;
            return false;
        }
        last = static_cast<unsigned>(__builtin_ctzll(firsts));
        firsts &= firsts - 1;
        token = text + last;
        return true;
    }
    size_t length() const { return static_cast<size_t>(__builtin_ctzll(stops >> last)); }
};

// The lines of one block of 64 bytes.
size_t read_block(Reading& r, const char* text, long long& line)
{
    const BlockMasks m = classify(text);
    uint64_t ends = m.end;
    uint64_t before = 0;  // a bit for every byte of the lines taken
    size_t taken = 0;
    while (ends != 0) {
        const unsigned limit = static_cast<unsigned>(__builtin_ctzll(ends));
        if (text[limit] != '\n')
            break;
        const uint64_t upto = (uint64_t{1} << limit) - 1;
        const uint64_t bits = ~m.blank & upto & ~before;
        if (bits != 0) {
            MaskTokens tokens(text, bits, m.blank, limit);
            const char* t;
            tokens.next(t);
            if (*t == '@')
                break;
            if (const char* message = holiday_entry(r, tokens, t))
                report_table_error(r.in.diagnostics, line + 1, message);
        }
        ++line;
        before = upto << 1 | 1;
        taken = limit + 1;
        ends &= ends - 1;
    }
    return taken;
}

}  // namespace

size_t read_plain_lines(Reading& r, const char* text, long long& line)
{
    // Block after block, each starting after the last line the one before
    // took; the text's end, a NUL, stops it.
    size_t taken = 0;
    while (const size_t n = read_block(r, text + taken, line))
        taken += n;
    return taken;
}

#else

size_t read_plain_lines(Reading&, const char*, long long&) { return 0; }

#endif
