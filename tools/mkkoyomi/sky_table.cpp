#include "sky_table.h"

#include <algorithm>
#include <cstdint>

#include "ephemeris.h"
#include "processes.h"

namespace {

constexpr int first_day = day_number(first_year, 1, 1);
constexpr int last_day = day_number(last_year, 12, 31);
constexpr const char* phase_names[4] = {"new moon", "first quarter", "full moon", "last quarter"};

// ---- Rounding: minutes 29捨30入, seconds 0-29 down and 30-59 up.

long long rounded_minute(double seconds) { return static_cast<long long>(std::floor((seconds + 30.0) / 60.0)); }

// How far an instant lies from the nearest half minute, where the rounding
// turns: the margin by which its minute is decided.
double from_half_minute(double seconds)
{
    const double r = seconds - 60.0 * std::floor(seconds / 60.0);
    return std::fabs(r - 30.0);
}

constexpr double close_to_half_minute = 2.0;  // seconds

void print_date(FILE* f, int serial)
{
    const Date d = date_of(serial);
    std::fprintf(f, "%04d-%02d-%02d", 1900 + d.year, d.month, d.day);
}

// ---- Sunrise and sunset.

Observer observer_of(const Place& p) { return {p.longitude / 1e6, p.latitude / 1e6}; }

bool sun_failed = false;

bool sun_ok() { return swiss_used_files() && !sun_failed; }

// The Sun's height above the horizon changes by some 250 degrees a day at
// rise and set in Japan; the secant steps need only the sign and a rough size.
constexpr double rising = 250.0;
constexpr double setting = -250.0;

// One event of every day of a year.  Each day's search starts where the
// days before put it: a day after the first, along the line through the
// last two, then along the parabola through the last three, which comes
// within a few tenths of a second.
void events_of_year(const Observer& o, int first, int count, double cold_guess, double rate, int which, SunDay* out)
{
    double last[3] = {};
    for (int i = 0; i < count; ++i) {
        const double guess = i == 0   ? cold_guess
                             : i == 1 ? last[2] + 1.0
                             : i == 2 ? 2 * last[2] - last[1]
                                      : 3 * last[2] - 3 * last[1] + last[0];
        const double midnight = ut_of_jst_midnight(first + i);
        const double primary = solve([&](double t) { return swiss_sun_height(t, o); }, 0.0, guess, rate);
        const double secondary = solve([&](double t) { return series_sun_height(t, o); }, 0.0, primary, rate);
        double* event = which == 0 ? out[i].rise : out[i].set;
        event[0] = (primary - midnight) * 86400.0;
        event[1] = (secondary - midnight) * 86400.0;
        // The event belongs to this JST date, rising or setting as asked.
        const double later = swiss_sun_height(primary + 60.0 / 86400.0, o);
        if (event[0] < 0 || event[0] >= 86400.0 || (later > 0) != (rate > 0)) {
            std::fprintf(stderr, "mkkoyomi: no %s found on ", which == 0 ? "sunrise" : "sunset");
            print_date(stderr, first + i);
            std::fprintf(stderr, " at %.6f %.6f\n", o.latitude, o.longitude);
            sun_failed = true;
        }
        last[0] = last[1];
        last[1] = last[2];
        last[2] = primary;
    }
}

void sun_year(const Observer& o, int year, SunDay* out)
{
    swiss_place(o);
    const int first = day_number(year - 1900, 1, 1);
    const int count = day_number(year - 1900 + 1, 1, 1) - first;
    // From the place's mean noon, a quarter of a day either way.
    const double noon = ut_of_jst_midnight(first) + 0.5 + 9.0 / 24.0 - o.longitude / 360.0;
    events_of_year(o, first, count, noon - 0.25, rising, 0, out);
    events_of_year(o, first, count, noon + 0.25, setting, 1, out);
}

// ---- Phases.

// The phases the table holds: from the last new moon at or before noon JST
// of 1901-01-01 (the first day's age counts from it) to the first new moon
// past 2099, which ends every walk through them, of phases or of ages.
struct PhaseRange {
    size_t first, end;
};

int rounded_date(double jst_second) { return static_cast<int>(floor_div(rounded_minute(jst_second), 1440)); }

PhaseRange table_range(const Phases& phases)
{
    PhaseRange r{0, 0};
    const double first_noon = first_day * 86400.0 + 43200.0;
    for (size_t i = 0; i < phases.at.size(); i += 4)
        if (jst_seconds(phases.at[i].primary) <= first_noon)
            r.first = i;
    for (r.end = r.first; r.end < phases.at.size(); r.end += 4)
        if (rounded_date(jst_seconds(phases.at[r.end].primary)) > last_day)
            return {r.first, r.end + 1};
    return {r.first, 0};
}

bool phases_hold_together(const Phases& phases, const PhaseRange& r)
{
    for (size_t i = r.first + 1; i < r.end; ++i) {
        const double gap = phases.at[i].primary - phases.at[i - 1].primary;
        if (gap < 5.5 || gap > 9.0) {
            std::fprintf(stderr, "mkkoyomi: phases %zu and %zu lie %.2f days apart\n", i - 1, i, gap);
            return false;
        }
    }
    return true;
}

void report_phases(const Phases& phases, const PhaseRange& r)
{
    double worst = 0;
    int disagreeing = 0;
    int close = 0;
    int count[4] = {};
    for (size_t i = r.first; i < r.end; ++i) {
        const double p = jst_seconds(phases.at[i].primary);
        const double s = jst_seconds(phases.at[i].secondary);
        const int date = rounded_date(p);
        if (date < first_day || date > last_day)
            continue;
        ++count[i % 4];
        worst = std::max(worst, std::fabs(p - s));
        disagreeing += rounded_minute(p) != rounded_minute(s);
        close += from_half_minute(p) < close_to_half_minute;
        const double before_midnight = date * 86400.0 - p;
        if (before_midnight > 0) {
            std::fprintf(stderr, "mkkoyomi: %s %.1f s before midnight, written at 00:00 of ", phase_names[i % 4],
                         before_midnight);
            print_date(stderr, date);
            std::fprintf(stderr, "\n");
        }
    }
    std::fprintf(stderr,
                 "mkkoyomi: phases of 1901-2099: %d new moons, %d first quarters, %d full moons, %d last quarters; "
                 "the methods differ by at most %.1f s and give another minute for %d; %d lie within %.0f s of a "
                 "half minute\n",
                 count[0], count[1], count[2], count[3], worst, disagreeing, close, close_to_half_minute);
}

// The age at noon JST of every day from the first, in tenths of a day,
// from the latest new moon at or before it; `margin` takes the least
// distance of any from a rounding boundary, in seconds.
std::vector<int> moon_ages(const Phases& phases, const PhaseRange& r, double& margin)
{
    std::vector<int> ages;
    margin = 1e9;
    size_t moon = r.first;
    for (int day = first_day; day <= last_day; ++day) {
        const double noon = day * 86400.0 + 43200.0;
        while (moon + 4 < r.end && jst_seconds(phases.at[moon + 4].primary) <= noon)
            moon += 4;
        const double tenths = (noon - jst_seconds(phases.at[moon].primary)) / 8640.0;
        ages.push_back(static_cast<int>(std::floor(tenths + 0.5)));
        margin = std::min(margin, std::fabs(tenths - std::floor(tenths) - 0.5) * 8640.0);
    }
    return ages;
}

// rovi counts each age from the new moon's instant in whole seconds,
// rounded down, and from whole-second noons: that must give every age
// that the instants themselves give.
bool ages_agree_in_whole_seconds(const Phases& phases, const PhaseRange& r, const std::vector<int>& ages)
{
    size_t moon = r.first;
    for (int day = first_day; day <= last_day; ++day) {
        const int64_t noon = int64_t{day} * 86400 + 43200;
        auto whole = [&](size_t i) { return static_cast<int64_t>(std::floor(jst_seconds(phases.at[i].primary))); };
        while (moon + 4 < r.end && whole(moon + 4) <= noon)
            moon += 4;
        if ((noon - whole(moon) + 4320) / 8640 != ages[day - first_day]) {
            std::fprintf(stderr, "mkkoyomi: the age of ");
            print_date(stderr, day);
            std::fprintf(stderr, " differs in whole seconds\n");
            return false;
        }
    }
    return true;
}

// ---- Packing.

// Bits in a stream, each value `width` bits from the low bits up, with
// three bytes to spare at the end so that a reader may load four at once.
void write_bitstream(FILE* f, const char* name, const std::vector<uint32_t>& values, int width)
{
    std::vector<uint8_t> bytes((values.size() * width + 7) / 8 + 3);
    for (size_t i = 0; i < values.size(); ++i)
        for (int b = 0; b < width; ++b)
            if ((values[i] >> b) & 1) {
                const size_t at = i * width + b;
                bytes[at / 8] |= static_cast<uint8_t>(1 << (at % 8));
            }
    std::fprintf(f, "constexpr uint8_t %s[%zu] = {", name, bytes.size());
    for (size_t b = 0; b < bytes.size(); ++b)
        std::fprintf(f, "%s0x%02x,", b % 16 == 0 ? "\n    " : " ", bytes[b]);
    std::fprintf(f, "\n};\n");
}

// A quarter of the mean lunation in microseconds: the phases' mean step.
constexpr int64_t phase_scale = 1000000;
constexpr int64_t quarter_step = 637860719398;

bool write_phases(FILE* f, const Phases& phases, const PhaseRange& r)
{
    // Whole seconds, rounded down, give the same minute and date as the
    // instant itself: (floor(t) + 30) / 60 and (t + 30) / 60 have the same
    // whole part.
    std::vector<int64_t> deviation;
    const int64_t first = static_cast<int64_t>(std::floor(jst_seconds(phases.at[r.first].primary)));
    int64_t bias[4] = {INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX};
    for (size_t i = r.first; i < r.end; ++i) {
        const int64_t k = static_cast<int64_t>(i - r.first);
        const int64_t t = static_cast<int64_t>(std::floor(jst_seconds(phases.at[i].primary)));
        deviation.push_back(t - first - floor_div(k * quarter_step, phase_scale));
        bias[k % 4] = std::min(bias[k % 4], deviation.back());
    }
    std::vector<uint32_t> values;
    uint32_t widest = 0;
    for (size_t k = 0; k < deviation.size(); ++k) {
        values.push_back(static_cast<uint32_t>(deviation[k] - bias[k % 4]));
        widest = std::max(widest, values.back());
    }
    int width = 1;
    while ((widest >> width) != 0)
        ++width;
    if (width > 25) {
        std::fprintf(stderr, "mkkoyomi: the phases need %d bits each\n", width);
        return false;
    }
    std::fprintf(f,
                 "// The phases, a new moon first: phase k is of kind k %% 4 (0 朔, 1 上弦, 2 望,\n"
                 "// 3 下弦), at phase_first + floor(k * phase_step / phase_scale) +\n"
                 "// phase_bias[k %% 4] + the k-th value of phase_deviations, in whole seconds\n"
                 "// (rounded down) from 00:00 JST of day serial 0.  The first is the last new\n"
                 "// moon at or before noon JST of 1901-01-01, the last the first new moon past\n"
                 "// 2099.\n"
                 "constexpr int phase_count = %zu;\n"
                 "constexpr int64_t phase_first = %lld;\n"
                 "constexpr int64_t phase_scale = %lld;\n"
                 "constexpr int64_t phase_step = %lld;\n"
                 "constexpr int32_t phase_bias[4] = {%lld, %lld, %lld, %lld};\n"
                 "constexpr int phase_bits = %d;\n",
                 deviation.size(), static_cast<long long>(first), static_cast<long long>(phase_scale),
                 static_cast<long long>(quarter_step), static_cast<long long>(bias[0]),
                 static_cast<long long>(bias[1]), static_cast<long long>(bias[2]), static_cast<long long>(bias[3]),
                 width);
    write_bitstream(f, "phase_deviations", values, width);
    return true;
}

int minute_of(double seconds) { return static_cast<int>(rounded_minute(seconds)); }

// Tokyo's minutes: for each month the minute of its first day and the least
// change from one day to the next, then for each day its change above that
// least in two bits.
bool write_tokyo(FILE* f, const PlaceDays& tokyo)
{
    const int months = (last_year - first_year + 1) * 12;
    std::vector<uint32_t> starts;
    std::vector<uint32_t> steps(tokyo.days.size());
    for (int m = 0; m < months; ++m) {
        const int year = first_year + m / 12;
        const int month = m % 12 + 1;
        const int first = day_number(year, month, 1) - first_day;
        const int length = days_in_month(year, month);
        for (int which = 0; which < 2; ++which) {
            auto minute = [&](int i) {
                const SunDay& d = tokyo.days[first + i];
                return minute_of(which == 0 ? d.rise[0] : d.set[0]);
            };
            int least = 99;
            int most = -99;
            for (int i = 1; i < length; ++i) {
                least = std::min(least, minute(i) - minute(i - 1));
                most = std::max(most, minute(i) - minute(i - 1));
            }
            if (least < -2 || least > 1 || most - least > 3) {
                std::fprintf(stderr, "mkkoyomi: Tokyo's %s of %d-%02d changes by %d to %d minutes a day\n",
                             which == 0 ? "sunrise" : "sunset", 1900 + year, month, least, most);
                return false;
            }
            starts.push_back(static_cast<uint32_t>(minute(0) | (least + 2) << 11));
            for (int i = 1; i < length; ++i)
                steps[first + i] |= static_cast<uint32_t>(minute(i) - minute(i - 1) - least) << (2 * which);
        }
    }
    std::fprintf(f,
                 "\n// Tokyo's sunrise and sunset, minutes after 00:00 JST, 1901-2099.  For month\n"
                 "// m (0 is January 1901) tokyo_months[m] holds the sunrise and the sunset of\n"
                 "// its first day: the minute in the low 11 bits, and above them the least\n"
                 "// change from one day to the next that month, plus 2.  Each later day\n"
                 "// changes by that least plus its two bits in tokyo_steps (sunrise, then\n"
                 "// sunset), a day's four bits at day serial - tokyo_first_day.\n"
                 "constexpr int tokyo_first_day = %d;\n"
                 "constexpr uint16_t tokyo_months[%d][2] = {",
                 first_day, months);
    for (int m = 0; m < months; ++m)
        std::fprintf(f, "%s{0x%04x, 0x%04x},", m % 6 == 0 ? "\n    " : " ", starts[2 * m], starts[2 * m + 1]);
    std::fprintf(f, "\n};\n");
    write_bitstream(f, "tokyo_steps", steps, 4);
    return true;
}

void report_place(const PlaceDays& p)
{
    double worst[2] = {};
    int worst_day[2] = {};
    int close = 0;
    int disagreeing = 0;
    int range[2][2] = {{9999, -1}, {9999, -1}};  // least and most minute, sunrise and sunset
    for (size_t i = 0; i < p.days.size(); ++i) {
        const SunDay& d = p.days[i];
        for (int which = 0; which < 2; ++which) {
            const double* e = which == 0 ? d.rise : d.set;
            if (std::fabs(e[0] - e[1]) > worst[which]) {
                worst[which] = std::fabs(e[0] - e[1]);
                worst_day[which] = p.serials[i];
            }
            close += from_half_minute(e[0]) < close_to_half_minute;
            range[which][0] = std::min(range[which][0], minute_of(e[0]));
            range[which][1] = std::max(range[which][1], minute_of(e[0]));
            if (minute_of(e[0]) == minute_of(e[1]))
                continue;
            ++disagreeing;
            std::fprintf(stderr, "mkkoyomi: %s %s ", p.where.name, which == 0 ? "sunrise" : "sunset");
            print_date(stderr, p.serials[i]);
            std::fprintf(stderr, " %d:%02d from the Swiss Ephemeris, %d:%02d from the series; %.2f s from the "
                         "half minute, methods %.2f s apart\n",
                         minute_of(e[0]) / 60, minute_of(e[0]) % 60, minute_of(e[1]) / 60, minute_of(e[1]) % 60,
                         from_half_minute(e[0]), std::fabs(e[0] - e[1]));
        }
    }
    std::fprintf(stderr,
                 "mkkoyomi: %s, %zu days: sunrise %d:%02d-%d:%02d, sunset %d:%02d-%d:%02d; the methods differ by at "
                 "most %.2f s at sunrise (",
                 p.where.name, p.days.size(), range[0][0] / 60, range[0][0] % 60, range[0][1] / 60,
                 range[0][1] % 60, range[1][0] / 60, range[1][0] % 60, range[1][1] / 60, range[1][1] % 60, worst[0]);
    print_date(stderr, worst_day[0]);
    std::fprintf(stderr, ") and %.2f s at sunset (", worst[1]);
    print_date(stderr, worst_day[1]);
    std::fprintf(stderr, ") and give another minute for %d; %d of %zu lie within %.0f s of a half minute\n",
                 disagreeing, close, 2 * p.days.size(), close_to_half_minute);
}

}  // namespace

bool sun_times(const std::vector<NamedPlace>& places, std::vector<PlaceDays>& out)
{
    struct Item {
        int place, year;
        size_t at;  // first day in the shared results
    };
    std::vector<Item> items;
    size_t total = 0;
    out.clear();
    for (size_t p = 0; p < places.size(); ++p) {
        PlaceDays d{places[p], {}, {}};
        for (int year : places[p].years) {
            items.push_back({static_cast<int>(p), year, total});
            for (int s = day_number(year - 1900, 1, 1); s < day_number(year - 1900 + 1, 1, 1); ++s, ++total)
                d.serials.push_back(s);
        }
        out.push_back(d);
    }
    Shared<SunDay> days(total);
    const bool ok = in_processes(
        static_cast<int>(items.size()),
        [&](int i) { sun_year(observer_of(places[items[i].place].place), items[i].year, &days[items[i].at]); },
        swiss_open, sun_ok);
    size_t at = 0;
    for (PlaceDays& d : out) {
        d.days.assign(&days[at], &days[at] + d.serials.size());
        at += d.serials.size();
        report_place(d);
    }
    return ok;
}

bool write_sky_table(FILE* f, const Phases& phases, const PlaceDays& tokyo)
{
    const PhaseRange r = table_range(phases);
    if (r.end == 0 || !phases_hold_together(phases, r)) {
        std::fprintf(stderr, "mkkoyomi: the phases do not cover 1901-2099\n");
        return false;
    }
    if (tokyo.serials.size() != static_cast<size_t>(last_day - first_day + 1) || tokyo.serials[0] != first_day) {
        std::fprintf(stderr, "mkkoyomi: Tokyo's days do not cover 1901-2099\n");
        return false;
    }
    report_phases(phases, r);
    double margin = 0;
    const std::vector<int> ages = moon_ages(phases, r, margin);
    std::fprintf(stderr, "mkkoyomi: the moon's age at noon comes nearest a rounding boundary %.1f s away\n", margin);
    if (!ages_agree_in_whole_seconds(phases, r, ages))
        return false;

    std::fprintf(f,
                 "// Generated by tools/mkkoyomi from the Swiss Ephemeris; do not edit.  To\n"
                 "// regenerate it: cmake --build BUILD --target koyomi_data\n"
                 "//\n"
                 "// Bit streams hold their values from the low bits of each byte up.\n\n");
    return write_phases(f, phases, r) && write_tokyo(f, tokyo) && std::ferror(f) == 0;
}

bool write_instants(FILE* f, const Phases& phases, const std::vector<PlaceDays>& places)
{
    const PhaseRange r = table_range(phases);
    if (r.end == 0)
        return false;
    std::fprintf(f,
                 "# Written by tools/mkkoyomi from the Swiss Ephemeris, in JST.\n"
                 "# phase DATE KIND SECONDS: 0 朔, 1 上弦, 2 望, 3 下弦, seconds after 00:00 of the date\n"
                 "# place NAME LATITUDE LONGITUDE: millionths of a degree, north and east\n"
                 "# sun NAME DATE SUNRISE SUNSET: seconds after 00:00 of the date\n"
                 "# age DATE TENTHS: the moon's age at 12:00, in tenths of a day\n");
    for (size_t i = r.first; i < r.end; ++i) {
        const double t = jst_seconds(phases.at[i].primary);
        const int day = static_cast<int>(std::floor(t / 86400.0));
        std::fprintf(f, "phase ");
        print_date(f, day);
        std::fprintf(f, " %zu %.4f\n", (i - r.first) % 4, t - day * 86400.0);
    }
    for (const PlaceDays& p : places) {
        std::fprintf(f, "place %s %d %d\n", p.where.name, p.where.place.latitude, p.where.place.longitude);
        for (size_t i = 0; i < p.days.size(); ++i) {
            std::fprintf(f, "sun %s ", p.where.name);
            print_date(f, p.serials[i]);
            std::fprintf(f, " %.3f %.3f\n", p.days[i].rise[0], p.days[i].set[0]);
        }
    }
    double margin = 0;
    const std::vector<int> ages = moon_ages(phases, r, margin);
    for (size_t i = 0; i < ages.size(); ++i) {
        std::fprintf(f, "age ");
        print_date(f, first_day + static_cast<int>(i));
        std::fprintf(f, " %d\n", ages[i]);
    }
    return std::ferror(f) == 0;
}
