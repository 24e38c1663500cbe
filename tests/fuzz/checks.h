// What every calendar rovi prints must look like, checked by the fuzz
// targets after each run.  A broken promise aborts with a message, which
// libFuzzer records as a crash and the replay tool reports as a failure.
#pragma once

#include <string>

#include "holidays/table.h"

// Prints "broken promise: WHAT" on standard error and aborts.
[[noreturn]] void broken(const char* what);

inline void require(bool holds, const char* what)
{
    if (!holds)
        broken(what);
}

// The text with every ESC [ ... m sequence taken out.
std::string without_attributes(const std::string& text);

// What a terminal receives is text and the program's own attribute
// sequences: no byte below 0x20 but the line feed and the ESC that begins
// ESC [ m, ESC [ 3N m, ESC [ 3N;7 m, ESC [ 3N;5 m, ESC [ 7 m or ESC [ 5 m
// (N from 1 to 7), and no 0x7F.  Shift-JIS text holds only whole Shift-JIS
// characters by their byte ranges; UTF-8 text is UTF-8 with no C1 control.
void check_terminal_safe(const std::string& text, bool utf8 = false);

// A calendar, attribute sequences already removed: the empty line, the
// header line (50, 61 or 73 bytes over three months, 27 over one), the line
// left by the attribute reset, then one block or a year of them.  A block of
// three months is its title and weekday rows of 76 bytes, a grid of 6 or 7
// rows of 75 bytes ending in its only all-blank row, and, unless the list was
// suppressed, list rows of 75 bytes ending in their only all-blank row; a
// block of one month the same, 30 and 29 bytes wide, with a grid of 5 to 7
// rows.  Returns the number of blocks.
int check_calendar_shape(const std::string& text);

// Every line of standard error after reading a table is a diagnostic
// "rovitab, line N : MESSAGE." with line numbers that go up, at most 100 of
// them but for the one that says the table is too long, and after 100 the
// last line may be "rovitab: N more bad line(s) not shown.".
void check_table_diagnostics(const std::string& err);

// At most 100 entries, each with a definite date and a colour of 1 to 7.
void check_table(const HolidayTable& table);
