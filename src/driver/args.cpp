#include "driver/args.h"

#include <cstring>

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
            s.one_month = true;
            break;
        case 'k':
            s.day_list = true;
            break;
        case 'p':
            s.places.dir = TableDir{rest, std::strlen(rest), true};
            s.places.dir_given = true;
            return true;
        case 'e':
            s.mode = Mode::export_ics;
            break;
        case 'q':
            s.mode = Mode::query;
            s.date_text = rest;
            return true;
        case 'b':
            s.mode = Mode::business;
            s.date_text = rest;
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
    else if (year_in_range(v - 1900))
        s.year = static_cast<int16_t>(v - 1900);
    else
        s.year = v;  // 89 is 1989, and text that is no number clears the year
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

