#include "koyomi/sun.h"

#include "calendar/days.h"
#include "koyomi/delta_t.h"
#include "koyomi/trig.h"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double degree = pi / 180.0;
constexpr double arcsecond = degree / 3600.0;

// ---- The Earth's heliocentric position on the ecliptic and equinox of
// date: VSOP87D as Meeus abridges it (Astronomical Algorithms, appendix
// III), good to about an arcsecond.  Each term is a * cos(b + c * tau), a
// in units of 1e-8 (radians or au), tau in Julian millennia from J2000 TT.
// Of Meeus's terms those are left out whose greatest size in 1900-2100
// (a * 0.1^n in series n) is under 20, 0.04" in longitude or latitude, or
// for the distance under 300, 0.003" in the semidiameter: 88 terms of 195,
// and the times they give move by under 0.01 s.

struct Term {
    double a, b, c;
};

constexpr Term l0[] = {
    {175347046, 0, 0}, {3341656, 4.6692568, 6283.07585}, {34894, 4.6261, 12566.1517}, {3497, 2.7441, 5753.3849},
    {3418, 2.8289, 3.5231}, {3136, 3.6277, 77713.7715}, {2676, 4.4181, 7860.4194}, {2343, 6.1352, 3930.2097},
    {1324, 0.7425, 11506.7698}, {1273, 2.0371, 529.691}, {1199, 1.1096, 1577.3435}, {990, 5.233, 5884.927},
    {902, 2.045, 26.298}, {857, 3.508, 398.149}, {780, 1.179, 5223.694}, {753, 2.533, 5507.553},
    {505, 4.583, 18849.228}, {492, 4.205, 775.523}, {357, 2.92, 0.067}, {317, 5.849, 11790.629},
    {284, 1.899, 796.298}, {271, 0.315, 10977.079}, {243, 0.345, 5486.778}, {206, 4.806, 2544.314},
    {205, 1.869, 5573.143}, {202, 2.458, 6069.777}, {156, 0.833, 213.299}, {132, 3.411, 2942.463},
    {126, 1.083, 20.775}, {115, 0.645, 0.98}, {103, 0.636, 4694.003}, {102, 0.976, 15720.839}, {102, 4.267, 7.114},
    {99, 6.21, 2146.17}, {98, 0.68, 155.42}, {86, 5.98, 161000.69}, {85, 1.3, 6275.96}, {85, 3.67, 71430.7},
    {80, 1.81, 17260.15}, {79, 3.04, 12036.46}, {75, 1.76, 5088.63}, {74, 3.5, 3154.69}, {74, 4.68, 801.82},
    {70, 0.83, 9437.76}, {62, 3.98, 8827.39}, {61, 1.82, 7084.9}, {57, 2.78, 6286.6}, {56, 4.39, 14143.5},
    {56, 3.47, 6279.55}, {52, 0.19, 12139.55}, {52, 1.33, 1748.02}, {51, 0.28, 5856.48}, {49, 0.49, 1194.45},
    {41, 5.37, 8429.24}, {41, 2.4, 19651.05}, {39, 6.17, 10447.39}, {37, 6.04, 10213.29}, {37, 2.57, 1059.38},
    {36, 1.71, 2352.87}, {36, 1.78, 6812.77}, {33, 0.59, 17789.85}, {30, 0.44, 83996.85}, {30, 2.74, 1349.87},
    {25, 3.16, 4690.48},
};
constexpr Term l1[] = {
    {628331966747, 0, 0}, {206059, 2.678235, 6283.07585}, {4303, 2.6351, 12566.1517}, {425, 1.59, 3.523},
};
constexpr Term l2[] = {
    {52919, 0, 0}, {8720, 1.0721, 6283.0758},
};
constexpr Term b0[] = {
    {280, 3.199, 84334.662}, {102, 5.422, 5507.553}, {80, 3.88, 5223.69}, {44, 3.7, 2352.87}, {32, 4, 1577.34},
};
constexpr Term r0[] = {
    {100013989, 0, 0}, {1670700, 3.0984635, 6283.07585}, {13956, 3.05525, 12566.1517}, {3084, 5.1985, 77713.7715},
    {1628, 1.1739, 5753.3849}, {1576, 2.8469, 7860.4194}, {925, 5.453, 11506.77}, {542, 4.564, 3930.21},
    {472, 3.661, 5884.927}, {346, 0.964, 5507.553}, {329, 5.9, 5223.694}, {307, 0.299, 5573.143},
};
constexpr Term r1[] = {
    {103019, 1.10749, 6283.07585},
};

template <int N>
constexpr double sum(const Term (&terms)[N], double tau)
{
    double s = 0;
    for (const Term& t : terms)
        s += t.a * cosine(t.b + t.c * tau);
    return s;
}

// L0 + L1 tau + L2 tau^2 ..., scaled to radians or au.
constexpr double longitude(double tau) { return (sum(l0, tau) + tau * (sum(l1, tau) + tau * sum(l2, tau))) * 1e-8; }

constexpr double latitude(double tau) { return sum(b0, tau) * 1e-8; }

constexpr double distance(double tau) { return (sum(r0, tau) + tau * sum(r1, tau)) * 1e-8; }

// ---- The Sun as seen from the Earth's centre.

struct ApparentSun {
    double x, y, z;     // unit vector, true equator and equinox of date
    double vx, vy, vz;  // its change a day, from the Sun's mean motion
    double distance;    // au
    double equinoxes;   // the equation of the equinoxes, radians
};

// The main terms of the IAU 1980 nutation, good to 0.5" in longitude and
// 0.1" in obliquity (Meeus, chapter 22).
struct Nutation {
    double longitude, obliquity;  // radians
};

constexpr Nutation nutation(double t)  // Julian centuries from J2000 TT
{
    const SinCos node = sin_cos((125.04452 - 1934.136261 * t) * degree);
    const SinCos sun = sin_cos(2 * (280.4665 + 36000.7698 * t) * degree);
    const SinCos moon = sin_cos(2 * (218.3165 + 481267.8813 * t) * degree);
    const SinCos node2 = sin_cos(2 * (125.04452 - 1934.136261 * t) * degree);
    return {(-17.20 * node.sin - 1.32 * sun.sin - 0.23 * moon.sin + 0.21 * node2.sin) * arcsecond,
            (9.20 * node.cos + 0.57 * sun.cos + 0.10 * moon.cos - 0.09 * node2.cos) * arcsecond};
}

// The Sun's mean motion in longitude, radians a day; it is good to 3.4%,
// which is all the rate of a Newton step needs.
constexpr double mean_motion = 2 * pi / 365.2422;

ApparentSun apparent_sun(double days_tt)  // from J2000 TT
{
    const double tau = days_tt / 365250.0;
    const double t = tau * 10.0;
    const double r = distance(tau);
    const Nutation n = nutation(t);
    // Geocentric, then to the FK5 frame (-0.09033" in longitude), then
    // nutation and the annual aberration, which for the Sun also stands for
    // its light time.
    const double lambda = longitude(tau) + pi - 0.09033 * arcsecond + n.longitude - 20.4898 * arcsecond / r;
    const SinCos l = sin_cos(lambda);
    // The FK5 shift in latitude, 0.03916" (cos - sin) of the longitude, is
    // taken at the apparent longitude: a degree and a half off moves it
    // by a thousandth of an arcsecond.
    const double beta = -latitude(tau) + 0.03916 * arcsecond * (l.cos - l.sin);
    const double mean_obliquity =
        (84381.448 + t * (-46.8150 + t * (-0.00059 + t * 0.001813))) * arcsecond;
    const SinCos e = sin_cos(mean_obliquity + n.obliquity);
    // The latitude stays under 2", so that its cosine is 1 and its sine itself.
    return {l.cos,
            l.sin * e.cos - beta * e.sin,
            l.sin * e.sin + beta * e.cos,
            -mean_motion * l.sin,
            mean_motion * l.cos * e.cos,
            mean_motion * l.cos * e.sin,
            r,
            n.longitude * e.cos};
}

// ---- The Sun at a place.

struct Observer {
    double sin_latitude, cos_latitude;
    double longitude;  // radians east
};

// Greenwich apparent sidereal time at a UT instant, radians: the IAU 1982
// mean sidereal time (Meeus 12.4) plus the equation of the equinoxes.  Of
// its 360.98564736629 degrees a day, 360 a whole day are left out first.
double sidereal_time(double days_ut, double equinoxes)
{
    const double whole_days = static_cast<double>(static_cast<int64_t>(days_ut));
    const double t = days_ut / 36525.0;
    const double degrees = 280.46061837 + 360.0 * (days_ut - whole_days) + 0.98564736629 * days_ut +
                           t * t * (0.000387933 - t / 38710000.0);
    return degrees * degree + equinoxes;
}

// The sine of the altitude of the Sun's centre at rise and set: its upper
// limb on the horizon under the refraction, less the parallax that lowers
// it as seen from the surface (8.794" at 1 au).
constexpr double horizon_sine(double au) { return sine(-(2108.0 + (959.63 - 8.794) / au) * arcsecond); }

// The Earth's rotation against the equinox, radians a day.
constexpr double sidereal_rate = 2 * pi * 1.00273790935;

// How far the sine of the Sun's altitude stands above the horizon's, and
// its rate a day, at a UT instant.
struct Height {
    double above;
    double rate;
};

Height height(const Observer& o, double days_ut)
{
    const ApparentSun s = apparent_sun(days_ut + delta_t_seconds(days_ut + 2451545.0) / 86400.0);
    const SinCos local = sin_cos(sidereal_time(days_ut, s.equinoxes) + o.longitude);
    // The Sun's direction in the place's meridian frame: toward the
    // meridian's equator, and toward the west (the first times cos(hour
    // angle), the second sin(hour angle), both times cos(declination)).
    const double meridian = local.cos * s.x + local.sin * s.y;
    const double west = local.sin * s.x - local.cos * s.y;
    const double moving = local.cos * s.vx + local.sin * s.vy;
    return {o.sin_latitude * s.z + o.cos_latitude * meridian - horizon_sine(s.distance),
            o.sin_latitude * s.vz + o.cos_latitude * (moving - sidereal_rate * west)};
}

// The instant near `guess` (UT days from J2000) at which the Sun crosses the
// horizon, by Newton's steps.  The rate is exact but for the Sun's motion,
// taken at its mean: a step then leaves some 1e-4 of the distance it
// covers, and once a step is under a second the instant stands within a
// tenth of a millisecond.
double crossing(const Observer& o, double guess)
{
    constexpr double close_enough = 1.0 / 86400.0;
    constexpr double longest_step = 0.2;
    double t = guess;
    for (int i = 0; i < 12; ++i) {
        const Height h = height(o, t);
        double step = -h.above / h.rate;
        step = step > longest_step ? longest_step : step < -longest_step ? -longest_step : step;
        t += step;
        if (step < close_enough && step > -close_enough)
            break;
    }
    return t;
}

// UT days from J2000 (2000-01-01 12:00) to 00:00 JST of a day serial.
constexpr double jst_midnight(int day) { return day - day_number(100, 1, 1) - 0.875; }

int32_t milliseconds(double days) { return static_cast<int32_t>(days * 86400000.0); }

// Where day i's event should fall, from the last three days' (the latest
// last): the first day from `cold`, the second a day on, the third along
// the line and the rest along the parabola through them.
constexpr double next_guess(const double (&last)[3], int i, double cold)
{
    if (i == 0)
        return cold;
    if (i == 1)
        return last[2] + 1.0;
    if (i == 2)
        return 2 * last[2] - last[1];
    return 3 * last[2] - 3 * last[1] + last[0];
}

constexpr void shift_in(double (&last)[3], double t)
{
    last[0] = last[1];
    last[1] = last[2];
    last[2] = t;
}

}  // namespace

int sun_month(int year, int month, const Place& place, SunTimes (&days)[31])
{
    if (!year_in_range(year) || month < 1 || month > 12 || !place_in_japan(place))
        return 0;
    const SinCos latitude = sin_cos(place.latitude * 1e-6 * degree);
    const Observer o{latitude.sin, latitude.cos, place.longitude * 1e-6 * degree};
    const int first = day_number(year, month, 1);
    const int length = days_in_month(year, month);
    // The first day's search starts a quarter of a day either side of the
    // place's mean noon, the second's a day after the first; from the
    // third on each follows the curve through the days before it, which
    // comes within a few hundredths of a second.
    const double noon = jst_midnight(first) + 0.875 - place.longitude * 1e-6 / 360.0;
    double rise[3] = {};
    double set[3] = {};
    for (int i = 0; i < length; ++i) {
        const double r = crossing(o, next_guess(rise, i, noon - 0.25));
        const double s = crossing(o, next_guess(set, i, noon + 0.25));
        const double midnight = jst_midnight(first + i);
        days[i] = {milliseconds(r - midnight), milliseconds(s - midnight)};
        shift_in(rise, r);
        shift_in(set, s);
    }
    return length;
}
