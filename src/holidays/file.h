// Where the holiday table is, and reading it from its file.
#pragma once

#include <climits>
#include <cstddef>

#include "holidays/reader.h"

// The places a table may be, as the command line and the environment give
// them, in the order they are tried.
struct TablePlaces {
    // From -p, else from ROVI.  When either was given (even empty) the table
    // is DIR/rovitab and nothing else: an empty directory means ".".
    bool dir_given = false;
    const char* dir = "";
    size_t dir_length = 0;
    bool fold_dir = false;  // a directory from -p is lower-cased with its argument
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
// the directory ends in ":", then "rovitab".  `fold` lower-cases the
// directory as it is copied.  False when the path does not fit.
bool table_path(const char* dir, size_t dir_length, bool fold, char* path, size_t capacity);

// Opens a table file for reading; -1 when there is nothing to read there.
// Only a regular file is a table: a FIFO, a device or a socket would block
// or never end, so they count as no file.
int open_table(const char* path);

// Opens the first table found in `places`, writing its path into `path`;
// -1 when none opens.
int open_first_table(const TablePlaces& places, char (&path)[table_path_capacity]);

// Whether a table would be found, and its path.
bool find_table(const TablePlaces& places, char (&path)[table_path_capacity]);

// Finds and reads the run's table.  No table leaves the table empty and
// says nothing.
void load_holiday_table(TableContext& ctx, const TableSettings& settings);
