// The holiday table file, rovitab: finding it, reading it and parsing its lines.
#pragma once

#include <cstddef>

#include "calendar/era.h"
#include "holidays/table.h"
#include "output/stream.h"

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
// as a line of its own.
void read_table(TableContext& ctx, ByteSource source);

// The same, from bytes in memory.
void read_table_bytes(TableContext& ctx, const char* data, size_t size);

// Builds the table's path: the directory ("." when empty), "/" unless the
// directory ends in ":", then "rovitab".  `fold` lower-cases the directory as
// it is copied.  False when the path does not fit in `capacity`.
bool table_path(const char* dir, size_t dir_length, bool fold, char* path, size_t capacity);

// Opens the file at `path`; returns -1 when there is nothing to read.
int open_table(const char* path);

// Where the run's table is and how to read it.
struct TableFile {
    const char* dir = "";
    size_t dir_length = 0;
    bool fold_dir = false;  // lower-case the directory as the path is built
    bool utf8 = false;      // read the file as UTF-8 when all of it is UTF-8
};

// Finds and reads the table file for the run.  A file that cannot be opened
// or read leaves the table empty and says nothing.
void load_holiday_table(TableContext& ctx, const TableFile& file);
