/*
 * Matches a character set name against fixed lower-case spellings, and converts Shift-JIS to UTF-8
 * through iconv, stepping over rejected input a byte at a time.
 */
#include "output/charset.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <initializer_list>

#include "holidays/text.h"

namespace {

bool equals_folded(const char* value, const char* word)
{
    for (; *word != '\0'; ++value, ++word) {
        if (fold_byte(*value) != *word)
            return false;
    }
    // The loop ends with `word`, so a longer value such as "utf8x" is turned down here.
    return *value == '\0';
}

}  // namespace

Charset charset_from(const char* value)
{
    if (value == nullptr || *value == '\0')
        return Charset::shift_jis;
    for (const char* name : {"sjis", "shift_jis", "cp932"}) {
        if (equals_folded(value, name))
            return Charset::shift_jis;
    }
    for (const char* name : {"utf-8", "utf8"}) {
        if (equals_folded(value, name))
            return Charset::utf8;
    }
    return Charset::unknown;
}

size_t sjis_to_utf8(const char* in, size_t size, char* out, size_t capacity)
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return static_cast<size_t>(-1);
    char* from = const_cast<char*>(in);
    size_t from_left = size;
    char* to = out;
    size_t to_left = capacity;
    while (from_left > 0) {
        // Even on failure iconv moves the pointers and counts past what it converted, so `from`
        // stands at the rejected byte.
        if (iconv(cd, &from, &from_left, &to, &to_left) != static_cast<size_t>(-1))
            break;
        // A bad byte can turn up with the output exactly full; without the second test its "?"
        // would land past the end.
        if (errno == E2BIG || to_left == 0)
            break;
        // Not a Shift-JIS character (or cut off at the end): one byte
        // becomes "?" and conversion goes on after it.
        *to++ = '?';
        --to_left;
        ++from;
        --from_left;
    }
    iconv_close(cd);
    return capacity - to_left;
}
