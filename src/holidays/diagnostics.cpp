/*
 * Formats the table's diagnostics into small stack buffers and writes them through the caller's
 * `err`, with the counts that cap them kept in the caller's TableDiagnostics from one load to the
 * next.
 */
#include "holidays/diagnostics.h"

#include <cstdio>

void report_table_note(TableDiagnostics& d, long long line, const char* message)
{
    if (d.muted)
        return;
    char text[96];
    const int n = std::snprintf(text, sizeof text, "rovitab, line %lld : %s.\n", line, message);
    // snprintf returns the length the whole text needs, so a longer message is cut to the 95 bytes
    // held before the NUL.
    if (n > 0)
        err_put(d.err, text, static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1);
}

void report_table_error(TableDiagnostics& d, long long line, const char* message)
{
    // Tested before the counts, so a muted load changes neither: 103 bad lines leave `shown` at
    // 100 and `unshown` at 3, however often they are reread muted.
    if (d.muted)
        return;
    if (d.shown >= diagnostics_shown_max) {
        ++d.unshown;
        return;
    }
    ++d.shown;
    report_table_note(d, line, message);
}

void report_unshown_lines(TableDiagnostics& d)
{
    if (d.unshown == 0)
        return;
    char text[64];
    const int n = std::snprintf(text, sizeof text, "rovitab: %lld more bad line%s not shown.\n", d.unshown,
                                d.unshown == 1 ? "" : "s");
    if (n > 0)
        err_put(d.err, text, static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1);
    // A second call then writes nothing.
    d.unshown = 0;
}

void report_left_out(TableDiagnostics& d, int shown)
{
    char text[96];
    const int n = std::snprintf(text, sizeof text,
                                "rovitab: more than %d holidays in the months shown; the rest are left out.\n", shown);
    err_put(d.err, text, static_cast<size_t>(n));
}

// Entries are left out only once the table is full, so its capacity is the number shown.
void report_left_out(TableDiagnostics& d, const HolidayTable& table)
{
    if (table.left_out > 0)
        report_left_out(d, HolidayTable::capacity);
}
