#include "text/charset.h"

#include <cstring>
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
