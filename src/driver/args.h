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
    const char* lc_all = nullptr;  // the locale, for the character set of the output
    const char* lc_ctype = nullptr;
    const char* lang = nullptr;
    const char* system_dir = nullptr;  // where the system's table lives, DATADIR/rovi
};

// What a run does; each has a function of its own in run().
enum class Mode {
    help,      // --help: the usage text on standard output
    version,   // --version: the version, the table and the character set
    query,       // -q: the entries on a date, and whether it is a day off
    business,    // -b: the business day so many business days from a date
    export_ics,  // -e: the entries of the months shown, as iCalendar
    calendar,    // the months, as blocks
    day_list,    // -k: the months, a line a day with its almanac
    day_line,    // -k with -q: the line of the date asked about, and -q's status
};

// Every setting of a run.  Parsing and settling fill it in; everything after
// them reads it and changes nothing.
struct Settings {
    Mode mode = Mode::calendar;
    int16_t year = 0;   // years since 1900; 0 = none given
    int16_t month = 0;  // 1-12; 0 = none given
    Display display;
    bool day_list = false;  // -k: what the calendar and -q show becomes the day list
    TableSettings table;
    Charset charset = Charset::shift_jis;
    const char* query_text = "";  // after -q; empty for today
    Date query_day;               // the date asked about
    const char* business_text = "";  // after -b: [YYYY-MM-DD][+N|-N]
    Date business_from;              // the date -b counts from
    int business_count = 0;          // business days after it, or before it when negative
    View view;                    // what is shown, and whose holidays are taken in
};

// Takes the arguments after the program's name, left to right, a later one
// overriding an earlier one.  False when the usage text is due.
bool parse_arguments(int argc, const char* const* argv, Settings& s);

// How settling went: the run goes on, or ends with the usage text, or with
// the message that -q, or -b, takes no such date.
enum class Settled { ok, usage, bad_query_date, bad_business_day };

// Decides the rest of the run: the table directory from ROVI and the places a
// table may be, plain mode from NO_COLOR, the year and month from today, the
// date -q asks about, the output character set (an unknown ROVI_CHARSET is
// named on `err`) and the view.
Settled settle_settings(Settings& s, const Environment& env, const Date& today, ErrorStream& err);

// The output character set: ROVI_CHARSET when set and not empty (an unknown
// value is named on standard error and Shift-JIS kept), else UTF-8 when the
// locale (the first of LC_ALL, LC_CTYPE and LANG that is set and not empty)
// names UTF-8, else Shift-JIS.  Where the output goes makes no difference.
Charset output_charset(const Environment& env, ErrorStream& err);

// Reads "YYYY-MM-DD" of a day from 1901-01-01 to 2099-12-31.
bool read_query_date(const char* text, Date& day);

// The most business days -b counts, either way.
constexpr int business_count_limit = 366;

// Reads what follows -b: an optional date (today when there is none, which
// must lie in the range too) and an optional count, "+N" or "-N" with N
// from 0 to 366 (none is 0).
bool read_business_request(const char* text, const Date& today, Date& from, int& count);

// The three months around a day, whose holidays -q and -b take in for it.
View view_around(const Date& day);

// The months a run shows and takes the holidays of: the year, or the three
// months around the one asked for (one of them shown in the one-month view
// and in the day list), or for -q and -b the three around the date asked
// about.
View view_of(const Settings& s);
