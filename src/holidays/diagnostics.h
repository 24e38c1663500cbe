// What rovi says about its tables on standard error, shared by finding,
// loading and reading them and by the modes that answer from them.
#pragma once

#include "holidays/table.h"
#include "text/stream.h"

// The table's diagnostics over a whole run.  A long table of nonsense
// would bury the screen, so only the first `diagnostics_shown_max` bad lines
// are named and the rest counted for one line at the end.  A mode may load
// the table more than once; a load whose lines were already reported is
// `muted`, so that each diagnostic is written once a run.
constexpr int diagnostics_shown_max = 100;

struct TableDiagnostics {
    ErrorStream& err;
    int shown = 0;          // bad-line diagnostics written
    long long unshown = 0;  // bad lines past the cap, not named
    bool muted = false;
};

// "rovitab, line N : MESSAGE." on standard error for a bad line, while fewer
// than `diagnostics_shown_max` have been; counted when it is not shown.
void report_table_error(TableDiagnostics& d, long long line, const char* message);

// The same form for what is said of the whole table, which the cap leaves
// alone.
void report_table_note(TableDiagnostics& d, long long line, const char* message);

// "rovitab: more than SHOWN holidays in the months shown; the rest are left
// out.", once, after the diagnostics; said whatever their muting, since
// what is left out changes the answer.
void report_left_out(TableDiagnostics& d, int shown);

// The same, when the months held more entries than `table` had room for.
void report_left_out(TableDiagnostics& d, const HolidayTable& table);

// "rovitab: N more bad lines not shown." when the cap held any back; once,
// at the end of the run.
void report_unshown_lines(TableDiagnostics& d);

