// Sunrise and sunset as the almanac gives them, computed for any place of
// Japan: the moment the Sun's upper limb touches the horizon, under a fixed
// refraction of 35'08", the Sun topocentric and apparent, its semidiameter
// 959.63"/r, the observer at height 0 with no dip.  The Sun's position
// comes from a series (VSOP87 as Meeus abridges it, the main terms of
// nutation, aberration), its parallax and the apparent sidereal time.
//
// This is the rule; sky_month (koyomi/sky.h) takes Tokyo's minutes from a
// table of the ephemeris' own, which the tests hold equal to it.
#pragma once

#include <cstdint>

#include "calendar/place.h"

struct SunTimes {
    int32_t rise;  // milliseconds after 00:00 JST, rounded down
    int32_t set;
};

// Every day of a month (years since 1900, month 1-12), day 1 in days[0]:
// the month's length, or 0 outside 1901-2099 or for a place outside
// Japan (place_in_japan).
int sun_month(int year, int month, const Place& place, SunTimes (&days)[31]);
