// The command line and the environment: every setting of a run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calendar/today.h"
#include "holidays/file.h"
#include "output/display.h"
#include "text/charset.h"
#include "text/stream.h"

// What rovi reads of its environment; main() fills it from the real one.
struct Environment {
    const char* rovi = nullptr;          // table directory when -p gives none
    const char* rovi_charset = nullptr;  // output and table character set
    const char* no_color = nullptr;      // present and not empty: plain mode
    const char* home = nullptr;
    const char* xdg_config_home = nullptr;
    const char* lc_all = nullptr;  // the locale, for the character set of a terminal
    const char* lc_ctype = nullptr;
    const char* lang = nullptr;
    const char* system_dir = nullptr;  // where the system's table lives, DATADIR/rovi
    bool stdout_is_terminal = false;
};

// Every setting of a run, as the command line and the environment leave it,
// read by everything after them and changed by nothing.
struct Settings {
    int16_t year = 0;   // years since 1900; 0 = none given
    int16_t month = 0;  // 1-12; 0 = none given
    Display display;
    TableSettings table;
    Charset charset = Charset::shift_jis;
    bool query = false;              // -q: is the date a day off?
    const char* query_date = "";     // after -q; empty for today
    DateRecord query_day;            // the date asked about, once settled
};

// Takes the arguments after the program's name, left to right, a later one
// overriding an earlier one.  False when the usage text is due.
bool parse_arguments(int argc, const char* const* argv, Settings& s);

// Fills in the table directory from ROVI, the places a table may be, the
// display from NO_COLOR, and the year and month from today; false when the
// year is outside 1901-2099.
bool settle_settings(Settings& s, const Environment& env, const DateRecord& today);

// The output character set: ROVI_CHARSET when set and not empty (an unknown
// value is named on standard error and Shift-JIS kept), else UTF-8 on a
// terminal whose locale is UTF-8, else Shift-JIS.
Charset output_charset(const Environment& env, ErrorStream& err);

// Reads "YYYY-MM-DD" of a day from 1901-01-01 to 2099-12-31.
bool read_query_date(const char* text, DateRecord& day);
