// A quicker road through the plain lines that make up nearly all of a long
// table.  It only saves time: without it (read_plain_lines taking nothing)
// the reader reads every line itself, with the same result.
#pragma once

#include <cstddef>

#include "holidays/reader.h"
#include "holidays/table.h"

// Handles the lines at the start of `text` that are plain holiday entries:
// shorter than 64 bytes with their newline, and holding no byte up to "#"
// but blanks and that newline (so no comment, no directive, no control
// byte) and no byte 0x81 (which may begin a full-width blank).  Each counts as a line of its own in `line`.  Stops at the first
// other line.  Returns the bytes taken, 0 when
// the first line is not such a line.  The text ends with a NUL, followed by
// at least `text_padding` - 1 readable bytes.
size_t read_plain_lines(Reading& r, const char* text, long long& line);
