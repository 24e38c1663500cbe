// The character set of what rovi writes: Shift-JIS as always, or UTF-8 for
// the terminals of today.
#pragma once

#include <cstddef>

enum class Charset { shift_jis, utf8, unknown };

// ROVI_CHARSET: unset, empty, "sjis", "shift_jis" or "cp932" keep Shift-JIS;
// "utf-8" or "utf8" ask for UTF-8; case does not matter.
Charset charset_from(const char* value);

// Converts formatted Shift-JIS output to UTF-8; returns the bytes written, or
// (size_t)-1 when the converter is not available.  A byte that is no
// Shift-JIS character becomes "?", so the columns stay as they were.  UTF-8
// takes at most three bytes for each Shift-JIS byte, so `capacity` of three
// times `size` always suffices; output is cut short rather than overrun.
size_t sjis_to_utf8(const char* in, size_t size, char* out, size_t capacity);
