#include "driver/run.h"

#include <cstdio>
#include <cstring>

#include "holidays/file.h"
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
    "also rNN (Reiwa), -1 (one month), -q[YYYY-MM-DD] (a day off?); man rovi\n";

// The run's state apart from the settings: what the table gives, and the
// output on its way out.
struct Calendar {
    MonthWindow window;
    HolidayTable table;
    ColourSettings colours;
    EraTable eras = builtin_eras();
    OutBuf out;
    char utf8[3 * OutBuf::capacity];  // the output converted, when UTF-8 is asked for
};

MonthWindow window_of(YearMonth first, YearMonth last)
{
    return MonthWindow{static_cast<int16_t>(first.year), static_cast<int16_t>(first.month),
                       static_cast<int16_t>(last.year), static_cast<int16_t>(last.month)};
}

// The three months around a month.
MonthWindow window_around(YearMonth month) { return window_of(previous_month(month), next_month(month)); }

void print_calendar(Calendar& cal, const Settings& s)
{
    const Display& d = s.display;
    const int columns = d.one_month ? 1 : 3;
    if (s.month == 0) {
        // Whole-year mode, headed once for January.
        const YearMonth january{s.year, 1};
        print_year_header(cal.out, d, cal.eras, january, columns);
        for (int month = 1; month <= 12; month += columns)
            print_months(cal.out, d, cal.colours, cal.table, YearMonth{s.year, month}, columns);
        return;
    }
    const YearMonth asked{s.year, s.month};
    const YearMonth first = d.one_month ? asked : previous_month(asked);
    print_year_header(cal.out, d, cal.eras, first, columns);
    print_months(cal.out, d, cal.colours, cal.table, first, columns);
}

// One line per entry stored on the day asked about, in table order; false
// when there is none.
bool print_query(Calendar& cal, const DateRecord& day)
{
    bool found = false;
    for (int i = 0; i < cal.table.count; ++i) {
        const HolidayEntry& e = cal.table.entries[i];
        if (e.year != day.year || e.month != day.month || e.day != day.day)
            continue;
        char line[32 + name_capacity];
        int n = std::snprintf(line, sizeof line, "%04d-%02d-%02d", 1900 + e.year, e.month, e.day);
        const size_t name_length = std::strlen(e.name);
        if (name_length > 0) {
            line[n++] = ' ';
            n = static_cast<int>(copy_shown(line + n, e.name, name_length) - line);
        }
        line[n++] = '\n';
        put(cal.out, line, static_cast<size_t>(n));
        found = true;
    }
    return found;
}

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

// Writes what was formatted, converted when UTF-8 is asked for.  0, or 2
// when it could not be written.
int write_output(Calendar& cal, Charset charset, Writer out, ErrorStream& err)
{
    if (cal.out.overflow)
        return report_failure(err, "calendar too long for its buffer");
    const char* data = cal.out.data;
    size_t size = cal.out.length;
    if (charset == Charset::utf8) {
        size = sjis_to_utf8(cal.out.data, cal.out.length, cal.utf8, sizeof cal.utf8);
        if (size == static_cast<size_t>(-1))
            return report_failure(err, "cannot convert the output to UTF-8");
        data = cal.utf8;
    }
    if (const int error = out.write(out.context, data, size))
        return report_failure(err, std::strerror(error));
    return 0;
}

void load_table(Calendar& cal, const Settings& s, ErrorStream& err)
{
    TableContext table{cal.window, cal.table, cal.colours, cal.eras, err};
    load_holiday_table(table, s.table);
}

// --version: the version, and the table and character set a run would use.
void print_version(Calendar& cal, const Settings& s)
{
    char path[table_path_capacity];
    const bool found = find_table(s.table.places, path);
    char line[64 + table_path_capacity];
    const int n = std::snprintf(line, sizeof line, "rovi %s\ntable: ", ROVI_VERSION);
    put(cal.out, line, static_cast<size_t>(n));
    if (found) {
        const size_t length = std::strlen(path);
        put(cal.out, line, static_cast<size_t>(copy_shown(line, path, length) - line));
    } else {
        put(cal.out, "none", 4);
    }
    const char* charset = s.charset == Charset::utf8 ? "; charset: UTF-8\n" : "; charset: Shift-JIS\n";
    put(cal.out, charset, std::strlen(charset));
}

// -q alone asks about today, which must lie in the range too.
bool query_day(Settings& s, const DateRecord& today)
{
    if (s.query_date[0] != '\0')
        return read_query_date(s.query_date, s.query_day);
    s.query_day = today;
    return today.year >= 1 && today.year <= 199;
}

bool only_argument(int argc, const char* const* argv, const char* word)
{
    return argc == 2 && equals_folded(argv[1], word);
}

}  // namespace

int run(int argc, const char* const* argv, const Environment& env, const DateRecord& today, Writer out, Writer err)
{
    ErrorStream errors;
    errors.writer = err;
    Calendar cal;

    Settings s;
    if (only_argument(argc, argv, "--help")) {
        put(cal.out, usage_text, std::strlen(usage_text));
        return write_output(cal, Charset::shift_jis, out, errors);
    }
    const bool version = only_argument(argc, argv, "--version");
    if (!version && !parse_arguments(argc, argv, s))
        return print_usage(errors);
    const bool settled = settle_settings(s, env, today);
    if (s.query) {
        if (!query_day(s, today))
            return report_failure(errors, "-q takes a date YYYY-MM-DD from 1901-01-01 to 2099-12-31");
    } else if (!settled && !version) {
        return print_usage(errors);
    }
    s.charset = output_charset(env, errors);
    s.table.utf8 = s.charset == Charset::utf8;
    if (version) {
        print_version(cal, s);
        err_flush(errors);
        return write_output(cal, Charset::shift_jis, out, errors);
    }

    if (s.query)
        cal.window = window_around(YearMonth{s.query_day.year, s.query_day.month});
    else if (s.month == 0)
        cal.window = window_of(YearMonth{s.year, 1}, YearMonth{s.year, 12});
    else
        cal.window = window_around(YearMonth{s.year, s.month});
    load_table(cal, s, errors);

    int status = 0;
    if (s.query)
        status = print_query(cal, s.query_day) ? 0 : 1;
    else
        print_calendar(cal, s);
    err_flush(errors);
    const int written = write_output(cal, s.charset, out, errors);
    return written != 0 ? written : status;
}
