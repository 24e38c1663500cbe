#include "ephemeris.h"

#include <swephexp.h>
#include <libnova/libnova.h>

#include <cstdio>

double wrap180(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    if (d >= 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return d;
}

namespace {

constexpr double deg = M_PI / 180.0;
constexpr double arcsec = 1.0 / 3600.0;

// The almanac's sunrise: the upper limb on the horizon under a fixed
// refraction of 35'08", the semidiameter 959.63" at 1 au.
double horizon(double au) { return -(35.0 / 60.0 + 8.0 * arcsec + 959.63 * arcsec / au); }

double altitude(double latitude, double declination, double hour_angle)
{
    const double s = std::sin(latitude * deg) * std::sin(declination * deg) +
                     std::cos(latitude * deg) * std::cos(declination * deg) * std::cos(hour_angle * deg);
    return std::asin(s) / deg;
}

// ---- Primary: the Swiss Ephemeris.

bool swiss_failed = false;

void swiss_calc(double jd_tt, int body, int32 flags, double (&x)[6])
{
    char error[AS_MAXCH] = "";
    const int32 got = swe_calc(jd_tt, body, SEFLG_SWIEPH | flags, x, error);
    // Without its data files the library quietly falls back to its analytic
    // Moshier mode and says so only in the returned flags.
    if (got < 0 || (got & SEFLG_SWIEPH) == 0) {
        if (!swiss_failed)
            std::fprintf(stderr, "mkkoyomi: the Swiss Ephemeris did not use its data files in %s: %s\n",
                         MKKOYOMI_EPHE_PATH, error);
        swiss_failed = true;
    }
}

double swiss_longitude(double jd_tt, int body)
{
    double x[6];
    swiss_calc(jd_tt, body, 0, x);
    return x[0];
}

// ---- Check: libnova's series.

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

// The Sun's apparent ecliptic position of date: degrees, and au.
struct SeriesSun {
    double longitude, latitude, distance;
};

SeriesSun series_sun_position(double jd_tt, const ln_nutation& n)
{
    ln_helio_posn sun;
    ln_get_solar_geom_coords(jd_tt, &sun);
    double longitude = sun.L;
    double latitude = sun.B;
    precess_from_j2000(jd_tt, longitude, latitude);
    // Annual aberration, which for the Sun also stands for its light time.
    return {longitude + n.longitude - 20.4898 * arcsec / sun.R, latitude, sun.R};
}

// The ELP 2000-82B series are cut at terms of 1e-9 radian: within 0.02" of
// the whole series (0.03 s in an instant) and some four times faster.
constexpr double elp_precision = 1e-9;

// For the Moon the Earth's aberration and the shift of the Earth during the
// light time very nearly cancel: what remains is the Moon's own motion over
// the light time, about 1.3 s.
double series_moon(double jd_tt, const ln_nutation& n)
{
    constexpr double light_km_per_day = 299792.458 * 86400.0;
    const double emitted = jd_tt - ln_get_lunar_earth_dist(jd_tt) / light_km_per_day;
    ln_lnlat_posn moon;
    ln_get_lunar_ecl_coords(emitted, &moon, elp_precision);
    double longitude = moon.lng;
    double latitude = moon.lat;
    precess_from_j2000(emitted, longitude, latitude);
    return longitude + n.longitude;
}

ln_nutation nutation(double jd_tt)
{
    ln_nutation n;
    ln_get_nutation(jd_tt, &n);
    return n;
}

// The geocentric direction of a place on the WGS84 ellipsoid at height 0:
// rho sin phi' and rho cos phi', in Earth radii (Meeus, chapter 11).
struct Geocentric {
    double rho_sin, rho_cos;
};

Geocentric geocentric(double latitude)
{
    constexpr double flattening = 1.0 / 298.257223563;
    const double u = std::atan((1.0 - flattening) * std::tan(latitude * deg));
    return {(1.0 - flattening) * std::sin(u), std::cos(u)};
}

}  // namespace

void swiss_open()
{
    char path[] = MKKOYOMI_EPHE_PATH;
    swe_set_ephe_path(path);
}

void swiss_close() { swe_close(); }

bool swiss_used_files() { return !swiss_failed; }

double swiss_sun(double jd_tt) { return swiss_longitude(jd_tt, SE_SUN); }
double swiss_elongation(double jd_tt) { return swiss_longitude(jd_tt, SE_MOON) - swiss_sun(jd_tt); }

double series_sun(double jd_tt) { return series_sun_position(jd_tt, nutation(jd_tt)).longitude; }

double series_elongation(double jd_tt)
{
    const ln_nutation n = nutation(jd_tt);
    return series_moon(jd_tt, n) - series_sun_position(jd_tt, n).longitude;
}

void swiss_place(const Observer& o) { swe_set_topo(o.longitude, o.latitude, 0.0); }

double swiss_sun_height(double jd_ut, const Observer& o)
{
    // The library would place the observer by its own Delta T: give it ours.
    const double delta_t = delta_t_seconds(jd_ut) / 86400.0;
    swe_set_delta_t_userdef(delta_t);
    double topocentric[6];
    swiss_calc(jd_ut + delta_t, SE_SUN, SEFLG_EQUATORIAL | SEFLG_TOPOCTR, topocentric);
    double geocentric[6];
    swiss_calc(jd_ut + delta_t, SE_SUN, 0, geocentric);
    const double hour_angle = swe_sidtime(jd_ut) * 15.0 + o.longitude - topocentric[0];
    swe_set_delta_t_userdef(SE_DELTAT_AUTOMATIC);
    return altitude(o.latitude, topocentric[1], hour_angle) - horizon(geocentric[2]);
}

double series_sun_height(double jd_ut, const Observer& o)
{
    const double jd_tt = tt_of_ut(jd_ut);
    const ln_nutation n = nutation(jd_tt);
    const SeriesSun sun = series_sun_position(jd_tt, n);
    const double obliquity = (n.ecliptic + n.obliquity) * deg;
    const double l = sun.longitude * deg;
    const double b = sun.latitude * deg;
    const double ra = std::atan2(std::sin(l) * std::cos(obliquity) - std::tan(b) * std::sin(obliquity), std::cos(l));
    const double dec = std::asin(std::sin(b) * std::cos(obliquity) + std::cos(b) * std::sin(obliquity) * std::sin(l));
    const double hour_angle = (ln_get_apparent_sidereal_time(jd_ut) * 15.0 + o.longitude) * deg - ra;

    // From the centre of the Earth to the observer (Meeus, chapter 40).
    const Geocentric g = geocentric(o.latitude);
    const double sin_parallax = std::sin(8.794148 * arcsec * deg) / sun.distance;
    const double denominator = std::cos(dec) - g.rho_cos * sin_parallax * std::cos(hour_angle);
    const double shift = std::atan2(-g.rho_cos * sin_parallax * std::sin(hour_angle), denominator);
    const double topocentric_dec =
        std::atan2((std::sin(dec) - g.rho_sin * sin_parallax) * std::cos(shift), denominator);
    return altitude(o.latitude, topocentric_dec / deg, (hour_angle - shift) / deg) - horizon(sun.distance);
}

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

int serial_of_jdn(long jdn)
{
    const Civil c = civil_of_jdn(jdn);
    return day_number(c.year - 1900, c.month, c.day);
}
