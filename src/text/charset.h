// The character set of what rovi writes: Shift-JIS as always, or UTF-8 for
// the terminals of today.
#pragma once

#include <cstddef>

#include "text/stream.h"

enum class Charset { shift_jis, utf8, unknown };

// ROVI_CHARSET: "sjis", "shift_jis" or "cp932" ask for Shift-JIS, "utf-8"
// or "utf8" for UTF-8, in any case; anything else is unknown.
Charset charset_named(const char* value);

// Whether a locale name (LC_ALL, LC_CTYPE or LANG) names the UTF-8 code
// set: "C.UTF-8", "ja_JP.utf8@x", or the code set alone, in any case.
bool locale_is_utf8(const char* locale);

// The output character set: ROVI_CHARSET when set and not empty (an unknown
// value is named on `err` and Shift-JIS kept), else UTF-8 when the locale
// (the first of LC_ALL, LC_CTYPE and LANG that is set and not empty) names
// UTF-8, else Shift-JIS.  Where the output goes makes no difference.
Charset output_charset(const char* rovi_charset, const char* locale, ErrorStream& err);

// A conversion of Shift-JIS text to UTF-8, opened once for all the text it
// converts, since opening one costs the C library far more than converting
// a line.  A byte that is no Shift-JIS character becomes "?", so the
// columns stay as they were.
struct Utf8Converter {
    void* handle;  // the iconv descriptor
};

// False when the C library has no such conversion.
bool open_utf8_converter(Utf8Converter& c);
void close_utf8_converter(Utf8Converter& c);

// Converts from `from` as much as fits in `capacity` bytes at `to`, moving
// `from` and `size` past what it took; returns the bytes written.  A
// character never stands half written.
size_t convert_to_utf8(Utf8Converter& c, const char*& from, size_t& size, char* to, size_t capacity);

// A writer that takes Shift-JIS text and hands it on to `to` as UTF-8,
// converted a piece at a time through `piece`.  Writing fails with EILSEQ
// when the converter is not available.
struct Utf8Writer {
    Writer to;
    char piece[16 * 1024];
};

Writer utf8_writer(Utf8Writer& w);
