// A place on the Earth, for the times of sunrise and sunset: WGS84
// latitude and longitude in millionths of a degree (some 0.1 m), plain
// integers so that a table line's reading can hold one without the almanac.
#pragma once

#include <cstdint>

struct Place {
    int32_t latitude = 0;   // north
    int32_t longitude = 0;  // east
};

constexpr bool operator==(const Place& a, const Place& b)
{
    return a.latitude == b.latitude && a.longitude == b.longitude;
}

// Millionths of a degree of an angle in degrees, minutes and hundredths of a
// second, to the nearest: 1/100 second is 25/9 millionths of a degree.
constexpr int32_t microdegrees(int32_t degrees, int32_t minutes, int32_t centiseconds)
{
    const int64_t hundredths = (int64_t{degrees} * 60 + minutes) * 6000 + centiseconds;
    return static_cast<int32_t>((hundredths * 25 + 4) / 9);
}

// The places whose sunrise and sunset rovi gives, Japan's: 20-46 N,
// 122-154 E, for which its computation has been checked against the
// ephemeris.
constexpr bool place_in_japan(const Place& p)
{
    return p.latitude >= 20000000 && p.latitude <= 46000000 && p.longitude >= 122000000 &&
           p.longitude <= 154000000;
}

// Tokyo as the almanac gives its times: 35°39′27.7″ N, 139°44′29.27″ E.
inline constexpr Place tokyo{microdegrees(35, 39, 2770), microdegrees(139, 44, 2927)};
