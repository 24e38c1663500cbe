// The holiday table file's text: its lines, directives and entries.
#pragma once

#include <cstddef>

#include "holidays/table.h"
#include "text/stream.h"

// Bytes the reader keeps readable after the end of its text, zero first, so
// that its quick road may look at whole blocks.
constexpr size_t text_padding = 64;

// Room for a table's text on its way in.  It is large, so the caller owns it
// and it stays off the stack.
struct ReadBuffer {
    static constexpr size_t capacity = 64 * 1024;
    char text[capacity + text_padding];  // the text being read, after its CR bytes are dropped
    char raw[16 * 1024];                 // bytes as read, before conversion from UTF-8
};

// The table's diagnostics over a whole run.  A long table of nonsense
// would bury the screen, so only the first `diagnostics_shown_max` bad lines
// are named and the rest counted for one line at the end.  A mode may load
// the table more than once; a load whose lines were already reported is
// `muted`, so that each diagnostic is written once a run.
constexpr int diagnostics_shown_max = 100;

struct TableDiagnostics {
    ErrorStream& err;
    int shown = 0;          // bad-line diagnostics written
    long long unshown = 0;  // bad lines past the cap, not named
    bool muted = false;
};

// What the reader is given.
struct TableInput {
    TableWindow window;
    TableDiagnostics& diagnostics;
    ReadBuffer& buffer;
    // The text was converted from UTF-8: the converter leaves the byte 0xFF,
    // which Shift-JIS never uses, where a character had no Shift-JIS form.
    bool from_utf8 = false;
};

// A source of table bytes: fills `buffer` with up to `capacity` bytes and
// returns how many it gave, 0 at the end (or on a read error).
struct ByteSource {
    size_t (*fill)(void* context, char* buffer, size_t capacity);
    void* context;
};

// Empties the holiday table and restores the default colours; the eras keep
// what they hold.
void begin_table(Holidays& out);

// Reads table text to its end, the 0x1A byte or the 100th entry, into `out`.
// CR bytes are dropped; lines are taken in pieces of at most 255 bytes, each
// numbered as a line of its own.  Returns the number the next line would
// have.
long long read_table(const TableInput& in, ByteSource source, Holidays& out);

// The same, from bytes in memory.
long long read_table_bytes(const TableInput& in, const char* data, size_t size, Holidays& out);

// "rovitab, line N : MESSAGE." on standard error for a bad line, while fewer
// than `diagnostics_shown_max` have been; counted when it is not shown.
void report_table_error(TableDiagnostics& d, long long line, const char* message);

// The same form for what is said of the whole table, which the cap leaves
// alone.
void report_table_note(TableDiagnostics& d, long long line, const char* message);

// "rovitab: N more bad lines not shown." when the cap held any back; once,
// at the end of the run.
void report_unshown_lines(TableDiagnostics& d);

// One reading under way, shared by the reader's two roads through the text.
struct Reading {
    const TableInput& in;
    Holidays& out;
    bool japan_added = false;  // a table adds Japan's days off once
    bool marking = false;      // after @mark, until @off: entries are marked days, not days off
};
