// Delta T = TT - UT, the one table of it that both rovi (the Sun's position
// for sunrise and sunset) and tools/mkkoyomi (every instant it computes)
// use: observed values up to the 2020s, then a smooth curve towards the
// long-term parabola of Stephenson, Morrison and Hohenkerk (2016).
#pragma once

namespace delta_t_detail {

// Seconds on 1 January of 1900, 1905, ... 2100.
inline constexpr double seconds[] = {
    -1.98, 4.92,  11.14, 17.48, 21.62, 23.79, 24.42, 24.16, 24.42, 27.05, 28.93, 30.41, 33.07, 35.09,
    39.93, 45.48, 50.54, 54.34, 56.86, 60.79, 63.83, 64.69, 66.07, 67.64, 69.36, 68.93, 68.56, 68.46,
    68.64, 69.10, 69.83, 70.83, 72.11, 73.66, 75.48, 77.57, 79.94, 82.57, 85.47, 88.63, 92.06,
};
inline constexpr int rows = sizeof seconds / sizeof seconds[0];

}  // namespace delta_t_detail

// Delta T in seconds at a Julian date, linear between the rows and along
// the first or last row's slope outside them (for the year on either side
// of rovi's range only, which decides no date it shows).  Whether the date
// is TT or UT makes no difference that shows: a minute moves Delta T by
// microseconds.
constexpr double delta_t_seconds(double jd)
{
    using namespace delta_t_detail;
    const double year = 2000.0 + (jd - 2451544.5) / 365.2425;
    const double position = (year - 1900.0) / 5.0;
    // Truncation, where the row below is meant, differs only below 1900,
    // which the clamp takes to the first row either way.
    int row = static_cast<int>(position);
    row = row < 0 ? 0 : row > rows - 2 ? rows - 2 : row;
    const double f = position - row;
    return seconds[row] + f * (seconds[row + 1] - seconds[row]);
}
