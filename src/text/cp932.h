// Shift-JIS (code page 932) to UTF-8 and back, through tables compiled into
// rovi (cp932_data.inc, which tools/mkcp932 writes from the system's own
// converter), so that converting costs no converter to load.
#pragma once

#include <cstddef>

// Converts from `from` as much as fits in `capacity` bytes at `to`, moving
// `from` and `size` past what it took; returns the bytes written, which
// never end inside a character (a capacity of 3 always takes one).  A byte
// that begins no character (a byte Shift-JIS does not use, a lead byte whose
// trail is missing or is no trail of it) becomes "?", so that the columns
// stay as they were, and conversion goes on at the byte after it.  Seven
// characters are written as JIS X 0208 gives them in Unicode, as a Linux or
// macOS user types them (0x8160 is U+301C WAVE DASH, not U+FF5E; ¬ is
// U+00AC at 0x81CA, 0xEEF9 and 0xFA54 alike); the rest as the system's
// CP932 converter gives them.  Bytes at `to` past those returned, within
// `capacity`, may have been written over.
size_t sjis_to_utf8(const char*& from, size_t& size, char* to, size_t capacity);

// Converts UTF-8 text (which is_utf8 in text/utf8.h has taken) to
// Shift-JIS at `to`, which has room for `size` bytes and may be `from`
// itself: Shift-JIS never takes more bytes.  Returns the bytes written.  A
// character with no Shift-JIS form becomes the byte 0xFF, which Shift-JIS
// never uses, so that a reader can tell it; a character cut off at the end
// is dropped.  Either form of the seven characters above is taken; the tag
// characters U+E0000-U+E007F are dropped, as the system's converter drops
// them.  Any other input still gives no more bytes than it has.
size_t utf8_to_sjis(const char* from, size_t size, char* to);

// What checked_utf8_to_sjis returns for text that is no UTF-8.
constexpr size_t not_utf8 = static_cast<size_t>(-1);

// Checks that `from` is UTF-8, as is_utf8 (text/utf8.h) does with
// `may_end_cut`, and converts it to Shift-JIS at `to` as utf8_to_sjis
// does, in one pass: the bytes written, or `not_utf8`, when what is at `to`
// is scratch.  `to` lies apart from `from` (so that a text found to be no
// UTF-8 halfway is still there to read as Shift-JIS) and has room for
// `size` bytes.  Only speed: the same as is_utf8 and then utf8_to_sjis, in
// a loop made for the ASCII and three-byte kanji of table lines.
size_t checked_utf8_to_sjis(const char* from, size_t size, bool may_end_cut, char* to);
