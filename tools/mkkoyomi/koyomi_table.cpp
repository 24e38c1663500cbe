#include "koyomi_table.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ephemeris.h"
#include "processes.h"

namespace {

// ---- Where the methods disagree on a date, and the events near midnight.

double seconds_from_midnight(double jd_tt)
{
    const double f = jst_days(jd_tt) - std::floor(jst_days(jd_tt));
    return std::min(f, 1.0 - f) * 86400.0;
}

struct Event {
    char what[40];
    double primary;    // TT
    double secondary;  // TT
};

struct Report {
    std::vector<Event> disagreeing;
    std::vector<Event> close_calls;  // within a minute of midnight
    double worst_difference = 0;     // seconds
    double nearest_midnight = 1e9;
    char nearest_what[40] = "";
};

void describe(char (&text)[40], const char* kind, double jd_tt)
{
    const Civil c = civil_of_jdn(jst_jdn(jd_tt));
    std::snprintf(text, sizeof text, "%s %04d-%02d-%02d", kind, c.year, c.month, c.day);
}

void compare(Report& r, const char* kind, const Instant& at)
{
    Event e{};
    describe(e.what, kind, at.primary);
    e.primary = at.primary;
    e.secondary = at.secondary;
    r.worst_difference = std::max(r.worst_difference, std::fabs(at.primary - at.secondary) * 86400.0);
    const double margin = seconds_from_midnight(at.primary);
    if (margin < r.nearest_midnight) {
        r.nearest_midnight = margin;
        std::snprintf(r.nearest_what, sizeof r.nearest_what, "%s", e.what);
    }
    if (jst_jdn(at.primary) != jst_jdn(at.secondary))
        r.disagreeing.push_back(e);
    else if (margin < 60.0)
        r.close_calls.push_back(e);
}

void print(const Report& r)
{
    std::fprintf(stderr,
                 "mkkoyomi: the two methods differ by at most %.1f s; the event nearest midnight is %s, %.1f s away\n",
                 r.worst_difference, r.nearest_what, r.nearest_midnight);
    for (const Event& e : r.disagreeing) {
        const Civil s = civil_of_jdn(jst_jdn(e.secondary));
        std::fprintf(stderr,
                     "mkkoyomi: %s (Swiss Ephemeris, taken); the series give %04d-%02d-%02d; %.1f s from midnight, "
                     "methods %.1f s apart\n",
                     e.what, s.year, s.month, s.day, seconds_from_midnight(e.primary),
                     std::fabs(e.primary - e.secondary) * 86400.0);
    }
    for (const Event& e : r.close_calls)
        std::fprintf(stderr, "mkkoyomi: %s, both methods; %.1f s from midnight, methods %.1f s apart\n", e.what,
                     seconds_from_midnight(e.primary), std::fabs(e.primary - e.secondary) * 86400.0);
}

// ---- The events.

constexpr int first_term_year = 1900;
constexpr int term_years = 201;  // 1900-2100
// Longitudes in the order they fall in a calendar year, from 285 (about
// 5 January): the 24 terms first, then the other longitudes the almanac uses.
constexpr int term_longitudes = 30;
constexpr int longitude_of[term_longitudes] = {
    285, 300, 315, 330, 345, 0,   15,  30,  45,  60,  75, 90, 105, 120, 135,
    150, 165, 180, 195, 210, 225, 240, 255, 270, 297, 27, 80, 100, 117, 207,
};

std::vector<int> new_moons(const Phases& phases, Report& r)  // day serials
{
    std::vector<int> days;
    for (size_t i = 0; i < phases.at.size(); i += 4) {
        const Instant& at = phases.at[i];
        compare(r, "new moon", at);
        const Civil c = civil_of_jdn(jst_jdn(at.primary));
        if (c.year < 1900 || (c.year == 1900 && c.month < 11))
            continue;
        if (c.year > 2101 || (c.year == 2101 && c.month > 1))
            break;
        days.push_back(serial_of_jdn(jst_jdn(at.primary)));
    }
    return days;
}

Instant solar_longitude(int year, int k)
{
    const double new_year = 2415020.5 + (day_number(year - 1900, 1, 1) - day_number(0, 1, 1));
    const int target = longitude_of[k];
    const double guess = new_year + ((target - 280 + 360) % 360) / 0.9856;
    return {solve(swiss_sun, target, guess, 0.9856), solve(series_sun, target, guess, 0.9856)};
}

bool solar_terms(Report& r, std::vector<int>& days)  // year by year, longitudes in the order above
{
    Shared<Instant> at(term_years * term_longitudes);
    const bool ok = in_processes(
        term_years,
        [&](int y) {
            for (int k = 0; k < term_longitudes; ++k)
                at[y * term_longitudes + k] = solar_longitude(first_term_year + y, k);
        },
        swiss_open, swiss_used_files);
    if (!ok)
        return false;
    for (int y = 0; y < term_years; ++y) {
        const int year = first_term_year + y;
        for (int k = 0; k < term_longitudes; ++k) {
            const Instant& i = at[y * term_longitudes + k];
            char kind[16];
            std::snprintf(kind, sizeof kind, "sun %d", longitude_of[k]);
            compare(r, kind, i);
            if (civil_of_jdn(jst_jdn(i.primary)).year != year) {
                std::fprintf(stderr, "mkkoyomi: longitude %d of %d falls outside the year\n", longitude_of[k], year);
                return false;
            }
            days.push_back(serial_of_jdn(jst_jdn(i.primary)));
        }
    }
    return true;
}

// ---- Packing.  Day i of a series is floor((i * step + phase) / scale)
// plus a two-bit offset: the generator picks the phase that brings every
// offset into 0-3.

constexpr int64_t scale = 1000000000;
constexpr int64_t lunation_step = 29530588853;  // 29.530588853 days
constexpr int64_t year_step = 365242190000;     // 365.24219 days

bool fit(const std::vector<int>& days, size_t first, size_t stride, size_t count, int64_t step, int64_t& phase,
         std::vector<int>& offsets)
{
    // The least phase that keeps every offset at or above zero, then lower
    // phases by eighths of a day until the widest offset fits.
    int64_t top = INT64_MAX;
    for (size_t i = 0; i < count; ++i)
        top = std::min(top, int64_t{days[first + i * stride]} * scale + (scale - 1) - static_cast<int64_t>(i) * step);
    for (int tries = 0; tries < 16; ++tries) {
        phase = top - tries * (scale / 8);
        bool fits = true;
        offsets.clear();
        for (size_t i = 0; i < count; ++i) {
            const int64_t o = days[first + i * stride] - floor_div(static_cast<int64_t>(i) * step + phase, scale);
            fits = fits && o >= 0 && o <= 3;
            offsets.push_back(static_cast<int>(o));
        }
        if (fits)
            return true;
    }
    return false;
}

void write_bits(FILE* f, const char* name, const std::vector<int>& offsets)
{
    const size_t bytes = (offsets.size() + 3) / 4;
    std::fprintf(f, "constexpr uint8_t %s[%zu] = {", name, bytes);
    for (size_t b = 0; b < bytes; ++b) {
        int v = 0;
        for (size_t j = 0; j < 4 && 4 * b + j < offsets.size(); ++j)
            v |= offsets[4 * b + j] << (2 * j);
        std::fprintf(f, "%s0x%02x,", b % 16 == 0 ? "\n    " : " ", v);
    }
    std::fprintf(f, "\n};\n");
}

bool write_table(FILE* f, const std::vector<int>& moons, const std::vector<int>& terms)
{
    int64_t moon_phase = 0;
    std::vector<int> moon_offsets;
    if (!fit(moons, 0, 1, moons.size(), lunation_step, moon_phase, moon_offsets)) {
        std::fprintf(stderr, "mkkoyomi: the new moons do not fit two-bit offsets\n");
        return false;
    }
    int64_t term_phase[term_longitudes];
    std::vector<int> term_offsets(terms.size());
    for (int k = 0; k < term_longitudes; ++k) {
        std::vector<int> o;
        if (!fit(terms, k, term_longitudes, term_years, year_step, term_phase[k], o)) {
            std::fprintf(stderr, "mkkoyomi: longitude %d does not fit two-bit offsets\n", longitude_of[k]);
            return false;
        }
        for (int y = 0; y < term_years; ++y)
            term_offsets[y * term_longitudes + k] = o[y];
    }

    std::fprintf(f,
                 "// Generated by tools/mkkoyomi from the Swiss Ephemeris; do not edit.  To\n"
                 "// regenerate it: cmake --build BUILD --target koyomi_data\n"
                 "//\n"
                 "// JST dates as rovi's day serials (calendar/days.h).  Entry i of a series is\n"
                 "// floor((i * step + phase) / koyomi_scale) plus two bits of offset, four\n"
                 "// entries a byte from the low bits up.\n"
                 "constexpr int64_t koyomi_scale = %lld;\n\n",
                 static_cast<long long>(scale));
    std::fprintf(f,
                 "// New moons: the first on or after 1 November 1900, the last in January 2101.\n"
                 "constexpr int new_moon_count = %zu;\n"
                 "constexpr int64_t lunation_step = %lld;\n"
                 "constexpr int64_t new_moon_phase = %lld;\n",
                 moons.size(), static_cast<long long>(lunation_step), static_cast<long long>(moon_phase));
    write_bits(f, "new_moon_offsets", moon_offsets);
    std::fprintf(f,
                 "\n// Solar longitudes of the years %d-%d, entry year * %d + k.\n"
                 "constexpr int first_term_year = %d;  // years since 1900\n"
                 "constexpr int term_year_count = %d;\n"
                 "constexpr int64_t term_year_step = %lld;\n"
                 "constexpr int64_t term_phase[%d] = {",
                 first_term_year, first_term_year + term_years - 1, term_longitudes, first_term_year - 1900,
                 term_years, static_cast<long long>(year_step), term_longitudes);
    for (int k = 0; k < term_longitudes; ++k)
        std::fprintf(f, "%s%lld,", k % 5 == 0 ? "\n    " : " ", static_cast<long long>(term_phase[k]));
    std::fprintf(f, "\n};\n");
    write_bits(f, "term_offsets", term_offsets);
    return std::ferror(f) == 0;
}

}  // namespace

bool write_koyomi_table(FILE* f, const Phases& phases)
{
    Report report;
    const std::vector<int> moons = new_moons(phases, report);
    std::vector<int> terms;
    if (!solar_terms(report, terms))
        return false;
    print(report);
    return write_table(f, moons, terms);
}
