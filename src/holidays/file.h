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
    bool utf8 = false;  // read the file as UTF-8 when all of it is UTF-8
};

// A table file is read up to this many bytes; at most 100 entries can be
// kept, and no real table comes near it.
constexpr size_t table_byte_limit = 16 * 1024 * 1024;

constexpr size_t table_path_capacity = PATH_MAX;

// Builds DIR/rovitab into `path`: the directory ("." when empty), "/" unless
// the directory ends in ":", then "rovitab".  A folded directory is
// lower-cased as it is copied.  False when the path does not fit.
bool table_path(const TableDir& dir, char* path, size_t capacity);

// Opens a table file for reading; -1 when there is nothing to read there.
// Only a regular file is a table: a FIFO, a device or a socket would block
// or never end, so they count as no file.
int open_table(const char* path);

// Opens the first table found in `places`, writing its path into `path`;
// -1 when none opens.
int open_first_table(const TablePlaces& places, char (&path)[table_path_capacity]);

// Whether a table would be found, and its path.
bool find_table(const TablePlaces& places, char (&path)[table_path_capacity]);

// Finds and reads the run's table for the months of `window` into `out`.  No
// table leaves the table empty and says nothing.
void load_holiday_table(const TableSettings& settings, const MonthWindow& window, ErrorStream& err,
                        ReadBuffer& buffer, Holidays& out);
