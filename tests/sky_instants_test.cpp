// rovi's sky against the exact instants tools/mkkoyomi computes with the
// Swiss Ephemeris: every phase of 1901-2099 and its date, every moon's age,
// Tokyo's sunrise and sunset on every day, and sunrise and sunset at places
// far apart in Japan on years spread over the range.  A minute is rovi's
// to get right unless the instant lies within 2 s of a half minute, where
// the rounding turns and a few tenths of a second in the method decide it:
// there either minute passes, and the test says how many such there were.
//
//     sky_instants_test FILE   FILE from mkkoyomi --instants (the test
//                              koyomi_data_up_to_date leaves one)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "calendar/days.h"
#include "calendar/place.h"
#include "koyomi/sky.h"
#include "koyomi/sun.h"

namespace {

const char* instants_path = nullptr;

struct SunDay {
    int day;  // serial
    double rise, set;  // seconds after 00:00 JST
};

struct PlaceDays {
    std::string name;
    Place place;
    std::vector<SunDay> days;
};

struct Instants {
    // Phases: seconds from 00:00 JST of day serial 0, and kind.
    std::vector<std::pair<double, int>> phases;
    std::vector<PlaceDays> places;  // Tokyo first
    std::map<int, int> ages;        // serial to tenths
};

bool parse_date(const char* text, int& serial)
{
    int y = 0, m = 0, d = 0;
    if (std::sscanf(text, "%d-%d-%d", &y, &m, &d) != 3 || !is_real_date(y - 1900, m, d))
        return false;
    serial = day_number(y - 1900, m, d);
    return true;
}

// The file once for every test; a line that does not read fails the test
// that reads it.
const Instants& instants()
{
    static Instants in;
    static bool read = false;
    if (read)
        return in;
    read = true;
    FILE* f = instants_path != nullptr ? std::fopen(instants_path, "r") : nullptr;
    if (f == nullptr) {
        ADD_FAILURE() << "cannot read the instants file "
                      << (instants_path != nullptr ? instants_path : "(none given)");
        return in;
    }
    char line[256];
    int number = 0;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        ++number;
        char word[16], name[64], date[16];
        double a = 0, b = 0;
        int kind = 0, latitude = 0, longitude = 0, serial = 0;
        bool good = true;
        if (line[0] == '#') {
            continue;
        } else if (std::sscanf(line, "phase %15s %d %lf", date, &kind, &a) == 3) {
            good = parse_date(date, serial) && kind >= 0 && kind < 4;
            in.phases.emplace_back(serial * 86400.0 + a, kind);
        } else if (std::sscanf(line, "place %63s %d %d", name, &latitude, &longitude) == 3) {
            in.places.push_back({name, Place{latitude, longitude}, {}});
        } else if (std::sscanf(line, "sun %63s %15s %lf %lf", name, date, &a, &b) == 4) {
            good = !in.places.empty() && in.places.back().name == name && parse_date(date, serial);
            if (good)
                in.places.back().days.push_back({serial, a, b});
        } else if (std::sscanf(line, "age %15s %d", date, &kind) == 2) {
            good = parse_date(date, serial);
            in.ages[serial] = kind;
        } else {
            good = std::sscanf(line, "%15s", word) != 1;  // blank lines pass
        }
        if (!good)
            ADD_FAILURE() << instants_path << ":" << number << ": " << line;
    }
    std::fclose(f);
    return in;
}

// The minutes (from 00:00 JST of day serial 0) an instant may be given: its
// own, rounded 29捨30入, and within 2 s of a half minute the other one too.
struct Minutes {
    long long own, other;
    bool close;
};

Minutes minutes_of(double seconds)
{
    auto rounded = [](double s) { return static_cast<long long>(std::floor((s + 30.0) / 60.0)); };
    const long long own = rounded(seconds);
    const long long early = rounded(seconds - 2.0);
    const long long other = early != own ? early : rounded(seconds + 2.0);
    return {own, other, other != own};
}

bool accepts(const Minutes& m, long long minute) { return minute == m.own || (m.close && minute == m.other); }

std::string date_text(int serial)
{
    const Date d = date_of(serial);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", 1900 + d.year, d.month, d.day);
    return text;
}

// Every day of the range through sky_month at a place.
template <typename F>
void each_day(const Place& place, F f)
{
    for (int year = first_year; year <= last_year; ++year)
        for (int month = 1; month <= 12; ++month) {
            SkyDay days[31];
            const int length = sky_month(year, month, place, days);
            ASSERT_EQ(length, days_in_month(year, month));
            for (int i = 0; i < length; ++i)
                f(day_number(year, month, i + 1), days[i]);
        }
}

// Each of a place's days, its sunrise and sunset against the instants.
void expect_times(const PlaceDays& p, bool whole_range)
{
    std::map<int, const SunDay*> by_day;
    std::set<int> years;
    for (const SunDay& d : p.days) {
        by_day[d.day] = &d;
        years.insert(date_of(d.day).year);
    }
    if (whole_range) {
        ASSERT_EQ(by_day.size(), static_cast<size_t>(day_number(last_year, 12, 31) - day_number(first_year, 1, 1) + 1));
    } else {
        ASSERT_GE(years.size(), 10u) << p.name << ": the instants hold too few years to check";
    }
    int checked = 0;
    int close = 0;
    for (int year : years)
        for (int month = 1; month <= 12; ++month) {
            SkyDay days[31];
            const int length = sky_month(year, month, p.place, days);
            ASSERT_EQ(length, days_in_month(year, month)) << p.name;
            for (int i = 0; i < length; ++i) {
                const int day = day_number(year, month, i + 1);
                ASSERT_EQ(by_day.count(day), 1u) << p.name << " " << date_text(day);
                const SunDay& e = *by_day[day];
                const Minutes rise = minutes_of(e.rise);
                const Minutes set = minutes_of(e.set);
                close += rise.close + set.close;
                checked += 2;
                EXPECT_TRUE(accepts(rise, days[i].sunrise))
                    << p.name << " sunrise " << date_text(day) << ": " << days[i].sunrise << ", the ephemeris "
                    << e.rise << " s";
                EXPECT_TRUE(accepts(set, days[i].sunset))
                    << p.name << " sunset " << date_text(day) << ": " << days[i].sunset << ", the ephemeris "
                    << e.set << " s";
            }
        }
    std::printf("%s: %d sunrises and sunsets, %d within 2 s of a half minute\n", p.name.c_str(), checked, close);
}

}  // namespace

// The phases in order, those of the ephemeris whose minute falls in the
// range against those rovi gives, date and minute both.
TEST(SkyAgainstTheEphemeris, EveryPhaseOnItsDateAndMinute)
{
    const Instants& in = instants();
    const long long first = day_number(first_year, 1, 1) * 1440LL;
    const long long end = (day_number(last_year, 12, 31) + 1) * 1440LL;
    std::vector<std::pair<Minutes, int>> expected;
    int close = 0;
    for (const auto& [seconds, kind] : in.phases) {
        const Minutes m = minutes_of(seconds);
        if (m.own >= first && m.own < end) {
            expected.emplace_back(m, kind);
            close += m.close;
        }
    }
    ASSERT_GT(expected.size(), 9000u) << "the instants hold too few phases";
    std::vector<std::pair<long long, int>> given;
    each_day(tokyo, [&](int day, const SkyDay& d) {
        if (d.phase != no_phase)
            given.emplace_back(day * 1440LL + d.phase_minute, d.phase);
    });
    ASSERT_EQ(given.size(), expected.size());
    for (size_t i = 0; i < given.size(); ++i) {
        const long long m = given[i].first;
        const std::string when = date_text(static_cast<int>(m / 1440)) + " " + std::to_string(m % 1440 / 60) + ":" +
                                 std::to_string(m % 60);
        ASSERT_EQ(given[i].second, expected[i].second) << when;
        EXPECT_TRUE(accepts(expected[i].first, m))
            << when << ", the ephemeris' minute " << expected[i].first.own % 1440;
    }
    std::printf("%zu phases, %d within 2 s of a half minute\n", expected.size(), close);
}

TEST(SkyAgainstTheEphemeris, EveryAgeAtNoon)
{
    const Instants& in = instants();
    ASSERT_EQ(in.ages.size(), static_cast<size_t>(day_number(last_year, 12, 31) - day_number(first_year, 1, 1) + 1));
    each_day(tokyo, [&](int day, const SkyDay& d) {
        const auto e = in.ages.find(day);
        ASSERT_TRUE(e != in.ages.end()) << date_text(day);
        EXPECT_EQ(d.moon_age, e->second) << date_text(day);
    });
}

// Tokyo's minutes come from rovi's table, the ephemeris' own rounded.
TEST(SkyAgainstTheEphemeris, TokyoOnEveryDay)
{
    const Instants& in = instants();
    ASSERT_FALSE(in.places.empty());
    const PlaceDays& t = in.places[0];
    ASSERT_EQ(t.name, "tokyo");
    ASSERT_TRUE(t.place == tokyo) << "the generator's Tokyo is not rovi's";
    expect_times(t, true);
}

// Elsewhere rovi computes the times itself.
TEST(SkyAgainstTheEphemeris, PlacesFarApart)
{
    const Instants& in = instants();
    ASSERT_GE(in.places.size(), 4u) << "the instants hold fewer than three places besides Tokyo";
    for (size_t p = 1; p < in.places.size(); ++p)
        expect_times(in.places[p], false);
}

// Closer than the minutes: the rule's instants, Tokyo's among them, lie
// within half a second of the ephemeris' everywhere (the two agree to some
// 0.2 s), so that only an instant within that of a half minute can take
// another minute.
TEST(SkyAgainstTheEphemeris, TheRuleWithinHalfASecond)
{
    const Instants& in = instants();
    ASSERT_FALSE(in.places.empty());
    for (const PlaceDays& p : in.places) {
        double worst = 0;
        SunTimes times[31];
        int month_shown = -1;  // the month in times, as year * 12 + month
        for (const SunDay& e : p.days) {
            const Date d = date_of(e.day);
            if (d.year * 12 + d.month != month_shown) {
                ASSERT_GE(sun_month(d.year, d.month, p.place, times), d.day) << p.name;
                month_shown = d.year * 12 + d.month;
            }
            const SunTimes& t = times[d.day - 1];
            worst = std::max({worst, std::fabs(t.rise / 1000.0 - e.rise), std::fabs(t.set / 1000.0 - e.set)});
        }
        EXPECT_LT(worst, 0.5) << p.name;
        std::printf("%s: the rule within %.3f s of the ephemeris\n", p.name.c_str(), worst);
    }
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc == 2)
        instants_path = argv[1];
    return RUN_ALL_TESTS();
}
