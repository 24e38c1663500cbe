// Where the holiday table is: the places a table may be, looked at in turn.
#pragma once

#include <climits>
#include <cstddef>

#include "holidays/diagnostics.h"

// A table directory as -p or ROVI gives it.
struct TableDir {
    const char* text = "";
    size_t length = 0;
};

// The places a table may be, as the command line and the environment give
// them, in the order they are tried.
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

// A path lives on the stack, and only one at a time: no buffer of more than
// 4 KiB may.
constexpr size_t table_path_capacity = PATH_MAX;
static_assert(table_path_capacity <= 4096);

// Builds DIR/rovitab into `path`: the directory ("." when empty), "/" unless
// the directory ends in ":", then "rovitab".  False when the path does not
// fit.
bool table_path(const TableDir& dir, char* path, size_t capacity);

// What a place of the lookup holds: a table, open as `fd`, of `size` bytes
// when it was opened; nothing that is a table, for the reason `error` (an
// errno value: no such file, a path too long...) or none (0: there is
// something, but no regular file); or a table that exists but cannot be
// opened, for the reason `error`.
struct Opened {
    enum class What { none, table, unreadable } what = What::none;
    int fd = 0;
    int error = 0;
    long long size = 0;
};

// Opens a table file for reading.  Only a regular file on a file system
// that keeps files is a table: a FIFO, a device or a socket would block or
// never end, and a file of /proc or /sys is the kernel's, which reading
// may change.  The place is first opened as a path only, which opens no
// device and no FIFO, looked at, and only then opened for reading as the
// same file, so that nothing swapped in meanwhile is ever opened.
Opened open_table(const char* path);

// "rovi: PATH: REASON" for a table that cannot be opened or read, the path
// shown as printable ASCII and cut to fit an 80-column line.
void report_unreadable_table(TableDiagnostics& d, const char* path, int error);

// The same line for a place that holds nothing that is a table: the reason
// of `opened` (what = none), or "not a regular file".
void report_absent_table(TableDiagnostics& d, const char* path, const Opened& opened);

struct FoundTable {
    char path[table_path_capacity] = {};
    int fd = 0;
    long long size = 0;  // its size when it was opened
    bool open = false;   // fd is open on the table
};

// The run's tables as the lookup finds them: the one that -p, ROVI or
// ./rovitab names, or else the system's table and the user's own, both
// when both are there, in that order, so that the user's days come after
// Japan's as later lines of one table would.
struct TableLookup {
    FoundTable found[2];
    int count = 0;
    bool unreadable = false;  // a place held a table that could not be opened (reported)
    // -p or ROVI named the place: what is there when it holds no table,
    // and its path, in found[0].path.
    bool named = false;
    Opened named_place;
};

// Opens the tables found in `places`.  A table that cannot be opened is
// reported on `d` and the next place, if any, is tried.
void find_tables(const TablePlaces& places, TableDiagnostics& d, TableLookup& lookup);

// Closes a table that was found; its path stays.
void close_table(FoundTable& found);
