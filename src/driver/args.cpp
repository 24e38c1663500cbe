#include "driver/args.h"

#include <cstring>
#include <initializer_list>

#include "calendar/days.h"
#include "calendar/era.h"
#include "text/bytes.h"

namespace {

constexpr const char* month_abbreviations[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                  "jul", "aug", "sep", "oct", "nov", "dec"};

// At most three bytes are compared, so "january" and "janx" are January too.
int month_from_name(const char* arg)
{
    for (int m = 0; m < 12; ++m) {
        if (starts_folded(arg, month_abbreviations[m], 3))
            return m + 1;
    }
    return 0;
}

// "-dis", "-pDIR", "-qDATE": false on an unknown option letter.  "p" and
// "q" take the rest of the argument.
bool parse_options(const char* arg, Settings& s)
{
    for (const char* p = arg + 1; *p != '\0'; ++p) {
        switch (fold_byte(*p)) {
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
        case 'p':
            s.table.places.dir = p + 1;
            s.table.places.dir_length = std::strlen(p + 1);
            s.table.places.fold_dir = true;
            s.table.places.dir_given = true;
            return true;
        case 'q':
            s.query = true;
            s.query_date = p + 1;
            return true;
        default:
            return false;
        }
    }
    return true;
}

// A year in an era, computed in 16 bits like every number.
bool parse_era_year(const char* arg, int offset, Settings& s)
{
    s.year = static_cast<int16_t>(read_number(arg + 1) + offset);
    // A Meiji year that comes to no year at all is refused at once.
    return !(fold_byte(arg[0]) == 'm' && s.year == 0);
}

void parse_number(const char* arg, Settings& s)
{
    const int16_t v = read_number(arg);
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
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (const int month = month_from_name(arg)) {
            s.month = static_cast<int16_t>(month);
            continue;
        }
        int offset;
        if (arg[0] == '-') {
            if (!parse_options(arg, s))
                return false;
        } else if (era_year_offset(fold_byte(arg[0]), offset)) {
            if (!parse_era_year(arg, offset, s))
                return false;
        } else {
            parse_number(arg, s);
        }
    }
    return true;
}

bool settle_settings(Settings& s, const Environment& env, const DateRecord& today)
{
    TablePlaces& places = s.table.places;
    if (places.dir_length == 0 && env.rovi != nullptr) {
        places.dir = env.rovi;
        places.dir_length = std::strlen(env.rovi);
        places.fold_dir = false;
        places.dir_given = true;
    }
    places.config_home = env.xdg_config_home;
    places.home = env.home;
    places.system_dir = env.system_dir;
    if (env.no_color != nullptr && *env.no_color != '\0')
        s.display.plain = true;
    s.display.today = today;
    if (s.year == 0) {
        s.year = today.year;
        if (s.month == 0)
            s.month = today.month;
    }
    return s.year >= 1 && s.year <= 199;
}

Charset output_charset(const Environment& env, ErrorStream& err)
{
    if (env.rovi_charset != nullptr && *env.rovi_charset != '\0') {
        const Charset charset = charset_named(env.rovi_charset);
        if (charset != Charset::unknown)
            return charset;
        err_put(err, "rovi: ROVI_CHARSET \"");
        err_put_shown(err, env.rovi_charset);
        err_put(err, "\" is unknown; writing Shift-JIS\n");
        return Charset::shift_jis;
    }
    // A pipe or a file gets Shift-JIS in every locale.
    if (env.stdout_is_terminal && locale_is_utf8(first_set(env.lc_all, env.lc_ctype, env.lang)))
        return Charset::utf8;
    return Charset::shift_jis;
}

bool read_query_date(const char* text, DateRecord& day)
{
    int year, month, date;
    if (std::strlen(text) != 10 || text[4] != '-' || text[7] != '-' || !digits(text, 4, year) ||
        !digits(text + 5, 2, month) || !digits(text + 8, 2, date))
        return false;
    if (year < 1901 || year > 2099 || month < 1 || month > 12 || date < 1 || date > days_in_month(year - 1900, month))
        return false;
    day = DateRecord{static_cast<int16_t>(year - 1900), static_cast<int16_t>(month), static_cast<int16_t>(date)};
    return true;
}
