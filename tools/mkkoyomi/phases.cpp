#include "phases.h"

#include "ephemeris.h"
#include "processes.h"

namespace {

constexpr double first_mean_new_moon = 2451550.09766;  // 6 January 2000, TT
constexpr double degrees_per_day = 12.19;              // the mean elongation's rate

Instant phase(long lunation, int quarter)
{
    const double guess = first_mean_new_moon + mean_lunation * (lunation + quarter / 4.0);
    const double target = 90.0 * quarter;
    const double primary = solve(swiss_elongation, target, guess, degrees_per_day);
    // The series start from the Swiss Ephemeris' instant: the root is the
    // series' own, only found in fewer steps.
    return {primary, solve(series_elongation, target, primary, degrees_per_day)};
}

}  // namespace

bool lunar_phases(Phases& out)
{
    // From one mean lunation before 1 November 1900 to past 15 February 2101.
    const long first = static_cast<long>(std::floor((2415324.5 - first_mean_new_moon) / mean_lunation));
    const long last = static_cast<long>(std::ceil((2488479.5 - first_mean_new_moon) / mean_lunation));
    const int count = static_cast<int>(4 * (last - first + 1));
    Shared<Instant> at(count);
    const bool ok = in_processes(
        count, [&](int i) { at[i] = phase(first + i / 4, i % 4); }, swiss_open, swiss_used_files);
    out.first_lunation = first;
    out.at.assign(&at[0], &at[0] + count);
    return ok;
}
