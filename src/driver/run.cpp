#include "driver/run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "driver/business.h"
#include "holidays/file.h"
#include "output/ics.h"
#include "output/print.h"
#include "text/bytes.h"

#ifndef ROVI_VERSION
#error "ROVI_VERSION must name the version being built"
#endif

namespace {

constexpr const char* usage_text =
    "usage : rovi [ -dis ] [ -pPATHNAME ] YEAR MONTH\n"
    "        YEAR  = NN | 19NN | hNN | sNN | tNN | mNN\n"
    "        MONTH = [ 1..12 | jan, feb, ..dec ].\n"
    "rovi $Revision: 2.7 $ $Date: 89/12/30 20:34:26 $\n"
    "also rNN (Reiwa), -1, -q[YYYY-MM-DD], -b[YYYY-MM-DD][+N|-N], -e; man rovi\n";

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

// --help: the usage text, on standard output since it was asked for.
int show_help(RunBuffers& b)
{
    put(b.out, usage_text, std::strlen(usage_text));
    return 0;
}

// --version: the version, and the table and character set a run would use.
int show_version(const Settings& s, RunBuffers& b)
{
    char path[table_path_capacity];
    const bool found = find_table(s.table.places, path);
    char line[64 + table_path_capacity];
    const int n = std::snprintf(line, sizeof line, "rovi %s\ntable: ", ROVI_VERSION);
    put(b.out, line, static_cast<size_t>(n));
    if (found) {
        const size_t length = std::strlen(path);
        put(b.out, line, static_cast<size_t>(copy_shown(line, path, length) - line));
    } else {
        put(b.out, "none", 4);
    }
    const char* charset = s.charset == Charset::utf8 ? "; charset: UTF-8\n" : "; charset: Shift-JIS\n";
    put(b.out, charset, std::strlen(charset));
    return 0;
}

void load_table(const Settings& s, RunBuffers& b)
{
    load_holiday_table(s.table, s.view.window, b.err, b.table, b.holidays);
}

// -q: the entries on the date, marked days among them; 0 when one of them
// is a day off, else 1.
int answer_query(const Settings& s, RunBuffers& b)
{
    load_table(s, b);
    print_day_entries(b.out, b.holidays, s.query_day);
    const Date& d = s.query_day;
    return holds_day_off(b.holidays.table, d.year, d.month, d.day) ? 0 : 1;
}

// -b: the business day asked for, as YYYY-MM-DD.
int answer_business(const Settings& s, RunBuffers& b)
{
    Date day;
    if (!find_business_day(s, b, day))
        return report_failure(b.err, "-b goes past 1901-01-01 to 2099-12-31");
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%04d-%02d-%02d\n", 1900 + day.year, day.month, day.day);
    put(b.out, line, static_cast<size_t>(n));
    return 0;
}

// -e: the holidays of the months the calendar would show, as iCalendar,
// which is UTF-8 whatever the output character set.
int export_ics(const Settings& s, RunBuffers& b)
{
    load_table(s, b);
    if (print_ics(b.out, b.holidays, s.view, s.display.today, ROVI_VERSION))
        return 0;
    b.out.length = 0;
    return report_failure(b.err, std::strerror(EILSEQ));
}

int show_calendar(const Settings& s, RunBuffers& b)
{
    load_table(s, b);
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
    const bool convert = s.charset == Charset::utf8 && (s.mode == Mode::query || s.mode == Mode::calendar);
    if (convert) {
        b.utf8.to = out;
        out = utf8_writer(b.utf8);
    }
    if (const int error = out.write(out.context, b.out.data, b.out.length))
        return report_failure(b.err, std::strerror(error));
    return status;
}

}  // namespace

int run(int argc, const char* const* argv, const Environment& env, const Date& today, Writer out, Writer err,
        RunBuffers& b)
{
    b.out.length = 0;
    b.out.overflow = false;
    b.err.writer = err;
    b.err.length = 0;
    b.holidays = Holidays{};

    Settings s;
    if (!parse_arguments(argc, argv, s))
        return print_usage(b.err);
    switch (settle_settings(s, env, today, b.err)) {
    case Settled::ok:
        break;
    case Settled::usage:
        return print_usage(b.err);
    case Settled::bad_query_date:
        return report_failure(b.err, "-q takes a date YYYY-MM-DD from 1901-01-01 to 2099-12-31");
    case Settled::bad_business_day:
        return report_failure(b.err, "-b takes a date YYYY-MM-DD and a count from -366 to +366");
    }
    int status = 0;
    switch (s.mode) {
    case Mode::help: status = show_help(b); break;
    case Mode::version: status = show_version(s, b); break;
    case Mode::query: status = answer_query(s, b); break;
    case Mode::business: status = answer_business(s, b); break;
    case Mode::export_ics: status = export_ics(s, b); break;
    case Mode::calendar: status = show_calendar(s, b); break;
    }
    return write_output(s, b, out, status);
}
