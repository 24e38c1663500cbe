/*
 * Picks the output character set from a setting or else a locale name, and wraps a writer so that
 * Shift-JIS passed to it comes out as UTF-8. Both choices compare names through is_utf8_name, so
 * they accept the same spellings of UTF-8.
 */
#include "text/charset.h"

#include <cstring>
#include <initializer_list>

#include "text/bytes.h"
#include "text/cp932.h"

namespace {

bool is_utf8_name(const char* name, size_t length)
{
    for (const char* word : {"utf-8", "utf8"}) {
        // The length counts too, since the name may not end in a zero: of "utf8@x" only four bytes
        // are passed.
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
    // Without a dot the whole name is taken as the code set, so "UTF-8" alone matches.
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

// Piece after piece, each handed on as soon as it is full.
int write_utf8(void* context, const char* data, size_t size)
{
    auto& w = *static_cast<Utf8Writer*>(context);
    int error = 0;
    while (size > 0 && error == 0) {
        // Moves data and size past what it converted; a character that does not fit whole stays
        // for the next piece.
        const size_t n = sjis_to_utf8(data, size, w.piece, sizeof w.piece);
        error = w.to.write(w.to.context, w.piece, n);
    }
    return error;
}

}  // namespace

// The writer keeps a pointer to w, which must outlive it.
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
