#include "driver/modes.h"

#include <cstdio>
#include <cstring>

#include "calendar/date_text.h"
#include "driver/usage.h"
#include "output/day_list.h"
#include "output/ics.h"
#include "output/json.h"
#include "output/line.h"
#include "output/print.h"
#include "output/sky_list.h"
#include "text/bytes.h"

#ifndef ROVI_VERSION
#error "ROVI_VERSION must name the version being built"
#endif

namespace {

// --help: on standard output, since it was asked for.
int show_help(const Settings& s, RunBuffers& b, TableDiagnostics&)
{
    put_help(b.out, s.japanese);
    return 0;
}

// --version: the version, and the table and character set a run would use.
// A table that cannot be read is reported as a run would report it, since
// the table named is then the one a run would go on to; the status stays 0,
// as --version answers about rovi and not about a day.
int show_version(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    static constexpr char version_line[] = "rovi " ROVI_VERSION "\n";
    put(b.out, version_line, sizeof version_line - 1);
    // The place whose sunrise and sunset a run gives, as the tables say.
    load_holidays(b.tables, MonthWindow{}, d, b.holidays);
    const Place& place = b.holidays.place;
    char where[80];
    const int n = std::snprintf(where, sizeof where, "place: %s%d.%06d N, %d.%06d E%s\n", place == tokyo ? "Tokyo (" : "",
                                place.latitude / 1000000, place.latitude % 1000000, place.longitude / 1000000,
                                place.longitude % 1000000, place == tokyo ? ")" : "");
    put(b.out, where, static_cast<size_t>(n));
    char charset[32];
    std::snprintf(charset, sizeof charset, "; charset: %s\n", s.charset->name);
    // A line a table, in the order they are read; the last names the charset.
    const TableLookup& lookup = b.tables.lookup;
    char line[2 * line_width];
    for (int i = 0; i + 1 < lookup.count; ++i)
        put(b.out, line, fit_line(line, "table: ", lookup.found[i].path, "\n"));
    const char* last = lookup.count > 0 ? lookup.found[lookup.count - 1].path : "none";
    put(b.out, line, fit_line(line, "table: ", last, charset));
    return 0;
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

TableStatus load_table(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    return load_holidays(b.tables, s.view.window, d, b.holidays);
}

// -q's status: whether an entry on the date asked about is a day off.
int day_off_status(const Settings& s, const RunBuffers& b, TableStatus table)
{
    return answer_status(table, holds_day_off(b.holidays.table, s.day.year, s.day.month, s.day.day));
}

// -q: the entries on the date, marked days among them; 0 when one of them
// is a day off, else 1.
int answer_query(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    const TableStatus table = load_table(s, b, d);
    report_left_out(d, b.holidays.table);
    print_day_entries(b.out, b.holidays, s.day);
    return day_off_status(s, b, table);
}

// -k with -q: the date's line of the day list, with -q's status.
int answer_query_day_line(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    const TableStatus table = load_table(s, b, d);
    report_left_out(d, b.holidays.table);
    print_day_line(b.out, s.display, b.holidays, s.day);
    return day_off_status(s, b, table);
}

int report_failure(ErrorStream& err, const char* reason)
{
    err_put(err, "rovi: ");
    err_put(err, reason);
    err_put(err, "\n");
    return 2;
}

// -b: the business day asked for, as YYYY-MM-DD, or the number of
// business days from one date to another.  The tables are read once, and
// each month the walk reaches is worked out from what they give it, as -q
// decides its days.
int walk_to_business_day(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    if (load_walk(b.tables, d, b.holidays, b.walk) == TableStatus::no_memory)
        return report_failure(b.err, "out of memory");
    TableDaysOff days_off{b.walk, d};
    const DaysOff answers{table_days_off, &days_off};
    if (s.business.range) {
        char line[16];
        const int n = std::snprintf(line, sizeof line, "%d\n", count_business_days(s.business.from, s.business.to, answers));
        put(b.out, line, static_cast<size_t>(n));
        return answer_status(b.tables.status, true);
    }
    Date day;
    if (!find_business_day(s.business, answers, day))
        return report_failure(b.err, "-b goes past 1901-01-01 to 2099-12-31");
    print_date_line(b.out, day);
    return answer_status(b.tables.status, true);
}

// The walk's memory is given back whatever its answer.
int answer_business(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    const int status = walk_to_business_day(s, b, d);
    end_walk(b.walk);
    return status;
}

// -e: the holidays of the months the calendar would show, as iCalendar,
// which is UTF-8 whatever the output character set.
int export_ics(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    const TableStatus table = load_table(s, b, d);
    report_left_out(d, b.holidays.table);
    print_ics(b.out, b.holidays, s.view, s.display.today, ROVI_VERSION);
    return answer_status(table, true);
}

int show_day_list(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    load_table(s, b, d);
    report_left_out(d, b.holidays.table);
    print_day_list(b.out, s.display, s.view, b.holidays, *s.charset);
    return 0;
}

// -j: the day list as JSON Lines.
int show_json_days(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    load_table(s, b, d);
    report_left_out(d, b.holidays.table);
    print_json_days(b.out, s.view, b.holidays);
    return 0;
}

// -m: the day list of the sky.
int show_sky_list(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    load_table(s, b, d);
    report_left_out(d, b.holidays.table);
    print_sky_list(b.out, s.display, s.view, b.holidays, *s.charset);
    return 0;
}

// -m with -q: the date's line of the sky, with -q's status.
int answer_query_sky_line(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    const TableStatus table = load_table(s, b, d);
    report_left_out(d, b.holidays.table);
    print_sky_line(b.out, s.display, b.holidays, s.day);
    return day_off_status(s, b, table);
}

// -j with -q: the date's object, with -q's status.
int answer_query_json(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    const TableStatus table = load_table(s, b, d);
    report_left_out(d, b.holidays.table);
    print_json_day(b.out, b.holidays, s.day);
    return day_off_status(s, b, table);
}

// The calendar is shown whatever the table gave: what could be read of it,
// with the reason for the rest on standard error.
int show_calendar(const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    load_table(s, b, d);
    if (!print_calendar(b.out, s.display, s.view, b.holidays))
        report_left_out(d, calendar_entries);
    return 0;
}

// -q alone asks about today, which must lie in the range too.
TakenDate read_query_date(Settings& s, const Date& today)
{
    if (s.date_text[0] == '\0') {
        s.day = today;
        return in_range(today) ? TakenDate{} : TakenDate{Taken::refused, nullptr, 0};
    }
    const DateText date = read_date(s.date_text, false);
    if (date.form == DateForm::none || s.date_text[date.length] != '\0')
        return TakenDate{Taken::refused, nullptr, 0};
    if (date.form == DateForm::no_such_date)
        return TakenDate{Taken::no_such_date, s.date_text, date.length};
    s.day = date.date;
    return TakenDate{};
}

TakenDate read_business_date(Settings& s, const Date& today)
{
    const TakenDate taken = read_business_request(s.date_text, s.count_text, today, s.business);
    s.day = s.business.from;
    return taken;
}

constexpr char bad_query_date[] = "-q takes a date YYYY-MM-DD from 1901-01-01 to 2099-12-31";
constexpr char bad_business_day[] = "-b takes a date YYYY-MM-DD and a count from -366 to +366";

constexpr ModeRow modes[] = {
    {.mode = Mode::help, .run = show_help, .output = Output::utf8_text},
    {.mode = Mode::version, .run = show_version, .table = TableUse::holidays},
    {.mode = Mode::query,
     .run = answer_query,
     .table = TableUse::holidays,
     .needs_table = true,
     .output = Output::sjis_text,
     .months = Months::around_date,
     .under_k = Mode::day_line,
     .under_j = Mode::json_day,
     .under_m = Mode::sky_line,
     .read_date = read_query_date,
     .bad_date = bad_query_date},
    {.mode = Mode::business,
     .run = answer_business,
     .table = TableUse::holidays,
     .needs_table = true,
     .months = Months::around_date,
     .read_date = read_business_date,
     .bad_date = bad_business_day},
    {.mode = Mode::export_ics,
     .run = export_ics,
     .table = TableUse::holidays,
     .needs_table = true,
     .output = Output::utf8,
     .months = Months::blocks},
    {.mode = Mode::calendar,
     .run = show_calendar,
     .table = TableUse::holidays,
     .output = Output::sjis_text,
     .months = Months::blocks,
     .under_k = Mode::day_list,
     .under_j = Mode::json_list,
     .under_m = Mode::sky_list},
    {.mode = Mode::day_list,
     .run = show_day_list,
     .table = TableUse::holidays,
     .output = Output::in_charset,
     .months = Months::single},
    {.mode = Mode::day_line,
     .run = answer_query_day_line,
     .table = TableUse::holidays,
     .needs_table = true,
     .output = Output::sjis_text,
     .months = Months::around_date,
     .read_date = read_query_date,
     .bad_date = bad_query_date},
    {.mode = Mode::json_list,
     .run = show_json_days,
     .table = TableUse::holidays,
     .output = Output::utf8,
     .months = Months::single},
    {.mode = Mode::sky_list,
     .run = show_sky_list,
     .table = TableUse::holidays,
     .output = Output::in_charset,
     .months = Months::single},
    {.mode = Mode::sky_line,
     .run = answer_query_sky_line,
     .table = TableUse::holidays,
     .needs_table = true,
     .output = Output::sjis_text,
     .months = Months::around_date,
     .read_date = read_query_date,
     .bad_date = bad_query_date},
    {.mode = Mode::json_day,
     .run = answer_query_json,
     .table = TableUse::holidays,
     .needs_table = true,
     .output = Output::utf8,
     .months = Months::around_date,
     .read_date = read_query_date,
     .bad_date = bad_query_date},
};

}  // namespace

const ModeRow& mode_row(Mode mode)
{
    for (const ModeRow& row : modes) {
        if (row.mode == mode)
            return row;
    }
    return modes[0];
}
