// A quicker road through the plain lines that make up nearly all of a long
// table.  It only saves time: without it (read_plain_lines taking nothing)
// the reader reads every line itself, with the same result.
#pragma once

#include <cstddef>

#include "holidays/reader.h"
#include "holidays/table.h"

// Bytes the reader keeps readable after the end of its text, zero first.
constexpr size_t plain_lines_padding = 64;

// Handles the lines at the start of `text` that end with a newline within
// its first 64 bytes and hold no byte up to "#" but blanks and that newline
// (so no comment, no directive, no control byte), each a line of its own,
// counting them in `line`; stops at the first other line and once the table
// is full.  Returns the bytes taken, 0 when the first line is not such a
// line.  `text` is followed by `plain_lines_padding` readable bytes.
size_t read_plain_lines(TableContext& ctx, const KeyRange& window, const char* text, long long& line);
