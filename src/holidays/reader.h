// The holiday table file's text: its lines, directives and entries.
#pragma once

#include <cstddef>

#include "calendar/era.h"
#include "holidays/table.h"
#include "text/stream.h"

// Everything reading the table fills in.  The table and colours are reset by
// `begin_table`; the eras keep what they hold.
struct TableContext {
    const MonthWindow& window;
    HolidayTable& table;
    ColourSettings& colours;
    EraTable& eras;
    ErrorStream& err;
    // Set while reading text converted from UTF-8: the converter leaves the
    // byte 0xFF, which Shift-JIS never uses, where a character had no
    // Shift-JIS form.
    bool marks_bad_characters = false;
    bool japan_added = false;  // a table adds Japan's days off once
};

// A source of table bytes: fills `buffer` with up to `capacity` bytes and
// returns how many it gave, 0 at the end (or on a read error).
struct ByteSource {
    size_t (*fill)(void* context, char* buffer, size_t capacity);
    void* context;
};

// Empties the holiday table and restores the default colours.
void begin_table(TableContext& ctx);

// Reads table text to its end, the 0x1A byte or the 100th entry.  CR bytes
// are dropped; lines are taken in pieces of at most 255 bytes, each numbered
// as a line of its own.  Returns the number the next line would have.
long long read_table(TableContext& ctx, ByteSource source);

// The same, from bytes in memory.
long long read_table_bytes(TableContext& ctx, const char* data, size_t size);

// "rovitab, line N : MESSAGE." on standard error.
void report_table_error(TableContext& ctx, long long line, const char* message);
