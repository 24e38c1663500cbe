// The command line: months, Western and era years, options.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calendar/today.h"

struct Environment {
    const char* rovi = nullptr;          // table directory when -p gives none
    const char* rovi_charset = nullptr;  // output and table character set
    const char* no_color = nullptr;      // present and not empty: plain mode
};

// Every setting of a run, as the command line and the environment leave it.
struct Settings {
    int16_t year = 0;   // years since 1900; 0 = none given
    int16_t month = 0;  // 1-12; 0 = none given
    const char* table_dir = "";
    size_t table_dir_length = 0;
    bool fold_table_dir = false;  // a directory from -p is lower-cased like the rest of its argument
    bool plain = false;
    bool no_list = false;
    bool izumo = false;
};

// Takes the arguments after the program's name, left to right, a later one
// overriding an earlier one.  False when the usage text is due.
bool parse_arguments(int argc, const char* const* argv, Settings& s);

// Fills in the table directory from ROVI and the year and month from today;
// false when the year is outside 1901-2099.
bool settle_settings(Settings& s, const Environment& env, const DateRecord& today);
