#include "text/charset.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <initializer_list>

#include "text/bytes.h"

namespace {

bool is_utf8_name(const char* name, size_t length)
{
    for (const char* word : {"utf-8", "utf8"}) {
        if (length == std::strlen(word) && starts_folded(name, word, length))
            return true;
    }
    return false;
}

}  // namespace

Charset charset_named(const char* value)
{
    for (const char* name : {"sjis", "shift_jis", "cp932"}) {
        if (equals_folded(value, name))
            return Charset::shift_jis;
    }
    if (is_utf8_name(value, std::strlen(value)))
        return Charset::utf8;
    return Charset::unknown;
}

bool locale_is_utf8(const char* locale)
{
    // language_territory.codeset@modifier, each part but the code set optional
    const char* codeset = locale;
    for (const char* p = locale; *p != '\0'; ++p) {
        if (*p == '.') {
            codeset = p + 1;
            break;
        }
    }
    size_t length = 0;
    while (codeset[length] != '\0' && codeset[length] != '@')
        ++length;
    return is_utf8_name(codeset, length);
}

namespace {

int write_utf8(void* context, const char* data, size_t size)
{
    auto& w = *static_cast<Utf8Writer*>(context);
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return EILSEQ;
    char* from = const_cast<char*>(data);
    size_t from_left = size;
    char* to = w.piece;
    size_t to_left = sizeof w.piece;
    int error = 0;
    while (from_left > 0 && error == 0) {
        if (iconv(cd, &from, &from_left, &to, &to_left) != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG || to_left == 0) {
            // The piece is full: hand it on and go on converting into it.
            error = w.to.write(w.to.context, w.piece, sizeof w.piece - to_left);
            to = w.piece;
            to_left = sizeof w.piece;
            continue;
        }
        // Not a Shift-JIS character (or cut off at the end): one byte
        // becomes "?" and conversion goes on after it.
        *to++ = '?';
        --to_left;
        ++from;
        --from_left;
    }
    iconv_close(cd);
    if (error == 0 && to_left < sizeof w.piece)
        error = w.to.write(w.to.context, w.piece, sizeof w.piece - to_left);
    return error;
}

}  // namespace

Writer utf8_writer(Utf8Writer& w) { return Writer{write_utf8, &w}; }

bool utf8_of_sjis(const char* from, size_t size, char* to, size_t capacity, size_t& length)
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    char* in = const_cast<char*>(from);
    char* out = to;
    size_t out_left = capacity;
    while (size > 0) {
        if (iconv(cd, &in, &size, &out, &out_left) != static_cast<size_t>(-1) || errno == E2BIG || out_left == 0)
            break;
        *out++ = '?';
        --out_left;
        ++in;
        --size;
    }
    iconv_close(cd);
    length = capacity - out_left;
    return true;
}
