#include "text/charset.h"

#include <cstring>
#include <initializer_list>

#include "text/bytes.h"
#include "text/utf8.h"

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

const Charset* charset_named(const char* value)
{
    for (const char* name : {"sjis", "shift_jis", "cp932"}) {
        if (equals_folded(value, name))
            return &sjis_charset;
    }
    if (is_utf8_name(value, std::strlen(value)))
        return &utf8_charset;
    return nullptr;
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
int write_converted(void* context, const char* data, size_t size)
{
    auto& w = *static_cast<ConvertingWriter*>(context);
    int error = 0;
    while (size > 0 && error == 0) {
        const size_t n = w.convert(data, size, w.piece, sizeof w.piece);
        error = w.to.write(w.to.context, w.piece, n);
    }
    return error;
}

}  // namespace

Writer converting_writer(ConvertingWriter& w) { return Writer{write_converted, &w}; }

const Charset& output_charset(const char* rovi_charset, const char* locale, ErrorStream& err)
{
    if (rovi_charset != nullptr && *rovi_charset != '\0') {
        if (const Charset* charset = charset_named(rovi_charset))
            return *charset;
        err_put_line(err, "rovi: ROVI_CHARSET \"", rovi_charset, "\" is unknown; writing Shift-JIS\n");
        return sjis_charset;
    }
    // Terminal, pipe and file alike: what a UTF-8 locale reads is UTF-8.
    return locale_is_utf8(locale) ? utf8_charset : sjis_charset;
}

namespace charset_detail {

bool is_printable_sjis(const char* text, size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < size; ++i) {
        if (is_sjis_lead(p[i]) && i + 1 < size && is_sjis_trail(p[i + 1]))
            ++i;
        else if (!is_sjis_single(p[i]))
            return false;
    }
    return true;
}

// UTF-8 with no C0 or C1 control character and no DEL: a C1 character
// (U+0080-U+009F, C2 80-9F) is a command to some terminals.
bool is_printable_utf8(const char* text, size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < size; ++i) {
        if (p[i] < 0x20 || p[i] == 0x7f || (p[i] == 0xc2 && i + 1 < size && p[i + 1] < 0xa0))
            return false;
    }
    return is_utf8(text, size, false);
}

size_t sjis_columns(const char* p, size_t& bytes)
{
    bytes = is_sjis_lead(static_cast<unsigned char>(p[0])) ? 2 : 1;
    return bytes;
}

// A character of three or four bytes takes two columns, as CJK does, but
// for the half-width katakana (U+FF61-U+FF9F: EF BD A1 to EF BE 9F).
size_t utf8_columns(const char* p, size_t& bytes)
{
    const auto b = [p](int i) { return static_cast<unsigned char>(p[i]); };
    bytes = b(0) < 0x80 ? 1 : b(0) < 0xe0 ? 2 : b(0) < 0xf0 ? 3 : 4;
    const bool half_width = b(0) == 0xef && ((b(1) == 0xbd && b(2) >= 0xa1) || b(1) == 0xbe);
    return bytes < 3 || half_width ? 1 : 2;
}

}  // namespace charset_detail

size_t copy_fitted_in(char* to, const char* value, size_t width, const Charset& charset)
{
    const size_t size = std::strlen(value);
    if (!charset.is_printable(value, size))
        return copy_fitted(to, value, width);
    size_t columns = 0, at = 0;
    for (size_t bytes; at < size; at += bytes) {
        columns += charset.columns_of(value + at, bytes);
        if (columns > width)
            break;
    }
    if (at >= size) {
        std::memcpy(to, value, size);
        return size;
    }
    // Cut: as many whole characters as leave room for "...".
    size_t kept = 0;
    columns = 0;
    for (size_t bytes, c; kept < size && (c = charset.columns_of(value + kept, bytes)) + columns + 3 <= width; kept += bytes)
        columns += c;
    std::memcpy(to, value, kept);
    std::memcpy(to + kept, "...", 3);
    return kept + 3;
}
