// Every 朔, 上弦, 望 and 下弦 from late 1900 to early 2101: the instants at
// which the Moon's apparent longitude less the Sun's is 0, 90, 180 and 270
// degrees, by both methods.
#pragma once

#include <vector>

constexpr double mean_lunation = 29.530588861;

struct Instant {
    double primary;    // TT Julian date, Swiss Ephemeris
    double secondary;  // the same by the series
};

struct Phases {
    long first_lunation;  // Meeus's count: 0 is the new moon of 6 January 2000
    // Phase q (0 朔 ... 3 下弦) of lunation first_lunation + k at 4 * k + q.
    std::vector<Instant> at;
};

// The new moons from one before 1 November 1900 to one past January 2101,
// each lunation's quarters with it; false when a method failed.
bool lunar_phases(Phases& out);
