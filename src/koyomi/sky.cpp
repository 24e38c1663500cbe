#include "koyomi/sky.h"

#include "calendar/days.h"
#include "koyomi/sun.h"

namespace {

#include "koyomi/sky_data.inc"

constexpr int64_t seconds_a_day = 86400;

// The `width` bits of a stream from bit `at` on (the stream keeps three
// bytes to spare at its end for this load of four).
constexpr uint32_t bits_at(const uint8_t* stream, int64_t at, int width)
{
    const uint8_t* b = stream + at / 8;
    const uint32_t word = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
    return (word >> (at % 8)) & ((uint32_t{1} << width) - 1);
}

// ---- The phases: each an instant in whole seconds, rounded down, from
// 00:00 JST of day serial 0, which gives the same minute and date as the
// instant itself.

constexpr int64_t phase_second(int k)
{
    return phase_first + k * phase_step / phase_scale + phase_bias[k % 4] +
           bits_at(phase_deviations, int64_t{k} * phase_bits, phase_bits);
}

// The first phase at or after a second (the last phase when none is), from
// the mean phase, which lies within a step of it.
int first_phase_from(int64_t second)
{
    int k = static_cast<int>((second - phase_first) * phase_scale / phase_step);
    k = k < 0 ? 0 : k >= phase_count ? phase_count - 1 : k;
    while (k > 0 && phase_second(k - 1) >= second)
        --k;
    while (k < phase_count - 1 && phase_second(k) < second)
        ++k;
    return k;
}

// 29捨30入: the minute, counted from 00:00 JST of day serial 0.
constexpr int64_t rounded_minute(int64_t second) { return (second + 30) / 60; }

void mark_phases(int first, int length, SkyDay* days)
{
    // The first phase whose rounded minute falls on the first day or later.
    for (int k = first_phase_from(first * seconds_a_day - 30); k < phase_count; ++k) {
        const int64_t minute = rounded_minute(phase_second(k));
        const int64_t day = minute / 1440 - first;
        if (day >= length)
            break;
        days[day].phase = static_cast<int8_t>(k % 4);
        days[day].phase_minute = static_cast<int16_t>(minute % 1440);
    }
}

// The age at noon from the latest new moon at or before it, rounded half
// up to a tenth of a day, 8,640 s.
void set_ages(int first, int length, SkyDay* days)
{
    int64_t noon = first * seconds_a_day + seconds_a_day / 2;
    // The new moon before the first phase after the first noon.
    int moon = (first_phase_from(noon + 1) - 1) & ~3;
    int64_t moon_second = phase_second(moon);
    int64_t next_second = phase_second(moon + 4);  // the table ends well after the range
    for (int i = 0; i < length; ++i, noon += seconds_a_day) {
        if (next_second <= noon) {
            moon += 4;
            moon_second = next_second;
            next_second = phase_second(moon + 4);
        }
        days[i].moon_age = static_cast<int16_t>((noon - moon_second + 4320) / 8640);
    }
}

// ---- Sunrise and sunset.

// Tokyo's minutes, as the table keeps them: the first day's, then each
// day's change from the day before.
void tokyo_times(int year, int month, int first, int length, SkyDay* days)
{
    const uint16_t* start = tokyo_months[(year - first_year) * 12 + month - 1];
    int rise = start[0] & 0x7ff;
    int set = start[1] & 0x7ff;
    const int rise_least = (start[0] >> 11) - 2;
    const int set_least = (start[1] >> 11) - 2;
    for (int i = 0; i < length; ++i) {
        if (i > 0) {
            const uint32_t steps = bits_at(tokyo_steps, int64_t{first + i - tokyo_first_day} * 4, 4);
            rise += rise_least + static_cast<int>(steps & 3);
            set += set_least + static_cast<int>(steps >> 2);
        }
        days[i].sunrise = static_cast<int16_t>(rise);
        days[i].sunset = static_cast<int16_t>(set);
    }
}

constexpr int16_t minute_of_milliseconds(int32_t ms) { return static_cast<int16_t>((ms + 30000) / 60000); }

void computed_times(int year, int month, const Place& place, SkyDay* days)
{
    SunTimes times[31];
    const int length = sun_month(year, month, place, times);
    for (int i = 0; i < length; ++i) {
        days[i].sunrise = minute_of_milliseconds(times[i].rise);
        days[i].sunset = minute_of_milliseconds(times[i].set);
    }
}

}  // namespace

int sky_month(int year, int month, const Place& place, SkyDay (&days)[31])
{
    if (!year_in_range(year) || month < 1 || month > 12 || !place_in_japan(place))
        return 0;
    const int first = day_number(year, month, 1);
    const int length = days_in_month(year, month);
    for (int i = 0; i < length; ++i) {
        days[i].phase = no_phase;
        days[i].phase_minute = 0;
    }
    mark_phases(first, length, days);
    set_ages(first, length, days);
    if (place == tokyo)
        tokyo_times(year, month, first, length, days);
    else
        computed_times(year, month, place, days);
    return length;
}
