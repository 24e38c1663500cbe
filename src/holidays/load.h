// The run's table: found once, read into memory once, and then read for the
// months of each view that asks, as often as a run asks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calendar/days.h"
#include "holidays/lookup.h"
#include "holidays/reader.h"
#include "holidays/table.h"

// A table file is read up to this many bytes, which no real table comes
// near.
constexpr size_t table_byte_limit = 16 * 1024 * 1024;

// How reading the tables went: `ok` when every table was read whole or
// there was none, `unreadable` when one exists but could not be opened or
// read (and was reported), so that a mode whose answer rests on the table
// gives none; `no_memory` when there was no memory for a table's text.
enum class TableStatus { ok, unreadable, no_memory };

// Memory allocated for one table, as large as the table calls for.
struct TableBytes {
    char* data = nullptr;
    size_t size = 0;
};

// One table of the run, read once into memory allocated for it: the file's
// bytes, and when it is UTF-8 their conversion, which is then its text.
struct TableFile {
    TableText text;    // what it says, in `bytes` or `converted`
    bool cut = false;  // the file went on past table_byte_limit
    TableBytes bytes;
    TableBytes converted;
};

struct RunTables {
    TableLookup lookup;  // where they are; the paths of lookup.found
    TableFile files[2];  // the text of each, in the order they are read
    TableStatus status = TableStatus::ok;
};

// Finds the run's tables and reads each into memory of its own: a table
// is read as UTF-8 when the whole of it is UTF-8 and it starts with a
// byte-order mark or holds a byte above 0x7F; otherwise as Shift-JIS,
// whatever rovi writes.  A table that cannot be opened or read is reported
// on `d`; what could be read of it is kept.  release_run_tables gives the
// memory back.
void read_run_tables(const TablePlaces& places, TableDiagnostics& d, RunTables& tables);

// The same for tables the lookup has found and opened (find_tables),
// however they changed since: each is closed once read.
void read_found_tables(TableDiagnostics& d, RunTables& tables);

// Frees the tables' memory; their text is gone, their paths stay.
void release_run_tables(RunTables& tables);

// Makes the first `size` bytes at `bytes` (of a buffer with `text_padding`
// bytes to spare after them) the text of a table: cut at its first 0x1A
// byte, converted from UTF-8 into `converted` (as large) when it is UTF-8
// as above, a CR LF and a lone CR each made one LF.  `cut` says that the
// bytes were cut short of the file's end, so that a character cut there is
// no fault.
TableText table_text_of(char* bytes, size_t size, bool cut, char* converted);

// "rovitab, line N : not UTF-8, so the table is read as Shift-JIS." for a
// text read as Shift-JIS though most of it is UTF-8 (TableText).
void report_encoding(TableDiagnostics& d, const TableText& text);

// Reads the run's tables for the months of `window` into `out`, one after
// the other into the same holidays, each from the state every table starts
// in.  No table leaves the table empty and says nothing.  The count of bad
// lines not shown comes right after the diagnostics, once.
TableStatus load_holidays(const RunTables& tables, const MonthWindow& window, TableDiagnostics& d, Holidays& out);

// Reads the run's tables once for -b's walk: every day off they give, each
// filed in `walk` under the months it may fall in (table.h), `reading`
// holding what the tables set along the way.  Its diagnostics are those of
// any reading of the tables; `no_memory` when the entries found no room.
// end_walk gives their memory back.
TableStatus load_walk(const RunTables& tables, TableDiagnostics& d, Holidays& reading, WalkTable& walk);

// The days off of a month the walk reaches, as -q answers for its days.
// That a month held more entries than the walk takes in is said once.
struct TableDaysOff {
    WalkTable& walk;
    TableDiagnostics& diagnostics;
    YearMonth last{0, 0};  // the month asked last, and its days off
    uint32_t last_days_off = 0;
    bool told_left_out = false;
};

// For a DaysOff (calendar/business.h): `context` is a TableDaysOff.
uint32_t table_days_off(void* context, YearMonth month);
