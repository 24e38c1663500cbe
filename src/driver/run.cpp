#include "driver/run.h"

#include <cstring>

#include "holidays/reader.h"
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

    Calendar cal;
    cal.window = month_window(s);

    TableContext table{cal.window, cal.table, cal.colours, cal.eras, errors};
    load_holiday_table(table, s.table_dir, s.table_dir_length, s.fold_table_dir);

    Display d;
    d.plain = s.plain;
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
    if (const int error = out.write(out.context, cal.out.data, cal.out.length))
        return report_write_failure(errors, std::strerror(error));
    return 0;
}
