#include "driver/run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driver/business.h"
#include "driver/usage.h"
#include "holidays/file.h"
#include "output/day_list.h"
#include "output/ics.h"
#include "output/print.h"
#include "text/bytes.h"

#ifndef ROVI_VERSION
#error "ROVI_VERSION must name the version being built"
#endif

namespace {

int print_usage(ErrorStream& err)
{
    err_put(err, usage_text);
    err_flush(err);
    return 1;
}

int report_failure(ErrorStream& err, const char* reason)
{
    err_put(err, "rovi: ");
    err_put(err, reason);
    err_put(err, "\n");
    err_flush(err);
    return 2;
}

// --help: on standard output, since it was asked for.
int show_help(RunBuffers& b)
{
    put(b.out, help_text, std::strlen(help_text));
    return 0;
}

// --version: the version, and the table and character set a run would use.
// A table that cannot be read is reported as a run would report it, since
// the table named is then the one a run would go on to; the status stays 0,
// as --version answers about rovi and not about a day.
int show_version(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    char path[table_path_capacity];
    TableStatus unused = TableStatus::ok;
    const bool found = find_table(s.table.places, path, d, unused);
    const char* charset = s.charset == Charset::utf8 ? "; charset: UTF-8\n" : "; charset: Shift-JIS\n";
    // The path is cut so that the line fits 80 columns.
    constexpr size_t path_width = 80 - (sizeof "table: " - 1) - (sizeof "; charset: Shift-JIS" - 1);
    char line[64 + path_width];
    int n = std::snprintf(line, sizeof line, "rovi %s\ntable: ", ROVI_VERSION);
    put(b.out, line, static_cast<size_t>(n));
    if (found)
        put(b.out, line, copy_fitted(line, path, std::strlen(path), path_width));
    else
        put(b.out, "none", 4);
    put(b.out, charset, std::strlen(charset));
    return 0;
}

TableStatus load_table(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    return load_holiday_table(s.table, s.view.window, d, b.table, b.holidays);
}

// The status of a mode that answers a question from the table: 2 when the
// table could not be read, since the answer may then be wrong; else 0 for
// yes and 1 for no.
int answer_status(TableStatus table, bool yes)
{
    if (table == TableStatus::unreadable)
        return 2;
    return yes ? 0 : 1;
}

// -q's status: whether an entry on the date asked about is a day off.
int day_off_status(const Settings& s, const RunBuffers& b, TableStatus table)
{
    const Date& day = s.query_day;
    return answer_status(table, holds_day_off(b.holidays.table, day.year, day.month, day.day));
}

// -q: the entries on the date, marked days among them; 0 when one of them
// is a day off, else 1.
int answer_query(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    const TableStatus table = load_table(s, b, d);
    print_day_entries(b.out, b.holidays, s.query_day);
    return day_off_status(s, b, table);
}

// -b: the business day asked for, as YYYY-MM-DD.
int answer_business(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    Date day;
    TableStatus table;
    if (!find_business_day(s, b, d, day, table))
        return report_failure(b.err, "-b goes past 1901-01-01 to 2099-12-31");
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%04d-%02d-%02d\n", 1900 + day.year, day.month, day.day);
    put(b.out, line, static_cast<size_t>(n));
    return answer_status(table, true);
}

// -e: the holidays of the months the calendar would show, as iCalendar,
// which is UTF-8 whatever the output character set.
int export_ics(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    const TableStatus table = load_table(s, b, d);
    print_ics(b.out, b.holidays, s.view, s.display.today, ROVI_VERSION);
    return answer_status(table, true);
}

// -k with -q: the date's line of the day list, with -q's status.
int answer_query_day_line(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    const TableStatus table = load_table(s, b, d);
    print_day_line(b.out, s.display, b.holidays, s.query_day);
    return day_off_status(s, b, table);
}

int show_day_list(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    load_table(s, b, d);
    print_day_list(b.out, s.display, s.view, b.holidays);
    return 0;
}

// The calendar is shown whatever the table gave: what could be read of it,
// with the reason for the rest on standard error.
int show_calendar(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    load_table(s, b, d);
    print_calendar(b.out, s.display, s.view, b.holidays);
    return 0;
}

// Writes what was formatted, converted when UTF-8 is asked for: the status,
// or 2 when it could not be written.
int write_output(const Settings& s, RunBuffers& b, Writer out, int status)
{
    err_flush(b.err);
    if (b.out.overflow)
        return report_failure(b.err, "calendar too long for its buffer");
    // --help, --version and -b are ASCII, and -e is UTF-8 already.
    const bool convert = s.charset == Charset::utf8 && s.mode != Mode::help && s.mode != Mode::version &&
                         s.mode != Mode::business && s.mode != Mode::export_ics;
    if (convert) {
        b.utf8.to = out;
        out = utf8_writer(b.utf8);
    }
    if (const int error = out.write(out.context, b.out.data, b.out.length))
        return report_failure(b.err, std::strerror(error));
    return status;
}

// Every part of the buffers a run uses starts afresh, so that one storage
// serves run after run.
void begin_run(RunBuffers& b, Writer err)
{
    b.out.length = 0;
    b.out.overflow = false;
    b.err.writer = err;
    b.err.length = 0;
    b.holidays = Holidays{};
}

// What a run that settling refused prints: the usage, or what an option's
// value must be.  Its status.
int refuse(Settled settled, ErrorStream& err)
{
    switch (settled) {
    case Settled::bad_query_date:
        return report_failure(err, "-q takes a date YYYY-MM-DD from 1901-01-01 to 2099-12-31");
    case Settled::bad_business_day:
        return report_failure(err, "-b takes a date YYYY-MM-DD and a count from -366 to +366");
    default:
        return print_usage(err);
    }
}

}  // namespace

int run(int argc, const char* const* argv, const Environment& env, const Date& today, Writer out, Writer err,
        RunBuffers& b)
{
    begin_run(b, err);
    Settings s;
    if (!parse_arguments(argc, argv, s))
        return print_usage(b.err);
    if (const Settled settled = settle_settings(s, env, today, b.err); settled != Settled::ok)
        return refuse(settled, b.err);
    TableDiagnostics diagnostics{b.err};
    int status = 0;
    switch (s.mode) {
    case Mode::help: status = show_help(b); break;
    case Mode::version: status = show_version(s, b, diagnostics); break;
    case Mode::query: status = answer_query(s, b, diagnostics); break;
    case Mode::business: status = answer_business(s, b, diagnostics); break;
    case Mode::export_ics: status = export_ics(s, b, diagnostics); break;
    case Mode::calendar: status = show_calendar(s, b, diagnostics); break;
    case Mode::day_list: status = show_day_list(s, b, diagnostics); break;
    case Mode::day_line: status = answer_query_day_line(s, b, diagnostics); break;
    }
    report_unshown_lines(diagnostics);
    return write_output(s, b, out, status);
}
