#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "calendar/days.h"
#include "calendar/place.h"
#include "koyomi/delta_t.h"
#include "koyomi/sky.h"
#include "koyomi/sun.h"
#include "koyomi/trig.h"
#include "text_helpers.h"

namespace {

std::string date_text(int year, int month, int day)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", 1900 + year, month, day);
    return text;
}

std::string time_text(int minute)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", minute / 60, minute % 60);
    return text;
}

// A day of the almanac in Tokyo (full year).
SkyDay sky_of(int western, int month, int day, const Place& place = tokyo)
{
    SkyDay days[31];
    EXPECT_GT(sky_month(western - 1900, month, place, days), day - 1) << date_text(western - 1900, month, day);
    return days[day - 1];
}

int hm(int hours, int minutes) { return hours * 60 + minutes; }

// Where a day's minutes come from: sky_month (Tokyo's table), or the rule
// that sky_month uses for every other place, given Tokyo.
enum class Source { table, rule };

const char* source_name(Source s) { return s == Source::table ? "table" : "rule"; }

bool near_half_minute(int32_t ms) { return std::abs(ms % 60000 - 30000) < 2000; }

struct Times {
    int sunrise, sunset;  // minutes
};

Times times_of(Source source, int western, int month, int day)
{
    if (source == Source::table) {
        const SkyDay d = sky_of(western, month, day);
        return {d.sunrise, d.sunset};
    }
    SunTimes times[31];
    EXPECT_GE(sun_month(western - 1900, month, tokyo, times), day);
    return {(times[day - 1].rise + 30000) / 60000, (times[day - 1].set + 30000) / 60000};
}

}  // namespace

TEST(Sky, PhaseNames)
{
    const char* names[] = {"朔", "上弦", "望", "下弦"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(utf8(phase_name(i)), names[i]);
    for (int bad : {static_cast<int>(no_phase), 4})
        EXPECT_EQ(phase_name(bad), nullptr);
}

// The minutes 暦要項 prints, each rounded (29捨30入), not truncated as NAOJ's
// online calculator gives them: three of them lie less than a minute after
// a whole minute's second 30, or after midnight.
TEST(Sky, PublishedPhases)
{
    struct Case {
        int year, month, day;
        int8_t phase;
        int minute;
    };
    const Case cases[] = {
        {2005, 12, 2, phase_new, hm(0, 1)},             // 00:00:55
        {2017, 2, 26, phase_new, hm(23, 58)},
        {2023, 1, 22, phase_new, hm(5, 53)},
        {2024, 2, 17, phase_first_quarter, hm(0, 1)},   // 00:00:56
        {2024, 2, 24, phase_full, hm(21, 30)},
        {2026, 1, 3, phase_full, hm(19, 3)},            // 19:02:54
        {2026, 1, 19, phase_new, hm(4, 52)},            // 04:51:59
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(date_text(c.year - 1900, c.month, c.day));
        const SkyDay d = sky_of(c.year, c.month, c.day);
        EXPECT_EQ(d.phase, c.phase);
        EXPECT_EQ(time_text(d.phase_minute), time_text(c.minute));
    }
}

// Four phases of 1901-2099 fall less than 30 s before midnight; rounded,
// they are 00:00 of the next day, which is where rovi writes them.
TEST(Sky, PhasesJustBeforeMidnightAreWrittenAtMidnight)
{
    struct Case {
        int year, month, day;  // the date of the instant itself
        int8_t phase;
    };
    const Case cases[] = {
        {1913, 12, 13, phase_full},           // 23:59:58.9
        {1939, 1, 28, phase_first_quarter},   // 23:59:35
        {1999, 10, 17, phase_first_quarter}, // 23:59:45
        {2069, 7, 11, phase_last_quarter},    // 23:59:42
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(date_text(c.year - 1900, c.month, c.day));
        const Date next = add_days(Date{static_cast<int16_t>(c.year - 1900), static_cast<int16_t>(c.month),
                                        static_cast<int16_t>(c.day)},
                                   1);
        EXPECT_EQ(sky_of(c.year, c.month, c.day).phase, no_phase);
        const SkyDay d = sky_of(1900 + next.year, next.month, next.day);
        EXPECT_EQ(d.phase, c.phase);
        EXPECT_EQ(d.phase_minute, 0);
    }
}

// The day as the day list will show it:
// 2026-05-31 日  日の出  4:27  日の入 18:51  月齢 14.3  望 17:45
TEST(Sky, ADayOfTheDayList)
{
    const SkyDay d = sky_of(2026, 5, 31);
    EXPECT_EQ(time_text(d.sunrise), "4:27");
    EXPECT_EQ(time_text(d.sunset), "18:51");
    EXPECT_EQ(d.moon_age, 143);
    EXPECT_EQ(d.phase, phase_full);
    EXPECT_EQ(time_text(d.phase_minute), "17:45");
}

// Over the whole range: 2,461 朔, 2,461 上弦, 2,462 望 and 2,461 下弦, in
// their order and a quarter of a lunation apart; and every age at noon
// agrees with the minute of the new moon it counts from.
TEST(Sky, PhasesAndAgesAcrossTheRange)
{
    int count[4] = {};
    long long last_phase = -1;  // minute, from 00:00 JST of day serial 0
    int last_kind = -1;
    long long new_moon = -1;
    int least_age = 999;
    int most_age = -1;
    for (int year = first_year; year <= last_year; ++year)
        for (int month = 1; month <= 12; ++month) {
            SkyDay days[31];
            const int length = sky_month(year, month, tokyo, days);
            ASSERT_EQ(length, days_in_month(year, month));
            for (int i = 0; i < length; ++i) {
                const SkyDay& d = days[i];
                const std::string where = date_text(year, month, i + 1);
                const long long noon = day_number(year, month, i + 1) * 1440LL + 720;
                least_age = std::min<int>(least_age, d.moon_age);
                most_age = std::max<int>(most_age, d.moon_age);
                const long long at = noon - 720 + d.phase_minute;
                if (d.phase != no_phase) {
                    ASSERT_GE(d.phase, 0) << where;
                    ASSERT_LT(d.phase, 4) << where;
                    ASSERT_GE(d.phase_minute, 0) << where;
                    ASSERT_LT(d.phase_minute, 1440) << where;
                    if (last_kind >= 0) {
                        ASSERT_EQ(d.phase, (last_kind + 1) % 4) << where;
                        const long long gap = at - last_phase;
                        ASSERT_TRUE(gap > 5 * 1440 + 720 && gap < 9 * 1440) << where << ": " << gap << " minutes";
                    }
                    ++count[d.phase];
                    last_phase = at;
                    last_kind = d.phase;
                } else {
                    ASSERT_EQ(d.phase_minute, 0) << where;
                }
                // The age from the latest new moon at or before noon, whose
                // minute holds its instant to 30 s (0.035 tenths of a day);
                // a new moon within a minute of noon is left to the test
                // against the instants.
                if (d.phase == phase_new && at <= noon)
                    new_moon = at;
                if (new_moon >= 0 && noon - new_moon > 1) {
                    const double tenths = (noon - new_moon) / 144.0;
                    EXPECT_LE(std::fabs(d.moon_age - tenths), 0.54) << where << ": " << d.moon_age;
                }
                if (d.phase == phase_new && at > noon)
                    new_moon = at;
            }
        }
    EXPECT_EQ(count[phase_new], 2461);
    EXPECT_EQ(count[phase_first_quarter], 2461);
    EXPECT_EQ(count[phase_full], 2462);
    EXPECT_EQ(count[phase_last_quarter], 2461);
    EXPECT_EQ(least_age, 0);
    EXPECT_EQ(most_age, 298);
}

// Tokyo's published times, from the table and from the rule alike.
TEST(Sky, PublishedTokyoTimes)
{
    struct Run {
        bool sunrise;
        int year, month, first_day, last_month, last_day;
        int minute;
    };
    const Run runs[] = {
        {true, 2024, 6, 5, 6, 20, hm(4, 25)},
        {false, 2024, 6, 23, 7, 4, hm(19, 1)},
        {true, 2024, 1, 2, 1, 13, hm(6, 51)},
        {false, 2024, 11, 28, 12, 12, hm(16, 28)},
        {true, 2013, 6, 5, 6, 21, hm(4, 25)},
        {true, 2022, 12, 22, 12, 22, hm(6, 47)},
        {false, 2022, 12, 22, 12, 22, hm(16, 32)},
        {true, 2020, 6, 21, 6, 21, hm(4, 26)},
        {false, 2020, 6, 21, 6, 21, hm(19, 0)},
        {false, 2013, 6, 7, 6, 7, hm(18, 55)},
        {false, 2013, 6, 21, 6, 21, hm(19, 0)},
        // 初日の出
        {true, 2014, 1, 1, 1, 1, hm(6, 51)},
        {true, 2019, 1, 1, 1, 1, hm(6, 50)},
        {true, 2026, 1, 1, 1, 1, hm(6, 51)},
    };
    for (Source source : {Source::table, Source::rule})
        for (const Run& r : runs) {
            const int last = day_number(r.year - 1900, r.last_month, r.last_day);
            for (int serial = day_number(r.year - 1900, r.month, r.first_day); serial <= last; ++serial) {
                const Date d = date_of(serial);
                const Times t = times_of(source, 1900 + d.year, d.month, d.day);
                EXPECT_EQ(time_text(r.sunrise ? t.sunrise : t.sunset), time_text(r.minute))
                    << source_name(source) << " " << (r.sunrise ? "sunrise " : "sunset ")
                    << date_text(d.year, d.month, d.day);
            }
        }
}

// Tokyo's table holds the rule's minutes on every day of the range but
// those whose instant lies within 2 s of a half minute, where the table
// holds the ephemeris' own; and sunrise runs 4:24-6:51, sunset 16:27-19:01.
// More closely, the rule's instant lies within 0.5 s of the half minute
// either side of the table's minute on every day: the ephemeris' instant
// lies inside them, and the rule keeps within 0.2 s of it.
TEST(Sky, TokyoTableIsTheRule)
{
    int close = 0;
    int close_and_different = 0;
    int range[2][2] = {{9999, -1}, {9999, -1}};
    for (int year = first_year; year <= last_year; ++year)
        for (int month = 1; month <= 12; ++month) {
            SkyDay table[31];
            SunTimes rule[31];
            const int length = sky_month(year, month, tokyo, table);
            ASSERT_EQ(length, days_in_month(year, month));
            ASSERT_EQ(sun_month(year, month, tokyo, rule), length);
            for (int i = 0; i < length; ++i) {
                const int minutes[2] = {table[i].sunrise, table[i].sunset};
                const int32_t ms[2] = {rule[i].rise, rule[i].set};
                for (int e = 0; e < 2; ++e) {
                    const std::string where = date_text(year, month, i + 1) + (e == 0 ? " sunrise " : " sunset ") +
                                              time_text(minutes[e]) + ", the rule " + std::to_string(ms[e]) + " ms";
                    range[e][0] = std::min(range[e][0], minutes[e]);
                    range[e][1] = std::max(range[e][1], minutes[e]);
                    ASSERT_GE(ms[e], minutes[e] * 60000 - 30500) << where;
                    ASSERT_LT(ms[e], minutes[e] * 60000 + 30500) << where;
                    const bool differs = (ms[e] + 30000) / 60000 != minutes[e];
                    if (near_half_minute(ms[e])) {
                        ++close;
                        close_and_different += differs;
                    } else {
                        ASSERT_FALSE(differs) << where;
                    }
                }
            }
        }
    EXPECT_EQ(time_text(range[0][0]), "4:24");
    EXPECT_EQ(time_text(range[0][1]), "6:51");
    EXPECT_EQ(time_text(range[1][0]), "16:27");
    EXPECT_EQ(time_text(range[1][1]), "19:01");
    std::printf("%d of Tokyo's times lie within 2 s of a half minute, %d of them a minute apart\n", close,
                close_and_different);
}

// The rule at other places moves as the Sun does: a degree east, four
// minutes earlier; further north, longer days in June and shorter in
// December.
TEST(Sky, OtherPlacesMoveAsTheSunDoes)
{
    const Place east{tokyo.latitude, tokyo.longitude + 1000000};
    const Place north{tokyo.latitude + 8000000, tokyo.longitude};
    for (int month = 1; month <= 12; ++month) {
        SkyDay base[31];
        SkyDay e[31];
        SkyDay n[31];
        const int length = sky_month(126, month, tokyo, base);
        ASSERT_EQ(sky_month(126, month, east, e), length);
        ASSERT_EQ(sky_month(126, month, north, n), length);
        for (int i = 0; i < length; ++i) {
            const std::string where = date_text(126, month, i + 1);
            EXPECT_NEAR(e[i].sunrise, base[i].sunrise - 4, 1) << where;
            EXPECT_NEAR(e[i].sunset, base[i].sunset - 4, 1) << where;
            // The phase and the age are the same everywhere.
            EXPECT_EQ(n[i].moon_age, base[i].moon_age) << where;
            EXPECT_EQ(n[i].phase, base[i].phase) << where;
            EXPECT_EQ(n[i].phase_minute, base[i].phase_minute) << where;
            const int longer = (n[i].sunset - n[i].sunrise) - (base[i].sunset - base[i].sunrise);
            if (month == 6) {
                EXPECT_GT(longer, 30) << where;
            } else if (month == 12) {
                EXPECT_LT(longer, -30) << where;
            }
        }
    }
}

TEST(Sky, OutsideTheRange)
{
    SkyDay days[31];
    SunTimes times[31];
    const int months[][2] = {{0, 12}, {200, 1}, {1, 0}, {1, 13}, {-5, 6}};
    for (const auto& m : months) {
        EXPECT_EQ(sky_month(m[0], m[1], tokyo, days), 0) << m[0] << "-" << m[1];
        EXPECT_EQ(sun_month(m[0], m[1], tokyo, times), 0) << m[0] << "-" << m[1];
    }
    EXPECT_EQ(sky_month(1, 1, tokyo, days), 31);
    EXPECT_EQ(sky_month(199, 12, tokyo, days), 31);
    EXPECT_EQ(sky_month(100, 2, tokyo, days), 29);

    // The rule is computed only where it has been checked.
    const Place outside[] = {
        {19999999, 139000000}, {46000001, 139000000}, {35000000, 121999999}, {35000000, 154000001}};
    for (const Place& p : outside) {
        EXPECT_EQ(sky_month(126, 1, p, days), 0) << p.latitude << " " << p.longitude;
        EXPECT_EQ(sun_month(126, 1, p, times), 0) << p.latitude << " " << p.longitude;
    }
    const Place corners[] = {
        {20000000, 122000000}, {46000000, 122000000}, {20000000, 154000000}, {46000000, 154000000}};
    for (const Place& p : corners) {
        ASSERT_EQ(sky_month(199, 12, p, days), 31) << p.latitude << " " << p.longitude;
        for (int i = 0; i < 31; ++i) {
            EXPECT_GT(days[i].sunrise, hm(4, 0)) << p.latitude << " " << p.longitude;
            EXPECT_LT(days[i].sunrise, days[i].sunset) << p.latitude << " " << p.longitude;
            EXPECT_LT(days[i].sunset, hm(18, 30)) << p.latitude << " " << p.longitude;
        }
    }
}

TEST(Sky, TokyoIsTheAlmanacs)
{
    EXPECT_NEAR(tokyo.latitude / 1e6, 35 + 39 / 60.0 + 27.7 / 3600, 1e-6);
    EXPECT_NEAR(tokyo.longitude / 1e6, 139 + 44 / 60.0 + 29.27 / 3600, 1e-6);
}

// Delta T on 1 January of the table's years, as the almanac's facts give
// it, and halfway between two of them.
TEST(Sky, DeltaT)
{
    struct Row {
        int year;
        double seconds;
    };
    const Row rows[] = {
        {1900, -1.98}, {1935, 24.16}, {1985, 54.34}, {2000, 63.83}, {2025, 68.93}, {2050, 69.83}, {2100, 92.06}};
    for (const Row& r : rows) {
        const double jd = 2451544.5 + day_number(r.year - 1900, 1, 1) - day_number(100, 1, 1);
        EXPECT_NEAR(delta_t_seconds(jd), r.seconds, 0.01) << r.year;
    }
    const double mid_2002 = 2451544.5 + 2.5 * 365.2425;
    EXPECT_NEAR(delta_t_seconds(mid_2002), (63.83 + 64.69) / 2, 1e-9);
}

TEST(Sky, SineAndCosineAgainstTheCLibrary)
{
    double worst = 0;
    // Irregular steps over more than the series reach, both signs.
    for (double x = -25000.0; x < 25000.0; x += 0.7312345) {
        const SinCos sc = sin_cos(x);
        worst = std::max({worst, std::fabs(sc.sin - std::sin(x)), std::fabs(sc.cos - std::cos(x))});
        ASSERT_EQ(sine(x), sc.sin) << x;
        ASSERT_EQ(cosine(x), sc.cos) << x;
    }
    // Zero, the tiny, and the multiples of pi/4 where the reduction turns.
    const double edges[] = {0.0, 1e-300, -1e-12, 0.7853981633974483, 1.5707963267948966, 3.141592653589793,
                            -4.71238898038469};
    for (double x : edges) {
        const SinCos sc = sin_cos(x);
        EXPECT_NEAR(sc.sin, std::sin(x), 1e-16) << x;
        EXPECT_NEAR(sc.cos, std::cos(x), 1e-16) << x;
    }
    EXPECT_EQ(sine(1e-300), 1e-300);
    EXPECT_LT(worst, 1e-15);
}
