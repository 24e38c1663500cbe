#include "driver/run.h"

#include <cstring>

#include "holidays/reader.h"
#include "output/charset.h"
#include "output/block.h"

namespace {

constexpr const char* usage_text =
    "usage : rovi [ -dis ] [ -pPATHNAME ] YEAR MONTH\n"
    "        YEAR  = NN | 19NN | hNN | sNN | tNN | mNN\n"
    "        MONTH = [ 1..12 | jan, feb, ..dec ].\n"
    "rovi $Revision: 2.7 $ $Date: 89/12/30 20:34:26 $\n"
    "rovi prints three months, or a year, with Japanese eras and the holidays of your rovitab.\n";

// The run's state apart from the settings.
struct Calendar {
    MonthWindow window;
    HolidayTable table;
    ColourSettings colours;
    EraTable eras = builtin_eras();
    OutBuf out;
    char utf8[3 * OutBuf::capacity];  // the calendar converted, when UTF-8 is asked for
};

MonthWindow month_window(const Settings& s)
{
    if (s.month == 0)
        return MonthWindow{s.year, 1, s.year, 12};
    MonthWindow w{s.year, static_cast<int16_t>(s.month - 1), s.year, static_cast<int16_t>(s.month + 1)};
    if (s.month == 1) {
        w.first_year = static_cast<int16_t>(s.year - 1);
        w.first_month = 12;
    }
    if (s.month == 12) {
        w.last_year = static_cast<int16_t>(s.year + 1);
        w.last_month = 1;
    }
    return w;
}

void print_calendar(Calendar& cal, const Display& d, const Settings& s)
{
    const MonthWindow& w = cal.window;
    print_year_header(cal.out, d, cal.eras, w.first_year, w.first_month);
    if (s.month != 0) {
        print_block(cal.out, d, cal.table, w.first_year, w.first_month);
        return;
    }
    for (int first_month = 1; first_month <= 12; first_month += 3)
        print_block(cal.out, d, cal.table, s.year, first_month);
}

Charset output_charset(const Environment& env, ErrorStream& err)
{
    const Charset charset = charset_from(env.rovi_charset);
    if (charset != Charset::unknown)
        return charset;
    err_put(err, "rovi: ROVI_CHARSET \"");
    err_put(err, env.rovi_charset);
    err_put(err, "\" is not sjis, shift_jis, cp932, utf-8 or utf8; writing Shift-JIS\n");
    return Charset::shift_jis;
}

int report_write_failure(ErrorStream& err, const char* reason)
{
    err_put(err, "rovi: ");
    err_put(err, reason);
    err_put(err, "\n");
    err_flush(err);
    return 2;
}

}  // namespace

int run(int argc, const char* const* argv, const Environment& env, const DateRecord& today, Writer out, Writer err)
{
    ErrorStream errors;
    errors.writer = err;
    Settings s;
    if (!parse_arguments(argc, argv, s) || !settle_settings(s, env, today)) {
        err_put(errors, usage_text);
        err_flush(errors);
        return 1;
    }

    const bool utf8 = output_charset(env, errors) == Charset::utf8;

    Calendar cal;
    cal.window = month_window(s);

    TableContext table{cal.window, cal.table, cal.colours, cal.eras, errors};
    TableFile file;
    file.dir = s.table_dir;
    file.dir_length = s.table_dir_length;
    file.fold_dir = s.fold_table_dir;
    file.utf8 = utf8;
    load_holiday_table(table, file);

    Display d;
    d.plain = s.plain || (env.no_color != nullptr && *env.no_color != '\0');
    d.no_list = s.no_list;
    d.izumo = s.izumo;
    d.today_year = today.year;
    d.today_month = static_cast<int16_t>(today.month_index + 1);
    d.today_day = today.day;
    d.colours = cal.colours;
    print_calendar(cal, d, s);
    err_flush(errors);

    if (cal.out.overflow)
        return report_write_failure(errors, "calendar too long for its buffer");
    const char* data = cal.out.data;
    size_t size = cal.out.length;
    if (utf8) {
        size = sjis_to_utf8(cal.out.data, cal.out.length, cal.utf8, sizeof cal.utf8);
        if (size == static_cast<size_t>(-1))
            return report_write_failure(errors, "cannot convert the calendar to UTF-8");
        data = cal.utf8;
    }
    if (const int error = out.write(out.context, data, size))
        return report_write_failure(errors, std::strerror(error));
    return 0;
}
