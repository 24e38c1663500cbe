// The sky of each day in the almanac, 1901-01-01 to 2099-12-31 in JST:
// sunrise and sunset at a place, the moon's age at noon, and the phase of
// the Moon (朔, 上弦, 望, 下弦) that falls on the day, each to the minute.
//
// The phases come from a table of their instants that tools/mkkoyomi
// computes with the Swiss Ephemeris; sunrise and sunset are computed here
// for any place (koyomi/sun.h), and for Tokyo, on nearly every run, read
// from a table of the same minutes.
#pragma once

#include <cstdint>

#include "calendar/place.h"

enum : int8_t {
    phase_new = 0,        // 朔
    phase_first_quarter,  // 上弦
    phase_full,           // 望
    phase_last_quarter,   // 下弦
    no_phase = -1,
};

// Minutes are rounded as the almanac rounds them, 29捨30入: seconds 0-29
// down, 30-59 up.  A phase a few seconds before midnight so falls at 00:00
// of the next day, date and minute both.
struct SkyDay {
    int16_t sunrise;       // minutes after 00:00 JST
    int16_t sunset;
    int16_t moon_age;      // tenths of a day at 12:00 JST, rounded half up: 0-298
    int8_t phase;          // no_phase, or the phase whose rounded instant falls on this date
    int16_t phase_minute;  // its minute of the day, 0-1439; 0 without a phase
};

// Every day of a month (years since 1900, month 1-12), day 1 in days[0]:
// the month's length, or 0 outside 1901-2099 or for a place the times of
// sunrise and sunset are not computed for (place_in_japan).
int sky_month(int year, int month, const Place& place, SkyDay (&days)[31]);

namespace sky_detail {

inline constexpr const char* phase_names[4] = {
    "\x8d\xf1",          // 朔
    "\x8f\xe3\x8c\xb7",  // 上弦
    "\x96\x5d",          // 望
    "\x89\xba\x8c\xb7",  // 下弦
};

}  // namespace sky_detail

// The Shift-JIS name of a phase, NUL-terminated, 2 or 4 bytes; nullptr for
// no_phase or anything else out of range.
constexpr const char* phase_name(int phase)
{
    return phase >= 0 && phase < 4 ? sky_detail::phase_names[phase] : nullptr;
}
