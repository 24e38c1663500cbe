#include "driver/settle.h"

#include <cstring>
#include <initializer_list>

#include "driver/modes.h"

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

}  // namespace

const char* locale_of(const Environment& env)
{
    for (const char* v : {env.lc_all, env.lc_ctype, env.lang}) {
        if (v != nullptr && *v != '\0')
            return v;
    }
    return "";
}

Settled settle_settings(Settings& s, const Environment& env, const Date& today, ErrorStream& err)
{
    if (s.mode == Mode::help)
        return Settled::ok;
    if (s.day_list) {
        const std::optional<Mode> under_k = mode_row(s.mode).under_k;
        if (!under_k)
            return Settled::usage;
        s.mode = *under_k;
    }
    const ModeRow& row = mode_row(s.mode);
    settle_places(s.places, env);
    if (env.no_color != nullptr && *env.no_color != '\0')
        s.display.plain = true;
    s.display.today = today;
    if (s.year == 0) {
        s.year = today.year;
        if (s.month == 0)
            s.month = today.month;
    }
    if (row.read_date != nullptr && !row.read_date(s, today))
        return Settled::bad_date;
    if ((row.months == Months::blocks || row.months == Months::single) && !year_in_range(s.year))
        return Settled::usage;
    s.charset = output_charset(env.rovi_charset, locale_of(env), err);
    s.view = view_of(s, row.months);
    return Settled::ok;
}
