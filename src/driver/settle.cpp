#include "driver/settle.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "driver/modes.h"
#include "driver/options.h"

namespace {

void settle_places(TablePlaces& places, const Environment& env)
{
    if (places.dir.length == 0 && env.rovi != nullptr) {
        places.dir = TableDir{env.rovi, std::strlen(env.rovi)};
        places.dir_given = true;
    }
    places.config_home = env.xdg_config_home;
    places.home = env.home;
    places.system_dir = env.system_dir;
}

// For around_date this reads s.day, so the row's read_date must have run before.
View view_of(const Settings& s, Months months)
{
    switch (months) {
    case Months::around_date:
        return view_around(month_of(s.day), false);
    case Months::blocks:
    case Months::single: {
        const bool one = s.one_month || months == Months::single;
        if (s.month == 0)
            return year_view(s.year, one ? 1 : 3);
        return view_around(YearMonth{s.year, s.month}, one);
    }
    case Months::none:
        break;
    }
    return View{};
}

// The result is never null, so callers may compare it directly.
const char* first_set(std::initializer_list<const char*> variables)
{
    for (const char* v : variables) {
        if (v != nullptr && *v != '\0')
            return v;
    }
    return "";
}

bool is_set(const char* variable) { return variable != nullptr && *variable != '\0'; }

// Plain mode: -d or NO_COLOR whatever --color says; else --color=never, or
// unless --color=always, a dumb terminal or output that goes to no
// terminal at all (a pipe, a file, cron's mail).
bool plain_output(const Settings& s, const Environment& env)
{
    if (s.display.plain || is_set(env.no_color))
        return true;
    const bool dumb = env.term != nullptr && std::strcmp(env.term, "dumb") == 0;
    switch (s.colour) {
    case ColourWhen::always:
        return false;
    case ColourWhen::never:
        return true;
    case ColourWhen::on_terminal:
        break;
    }
    return dumb || !env.stdout_terminal;
}

// The letter of the option that selects `mode`.
char letter_of(Mode mode)
{
    for (int i = 0; i < option_count; ++i) {
        if (options[i].mode == mode && options[i].letter != 0)
            return options[i].letter;
    }
    return '?';
}

// What -k, -j or -m makes of the mode; false when it cannot go with it:
// "rovi: -k and -b do not go together".
bool settle_listing(Settings& s, Refusal& why)
{
    if (s.listing == Listing::none)
        return true;
    const ModeRow& row = mode_row(s.mode);
    static constexpr char listing_letters[] = {0, 'k', 'j', 'm'};
    const std::optional<Mode> under[] = {std::nullopt, row.under_k, row.under_j, row.under_m};
    const auto listing = static_cast<int>(s.listing);
    if (!under[listing]) {
        why = Refusal{"rovi: ", "", 0, " do not go together\n", {}};
        std::snprintf(why.worked_out, sizeof why.worked_out, "-%c and -%c", listing_letters[listing],
                      letter_of(s.mode));
        why.value = why.worked_out;
        why.length = std::strlen(why.worked_out);
        return false;
    }
    s.mode = *under[listing];
    return true;
}

// The year asked for, refused: the argument that gave it, or the year
// today gives.
Settled refuse_year(const Settings& s, Refusal& why)
{
    why = Refusal{"rovi: not a year from 1901 to 2099: ", "", 0, "\n", {}};
    if (s.year_text != nullptr) {
        why.value = s.year_text;
        why.length = std::strlen(s.year_text);
    } else {
        std::snprintf(why.worked_out, sizeof why.worked_out, "%d", western_year(s.year));
        why.value = why.worked_out;
        why.length = std::strlen(why.worked_out);
    }
    return Settled::usage;
}

}  // namespace

const char* locale_of(const Environment& env) { return first_set({env.lc_all, env.lc_ctype, env.lang}); }

bool japanese_messages(const Environment& env)
{
    return std::strncmp(first_set({env.lc_all, env.lc_messages, env.lang}), "ja", 2) == 0;
}

Settled settle_settings(Settings& s, const Environment& env, const Date& today, ErrorStream& err, Refusal& why)
{
    if (s.mode == Mode::help) {
        s.japanese = japanese_messages(env);
        s.charset = &output_charset(env.rovi_charset, locale_of(env), err);
        return Settled::ok;
    }
    if (!settle_listing(s, why))
        return Settled::usage;
    const ModeRow& row = mode_row(s.mode);
    settle_places(s.places, env);
    s.display.plain = plain_output(s, env);
    s.display.today = today;
    // -y: the whole of the year given, wherever it stands, or of this year;
    // a month beside it is left out, as other calendars do.
    if (s.this_year) {
        s.month = 0;
        if (s.year == 0)
            s.year = today.year;
    }
    if (s.year == 0) {
        s.year = today.year;
        if (s.month == 0)
            s.month = today.month;
    }
    if (row.read_date != nullptr) {
        const TakenDate date = row.read_date(s, today);
        if (date.taken == Taken::refused)
            return Settled::bad_date;
        if (date.taken == Taken::no_such_date) {
            why = Refusal{"rovi: no such date: ", date.at, date.length, "\n", {}};
            return Settled::no_such_date;
        }
    }
    if ((row.months == Months::blocks || row.months == Months::single) && !year_in_range(s.year))
        return refuse_year(s, why);
    s.charset = &output_charset(env.rovi_charset, locale_of(env), err);
    s.view = view_of(s, row.months);
    return Settled::ok;
}
