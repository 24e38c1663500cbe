#include "driver/args.h"

#include <cstring>
#include <initializer_list>

#include "calendar/days.h"
#include "calendar/era.h"
#include "text/bytes.h"

namespace {

// An argument as rovi reads it: lower-cased byte by byte, even the second
// byte of a Shift-JIS character.  Every look at an argument goes through
// this, and a table directory given with -p keeps the folding as a flag.
struct Argument {
    const char* text;

    char operator[](size_t i) const { return fold_byte(text[i]); }
    bool starts_with(const char* word, size_t n) const { return starts_folded(text, word, n); }
    bool is(const char* word) const { return equals_folded(text, word); }
};

constexpr const char* month_abbreviations[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                  "jul", "aug", "sep", "oct", "nov", "dec"};

// At most three bytes are compared, so "january" and "janx" are January too.
int month_from_name(Argument arg)
{
    for (int m = 0; m < 12; ++m) {
        if (arg.starts_with(month_abbreviations[m], 3))
            return m + 1;
    }
    return 0;
}

// "-dis", "-pDIR", "-qDATE", "-bDATE+N": false on an unknown option
// letter.  "p", "q" and "b" take the rest of the argument.
bool parse_options(Argument arg, Settings& s)
{
    for (size_t i = 1; arg[i] != '\0'; ++i) {
        const char* rest = arg.text + i + 1;
        switch (arg[i]) {
        case 'd':
            s.display.plain = true;
            break;
        case 's':
            s.display.no_list = true;
            break;
        case 'i':
            s.display.izumo = true;
            break;
        case '1':
            s.display.one_month = true;
            break;
        case 'k':
            s.day_list = true;
            break;
        case 'p':
            s.table.places.dir = TableDir{rest, std::strlen(rest), true};
            s.table.places.dir_given = true;
            return true;
        case 'e':
            s.mode = Mode::export_ics;
            break;
        case 'q':
            s.mode = Mode::query;
            s.query_text = rest;
            return true;
        case 'b':
            s.mode = Mode::business;
            s.business_text = rest;
            return true;
        default:
            return false;
        }
    }
    return true;
}

// A year in an era, computed in 16 bits like every number.
bool parse_era_year(Argument arg, int offset, Settings& s)
{
    s.year = static_cast<int16_t>(read_number(arg.text + 1) + offset);
    // A Meiji year that comes to no year at all is refused at once.
    return !(arg[0] == 'm' && s.year == 0);
}

void parse_number(Argument arg, Settings& s)
{
    const int16_t v = read_number(arg.text);
    if (v >= 1 && v <= 12)
        s.month = v;
    else if (v >= 1901 && v <= 2099)
        s.year = static_cast<int16_t>(v - 1900);
    else
        s.year = v;  // 89 is 1989, and text that is no number clears the year
}

bool digits(const char* p, int n, int& value)
{
    value = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        value = value * 10 + (p[i] - '0');
    }
    return true;
}

// Within 1901-01-01 to 2099-12-31.
bool in_range(const Date& day) { return day.year >= 1 && day.year <= 199; }

const char* first_set(const char* a, const char* b, const char* c)
{
    for (const char* v : {a, b, c}) {
        if (v != nullptr && *v != '\0')
            return v;
    }
    return "";
}

}  // namespace

bool parse_arguments(int argc, const char* const* argv, Settings& s)
{
    // --help and --version stand alone.
    if (argc == 2 && Argument{argv[1]}.is("--help")) {
        s.mode = Mode::help;
        return true;
    }
    if (argc == 2 && Argument{argv[1]}.is("--version")) {
        s.mode = Mode::version;
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        const Argument arg{argv[i]};
        if (const int month = month_from_name(arg)) {
            s.month = static_cast<int16_t>(month);
            continue;
        }
        int offset;
        if (arg[0] == '-') {
            if (!parse_options(arg, s))
                return false;
        } else if (era_year_offset(arg[0], offset)) {
            if (!parse_era_year(arg, offset, s))
                return false;
        } else {
            parse_number(arg, s);
        }
    }
    return true;
}

namespace {

void settle_places(TablePlaces& places, const Environment& env)
{
    if (places.dir.length == 0 && env.rovi != nullptr) {
        places.dir = TableDir{env.rovi, std::strlen(env.rovi), false};
        places.dir_given = true;
    }
    places.config_home = env.xdg_config_home;
    places.home = env.home;
    places.system_dir = env.system_dir;
}

// -q alone asks about today, which must lie in the range too.
bool settle_query_day(Settings& s, const Date& today)
{
    if (s.query_text[0] != '\0')
        return read_query_date(s.query_text, s.query_day);
    s.query_day = today;
    return in_range(today);
}

}  // namespace

Settled settle_settings(Settings& s, const Environment& env, const Date& today, ErrorStream& err)
{
    if (s.mode == Mode::help)
        return Settled::ok;
    settle_places(s.table.places, env);
    if (env.no_color != nullptr && *env.no_color != '\0')
        s.display.plain = true;
    s.display.today = today;
    if (s.year == 0) {
        s.year = today.year;
        if (s.month == 0)
            s.month = today.month;
    }
    if (s.mode == Mode::query) {
        if (!settle_query_day(s, today))
            return Settled::bad_query_date;
    } else if (s.mode == Mode::business) {
        if (!read_business_request(s.business_text, today, s.business_from, s.business_count))
            return Settled::bad_business_day;
    } else if ((s.mode == Mode::calendar || s.mode == Mode::export_ics) && (s.year < 1 || s.year > 199)) {
        return Settled::usage;
    }
    if (s.day_list && s.mode == Mode::calendar)
        s.mode = Mode::day_list;
    else if (s.day_list && s.mode == Mode::query)
        s.mode = Mode::day_line;
    s.charset = output_charset(env, err);
    s.view = view_of(s);
    return Settled::ok;
}

Charset output_charset(const Environment& env, ErrorStream& err)
{
    if (env.rovi_charset != nullptr && *env.rovi_charset != '\0') {
        const Charset charset = charset_named(env.rovi_charset);
        if (charset != Charset::unknown)
            return charset;
        // The value is cut so that the line fits 80 columns.
        static constexpr char before[] = "rovi: ROVI_CHARSET \"";
        static constexpr char after[] = "\" is unknown; writing Shift-JIS\n";
        err_put(err, before);
        err_put_fitted(err, env.rovi_charset, 80 - (sizeof before - 1) - (sizeof after - 2));
        err_put(err, after);
        return Charset::shift_jis;
    }
    // Terminal, pipe and file alike: what a UTF-8 locale reads is UTF-8.
    if (locale_is_utf8(first_set(env.lc_all, env.lc_ctype, env.lang)))
        return Charset::utf8;
    return Charset::shift_jis;
}

namespace {

// "YYYY-MM-DD" at the start of `text`, which may go on.
bool read_date_prefix(const char* text, Date& day)
{
    int year, month, date;
    if (std::strlen(text) < 10 || text[4] != '-' || text[7] != '-' || !digits(text, 4, year) ||
        !digits(text + 5, 2, month) || !digits(text + 8, 2, date))
        return false;
    if (year < 1901 || year > 2099 || month < 1 || month > 12 || date < 1 || date > days_in_month(year - 1900, month))
        return false;
    day = Date{static_cast<int16_t>(year - 1900), static_cast<int16_t>(month), static_cast<int16_t>(date)};
    return true;
}

}  // namespace

bool read_query_date(const char* text, Date& day) { return std::strlen(text) == 10 && read_date_prefix(text, day); }

bool read_business_request(const char* text, const Date& today, Date& from, int& count)
{
    from = today;
    if (*text != '\0' && *text != '+' && *text != '-') {
        if (!read_date_prefix(text, from))
            return false;
        text += 10;
    }
    count = 0;
    if (*text != '\0') {
        const size_t length = std::strlen(text + 1);
        if ((*text != '+' && *text != '-') || length < 1 || length > 3 || !digits(text + 1, static_cast<int>(length), count))
            return false;
        if (*text == '-')
            count = -count;
    }
    return in_range(from) && count >= -business_count_limit && count <= business_count_limit;
}

namespace {

View three_months_around(YearMonth month)
{
    const YearMonth first = previous_month(month);
    const YearMonth last = next_month(month);
    const MonthWindow window{static_cast<int16_t>(first.year), static_cast<int16_t>(first.month),
                             static_cast<int16_t>(last.year), static_cast<int16_t>(last.month)};
    return View{window, first, 3, 3};
}

}  // namespace

View view_around(const Date& day) { return three_months_around(YearMonth{day.year, day.month}); }

View view_of(const Settings& s)
{
    if (s.mode == Mode::query || s.mode == Mode::day_line)
        return view_around(s.query_day);
    if (s.mode == Mode::business)
        return view_around(s.business_from);
    const int columns = s.display.one_month ? 1 : 3;
    if (s.month == 0) {
        const MonthWindow year{s.year, 1, s.year, 12};
        return View{year, YearMonth{s.year, 1}, 12, columns};
    }
    const YearMonth asked{s.year, s.month};
    View view = three_months_around(asked);
    if (s.display.one_month || s.mode == Mode::day_list) {
        // One month is shown, but the holidays of the three around it are
        // taken in: one moved in from the month before still shows.
        view.first = asked;
        view.months = 1;
        view.columns = 1;
    }
    return view;
}
