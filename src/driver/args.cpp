#include "driver/args.h"

#include <cstring>

#include "calendar/date_text.h"
#include "calendar/days.h"
#include "calendar/era.h"
#include "driver/options.h"
#include "text/bytes.h"

namespace {

// An argument as rovi reads its letters: lower-cased byte by byte, even the
// second byte of a Shift-JIS character.  What an argument names beyond its
// letters (a directory, a date) is read as it was typed.
struct Argument {
    const char* text;

    char operator[](size_t i) const { return fold_byte(text[i]); }
    bool starts_with(const char* word, size_t n) const { return starts_folded(text, word, n); }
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

bool refuse(Refusal& why, const char* before, const char* value, size_t length, const char* after)
{
    why = Refusal{before, value, length, after, {}};
    return false;
}

bool refuse_argument(Refusal& why, const char* before, const char* argument)
{
    return refuse(why, before, argument, std::strlen(argument), "\n");
}

// "--word" or "--word=VALUE": the option it spells, and where its value
// begins (nullptr without "=").
const Option* option_spelt(const char* text, const char*& value)
{
    const char* equals = std::strchr(text, '=');
    value = equals != nullptr ? equals + 1 : nullptr;
    const size_t length = equals != nullptr ? static_cast<size_t>(equals - text) : std::strlen(text);
    return option_of_word(text, length);
}

// --color=WHEN may stand beside any argument, --help and --version beside
// --color alone.
bool goes_anywhere(const Option* o) { return o != nullptr && o->takes == Takes::equals; }

// Whether `text` is the one argument but for those that go anywhere, which
// an alias such as rovi='rovi --color=always' puts before every command line.
bool stands_alone(int argc, const char* const* argv, const char* text)
{
    int others = 0;
    for (int i = 1; i < argc; ++i) {
        const char* value;
        if (argv[i] != text && !goes_anywhere(option_spelt(argv[i], value)))
            ++others;
    }
    return others == 0;
}

// "+N", or "-" and a digit: what a count after -b begins as, where "-d"
// would be an option.
bool is_count_like(const char* text)
{
    return text[0] == '+' || (text[0] == '-' && text[1] >= '0' && text[1] <= '9');
}

// Whether -b's text so far leaves room for another argument of its own:
// none yet, or a date with nothing after it (a count may follow), or a
// span, a count or text that is none of them (so that what follows is
// refused with -b's message).  A count after a count is the next option.
bool takes_another(const char* text, const char* next)
{
    if (*text == '\0')
        return next[0] != '-' || is_count_like(next);
    if (text[0] == '+' || text[0] == '-')
        return next[0] != '-';
    // A text that is no date leaves room too: -b's message, not another,
    // is then what refuses its count.
    const DateText date = read_date(text, true);
    const char* rest = text + date.length;
    const bool counted = date.form != DateForm::none && (rest[0] == '+' || rest[0] == '-');
    return !counted && (next[0] != '-' || is_count_like(next));
}

// The spellings apart: "-q 2026-05-06", "-b 2026-05-07", "-b 2026-05-07 -1",
// "-b2026-05-07 -1" and "-b -1", a date or a count in an argument of its
// own after the option that takes it.  After -q the next argument is its
// date unless it is an option; after -b, each argument is its date or
// count while it leaves room for one (takes_another), so that what cannot
// be one is refused with -b's message.  Returns how many arguments after
// `i` were taken.
int take_separate_values(int argc, const char* const* argv, int i, Settings& s)
{
    int taken = 0;
    if (s.mode == Mode::query) {
        if (s.date_text[0] == '\0' && i + 1 < argc && argv[i + 1][0] != '-') {
            s.date_text = argv[i + 1];
            ++taken;
        }
        return taken;
    }
    if (s.date_text[0] == '\0' && i + 1 < argc && takes_another(s.date_text, argv[i + 1])) {
        s.date_text = argv[++i];
        ++taken;
    }
    if (s.date_text[0] != '\0' && i + 1 < argc && takes_another(s.date_text, argv[i + 1])) {
        s.count_text = argv[i + 1];
        ++taken;
    }
    return taken;
}

// "-dis", "-pDIR", "-qDATE", "-bDATE+N": each letter's option in turn, up
// to one that takes the rest of the argument.  Moves `i` past the
// arguments after it that it takes.
bool parse_letters(int argc, const char* const* argv, int& i, Settings& s, Refusal& why)
{
    const Argument arg{argv[i]};
    for (size_t j = 1; arg[j] != '\0'; ++j) {
        const Option* o = option_of_letter(arg[j]);
        if (o == nullptr)
            return refuse(why, "rovi: invalid option -- '", arg.text + j, 1, "'\n");
        const char* rest = arg.text + j + 1;
        if (o->mode)
            s.mode = *o->mode;
        if (o->set != nullptr)
            o->set(s, rest);
        if (o->takes == Takes::rest)
            return true;
        if (o->takes == Takes::rest_or_next) {
            i += take_separate_values(argc, argv, i, s);
            return true;
        }
    }
    return true;
}

// "--color=WHEN", "--help", "--version".
bool parse_word(int argc, const char* const* argv, int i, Settings& s, Refusal& why)
{
    const char* value;
    const Option* o = option_spelt(argv[i], value);
    if (o == nullptr)
        return refuse(why, "rovi: unrecognized option '", argv[i], std::strlen(argv[i]), "'\n");
    if (o->takes == Takes::equals && value == nullptr)
        return refuse_argument(why, o->refused, argv[i]);
    if (o->takes != Takes::equals && value != nullptr)
        return refuse(why, "rovi: ", o->word, std::strlen(o->word), " takes no value\n");
    if (o->alone && !stands_alone(argc, argv, argv[i]))
        return refuse(why, "rovi: ", o->word, std::strlen(o->word), " stands alone, or with --color\n");
    if (o->mode)
        s.mode = *o->mode;
    if (o->set != nullptr && !o->set(s, value != nullptr ? value : ""))
        return refuse_argument(why, o->refused, value);
    return true;
}

void set_year(Settings& s, int16_t year, const char* text)
{
    s.year = year;
    s.year_text = text;
}

// A year in an era, computed in 16 bits like every number.
bool parse_era_year(Argument arg, int offset, Settings& s, Refusal& why)
{
    set_year(s, static_cast<int16_t>(read_number(arg.text + 1) + offset), arg.text);
    // A Meiji year that comes to no year at all is refused at once.
    if (arg[0] == 'm' && s.year == 0)
        return refuse_argument(why, "rovi: not a year or month: ", arg.text);
    return true;
}

// A year or a month: 2026-05, 令和8年, ５ and the other forms of
// read_year_month, whole or refused; any other text as a number.
void parse_number(Argument arg, const YearMonthText& written, Settings& s)
{
    if (written.shaped) {
        // Refused once the line is read: beside -q or -b, it is refused as
        // no argument of theirs.
        if (!written.read) {
            if (s.unreadable == nullptr)
                s.unreadable = arg.text;
            return;
        }
        if (written.has_year)
            set_year(s, written.year, arg.text);
        if (written.month != 0)
            s.month = written.month;
        return;
    }
    const int16_t v = read_number(arg.text);
    if (v >= 1 && v <= 12)
        s.month = v;
    else
        set_year(s, year_as_written(v), arg.text);  // text that is no number clears the year
}

// One argument, and those after it that it takes (-q's date, -b's date
// and count), moving `i` past them.
bool parse_argument(int argc, const char* const* argv, int& i, Settings& s, Refusal& why)
{
    const Argument arg{argv[i]};
    if (arg[0] == '-')
        return arg[1] == '-' ? parse_word(argc, argv, i, s, why) : parse_letters(argc, argv, i, s, why);
    if (s.stray == nullptr)
        s.stray = arg.text;
    if (const int month = month_from_name(arg)) {
        s.month = static_cast<int16_t>(month);
        return true;
    }
    int offset;
    const YearMonthText written = read_year_month(arg.text);
    if (!written.shaped && era_year_offset(arg[0], offset))
        return parse_era_year(arg, offset, s, why);
    parse_number(arg, written, s);
    return true;
}

}  // namespace

bool parse_arguments(int argc, const char* const* argv, Settings& s, Refusal& why)
{
    for (int i = 1; i < argc; ++i) {
        if (!parse_argument(argc, argv, i, s, why))
            return false;
    }
    if (s.help) {
        s.mode = Mode::help;
        return true;
    }
    // A question about a day takes its date and count and nothing more: a
    // year or a month beside it would be dropped in silence.
    if (s.stray != nullptr && (s.mode == Mode::query || s.mode == Mode::business))
        return refuse_argument(why, s.mode == Mode::query ? "rovi: not an argument -q takes: "
                                                          : "rovi: not an argument -b takes: ",
                               s.stray);
    if (s.unreadable != nullptr)
        return refuse_argument(why, "rovi: not a year or month: ", s.unreadable);
    return true;
}

bool asks_about_days(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const Argument arg{argv[i]};
        if (arg[0] != '-')
            continue;
        for (size_t j = 1; const Option* o = option_of_letter(arg[j]); ++j) {
            if (o->script)
                return true;
            if (o->takes != Takes::nothing)
                break;
        }
    }
    return false;
}
