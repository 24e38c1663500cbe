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

bool open_utf8_converter(Utf8Converter& c)
{
    const iconv_t cd = iconv_open("UTF-8", "CP932");
    c.handle = cd;
    return cd != reinterpret_cast<iconv_t>(-1);
}

void close_utf8_converter(Utf8Converter& c) { iconv_close(static_cast<iconv_t>(c.handle)); }

size_t convert_to_utf8(Utf8Converter& c, const char*& from, size_t& size, char* to, size_t capacity)
{
    char* in = const_cast<char*>(from);
    char* out = to;
    size_t out_left = capacity;
    while (size > 0) {
        if (iconv(static_cast<iconv_t>(c.handle), &in, &size, &out, &out_left) != static_cast<size_t>(-1) ||
            errno == E2BIG || out_left == 0)
            break;
        // Not a Shift-JIS character (or cut off at the end): one byte
        // becomes "?" and conversion goes on after it.
        *out++ = '?';
        --out_left;
        ++in;
        --size;
    }
    from = in;
    return capacity - out_left;
}

namespace {

// Piece after piece, each handed on as soon as it is full.
int write_utf8(void* context, const char* data, size_t size)
{
    auto& w = *static_cast<Utf8Writer*>(context);
    Utf8Converter c;
    if (!open_utf8_converter(c))
        return EILSEQ;
    int error = 0;
    while (size > 0 && error == 0) {
        const size_t n = convert_to_utf8(c, data, size, w.piece, sizeof w.piece);
        error = w.to.write(w.to.context, w.piece, n);
    }
    close_utf8_converter(c);
    return error;
}

}  // namespace

Writer utf8_writer(Utf8Writer& w) { return Writer{write_utf8, &w}; }

Charset output_charset(const char* rovi_charset, const char* locale, ErrorStream& err)
{
    if (rovi_charset != nullptr && *rovi_charset != '\0') {
        const Charset charset = charset_named(rovi_charset);
        if (charset != Charset::unknown)
            return charset;
        err_put_line(err, "rovi: ROVI_CHARSET \"", rovi_charset, "\" is unknown; writing Shift-JIS\n");
        return Charset::shift_jis;
    }
    // Terminal, pipe and file alike: what a UTF-8 locale reads is UTF-8.
    return locale_is_utf8(locale) ? Charset::utf8 : Charset::shift_jis;
}
