// Where the holiday table is, and reading it from its file.
#pragma once

#include <climits>
#include <cstddef>

#include "holidays/reader.h"

// The places a table may be, as the command line and the environment give
// them, in the order they are tried.
// A table directory as given: from -p it is lower-cased with the rest of
// its argument, from ROVI it is taken as it is.
struct TableDir {
    const char* text = "";
    size_t length = 0;
    bool folded = false;
};

struct TablePlaces {
    // From -p, else from ROVI.  When either was given (even empty) the table
    // is DIR/rovitab and nothing else: an empty directory means ".".
    bool dir_given = false;
    TableDir dir;
    // Otherwise ./rovitab, then the user's own table, then the system's.
    const char* config_home = nullptr;  // XDG_CONFIG_HOME
    const char* home = nullptr;         // HOME
    const char* system_dir = nullptr;   // DATADIR/rovi, fixed when rovi is built
};

struct TableSettings {
    TablePlaces places;
};

// How loading the table went: `ok` when a table was read whole or there was
// none, `unreadable` when one exists but could not be opened or read (and
// was reported), so that a mode whose answer rests on the table can say
// the answer may be wrong.
enum class TableStatus { ok, unreadable };

// A table file is read up to this many bytes; at most 100 entries can be
// kept, and no real table comes near it.
constexpr size_t table_byte_limit = 16 * 1024 * 1024;

// A path lives on the stack, and only one at a time: no buffer of more than
// 4 KiB may.
constexpr size_t table_path_capacity = PATH_MAX;
static_assert(table_path_capacity <= 4096);

// Builds DIR/rovitab into `path`: the directory ("." when empty), "/" unless
// the directory ends in ":", then "rovitab".  A folded directory is
// lower-cased as it is copied.  False when the path does not fit.
bool table_path(const TableDir& dir, char* path, size_t capacity);

// Opens a table file for reading.  Only a regular file is a table: a FIFO,
// a device or a socket would block or never end, so the path is looked at
// before it is opened and nothing else is ever opened.  Returns the
// descriptor, or -1 with `error` 0 when nothing there is a table (no such
// file, no regular file), or -1 with the errno of a table that exists but
// cannot be opened.
int open_table(const char* path, int& error);

// "rovi: PATH: REASON" for a table that cannot be opened or read, the path
// shown as printable ASCII and cut to fit an 80-column line.
void report_unreadable_table(TableDiagnostics& d, const char* path, int error);

// Opens the first table found in `places`, writing its path into `path`;
// -1 when none opens.  A table that cannot be opened is reported on `d`
// and sets `status` to unreadable, and the next place, if any, is tried.
int open_first_table(const TablePlaces& places, char (&path)[table_path_capacity], TableDiagnostics& d,
                     TableStatus& status);

// Whether a table would be found, and its path; reports as the lookup does.
bool find_table(const TablePlaces& places, char (&path)[table_path_capacity], TableDiagnostics& d,
                TableStatus& status);

// Finds and reads the run's table for the months of `window` into `out`.  No
// table leaves the table empty and says nothing.  The table is read as UTF-8
// when the whole of it is UTF-8 and it starts with a byte-order mark or holds
// a byte above 0x7F; otherwise as Shift-JIS, whatever rovi writes.
TableStatus load_holiday_table(const TableSettings& settings, const MonthWindow& window, TableDiagnostics& d,
                               ReadBuffer& buffer, Holidays& out);
