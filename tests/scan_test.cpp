// The reader's scans 16 bytes at a time find what its rules for a byte
// find: where a line's text ends, where blanks end, how far plain ASCII runs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "holidays/scan.h"

namespace {

// The rules, a byte at a time.
const char* text_end_by_byte(const char* p)
{
    while (*p != '\0' && *p != '\n' && *p != '#')
        ++p;
    return p;
}

const char* blanks_end_by_byte(const char* p, const char* limit)
{
    for (;;) {
        if (p < limit && (*p == ' ' || *p == '\t'))
            p += 1;
        else if (limit - p >= 2 && p[0] == '\x81' && p[1] == '\x40')
            p += 2;
        else
            return p;
    }
}

size_t plain_run_by_byte(const char* p, const char* limit)
{
    size_t n = 0;
    while (p + n < limit && static_cast<unsigned char>(p[n]) >= '$' && static_cast<unsigned char>(p[n]) <= 0x7f)
        ++n;
    return n;
}

struct Draws {
    uint32_t state;
    int below(int n)
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
    }
};

// Bytes mostly of one kind at a time, so that runs of every length come up:
// blanks (full-width ones among them, whole and cut), plain ASCII, the bytes
// that end a text, and bytes above 0x7F.
std::string drawn_bytes(Draws& d, size_t size)
{
    static const std::vector<std::string> pieces[] = {
        {" ", "\t", "\x81\x40", "\x81"},
        {"x", "1", "$", "~", "\x7f", "@"},
        {"#", "\n", std::string(1, '\0'), "!", "\x01", "\x23"},
        {"\x81", "\x40", "\x88\x81", "\xfc", "\x80", "\xe0"},
    };
    std::string bytes;
    int kind = d.below(4);
    while (bytes.size() < size) {
        if (d.below(12) == 0)
            kind = d.below(4);
        const std::vector<std::string>& from = pieces[kind];
        bytes += from[static_cast<size_t>(d.below(static_cast<int>(from.size())))];
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace

TEST(Scan, SixteenBytesAtATimeFindWhatEachByteFinds)
{
    Draws draws{7};
    for (int round = 0; round < 3000; ++round) {
        const size_t size = static_cast<size_t>(draws.below(300));
        std::string bytes = drawn_bytes(draws, size);
        // Padding as the reader keeps after a text and a piece: a NUL, then
        // 15 readable bytes.
        std::string padded = bytes + std::string(16, '\0');
        const char* p = padded.data();
        for (size_t from = 0; from <= size; from += 1 + static_cast<size_t>(draws.below(5))) {
            SCOPED_TRACE("round " + std::to_string(round) + ", from " + std::to_string(from));
            EXPECT_EQ(text_end(p + from) - p, text_end_by_byte(p + from) - p);
            const size_t limit = from + static_cast<size_t>(draws.below(static_cast<int>(size - from) + 1));
            EXPECT_EQ(blanks_end(p + from, p + limit) - p, blanks_end_by_byte(p + from, p + limit) - p);
            EXPECT_EQ(past_blanks(p + from, p + limit) - p, blanks_end_by_byte(p + from, p + limit) - p);
            EXPECT_EQ(plain_run(p + from, p + limit), plain_run_by_byte(p + from, p + limit));
        }
    }
}

// Nothing at the limit or after it is looked at: a blank or plain byte
// there changes nothing.
TEST(Scan, NothingPastTheLimitCounts)
{
    for (size_t size = 0; size < 40; ++size) {
        const std::string blanks(size, ' ');
        const std::string plain(size, 'x');
        for (const char after : {' ', '\x40', 'x'}) {
            const std::string b = blanks + after + std::string(16, after);
            const std::string x = plain + after + std::string(16, after);
            EXPECT_EQ(blanks_end(b.data(), b.data() + size) - b.data(), static_cast<ptrdiff_t>(size));
            EXPECT_EQ(plain_run(x.data(), x.data() + size), size);
        }
        // A full-width space cut by the limit is no blank.
        const std::string wide = blanks + "\x81\x40" + std::string(16, ' ');
        EXPECT_EQ(blanks_end(wide.data(), wide.data() + size + 1) - wide.data(), static_cast<ptrdiff_t>(size));
        EXPECT_EQ(blanks_end(wide.data(), wide.data() + size + 2) - wide.data(), static_cast<ptrdiff_t>(size + 2));
    }
}
