// The two ways mkkoyomi finds where the Sun and the Moon are, and the time
// scales it moves between.
//
// Primary: the Swiss Ephemeris with its JPL-derived data files, which gives
// apparent positions of date (and topocentric ones) directly.  Check:
// VSOP87 and ELP 2000-82 from libnova, geometric positions on the ecliptic
// of J2000, reduced here to apparent positions of date.
#pragma once

#include <cmath>

#include "calendar/days.h"
#include "koyomi/delta_t.h"

#ifndef MKKOYOMI_EPHE_PATH
#define MKKOYOMI_EPHE_PATH "/usr/share/libswe/ephe"
#endif

constexpr double j2000 = 2451545.0;

double wrap180(double degrees);

// Points the Swiss Ephemeris at its files; called again in each child
// process, so that no two processes share an open file's position.
void swiss_open();
void swiss_close();
// False once any position came from the library's analytic fallback
// rather than its files.
bool swiss_used_files();

// Apparent geocentric longitudes of date, degrees, at a TT Julian date.
double swiss_sun(double jd_tt);
double swiss_elongation(double jd_tt);  // Moon minus Sun
double series_sun(double jd_tt);
double series_elongation(double jd_tt);

// An observer at height 0 on the WGS84 ellipsoid, degrees east and north.
struct Observer {
    double longitude;
    double latitude;
};

// How far the Sun's centre stands above the altitude at which the almanac
// has its upper limb on the horizon, in degrees, at a UT Julian date: the
// topocentric apparent altitude plus the fixed refraction 35'08" and the
// semidiameter 959.63"/r.  Zero at sunrise and sunset.
void swiss_place(const Observer& o);  // before the first swiss_sun_height there
double swiss_sun_height(double jd_ut, const Observer& o);
double series_sun_height(double jd_ut, const Observer& o);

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

// ---- Time scales.  JST = UT + 9 h; an event belongs to the JST date of its
// instant.

// The TT Julian date of a UT one, through the table of Delta T.
inline double tt_of_ut(double jd_ut) { return jd_ut + delta_t_seconds(jd_ut) / 86400.0; }

// Days since the Julian Day Number's epoch, counted from JST midnight.
inline double jst_days(double jd_tt) { return jd_tt - delta_t_seconds(jd_tt) / 86400.0 + 0.5 + 9.0 / 24.0; }

inline long jst_jdn(double jd_tt) { return static_cast<long>(std::floor(jst_days(jd_tt))); }

// The Julian Day Number of rovi's day serial 0 (calendar/days.h).
constexpr long jdn_of_serial_zero = 2451545 - day_number(100, 1, 1);

// The UT Julian date of 00:00 JST on a day serial.
inline double ut_of_jst_midnight(int serial) { return serial + jdn_of_serial_zero - 0.5 - 9.0 / 24.0; }

// JST seconds counted from 00:00 JST of day serial 0.
inline double jst_seconds(double jd_tt) { return (jst_days(jd_tt) - jdn_of_serial_zero) * 86400.0; }

struct Civil {
    int year, month, day;
};

Civil civil_of_jdn(long jdn);
// rovi's own day serial for a JST date.
int serial_of_jdn(long jdn);
