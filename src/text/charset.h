// The character set of what rovi writes: Shift-JIS as always, or UTF-8 for
// the terminals of today.  Each says how text leaves in it, so that nothing
// else asks which one it is.
#pragma once

#include <cstddef>

#include "text/cp932.h"
#include "text/cp932_tables.h"
#include "text/stream.h"

// Converts as much of `from` as fits in `capacity` bytes at `to` (three at
// least), moving `from` and `size` past what it took; the bytes written.
using Conversion = size_t (*)(const char*& from, size_t& size, char* to, size_t capacity);

// Converts `size` bytes of text fixed in the source into `to`, which has
// room for three a byte, when rovi is compiled; the bytes written.
using FixedConversion = size_t (*)(const char* from, size_t size, char* to);

// Converts `size` bytes at `from` into `to`, which may be `from` itself, as
// the text never grows; the bytes written.
using ShrinkingConversion = size_t (*)(const char* from, size_t size, char* to);

struct Charset {
    const char* name;  // as --version names it
    // How text formatted in Shift-JIS leaves: converted piece by piece, or
    // as it is (nullptr); and the same done by the compiler.
    Conversion from_sjis;
    FixedConversion fixed_from_sjis;
    // How UTF-8 text leaves: converted where it stands, or as it is (nullptr).
    ShrinkingConversion from_utf8;
    // Whether text from outside (an argument) is this character set's and
    // holds no control character, so that a message may repeat it as typed.
    bool (*is_printable)(const char* text, size_t size);
    // The columns the character at `p` takes, and its bytes in `bytes`.
    size_t (*columns_of)(const char* p, size_t& bytes);
    int index;  // among `charsets`, for what is kept for each
};

namespace charset_detail {

constexpr size_t copy_fixed(const char* from, size_t size, char* to)
{
    for (size_t i = 0; i < size; ++i)
        to[i] = from[i];
    return size;
}

bool is_printable_sjis(const char* text, size_t size);
bool is_printable_utf8(const char* text, size_t size);
size_t sjis_columns(const char* p, size_t& bytes);
size_t utf8_columns(const char* p, size_t& bytes);

}  // namespace charset_detail

inline constexpr Charset sjis_charset{"Shift-JIS",
                                      nullptr,
                                      charset_detail::copy_fixed,
                                      utf8_to_sjis,
                                      charset_detail::is_printable_sjis,
                                      charset_detail::sjis_columns,
                                      0};
inline constexpr Charset utf8_charset{"UTF-8",
                                      sjis_to_utf8,
                                      fixed_sjis_to_utf8,
                                      nullptr,
                                      charset_detail::is_printable_utf8,
                                      charset_detail::utf8_columns,
                                      1};

inline constexpr const Charset* charsets[] = {&sjis_charset, &utf8_charset};
inline constexpr int charset_count = sizeof charsets / sizeof charsets[0];

// ROVI_CHARSET: "sjis", "shift_jis" or "cp932" ask for Shift-JIS, "utf-8"
// or "utf8" for UTF-8, in any case; nullptr for anything else.
const Charset* charset_named(const char* value);

// Whether a locale name (LC_ALL, LC_CTYPE or LANG) names the UTF-8 code
// set: "C.UTF-8", "ja_JP.utf8@x", or the code set alone, in any case.
bool locale_is_utf8(const char* locale);

// The output character set: ROVI_CHARSET when set and not empty (an unknown
// value is named on `err` and Shift-JIS kept), else UTF-8 when the locale
// (the first of LC_ALL, LC_CTYPE and LANG that is set and not empty) names
// UTF-8, else Shift-JIS.  Where the output goes makes no difference.
const Charset& output_charset(const char* rovi_charset, const char* locale, ErrorStream& err);

// Copies `value`, text from outside, as a message repeats it: as it was
// typed when it is printable text of `charset`, else as printable ASCII
// with "?" for any other byte (copy_fitted in text/bytes.h); in at most
// `width` columns (at least 3), a longer one cut at a character and ended
// with "...".  Returns the bytes written, at most 4 a column.
size_t copy_fitted_in(char* to, const char* value, size_t width, const Charset& charset);

// A writer that converts what it is given (`convert`) and hands it on to
// `to`, a piece at a time through `piece`.
struct ConvertingWriter {
    Writer to;
    Conversion convert = nullptr;
    char piece[16 * 1024] = {};
};

Writer converting_writer(ConvertingWriter& w);
