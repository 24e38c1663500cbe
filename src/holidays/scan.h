// Only speed: where a line's text ends, where a run of blanks ends and
// how far a token runs on in plain ASCII, 16 bytes at a time where SSE2 is
// there, so that a long line costs little more than a short one a byte.  Each finds what the reader's rules for a
// byte find (reader.cpp: a NUL, a newline or a "#" ends the text of a line;
// a blank is a space, a tab or the full-width space 0x81 0x40), which
// tests/scan_test.cpp holds them to.
#pragma once

#include <cstddef>

// The first NUL, newline or "#" from `p`.  The text holds one, and 15
// readable bytes after it.
const char* text_end(const char* p);

// The first byte from `p` that begins no blank ending at `limit` or before,
// or `limit`.  Nothing at `limit` or after it is read.
const char* blanks_end(const char* p, const char* limit);

// The same, at once where `p` begins no blank, as most lines begin.
inline const char* past_blanks(const char* p, const char* limit)
{
    if (p < limit && *p != ' ' && *p != '\t' && *p != '\x81')
        return p;
    return blanks_end(p, limit);
}

// How many bytes from `p`, before `limit`, are ASCII from "$" to DEL: none
// ends a token (reader.cpp), and each is a character of its own.
size_t plain_run(const char* p, const char* limit);
