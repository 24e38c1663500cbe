// The character set of what rovi writes: Shift-JIS as always, or UTF-8 for
// the terminals of today.
#pragma once

#include <cstddef>

enum class Charset { shift_jis, utf8, unknown };

// ROVI_CHARSET: "sjis", "shift_jis" or "cp932" ask for Shift-JIS, "utf-8"
// or "utf8" for UTF-8, in any case; anything else is unknown.
Charset charset_named(const char* value);

// Whether a locale name (LC_ALL, LC_CTYPE or LANG) names the UTF-8 code
// set: "C.UTF-8", "ja_JP.utf8@x", or the code set alone, in any case.
bool locale_is_utf8(const char* locale);

// Converts formatted Shift-JIS output to UTF-8; returns the bytes written, or
// (size_t)-1 when the converter is not available.  A byte that is no
// Shift-JIS character becomes "?", so the columns stay as they were.  UTF-8
// takes at most three bytes for each Shift-JIS byte, so `capacity` of three
// times `size` always suffices; output is cut short rather than overrun.
size_t sjis_to_utf8(const char* in, size_t size, char* out, size_t capacity);
