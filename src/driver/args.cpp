#include "driver/args.h"

#include <cstring>
#include <initializer_list>

#include "calendar/business.h"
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

// Every option letter; "p", "q" and "b" take the rest of their argument.
constexpr char option_letters[] = "dsi13ykjhpeqb";

constexpr bool takes_rest(char c) { return c == 'p' || c == 'q' || c == 'b'; }

bool is_option_letter(char c)
{
    return c != '\0' && std::strchr(option_letters, c) != nullptr;
}

// "-dis", "-pDIR", "-qDATE", "-bDATE+N": false on an unknown option
// letter.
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
        case '3':
            s.one_month = false;
            break;
        case 'y':
            s.this_year = true;
            s.month = 0;
            break;
        case 'k':
            s.listing = Listing::text;
            break;
        case 'j':
            s.listing = Listing::json;
            break;
        case 'h':
            s.help = true;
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
            s.count_text = nullptr;
            return true;
        case 'b':
            s.mode = Mode::business;
            s.date_text = rest;
            s.count_text = nullptr;
            return true;
        default:
            return false;
        }
    }
    return true;
}

// Whether a separate argument after -q or -b is the option's own: one that
// begins as a date does (YYYY-MM-DD, or for -b YYYY-MM-end), whatever
// follows, so that a malformed one is refused with the option's message
// rather than read as a year.
bool begins_as_date(const char* text, Mode mode)
{
    const size_t n = business_date_shape(text);
    return mode == Mode::query ? n == 10 : n != 0;
}

// Whether -b's text holds a count already: anything after its date but a
// span's second date.
bool has_count(const char* text)
{
    const size_t n = business_date_shape(text);
    const char* rest = n != 0 ? text + n : text;
    return *rest != '\0' && !(rest[0] == '.' && rest[1] == '.');
}

// +N or -N: a separate argument after -b that is its count.
bool is_count_shaped(const char* text)
{
    if (text[0] != '+' && text[0] != '-')
        return false;
    size_t i = 1;
    while (text[i] >= '0' && text[i] <= '9')
        ++i;
    return i > 1 && text[i] == '\0';
}

// The usual spellings: "-q 2026-05-06", "-b 2026-05-07", "-b 2026-05-07 -1",
// "-b2026-05-07 -1" and "-b -1", a date or a count in an argument of its
// own after the option that takes it.  Returns how many arguments after
// `i` were taken.
int take_separate_values(int argc, const char* const* argv, int i, Settings& s)
{
    int taken = 0;
    if (s.date_text[0] == '\0' && i + 1 < argc && begins_as_date(argv[i + 1], s.mode)) {
        s.date_text = argv[++i];
        ++taken;
    }
    if (s.mode == Mode::business && !has_count(s.date_text) && i + 1 < argc && is_count_shaped(argv[i + 1])) {
        s.count_text = argv[i + 1];
        ++taken;
    }
    return taken;
}

// A year given, which overrides -y as -y overrides it.
void set_year(Settings& s, int16_t year)
{
    s.year = year;
    s.this_year = false;
}

// A year in an era, computed in 16 bits like every number.
bool parse_era_year(Argument arg, int offset, Settings& s)
{
    set_year(s, static_cast<int16_t>(read_number(arg.text + 1) + offset));
    // A Meiji year that comes to no year at all is refused at once.
    return !(arg[0] == 'm' && s.year == 0);
}

void parse_number(Argument arg, Settings& s)
{
    const int16_t v = read_number(arg.text);
    if (v >= 1 && v <= 12)
        s.month = v;
    else if (year_in_range(v - 1900))
        set_year(s, static_cast<int16_t>(v - 1900));
    else
        set_year(s, v);  // 89 is 1989, and text that is no number clears the year
}

// "--color=WHEN" or "--colour=WHEN": the WHEN, or nullptr for any other
// argument.
const char* colour_value(Argument arg)
{
    for (const char* word : {"--color=", "--colour="}) {
        const size_t n = std::strlen(word);
        if (arg.starts_with(word, n))
            return arg.text + n;
    }
    return nullptr;
}

struct ColourWord {
    const char* word;
    ColourWhen when;
};

constexpr ColourWord colour_words[] = {
    {"always", ColourWhen::always},
    {"never", ColourWhen::never},
    {"auto", ColourWhen::on_terminal},
};

bool parse_colour(const char* when, Settings& s)
{
    for (const ColourWord& w : colour_words) {
        if (equals_folded(when, w.word)) {
            s.colour = w.when;
            return true;
        }
    }
    return false;
}

// Whether `word` is the one argument but for --color, which an alias such
// as rovi='rovi --color=auto' puts before every command line.
bool stands_alone(int argc, const char* const* argv, const char* word)
{
    int others = 0;
    bool found = false;
    for (int i = 1; i < argc; ++i) {
        const Argument arg{argv[i]};
        if (colour_value(arg) != nullptr)
            continue;
        ++others;
        found = found || arg.is(word);
    }
    return others == 1 && found;
}

// One argument, and those after it that it takes (-q's date, -b's date
// and count), moving `i` past them.
bool parse_argument(int argc, const char* const* argv, int& i, Settings& s)
{
    const Argument arg{argv[i]};
    if (const int month = month_from_name(arg)) {
        s.month = static_cast<int16_t>(month);
        return true;
    }
    int offset;
    if (arg[0] == '-') {
        const Mode before = s.mode;
        const char* before_text = s.date_text;
        if (!parse_options(arg, s))
            return false;
        // Only this argument's own -q or -b takes what follows it.
        if ((s.mode == Mode::query || s.mode == Mode::business) && (s.mode != before || s.date_text != before_text))
            i += take_separate_values(argc, argv, i, s);
        return true;
    }
    if (era_year_offset(arg[0], offset))
        return parse_era_year(arg, offset, s);
    parse_number(arg, s);
    return true;
}

}  // namespace

bool parse_arguments(int argc, const char* const* argv, Settings& s)
{
    // --help and --version stand alone.
    if (stands_alone(argc, argv, "--help"))
        s.mode = Mode::help;
    else if (stands_alone(argc, argv, "--version"))
        s.mode = Mode::version;
    const bool word_alone = s.mode != Mode::calendar;
    for (int i = 1; i < argc; ++i) {
        if (const char* when = colour_value(Argument{argv[i]})) {
            if (!parse_colour(when, s))
                return false;
        } else if (!word_alone && !parse_argument(argc, argv, i, s)) {
            return false;
        }
    }
    if (s.help)
        s.mode = Mode::help;
    return true;
}


bool asks_about_days(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const Argument arg{argv[i]};
        if (arg[0] != '-' || month_from_name(arg) != 0)
            continue;
        for (size_t j = 1; is_option_letter(arg[j]); ++j) {
            if (arg[j] == 'q' || arg[j] == 'b' || arg[j] == 'e')
                return true;
            if (takes_rest(arg[j]))
                break;
        }
    }
    return false;
}
