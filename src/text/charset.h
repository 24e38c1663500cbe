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

// A writer that takes Shift-JIS text and hands it on to `to` as UTF-8
// (sjis_to_utf8 in text/cp932.h), converted a piece at a time through
// `piece`.
struct Utf8Writer {
    Writer to;
    char piece[16 * 1024];
};

Writer utf8_writer(Utf8Writer& w);
