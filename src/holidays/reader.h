// The holiday table file's text: its lines, directives and entries.
#pragma once

#include <cstddef>

#include "holidays/table.h"
#include "text/stream.h"

// Bytes the reader keeps readable after the end of its text, zero first, so
// that its quick road may look at whole blocks.
constexpr size_t text_padding = 64;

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

// What the reader is given: the months whose holidays it admits, and where
// its diagnostics go.
struct TableInput {
    TableWindow window;
    TableDiagnostics& diagnostics;
};

// A table's text, ready to read: in Shift-JIS, CR bytes dropped, cut at the
// first 0x1A byte, and followed by a zero and `text_padding` - 1 more
// readable bytes.  The reader only looks at it, so one text serves every
// reading of a run.
struct TableText {
    const char* data = "";
    size_t size = 0;
    // Converted from UTF-8: the byte 0xFF, which Shift-JIS never uses,
    // stands where a character had no Shift-JIS form.
    bool bad_marks = false;
};

// Empties the holidays for a reading of the run's tables: no entries, the
// default colours, the built-in eras, Japan's days not yet added.
void begin_holidays(Holidays& out);

// What each table starts from: the default colours.  What a table adds to
// the holidays stays for the tables after it.
void begin_table(Holidays& out);

// Reads table text to its end into `out`: every line is read and checked,
// however many entries the table holds.  Lines are
// taken in pieces of at most 255 bytes, each numbered as a line of its own.
// Returns the number the next line would have.
long long read_table(const TableInput& in, const TableText& text, Holidays& out);

// "rovitab, line N : MESSAGE." on standard error for a bad line, while fewer
// than `diagnostics_shown_max` have been; counted when it is not shown.
void report_table_error(TableDiagnostics& d, long long line, const char* message);

// The same form for what is said of the whole table, which the cap leaves
// alone.
void report_table_note(TableDiagnostics& d, long long line, const char* message);

// "rovitab: more than SHOWN holidays in the months shown; the rest are left
// out.", once, after the diagnostics; said whatever their muting, since
// what is left out changes the answer.
void report_left_out(TableDiagnostics& d, int shown);

// The same, when the months held more entries than `table` had room for.
void report_left_out(TableDiagnostics& d, const HolidayTable& table);

// "rovitab: N more bad lines not shown." when the cap held any back; once,
// at the end of the run.
void report_unshown_lines(TableDiagnostics& d);

// One reading under way, shared by the reader's two roads through the text.
struct Reading {
    const TableInput& in;
    const TableText& text;
    Holidays& out;
    bool marking = false;      // after @mark, until @off: entries are marked days, not days off
};
