/*
 * Checks the traditional-calendar data computed for a date: lunar month and day, leap months,
 * rokuyo, sexagenary day and named days. Fixed tables of known dates pin down single days through
 * koyomi_of and spans of months through koyomi_month. Two further tests walk the range from
 * first_year to last_year and check rules between neighbouring days, carrying state from one day
 * to the next. The library counts years from 1900 while the tables hold western years, so the
 * helpers and loops convert at the boundary. Names come back in the library's own encoding and
 * pass through utf8() before they are compared.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calendar/days.h"
#include "calendar/kanshi.h"
#include "koyomi/koyomi.h"
#include "text_helpers.h"

namespace {

// The year is counted from 1900 and nothing is padded: date_text(126, 5, 6) gives "2026-5-6".
// Expected and actual dates are both built here, so they can be compared as strings.
std::string date_text(int year, int month, int day)
{
    return std::to_string(1900 + year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

// Takes a western year, unlike koyomi_of. A refusal is recorded with EXPECT, which does not stop
// the test, so the caller goes on to compare whatever is in k.
Koyomi of(int western, int month, int day)
{
    Koyomi k{};
    EXPECT_TRUE(koyomi_of(western - 1900, month, day, k)) << date_text(western - 1900, month, day);
    return k;
}

// Joins the day's names with single spaces, in slot order, passing over slots that hold no_term. A
// day without a name gives an empty string, which expect_named_days uses to skip it.
std::string terms_of(const Koyomi& k)
{
    std::string s;
    for (int8_t t : k.terms) {
        if (t == no_term)
            continue;
        if (!s.empty())
            s += ' ';
        s += utf8(term_name(t));
    }
    return s;
}

}  // namespace

// A civil date with a western year, followed by the lunar date and names expected for it.
struct KnownDay {
    int year, month, day;
    int lunar_month;
    bool leap;
    int lunar_day;
    const char* rokuyo;
    const char* kanshi;  // nullptr: not checked
};

TEST(Koyomi, KnownDays)
{
    const KnownDay cases[] = {
        {1901, 1, 1, 11, false, 11, "先負", "己卯"},   // the first day of the range
        {2099, 12, 31, 11, false, 20, "赤口", "壬寅"}, // the last
        {2026, 5, 6, 3, false, 20, "仏滅", "庚辰"},
        // 旧正月
        {2020, 1, 25, 1, false, 1, "先勝", nullptr},
        {2021, 2, 12, 1, false, 1, "先勝", nullptr},
        {2022, 2, 1, 1, false, 1, "先勝", nullptr},
        {2023, 1, 22, 1, false, 1, "先勝", nullptr},
        {2024, 2, 10, 1, false, 1, "先勝", nullptr},
        {2025, 1, 29, 1, false, 1, "先勝", nullptr},
        {2026, 2, 17, 1, false, 1, "先勝", nullptr},
        // Leap months take the number of the month before them.
        {2012, 4, 21, 3, true, 1, "先負", nullptr},
        {2014, 10, 24, 9, true, 1, "先負", nullptr},
        {2017, 6, 24, 5, true, 1, "大安", nullptr},
        {2020, 5, 23, 4, true, 1, "仏滅", nullptr},
        {2023, 3, 22, 2, true, 1, "友引", nullptr},
        {2025, 7, 25, 6, true, 1, "赤口", nullptr},
        // 1947 as the rule computes it: 閏2月, not the 閏3月 some tables print.
        {1947, 2, 21, 2, false, 1, "友引", nullptr},
        {1947, 3, 23, 2, true, 1, "友引", nullptr},
        {1947, 4, 21, 3, false, 1, "先負", nullptr},
        // 2033-2034: 閏11月, as the Japan Calendar Association recommends.
        {2033, 7, 26, 7, false, 1, "先勝", nullptr},
        {2033, 8, 25, 8, false, 1, "友引", nullptr},
        {2033, 9, 23, 9, false, 1, "先負", nullptr},
        {2033, 10, 23, 10, false, 1, "仏滅", nullptr},
        {2033, 11, 22, 11, false, 1, "大安", nullptr},
        {2033, 12, 21, 11, false, 30, "仏滅", nullptr},  // 冬至, the last day of month 11
        {2033, 12, 22, 11, true, 1, "大安", nullptr},
        {2034, 1, 20, 12, false, 1, "赤口", nullptr},
        {2034, 2, 19, 1, false, 1, "先勝", nullptr},
        {2034, 3, 20, 2, false, 1, "友引", nullptr},
        // The sexagenary day alone.
        {2000, 1, 1, 11, false, 25, "大安", "戊午"},
        {2024, 1, 1, 11, false, 20, "赤口", "甲子"},
    };
    for (const KnownDay& c : cases) {
        const Koyomi k = of(c.year, c.month, c.day);
        SCOPED_TRACE(date_text(c.year - 1900, c.month, c.day));
        EXPECT_EQ(k.lunar_month, c.lunar_month);
        EXPECT_EQ(k.leap, c.leap);
        EXPECT_EQ(k.lunar_day, c.lunar_day);
        EXPECT_EQ(utf8(rokuyo_name(k.rokuyo)), c.rokuyo);
        if (c.kanshi != nullptr) {
            EXPECT_EQ(utf8(kanshi_name(k.kanshi)), c.kanshi);
        }
        // A month's first day is preceded by the last day of another month.
        if (c.lunar_day == 1) {
            // koyomi_of wants a civil date, so the serial of the day before is turned back into
            // year, month and day. For 2022-02-01 the month becomes 1, the year stays 2022, and
            // the serial less that of 1 January, plus 1, gives day 31. Only 1 January moves the
            // year back.
            Koyomi before{};
            const int serial = day_number(c.year - 1900, c.month, c.day) - 1;
            const int y = c.month == 1 && c.day == 1 ? c.year - 1 : c.year;
            const int m = c.day == 1 ? (c.month == 1 ? 12 : c.month - 1) : c.month;
            const int d = serial - day_number(y - 1900, m, 1) + 1;
            ASSERT_TRUE(koyomi_of(y - 1900, m, d, before));
            // Lunar months run 29 or 30 days, so a smaller number here would mean that the month
            // had started on the wrong day.
            EXPECT_GE(before.lunar_day, 29);
        }
    }
}

TEST(Koyomi, OutsideTheRange)
{
    // Years count from 1900: the first two rows are 1900-12-31 and 2100-01-01, the days just
    // outside the range. The rest lie in 1950, a common year, and fail on the month or the day
    // alone.
    const int cases[][3] = {{0, 12, 31}, {200, 1, 1}, {50, 0, 1}, {50, 13, 1}, {50, 2, 29}, {50, 4, 31}, {50, 1, 0}};
    for (const auto& c : cases) {
        Koyomi k{};
        EXPECT_FALSE(koyomi_of(c[0], c[1], c[2], k)) << date_text(c[0], c[1], c[2]);
    }
    Koyomi days[31];
    // koyomi_month returns the number of days it covers, and 0 for a month it refuses. The first
    // and last months of the range must still give their full 31.
    EXPECT_EQ(koyomi_month(0, 12, days), 0);
    EXPECT_EQ(koyomi_month(200, 1, days), 0);
    EXPECT_EQ(koyomi_month(1, 0, days), 0);
    EXPECT_EQ(koyomi_month(1, 1, days), 31);
    EXPECT_EQ(koyomi_month(199, 12, days), 31);
}

TEST(Koyomi, Names)
{
    // The order is the index order, and the index is (lunar month + lunar day) % 6. For
    // 2026-05-06, lunar 3/20, that is 23 % 6 = 5, 仏滅.
    const char* rokuyo[] = {"大安", "赤口", "先勝", "友引", "先負", "仏滅"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(utf8(rokuyo_name(i)), rokuyo[i]);

    const char* stems[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
    const char* branches[] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
    // Stem and branch advance together, and the pair repeats only after 60, the least common
    // multiple of 10 and 12. Index 16 takes stem 6 and branch 4, giving 庚辰. The length of 4 holds
    // before conversion, at two bytes a character.
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(std::strlen(kanshi_name(i)), 4u);
        EXPECT_EQ(utf8(kanshi_name(i)), std::string(stems[i % 10]) + branches[i % 12]) << i;
    }

    const char* terms[] = {
        "小寒", "大寒", "立春", "雨水", "啓蟄", "春分", "清明", "穀雨", "立夏", "小満", "芒種",
        "夏至", "小暑", "大暑", "立秋", "処暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪",
        "大雪", "冬至", "節分", "彼岸入り", "八十八夜", "入梅", "半夏生", "土用入り", "二百十日",
    };
    // A term added to the library without a name here stops the build, and the loop below cannot
    // read past the table.
    static_assert(sizeof terms / sizeof terms[0] == term_count);
    for (int i = 0; i < term_count; ++i)
        EXPECT_EQ(utf8(term_name(i)), terms[i]) << i;

    for (int bad : {-1, 6})
        EXPECT_EQ(rokuyo_name(bad), nullptr);
    for (int bad : {-1, 60})
        EXPECT_EQ(kanshi_name(bad), nullptr);
    // The cast keeps both elements int, since a braced list in a range-for must have a single
    // type.
    for (int bad : {-1, static_cast<int>(term_count)})
        EXPECT_EQ(term_name(bad), nullptr);
}

// A western date and the names due on it, written as terms_of joins them.
struct NamedDate {
    int year, month, day;
    const char* names;
};

// Every named day of a span of months, and nothing else, from the walk
// through each month.
void expect_named_days(int year, int first_month, int months, const NamedDate* expected, int count)
{
    // Index of the next expected row. It moves on only when a named day is found, so one missing
    // or extra day also puts the rows after it out of step.
    int next = 0;
    for (int i = 0; i < months; ++i) {
        // Carries the month count over the new year: from August 2033, i = 5 gives 12 / 12 = 1
        // year more and 12 % 12 + 1 = 1, January 2034.
        const int y = year + (first_month - 1 + i) / 12 - 1900;
        const int m = (first_month - 1 + i) % 12 + 1;
        Koyomi days[31];
        const int length = koyomi_month(y, m, days);
        ASSERT_GT(length, 0);
        for (int d = 0; d < length; ++d) {
            const std::string got = terms_of(days[d]);
            if (got.empty())
                continue;
            // This must stop the helper before the row is read, or a surplus named day would index
            // past the end of expected.
            ASSERT_LT(next, count) << "unexpected " << got << " on " << date_text(y, m, d + 1);
            const NamedDate& e = expected[next++];
            EXPECT_EQ(date_text(y, m, d + 1), date_text(e.year - 1900, e.month, e.day)) << e.names;
            EXPECT_EQ(got, e.names) << date_text(y, m, d + 1);
        }
    }
    // The loop notices surplus days only. Rows left over at the end show up here.
    EXPECT_EQ(next, count) << "named days missing";
}

TEST(Koyomi, NamedDaysOf2026)
{
    // The solar terms as published for 2026, and the 雑節 of NAOJ's 暦要項.
    const NamedDate expected[] = {
        {2026, 1, 5, "小寒"},     {2026, 1, 17, "土用入り"}, {2026, 1, 20, "大寒"},     {2026, 2, 3, "節分"},
        {2026, 2, 4, "立春"},     {2026, 2, 19, "雨水"},     {2026, 3, 5, "啓蟄"},      {2026, 3, 17, "彼岸入り"},
        {2026, 3, 20, "春分"},    {2026, 4, 5, "清明"},      {2026, 4, 17, "土用入り"}, {2026, 4, 20, "穀雨"},
        {2026, 5, 2, "八十八夜"}, {2026, 5, 5, "立夏"},      {2026, 5, 21, "小満"},     {2026, 6, 6, "芒種"},
        {2026, 6, 11, "入梅"},    {2026, 6, 21, "夏至"},     {2026, 7, 2, "半夏生"},    {2026, 7, 7, "小暑"},
        {2026, 7, 20, "土用入り"}, {2026, 7, 23, "大暑"},    {2026, 8, 7, "立秋"},      {2026, 8, 23, "処暑"},
        {2026, 9, 1, "二百十日"}, {2026, 9, 7, "白露"},      {2026, 9, 20, "彼岸入り"}, {2026, 9, 23, "秋分"},
        {2026, 10, 8, "寒露"},    {2026, 10, 20, "土用入り"}, {2026, 10, 23, "霜降"},   {2026, 11, 7, "立冬"},
        {2026, 11, 22, "小雪"},   {2026, 12, 7, "大雪"},     {2026, 12, 22, "冬至"},
    };
    expect_named_days(2026, 1, 12, expected, sizeof expected / sizeof expected[0]);
}

TEST(Koyomi, NamedDaysAroundThe2033LeapMonth)
{
    // Month 11 from 2033-11-22 holds both 小雪 and 冬至, and the month from
    // 2033-12-22 none: that is what makes it the leap month.
    const NamedDate expected[] = {
        {2033, 8, 7, "立秋"},     {2033, 8, 23, "処暑"},     {2033, 8, 31, "二百十日"}, {2033, 9, 7, "白露"},
        {2033, 9, 20, "彼岸入り"}, {2033, 9, 23, "秋分"},    {2033, 10, 8, "寒露"},     {2033, 10, 20, "土用入り"},
        {2033, 10, 23, "霜降"},   {2033, 11, 7, "立冬"},     {2033, 11, 22, "小雪"},    {2033, 12, 7, "大雪"},
        {2033, 12, 21, "冬至"},   {2034, 1, 5, "小寒"},      {2034, 1, 17, "土用入り"}, {2034, 1, 20, "大寒"},
        {2034, 2, 3, "節分"},     {2034, 2, 4, "立春"},      {2034, 2, 18, "雨水"},     {2034, 3, 5, "啓蟄"},
        {2034, 3, 17, "彼岸入り"}, {2034, 3, 20, "春分"},
    };
    // Eight months from August 2033 run through March 2034, across the new year.
    expect_named_days(2033, 8, 8, expected, sizeof expected / sizeof expected[0]);
}

// The walk through every day of the range, checked against the calendar's
// own rules rather than against stored answers.
TEST(Koyomi, RulesHoldOnEveryDay)
{
    // 六曜 of the first day of each month number, 1-12.
    const char* first_day_rokuyo[] = {"先勝", "友引", "先負", "仏滅", "大安", "赤口",
                                      "先勝", "友引", "先負", "仏滅", "大安", "赤口"};
    std::string first_day_names[12];
    for (int i = 0; i < 12; ++i)
        first_day_names[i] = first_day_rokuyo[i];

    // The state from here down outlives the month and year loops, because lunar months straddle
    // both. The order within a day matters: the month just ended is checked first, then the
    // counters are reset, then the day's own terms are recorded.
    Koyomi previous{};
    bool have_previous = false;
    // Stays -1 until a month 11 begins inside the range. 1901-01-01 is already day 11 of one, so
    // the count starts with the next, late in 1901, and is first checked a year after that.
    int months_since_eleven = -1;  // months counted from the last month 11
    int leaps_since_eleven = 0;
    int leap_place = 0;             // the leap month's place after month 11
    int first_without_major = 0;    // the first month after 11 with no 中気
    bool winter_solstice_in_month = false;
    bool major_term_in_month = false;
    int month_length = 0;
    bool whole_month = false;  // the range opens mid-month
    for (int year = first_year; year <= last_year; ++year) {
        // Reset each civil year, which opens before 小寒, index 0, and closes after 冬至, index 23.
        // The order check can therefore start again from -1.
        int term_seen[term_count] = {};
        int last_solar_term = -1;
        for (int month = 1; month <= 12; ++month) {
            Koyomi days[31];
            const int length = koyomi_month(year, month, days);
            ASSERT_EQ(length, days_in_month(year, month));
            for (int d = 0; d < length; ++d) {
                const Koyomi& k = days[d];
                const std::string where = date_text(year, month, d + 1);
                Koyomi single{};
                ASSERT_TRUE(koyomi_of(year, month, d + 1, single));
                ASSERT_EQ(std::memcmp(&single, &k, sizeof k), 0) << where << ": one day and the month's walk differ";
                ASSERT_GE(k.lunar_month, 1) << where;
                ASSERT_LE(k.lunar_month, 12) << where;
                ASSERT_EQ(k.rokuyo, (k.lunar_month + k.lunar_day) % 6) << where;

                if (have_previous) {
                    ASSERT_EQ(k.kanshi, (previous.kanshi + 1) % 60) << where;
                    if (k.lunar_day == 1) {
                        // The month the range opens in is seen only from its 11th day, so its
                        // length and terms are incomplete and go unchecked.
                        if (whole_month) {
                            // months_since_eleven already counts the month that has just ended, so
                            // that month's place is one less, with month 11 itself at place 0. The
                            // test for more than 1 leaves month 11 out. In 2034-01-20's step the
                            // count is 2, so the month from 2033-12-22 gets place 1.
                            if (!major_term_in_month && first_without_major == 0 && months_since_eleven > 1)
                                first_without_major = months_since_eleven - 1;
                            ASSERT_TRUE(month_length == 29 || month_length == 30) << where << ": month of " << month_length;
                            // A leap month holds no 中気; month 11 holds 冬至.
                            if (previous.leap) {
                                ASSERT_FALSE(major_term_in_month) << where;
                            }
                            if (previous.lunar_month == 11 && !previous.leap) {
                                ASSERT_TRUE(winter_solstice_in_month) << where;
                            }
                        }
                        // A new month either repeats the number as a leap month, once at most, or
                        // takes the next number. previous % 12 + 1 turns 12 into 1, and also leads
                        // from a leap month 11 to 12.
                        const bool becomes_leap = k.lunar_month == previous.lunar_month && !previous.leap && k.leap;
                        const bool next_number = k.lunar_month == previous.lunar_month % 12 + 1 && !k.leap;
                        ASSERT_TRUE(becomes_leap || next_number) << where;
                    } else {
                        ASSERT_EQ(k.lunar_day, previous.lunar_day + 1) << where;
                        ASSERT_EQ(k.lunar_month, previous.lunar_month) << where;
                        ASSERT_EQ(k.leap, previous.leap) << where;
                    }
                }
                if (k.lunar_day == 1) {
                    ASSERT_EQ(utf8(rokuyo_name(k.rokuyo)), first_day_names[k.lunar_month - 1]) << where;
                    // A leap month 11, such as the one from 2033-12-22, must not restart the
                    // count.
                    if (k.lunar_month == 11 && !k.leap) {
                        // From one month 11 to the next: 12 months, or 13
                        // with exactly one leap month.
                        if (months_since_eleven >= 0) {
                            ASSERT_TRUE(months_since_eleven == 12 || months_since_eleven == 13) << where;
                            ASSERT_EQ(leaps_since_eleven, months_since_eleven == 13 ? 1 : 0) << where;
                            // The leap month is the first after month 11 without a 中気.
                            if (months_since_eleven == 13) {
                                ASSERT_EQ(leap_place, first_without_major) << where;
                            }
                        }
                        months_since_eleven = 0;
                        leaps_since_eleven = 0;
                        leap_place = 0;
                        first_without_major = 0;
                    }
                    if (months_since_eleven >= 0) {
                        // The place is taken before the count goes up, so it uses the same
                        // numbering as first_without_major: the month right after month 11 is 1.
                        if (k.leap)
                            leap_place = months_since_eleven;
                        ++months_since_eleven;
                        leaps_since_eleven += k.leap;
                    }
                    // Cleared after the checks on the old month and before this day's terms are
                    // read, so that a term on the first day, like 小雪 on 2033-11-22, belongs to the
                    // new month.
                    winter_solstice_in_month = false;
                    major_term_in_month = false;
                    month_length = 0;
                    whole_month = true;
                }
                ++month_length;

                for (int8_t t : k.terms) {
                    if (t == no_term)
                        continue;
                    ASSERT_GE(t, 0) << where;
                    ASSERT_LT(t, term_count) << where;
                    ++term_seen[t];
                    if (t < 24) {
                        // The solar terms come in order, 14 to 16 days apart.
                        ASSERT_EQ(t, last_solar_term + 1) << where;
                        ASSERT_EQ(k.terms[0], t) << where << ": a solar term goes first";
                        last_solar_term = t;
                    }
                    major_term_in_month = major_term_in_month || is_major_term(t);
                    winter_solstice_in_month = winter_solstice_in_month || t == term_toji;
                }
                // Set last, so that the checks above still see yesterday's values.
                previous = k;
                have_previous = true;
            }
        }
        // Once a year each solar term; 彼岸 opens twice and 土用 four times.
        const int times[term_count - 24] = {1, 2, 1, 1, 1, 4, 1};
        for (int t = 0; t < term_count; ++t)
            ASSERT_EQ(term_seen[t], t < 24 ? 1 : times[t - 24]) << 1900 + year << " " << utf8(term_name(t));
    }
}

// The solar terms sit 14-16 days apart, and the derived named days at their
// fixed distances from the terms they follow, in every year.
TEST(Koyomi, NamedDaysKeepTheirDistances)
{
    struct Distance {
        int8_t from, to;
        int days;
    };
    // 八十八夜 and 二百十日 count 立春 as day 1, hence 87 and 209 rather than 88 and 210. In 2026, 4
    // February plus 87 days is 2 May, and plus 209 is 1 September.
    const Distance fixed[] = {
        {term_setsubun, term_risshun, 1},
        {term_risshun, term_hachiju, 87},
        {term_risshun, term_nihyaku, 209},
    };
    for (int year = first_year; year <= last_year; ++year) {
        // Serial day of each term in the year, -1 until it is seen. A term that comes more than
        // once keeps only its last day, so the two 彼岸入り are also stored apart, spring first.
        int day_of[term_count];
        int higan[2] = {};
        int higan_count = 0;
        for (int& d : day_of)
            d = -1;
        for (int month = 1; month <= 12; ++month) {
            Koyomi days[31];
            const int length = koyomi_month(year, month, days);
            for (int d = 0; d < length; ++d) {
                for (int8_t t : days[d].terms) {
                    if (t == no_term)
                        continue;
                    day_of[t] = day_number(year, month, d + 1);
                    if (t == term_higan && higan_count < 2)
                        higan[higan_count++] = day_of[t];
                }
            }
        }
        const std::string where = std::to_string(1900 + year);
        for (const Distance& f : fixed)
            EXPECT_EQ(day_of[f.to] - day_of[f.from], f.days) << where << " " << utf8(term_name(f.to));
        // Both entries must be filled before the subtractions below, since an unfilled one would
        // still be 0.
        ASSERT_EQ(higan_count, 2) << where;
        EXPECT_EQ(day_of[term_shunbun] - higan[0], 3) << where;
        EXPECT_EQ(day_of[term_shubun] - higan[1], 3) << where;
        // Starts at 1 because each gap needs the term before it. 大寒 on 2026-01-20 follows 小寒 on
        // 01-05 by 15 days. The gap across the new year is not measured, as day_of covers one
        // year.
        for (int t = 1; t < 24; ++t) {
            const int gap = day_of[t] - day_of[t - 1];
            EXPECT_TRUE(gap >= 14 && gap <= 16) << where << " " << utf8(term_name(t)) << ": " << gap << " days";
        }
    }
}
