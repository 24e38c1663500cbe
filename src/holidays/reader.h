// The holiday table file's text: its lines, directives and entries.
#pragma once

#include <cstddef>

#include "holidays/diagnostics.h"
#include "holidays/table.h"

// Bytes the reader keeps readable after the end of its text, zero first, so
// that its quick road may look at whole blocks.
constexpr size_t text_padding = 64;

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
    const char* data = nullptr;
    size_t size = 0;
    // Converted from UTF-8: the byte 0xFF, which Shift-JIS never uses,
    // stands where a character had no Shift-JIS form.
    bool bad_marks = false;
    bool ended = false;  // a 0x1A byte ended it, so nothing after it was lost
    // Read as Shift-JIS though most of its lines beyond ASCII are UTF-8:
    // the first line that is not (as the reader numbers lines), else 0.
    long long not_utf8_line = 0;
};

// Empties the holidays for a reading of the run's tables: no entries, the
// default colours, the built-in eras, Japan's days not yet added.
void begin_holidays(Holidays& out);

// What each table starts from: the default colours.  What a table adds to
// the holidays stays for the tables after it.
void begin_table(Holidays& out);

// The number the reader gives the line that starts at `offset` of `text`:
// one more than the pieces of at most `piece_max` bytes before it.
constexpr size_t piece_max = 255;
long long line_number_at(const TableText& text, size_t offset);

// Reads table text to its end into `out`: every line is read and checked,
// however many entries the table holds.  Lines are
// taken in pieces of at most 255 bytes, each numbered as a line of its own.
// Returns the number the next line would have.
long long read_table(const TableInput& in, const TableText& text, Holidays& out);

// One reading under way, shared by the reader's two roads through the text.
struct Reading {
    const TableInput& in;
    const TableText& text;
    Holidays& out;
    bool marking = false;      // after @mark, until @off: entries are marked days, not days off
};
