// Every setting of a run, and the environment it is settled from.
#pragma once

#include <cstdint>

#include "calendar/business.h"
#include "calendar/days.h"
#include "holidays/lookup.h"
#include "output/display.h"
#include "text/charset.h"

// What rovi reads of its environment; main() fills it from the real one.
struct Environment {
    const char* rovi = nullptr;          // table directory when -p gives none
    const char* rovi_charset = nullptr;  // the output's character set
    const char* no_color = nullptr;      // present and not empty: plain mode
    const char* home = nullptr;
    const char* xdg_config_home = nullptr;
    const char* lc_all = nullptr;  // the locale, for the character set of the output
    const char* lc_ctype = nullptr;
    const char* lc_messages = nullptr;  // with LC_ALL and LANG, the language of --help
    const char* lang = nullptr;
    const char* term = nullptr;  // "dumb": plain mode, unless --color=always says otherwise
    const char* system_dir = nullptr;  // where the system's table lives, DATADIR/rovi
    bool stdout_terminal = false;  // standard output is a terminal, for --color=auto
};

// --color=WHEN: colours only on a terminal unless said otherwise, and
// never on a dumb one but with always.
enum class ColourWhen : int8_t { on_terminal, always, never };

// What -k, -j and -m make of the months and of -q's date: the day list, as
// text or as JSON Lines, or the day list of the sky.  The last given decides.
enum class Listing : int8_t { none, text, json, sky };

// What a run does; each has a row in the table of modes (driver/modes.h).
enum class Mode {
    help,        // --help: the usage text on standard output
    version,     // --version: the version, the table and the character set
    query,       // -q: the entries on a date, and whether it is a day off
    business,    // -b: the business day so many business days from a date
    export_ics,  // -e: the entries of the months shown, as iCalendar
    calendar,    // the months, as blocks
    day_list,    // -k: the months, a line a day with its almanac
    day_line,    // -k with -q: the line of the date asked about, and -q's status
    json_list,   // -j: the months, an object a day
    json_day,    // -j with -q: the object of the date asked about, and -q's status
    sky_list,    // -m: the months, a line a day with its sunrise, sunset and Moon
    sky_line,    // -m with -q: the line of the date asked about, and -q's status
};

// What rovi says of a command line it refuses, on a line before the usage:
// BEFORE, what it refused as it was typed, AFTER.
struct Refusal {
    const char* before = "";
    const char* value = "";
    size_t length = 0;
    const char* after = "";
    char worked_out[16] = {};  // a value of rovi's own (today's year), as text
};

// Every setting of a run.  Parsing and settling fill it in; everything after
// them reads it and changes nothing.
struct Settings {
    Mode mode = Mode::calendar;
    int16_t year = 0;   // years since 1900; 0 = none given
    int16_t month = 0;  // 1-12; 0 = none given
    Display display;
    bool one_month = false;  // -1: one month a block
    bool this_year = false;  // -y: the year is this year, whatever today turns out to be
    bool help = false;       // -h: the help, whatever else the command line asks
    bool japanese = false;   // --help in Japanese
    Listing listing = Listing::none;  // -k, -j, -m: what the calendar and -q show becomes
    ColourWhen colour = ColourWhen::on_terminal;
    TablePlaces places;
    const Charset* charset = &sjis_charset;
    const char* year_text = nullptr;  // the argument that gave the year, to name when it is refused
    const char* stray = nullptr;      // the first year or month argument, which a question about a day does not take
    const char* unreadable = nullptr;  // the first that looks like a year or month but is none
    const char* date_text = "";      // after -q or -b: what the mode reads its date from
    const char* count_text = nullptr;  // -b's count, given in an argument of its own
    Date day;                    // the date -q asks about, or -b counts from
    BusinessRequest business;    // -b's date and count
    View view;                   // what is shown, and whose holidays are taken in
};
