// The almanac's sky: the minute of every 朔, 上弦, 望 and 下弦 of 1901-2099,
// Tokyo's sunrise and sunset on every day, and the moon's age at noon.
// src/koyomi/sky_data.inc holds the phases' instants and Tokyo's minutes;
// the instants file holds what the tests check rovi against: every phase
// to 0.1 ms, every sunrise and sunset of Tokyo and of any other places asked
// for to 1 ms, and every age.
#pragma once

#include <cstdio>
#include <vector>

#include "calendar/place.h"
#include "phases.h"

struct NamedPlace {
    char name[32];
    Place place;
    std::vector<int> years;  // full years; Tokyo has every year of the range
};

struct SunDay {
    double rise[2];  // seconds after 00:00 JST: Swiss Ephemeris, series
    double set[2];
};

struct PlaceDays {
    NamedPlace where;
    std::vector<int> serials;  // rovi's day serials, each day of each year
    std::vector<SunDay> days;
};

// Sunrise and sunset at every place, by both methods; false on a failure.
bool sun_times(const std::vector<NamedPlace>& places, std::vector<PlaceDays>& out);

// Reports how the methods agree on the phases and on Tokyo's times, and how
// near the instants come to a half minute; false when the data cannot be
// packed or does not hold together.
bool write_sky_table(FILE* f, const Phases& phases, const PlaceDays& tokyo_days);

bool write_instants(FILE* f, const Phases& phases, const std::vector<PlaceDays>& places);
