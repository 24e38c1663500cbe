// TEMPORARY stand-in until the table converter lands.
#include "text/cp932.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

#include "text/bytes.h"

bool is_utf8(const char* text, size_t size, bool may_end_cut)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    int pending = 0;
    unsigned char low = 0x80, high = 0xbf;
    for (size_t i = 0; i < size; ++i) {
        if (pending == 0 && (i += ascii_run(p + i, size - i)) == size)
            break;
        const unsigned char b = p[i];
        if (pending > 0) {
            if (b < low || b > high)
                return false;
            low = 0x80;
            high = 0xbf;
            --pending;
        } else if (b >= 0xc2 && b <= 0xdf) {
            pending = 1;
        } else if (b >= 0xe0 && b <= 0xef) {
            pending = 2;
            low = b == 0xe0 ? 0xa0 : 0x80;
            high = b == 0xed ? 0x9f : 0xbf;
        } else if (b >= 0xf0 && b <= 0xf4) {
            pending = 3;
            low = b == 0xf0 ? 0x90 : 0x80;
            high = b == 0xf4 ? 0x8f : 0xbf;
        } else {
            return false;
        }
    }
    return pending == 0 || may_end_cut;
}

bool has_utf8_bom(const char* p, size_t size) { return size >= 3 && std::memcmp(p, "\xef\xbb\xbf", 3) == 0; }

size_t utf8_to_sjis(const char* from_text, size_t size, char* to_text)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    char* from = const_cast<char*>(from_text);
    // converting in place: iconv must not write over input it has not read,
    // so go through a small piece at a time
    char* to = to_text;
    while (size > 0) {
        char piece[64];
        char* out = piece;
        size_t out_left = sizeof piece;
        const size_t r = iconv(cd, &from, &size, &out, &out_left);
        const size_t n = sizeof piece - out_left;
        std::memmove(to, piece, n);
        to += n;
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        if (errno == EINVAL)
            break;  // cut at the end
        *to++ = '\xff';
        const unsigned char lead = static_cast<unsigned char>(*from);
        size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        if (length > size)
            length = size;
        from += length;
        size -= length;
    }
    iconv_close(cd);
    return static_cast<size_t>(to - to_text);
}
