// mkkoyomi: works out the JST date of every new moon from November 1900 to
// January 2101 and of every solar longitude rovi's almanac needs, 1900-2100,
// and writes them as the packed table src/koyomi/koyomi_data.inc.  rovi shows
// 1901-2099; the year on either side is there because a lunar month's number
// depends on the winter solstices before and after it.
//
//     mkkoyomi            the table on standard output
//     mkkoyomi FILE       the table in FILE, replacing what it held
//
// Each instant is found twice: with the Swiss Ephemeris reading its
// JPL-derived data files, and with VSOP87 and ELP 2000-82 (libnova) reduced
// here to apparent longitudes of date.  The dates come from the first; where
// the second gives another date, that event is reported on standard error.
#include <swephexp.h>
#include <libnova/libnova.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "calendar/days.h"

#ifndef MKKOYOMI_EPHE_PATH
#define MKKOYOMI_EPHE_PATH "/usr/share/libswe/ephe"
#endif

namespace {

constexpr double j2000 = 2451545.0;

// Delta T = TT - UT in seconds on 1 January of 1900, 1905, ... 2100.
constexpr double delta_t_table[] = {
    -1.98, 4.92,  11.14, 17.48, 21.62, 23.79, 24.42, 24.16, 24.42, 27.05, 28.93, 30.41, 33.07, 35.09,
    39.93, 45.48, 50.54, 54.34, 56.86, 60.79, 63.83, 64.69, 66.07, 67.64, 69.36, 68.93, 68.56, 68.46,
    68.64, 69.10, 69.83, 70.83, 72.11, 73.66, 75.48, 77.57, 79.94, 82.57, 85.47, 88.63, 92.06,
};
constexpr int delta_t_rows = sizeof delta_t_table / sizeof delta_t_table[0];

// Linear between the rows, and along the last row's slope past 2100 (for
// the year after rovi's range only, which decides no date it shows).
double delta_t_seconds(double jd_tt)
{
    const double year = 2000.0 + (jd_tt - 2451544.5) / 365.2425;
    const double position = (year - 1900.0) / 5.0;
    const int row = std::clamp(static_cast<int>(std::floor(position)), 0, delta_t_rows - 2);
    const double f = position - row;
    return delta_t_table[row] + f * (delta_t_table[row + 1] - delta_t_table[row]);
}

double wrap180(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    if (d >= 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return d;
}

// ---- Primary: the Swiss Ephemeris, apparent longitudes of date.

bool swiss_failed = false;

double swiss_longitude(double jd_tt, int body)
{
    double x[6];
    char error[AS_MAXCH] = "";
    const int32 flags = swe_calc(jd_tt, body, SEFLG_SWIEPH, x, error);
    // Without its data files the library quietly falls back to its analytic
    // Moshier mode and says so only in the returned flags.
    if (flags < 0 || (flags & SEFLG_SWIEPH) == 0) {
        if (!swiss_failed)
            std::fprintf(stderr, "mkkoyomi: the Swiss Ephemeris did not use its data files in %s: %s\n",
                         MKKOYOMI_EPHE_PATH, error);
        swiss_failed = true;
    }
    return x[0];
}

double swiss_sun(double jd_tt) { return swiss_longitude(jd_tt, SE_SUN); }
double swiss_elongation(double jd_tt) { return swiss_longitude(jd_tt, SE_MOON) - swiss_sun(jd_tt); }

// ---- Secondary: libnova's series, which give geometric positions on the
// ecliptic and equinox of J2000.

constexpr double deg = M_PI / 180.0;
constexpr double arcsec = 1.0 / 3600.0;

// Rigorous precession of ecliptic coordinates from J2000 to the mean
// ecliptic and equinox of date (Lieske's angles eta, Pi, p, as Meeus gives
// them for a starting epoch of J2000).
void precess_from_j2000(double jd_tt, double& longitude, double& latitude)
{
    const double t = (jd_tt - j2000) / 36525.0;
    const double eta = ((47.0029 - 0.03302 * t + 0.000060 * t * t) * t) * arcsec * deg;
    const double pi = (174.876384 + (-869.8089 * t + 0.03536 * t * t) * arcsec) * deg;
    const double p = ((5029.0966 + 1.11113 * t - 0.000006 * t * t) * t) * arcsec * deg;
    const double l = longitude * deg;
    const double b = latitude * deg;
    const double a1 = std::cos(eta) * std::cos(b) * std::sin(pi - l) - std::sin(eta) * std::sin(b);
    const double b1 = std::cos(b) * std::cos(pi - l);
    const double c1 = std::cos(eta) * std::sin(b) + std::sin(eta) * std::cos(b) * std::sin(pi - l);
    longitude = (p + pi - std::atan2(a1, b1)) / deg;
    latitude = std::asin(c1) / deg;
}

double nutation_in_longitude(double jd_tt)
{
    ln_nutation n;
    ln_get_nutation(jd_tt, &n);
    return n.longitude;
}

double series_sun(double jd_tt)
{
    ln_helio_posn sun;
    ln_get_solar_geom_coords(jd_tt, &sun);
    double longitude = sun.L;
    double latitude = sun.B;
    precess_from_j2000(jd_tt, longitude, latitude);
    // Annual aberration, which for the Sun also stands for its light time.
    return longitude + nutation_in_longitude(jd_tt) - 20.4898 * arcsec / sun.R;
}

// For the Moon the Earth's aberration and the shift of the Earth during the
// light time very nearly cancel: what remains is the Moon's own motion over
// the light time, about 1.3 s.
double series_moon(double jd_tt)
{
    constexpr double light_km_per_day = 299792.458 * 86400.0;
    const double emitted = jd_tt - ln_get_lunar_earth_dist(jd_tt) / light_km_per_day;
    ln_lnlat_posn moon;
    ln_get_lunar_ecl_coords(emitted, &moon, 0);
    double longitude = moon.lng;
    double latitude = moon.lat;
    precess_from_j2000(emitted, longitude, latitude);
    return longitude + nutation_in_longitude(jd_tt);
}

double series_elongation(double jd_tt) { return series_moon(jd_tt) - series_sun(jd_tt); }

// The instant near `guess` at which f reaches `target` degrees, by secant
// steps, to about a millisecond.
template <typename F>
double solve(F f, double target, double guess, double degrees_per_day)
{
    double t0 = guess;
    double e0 = wrap180(f(t0) - target);
    double t1 = t0 - e0 / degrees_per_day;
    for (int i = 0; i < 50; ++i) {
        const double e1 = wrap180(f(t1) - target);
        if (std::fabs(e1) < 1e-9 || e1 == e0)
            return t1;
        const double t2 = t1 - e1 * (t1 - t0) / (e1 - e0);
        t0 = t1;
        e0 = e1;
        t1 = t2;
    }
    return t1;
}

// ---- Dates.

struct Civil {
    int year, month, day;
};

Civil civil_of_jdn(long jdn)
{
    // Fliegel and Van Flandern's inverse of the Julian Day Number.
    long l = jdn + 68569;
    const long n = 4 * l / 146097;
    l -= (146097 * n + 3) / 4;
    const long i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const long j = 80 * l / 2447;
    const int day = static_cast<int>(l - 2447 * j / 80);
    l = j / 11;
    return {static_cast<int>(100 * (n - 49) + i + l), static_cast<int>(j + 2 - 12 * l), day};
}

// Julian date (UT) plus 9 hours, plus half a day to count from midnight.
double jst_days(double jd_tt) { return jd_tt - delta_t_seconds(jd_tt) / 86400.0 + 0.5 + 9.0 / 24.0; }

long jst_jdn(double jd_tt) { return static_cast<long>(std::floor(jst_days(jd_tt))); }

// rovi's own day serial for a JST date.
int serial_of_jdn(long jdn)
{
    const Civil c = civil_of_jdn(jdn);
    return day_number(c.year - 1900, c.month, c.day);
}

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

std::vector<Event> events_disagreeing;
std::vector<Event> close_calls;  // within a minute of midnight
double worst_difference = 0;  // seconds
double nearest_midnight = 1e9;
char nearest_what[40] = "";

void compare(const char* what, double primary, double secondary)
{
    const double difference = std::fabs(primary - secondary) * 86400.0;
    worst_difference = std::max(worst_difference, difference);
    const double margin = seconds_from_midnight(primary);
    if (margin < nearest_midnight) {
        nearest_midnight = margin;
        std::snprintf(nearest_what, sizeof nearest_what, "%s", what);
    }
    Event e{};
    std::snprintf(e.what, sizeof e.what, "%s", what);
    e.primary = primary;
    e.secondary = secondary;
    if (jst_jdn(primary) != jst_jdn(secondary))
        events_disagreeing.push_back(e);
    else if (margin < 60.0)
        close_calls.push_back(e);
}

void describe(char (&text)[40], const char* kind, double jd_tt)
{
    const Civil c = civil_of_jdn(jst_jdn(jd_tt));
    std::snprintf(text, sizeof text, "%s %04d-%02d-%02d", kind, c.year, c.month, c.day);
}

// ---- The events.

constexpr double mean_lunation = 29.530588861;
constexpr int first_term_year = 1900;
constexpr int term_years = 201;  // 1900-2100
// Longitudes in the order they fall in a calendar year, from 285 (about
// 5 January): the 24 terms first, then the other longitudes the almanac uses.
constexpr int term_longitudes = 30;
constexpr int longitude_of[term_longitudes] = {
    285, 300, 315, 330, 345, 0,   15,  30,  45,  60,  75, 90, 105, 120, 135,
    150, 165, 180, 195, 210, 225, 240, 255, 270, 297, 27, 80, 100, 117, 207,
};

std::vector<int> new_moons()  // day serials
{
    // Mean new moon number k (Meeus's count, 0 = 6 January 2000) from one
    // before 1 November 1900 to one past 31 January 2101.
    const double first = std::floor((2415324.5 - 2451550.09766) / mean_lunation);
    std::vector<int> days;
    for (double k = first;; ++k) {
        const double guess = 2451550.09766 + mean_lunation * k;
        const double p = solve(swiss_elongation, 0.0, guess, 12.19);
        const double s = solve(series_elongation, 0.0, guess, 12.19);
        char what[40];
        describe(what, "new moon", p);
        compare(what, p, s);
        const Civil c = civil_of_jdn(jst_jdn(p));
        if (c.year < 1900 || (c.year == 1900 && c.month < 11))
            continue;
        if (c.year > 2101 || (c.year == 2101 && c.month > 1))
            break;
        days.push_back(serial_of_jdn(jst_jdn(p)));
    }
    return days;
}

std::vector<int> solar_terms()  // day serials, year by year, longitudes in the order above
{
    std::vector<int> days;
    for (int year = first_term_year; year < first_term_year + term_years; ++year) {
        const double new_year = 2415020.5 + (day_number(year - 1900, 1, 1) - day_number(0, 1, 1));
        for (int k = 0; k < term_longitudes; ++k) {
            const int target = longitude_of[k];
            const double guess = new_year + ((target - 280 + 360) % 360) / 0.9856;
            const double p = solve(swiss_sun, target, guess, 0.9856);
            const double s = solve(series_sun, target, guess, 0.9856);
            char kind[16];
            std::snprintf(kind, sizeof kind, "sun %d", target);
            char what[40];
            describe(what, kind, p);
            compare(what, p, s);
            if (civil_of_jdn(jst_jdn(p)).year != year) {
                std::fprintf(stderr, "mkkoyomi: longitude %d of %d falls outside the year\n", target, year);
                swiss_failed = true;
            }
            days.push_back(serial_of_jdn(jst_jdn(p)));
        }
    }
    return days;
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

void report_disagreements()
{
    std::fprintf(stderr,
                 "mkkoyomi: the two methods differ by at most %.1f s; the event nearest midnight is %s, %.1f s away\n",
                 worst_difference, nearest_what, nearest_midnight);
    for (const Event& e : events_disagreeing) {
        const Civil s = civil_of_jdn(jst_jdn(e.secondary));
        std::fprintf(stderr,
                     "mkkoyomi: %s (Swiss Ephemeris, taken); the series give %04d-%02d-%02d; %.1f s from midnight, "
                     "methods %.1f s apart\n",
                     e.what, s.year, s.month, s.day, seconds_from_midnight(e.primary),
                     std::fabs(e.primary - e.secondary) * 86400.0);
    }
    for (const Event& e : close_calls)
        std::fprintf(stderr, "mkkoyomi: %s, both methods; %.1f s from midnight, methods %.1f s apart\n", e.what,
                     seconds_from_midnight(e.primary), std::fabs(e.primary - e.secondary) * 86400.0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: mkkoyomi [FILE]\n");
        return 2;
    }
    char path_buffer[] = MKKOYOMI_EPHE_PATH;
    swe_set_ephe_path(path_buffer);
    const std::vector<int> moons = new_moons();
    const std::vector<int> terms = solar_terms();
    swe_close();
    if (swiss_failed)
        return 1;
    report_disagreements();

    const char* path = argc == 2 ? argv[1] : nullptr;
    FILE* f = path != nullptr ? std::fopen(path, "wb") : stdout;
    if (f == nullptr) {
        std::fprintf(stderr, "mkkoyomi: cannot open %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    const bool written = write_table(f, moons, terms);
    if (std::fclose(f) != 0 || !written) {
        std::fprintf(stderr, "mkkoyomi: cannot write %s\n", path != nullptr ? path : "standard output");
        return 1;
    }
    return 0;
}
