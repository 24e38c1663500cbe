// Japan's days off: the rules of the program, the expanded table generated
// from them (data/japan/rovitab), the system table, and what rovi shows with
// the expanded one.
#include <algorithm>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "calendar/days.h"
#include "holidays/japan.h"
#include "holidays/reader.h"
#include "support.h"

namespace {

struct Off {
    int month;
    int day;
    std::string name;  // Shift-JIS
    bool operator==(const Off&) const = default;
};

// Orders dates within a year.
int date_key(int month, int day) { return month * 32 + day; }

std::string describe(const Off& d)
{
    return std::to_string(d.month) + "/" + std::to_string(d.day) + " " + utf8_from_sjis(d.name);
}

void PrintTo(const Off& d, std::ostream* os) { *os << describe(d); }

std::vector<Off> days_off(int year)
{
    DayOff days[max_days_off];
    const int count = japan_days_off(year - 1900, days);  // a Western year
    std::vector<Off> result;
    for (int i = 0; i < count; ++i)
        result.push_back(Off{days[i].month, days[i].day, days[i].name});
    return result;
}

// A day off written readably, for the expected tables and for messages.
struct Day {
    int month;
    int day;
    const char* name;  // UTF-8
};

std::vector<Off> in_sjis(const std::vector<Day>& days)
{
    std::vector<Off> result;
    for (const Day& d : days)
        result.push_back(Off{d.month, d.day, sjis(d.name)});
    return result;
}

std::string describe(const std::vector<Off>& days)
{
    std::string s;
    for (const Off& d : days)
        s += describe(d) + "; ";
    return s;
}

// The name of the day off on a date, or "" when it is no day off.
std::string name_on(int year, int month, int day)
{
    for (const Off& d : days_off(year)) {
        if (d.month == month && d.day == day)
            return utf8_from_sjis(d.name);
    }
    return "";
}

struct DateCase {
    int year, month, day;
    const char* name;  // "" for an ordinary day
    const char* why;
};

void expect_names(const std::vector<DateCase>& cases)
{
    for (const DateCase& c : cases)
        EXPECT_EQ(name_on(c.year, c.month, c.day), c.name)
            << c.year << "-" << c.month << "-" << c.day << ": " << c.why;
}

int days_in_year(int year)
{
    int days = 0;
    for (int month = 1; month <= 12; ++month)
        days += days_in_month(year - 1900, month);
    return days;
}

}  // namespace

// ---------------------------------------------------------------------------
// Every year, 1901-2099.

TEST(JapanHolidays, TotalsAndTheYearsOutsideTheRange)
{
    size_t total = 0;
    for (int year = 1900 + first_year; year <= 1900 + last_year; ++year)
        total += days_off(year).size();
    EXPECT_EQ(total, 2928u);

    EXPECT_TRUE(days_off(1900).empty());
    EXPECT_TRUE(days_off(2100).empty());
}

// Whole years, day by day: a year of each set of rules before 1949, and the
// years of the abdication and of the Olympic moves after.
TEST(JapanHolidays, ChosenYearsDayByDay)
{
    struct YearCase {
        int year;
        std::vector<Day> days;
    };
    const YearCase cases[] = {
        {1901,
         {{1, 3, "元始祭"}, {1, 5, "新年宴会"}, {1, 30, "孝明天皇祭"}, {2, 11, "紀元節"}, {3, 21, "春季皇霊祭"},
          {4, 3, "神武天皇祭"}, {9, 24, "秋季皇霊祭"}, {10, 17, "神嘗祭"}, {11, 3, "天長節"}, {11, 23, "新嘗祭"}}},
        // The enthronement of the Taisho emperor; 天長節 on his birthday and
        // 天長節祝日 two months after, out of the summer heat.
        {1915,
         {{1, 3, "元始祭"}, {1, 5, "新年宴会"}, {2, 11, "紀元節"}, {3, 22, "春季皇霊祭"}, {4, 3, "神武天皇祭"},
          {7, 30, "明治天皇祭"}, {8, 31, "天長節"}, {9, 24, "秋季皇霊祭"}, {10, 17, "神嘗祭"},
          {10, 31, "天長節祝日"}, {11, 10, "即位の礼"}, {11, 14, "大嘗祭"}, {11, 16, "大饗第一日"},
          {11, 23, "新嘗祭"}}},
        {1927,
         {{1, 3, "元始祭"}, {1, 5, "新年宴会"}, {2, 11, "紀元節"}, {3, 21, "春季皇霊祭"}, {4, 3, "神武天皇祭"},
          {4, 29, "天長節"}, {9, 24, "秋季皇霊祭"}, {10, 17, "神嘗祭"}, {11, 3, "明治節"}, {11, 23, "新嘗祭"},
          {12, 25, "大正天皇祭"}}},
        // The old days up to April, the new law's from 20 July.
        {1948,
         {{1, 3, "元始祭"}, {1, 5, "新年宴会"}, {2, 11, "紀元節"}, {3, 21, "春季皇霊祭"}, {4, 3, "神武天皇祭"},
          {4, 29, "天長節"}, {9, 23, "秋分の日"}, {11, 3, "文化の日"}, {11, 23, "勤労感謝の日"}}},
        // The abdication and enthronement, a ten-day Golden Week, no
        // Emperor's Birthday at all.
        {2019,
         {{1, 1, "元日"},          {1, 14, "成人の日"},        {2, 11, "建国記念の日"},
          {3, 21, "春分の日"},     {4, 29, "昭和の日"},        {4, 30, "国民の休日"},
          {5, 1, "天皇の即位の日"}, {5, 2, "国民の休日"},       {5, 3, "憲法記念日"},
          {5, 4, "みどりの日"},    {5, 5, "こどもの日"},       {5, 6, "振替休日"},
          {7, 15, "海の日"},       {8, 11, "山の日"},          {8, 12, "振替休日"},
          {9, 16, "敬老の日"},     {9, 23, "秋分の日"},        {10, 14, "体育の日"},
          {10, 22, "即位礼正殿の儀"}, {11, 3, "文化の日"},      {11, 4, "振替休日"},
          {11, 23, "勤労感謝の日"}}},
        // The Olympic moves of 海の日, スポーツの日 and 山の日, the last a
        // Sunday with its substitute.
        {2021,
         {{1, 1, "元日"},      {1, 11, "成人の日"},     {2, 11, "建国記念の日"}, {2, 23, "天皇誕生日"},
          {3, 20, "春分の日"}, {4, 29, "昭和の日"},     {5, 3, "憲法記念日"},    {5, 4, "みどりの日"},
          {5, 5, "こどもの日"}, {7, 22, "海の日"},       {7, 23, "スポーツの日"}, {8, 8, "山の日"},
          {8, 9, "振替休日"},  {9, 20, "敬老の日"},     {9, 23, "秋分の日"},     {11, 3, "文化の日"},
          {11, 23, "勤労感謝の日"}}},
    };
    for (const YearCase& c : cases)
        EXPECT_EQ(days_off(c.year), in_sjis(c.days)) << c.year << ": " << describe(days_off(c.year));
}

// Every year: real dates in order, one entry a day, names that are
// Shift-JIS and fit the table's 16 bytes.
TEST(JapanHolidays, EveryYearIsInDateOrderWithFittingNames)
{
    for (int year = 1900 + first_year; year <= 1900 + last_year; ++year) {
        const std::vector<Off> days = days_off(year);
        for (size_t i = 0; i < days.size(); ++i) {
            const Off& d = days[i];
            ASSERT_TRUE(d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= days_in_month(year - 1900, d.month))
                << year << ": " << d.month << "/" << d.day;
            if (i > 0) {
                EXPECT_LT(date_key(days[i - 1].month, days[i - 1].day), date_key(d.month, d.day))
                    << year << ": " << describe(days);
            }
            EXPECT_TRUE(!d.name.empty() && d.name.size() <= 16) << year << ": " << d.name.size() << " bytes";
            EXPECT_NO_THROW(utf8_from_sjis(d.name)) << year << ": " << visible(d.name);
        }
    }
}

// What the reader asks for, the days off of a run of months, is exactly the
// year's days off in those months, in every year and every run of months:
// a substitute or citizens' holiday brought by a holiday of the month
// before or after (30 April 2019, between 昭和の日 and 1 May) among them.
TEST(JapanHolidays, EveryRunOfMonthsHoldsTheYearsDaysOffOfThoseMonths)
{
    const auto as_offs = [](const DayOff* days, int count) {
        std::vector<Off> result;
        for (int i = 0; i < count; ++i)
            result.push_back(Off{days[i].month, days[i].day, days[i].name});
        return result;
    };
    for (int year = first_year - 1; year <= last_year + 1; ++year) {
        DayOff all[max_days_off];
        const std::vector<Off> whole = as_offs(all, japan_days_off(year, all));
        for (int first = 1; first <= 12; ++first) {
            for (int last = first; last <= 12; ++last) {
                std::vector<Off> expected;
                std::copy_if(whole.begin(), whole.end(), std::back_inserter(expected),
                             [first, last](const Off& d) { return d.month >= first && d.month <= last; });
                DayOff some[max_days_off];
                const std::vector<Off> run = as_offs(some, japan_days_off_in(year, first, last, some));
                ASSERT_EQ(run, expected) << 1900 + year << ", months " << first << "-" << last;
            }
        }
    }
}

// The substitute and citizens' holidays exist only from their first cases
// on: none in the years of the old days, none under the new law before its
// amendments.
TEST(JapanHolidays, NoSubstituteOrCitizensHolidayBeforeItsFirstCase)
{
    // Dates of all years that order like the dates.
    const auto order = [](int year, int month, int day) { return year * 400 + date_key(month, day); };
    const std::string substitute = sjis("振替休日");
    const std::string citizens = sjis("国民の休日");
    for (int year = 1900 + first_year; year <= 1900 + last_year; ++year) {
        for (const Off& d : days_off(year)) {
            const int date = order(year, d.month, d.day);
            if (d.name == substitute) {
                EXPECT_GE(date, order(1973, 4, 30)) << year << " " << describe(d);
            }
            if (d.name == citizens) {
                EXPECT_GE(date, order(1988, 5, 4)) << year << " " << describe(d);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// 1901-1948: the festival days and holidays of the imperial decrees and
// ordinances.

TEST(JapanHolidays, Before1949TotalAndEveryYearsCount)
{
    struct Years {
        int first, last;
        size_t count;
    };
    const Years counts[] = {
        {1901, 1911, 10}, {1912, 1912, 9},  {1913, 1914, 11}, {1915, 1915, 14}, {1916, 1926, 11},
        {1927, 1927, 11}, {1928, 1928, 14}, {1929, 1929, 12}, {1930, 1947, 11}, {1948, 1948, 9},
    };
    size_t total = 0;
    for (const Years& c : counts) {
        for (int year = c.first; year <= c.last; ++year) {
            EXPECT_EQ(days_off(year).size(), c.count) << year << ": " << describe(days_off(year));
            total += days_off(year).size();
        }
    }
    EXPECT_EQ(total, 520u);
}

// The equinox days as published for each year, not as any formula gives
// them: the festival days on them, and the functions that place them.
TEST(JapanHolidays, Before1949EquinoxesAsPublished)
{
    const std::set<int> vernal_22nd = {1903, 1907, 1911, 1915, 1919, 1923};
    const std::set<int> autumnal_23rd = {1904, 1908, 1912, 1916, 1920, 1921, 1924, 1925, 1928, 1929,
                                         1932, 1933, 1936, 1937, 1940, 1941, 1944, 1945, 1948};
    for (int year = 1901; year <= 1948; ++year) {
        const int vernal = vernal_22nd.count(year) ? 22 : 21;
        const int autumnal = autumnal_23rd.count(year) ? 23 : 24;
        EXPECT_EQ(vernal_equinox_day(year_of_western(year)), vernal) << year;
        EXPECT_EQ(autumnal_equinox_day(year_of_western(year)), autumnal) << year;
        EXPECT_EQ(name_on(year, 3, vernal), "春季皇霊祭") << year;
        EXPECT_EQ(name_on(year, 9, autumnal), year == 1948 ? "秋分の日" : "秋季皇霊祭") << year;
    }
}

// Each rule where it begins, ends or changes, and the days that were no
// days off; "" means an ordinary day.
TEST(JapanHolidays, Before1949RuleBoundaries)
{
    expect_names({
        {1901, 1, 1, "", "1 January is no day off of these years"},
        {1901, 1, 30, "孝明天皇祭", "孝明天皇祭 in the first year"},
        {1912, 1, 30, "孝明天皇祭", "孝明天皇祭 in its last year"},
        {1913, 1, 30, "", "no 孝明天皇祭 after 1912"},
        {1948, 1, 30, "", "no 孝明天皇祭 in the last year"},
        {1911, 11, 3, "天長節", "the last birthday of the Meiji emperor"},
        {1912, 11, 3, "", "1912 has no 天長節: 3 November came under the new ordinance"},
        {1912, 8, 31, "", "the new 天長節 began only in 1913"},
        {1912, 7, 30, "", "no 明治天皇祭 in the year the emperor died"},
        {1912, 9, 13, "", "the imperial funeral was no day off"},
        {1913, 7, 30, "明治天皇祭", "the first 明治天皇祭"},
        {1913, 8, 31, "天長節", "the Taisho emperor's birthday"},
        {1913, 10, 31, "天長節祝日", "the first 天長節祝日"},
        {1926, 7, 30, "明治天皇祭", "the last 明治天皇祭"},
        {1926, 10, 31, "天長節祝日", "the last 天長節祝日"},
        {1926, 12, 25, "", "no 大正天皇祭 in the year the emperor died"},
        {1927, 2, 7, "", "the imperial funeral was no day off"},
        {1927, 7, 30, "", "no 明治天皇祭 under the 1927 ordinance"},
        {1927, 8, 31, "", "no 天長節 on 31 August from 1927"},
        {1927, 4, 29, "天長節", "the Showa emperor's birthday"},
        {1927, 11, 3, "明治節", "the first 明治節"},
        {1927, 12, 25, "大正天皇祭", "the first 大正天皇祭"},
        {1915, 11, 10, "即位の礼", "the Taisho enthronement"},
        {1915, 11, 16, "大饗第一日", "the banquet after it"},
        {1916, 11, 10, "", "the enthronement's days were once only"},
        {1928, 11, 14, "大嘗祭", "the Showa enthronement"},
        {1928, 11, 16, "大饗第一日", "the banquet after it"},
        {1929, 11, 10, "", "the enthronement's days were once only"},
        {1929, 10, 2, "皇大神宮遷御当日", "the transfer of the Ise inner shrine"},
        {1930, 10, 2, "", "the transfer was once only"},
        {1947, 9, 24, "秋季皇霊祭", "the last 秋季皇霊祭"},
        {1947, 10, 17, "神嘗祭", "the last 神嘗祭"},
        {1947, 11, 3, "明治節", "the last 明治節"},
        {1947, 11, 23, "新嘗祭", "the last 新嘗祭"},
        {1947, 12, 25, "大正天皇祭", "the last 大正天皇祭"},
        {1948, 4, 29, "天長節", "1948 keeps the old days before 20 July"},
        {1948, 5, 3, "", "憲法記念日 begins in 1949"},
        {1948, 10, 17, "", "no 神嘗祭 after the new law"},
        {1948, 11, 3, "文化の日", "the new law's 3 November"},
        {1948, 11, 23, "勤労感謝の日", "the new law's 23 November"},
        {1948, 12, 25, "", "no 大正天皇祭 after the new law"},
        {1949, 1, 3, "", "no 元始祭 under the new law"},
        {1949, 4, 29, "天皇誕生日", "29 April under its new name"},
        // A day off on a Sunday gives no substitute, and a day between two
        // days off is no day off.
        {1913, 9, 1, "", "after 天長節 on Sunday 31 August 1913"},
        {1915, 11, 15, "", "after 大嘗祭 on a Sunday, and between two days off"},
        {1928, 4, 30, "", "after 天長節 on a Sunday"},
        {1937, 1, 4, "", "after 元始祭 on a Sunday, and between two days off"},
    });
}

// ---------------------------------------------------------------------------
// 1949-2099: the holidays of the Act on National Holidays.

TEST(JapanHolidays, From1949TotalAndCountsOfChosenYears)
{
    size_t total = 0;
    for (int year = 1949; year <= 1900 + last_year; ++year)
        total += days_off(year).size();
    EXPECT_EQ(total, 2408u);

    const std::pair<int, size_t> counts[] = {
        {1949, 9}, {1966, 11}, {1967, 12}, {2019, 22}, {2020, 18}, {2021, 17}, {2099, 18},
    };
    for (const auto& [year, count] : counts)
        EXPECT_EQ(days_off(year).size(), count) << year << ": " << describe(days_off(year));
}

// Each rule where it begins, ends or changes; "" means an ordinary day.
TEST(JapanHolidays, From1949RuleBoundaries)
{
    expect_names({
        {1973, 2, 11, "建国記念の日", "a Sunday before substitute holidays began"},
        {1973, 2, 12, "", "no substitute before 12 April 1973"},
        {1973, 4, 30, "振替休日", "the first substitute holiday, for the Sunday 29 April 1973"},
        {1997, 5, 6, "", "before 2007 a Sunday 4 May gives nothing: the next day is a holiday"},
        {1999, 10, 11, "振替休日", "before 2007 a Sunday gives the next day"},
        {2008, 5, 6, "振替休日", "from 2007 the Sunday 4 May passes over 5 May to 6 May"},
        {2009, 5, 6, "振替休日", "from 2007 the Sunday 3 May passes over 4 and 5 May"},
        {2007, 4, 30, "振替休日", "the Sunday 29 April 2007, 昭和の日 in its first year"},
        {1986, 5, 4, "", "no citizens' holiday on a Sunday"},
        {1987, 5, 4, "振替休日", "a substitute holiday is no citizens' holiday"},
        {1988, 5, 4, "国民の休日", "the first citizens' holiday"},
        {2003, 5, 4, "", "a Sunday between two holidays before 2007"},
        {2009, 9, 22, "国民の休日", "a Tuesday between 敬老の日 and 秋分の日"},
        {2032, 9, 21, "国民の休日", "the same, with 秋分の日 on 22 September"},
        {2019, 4, 30, "国民の休日", "between 昭和の日 and the enthronement"},
        {1951, 3, 21, "春分の日", "the vernal equinox of 1951"},
        {1951, 9, 24, "秋分の日", "the autumnal equinox of 1951, on the 24th"},
        {1951, 9, 23, "", "the autumnal equinox of 1951 is not on the 23rd"},
        {1979, 3, 21, "春分の日", "the last year of the older equinox formula"},
        {1979, 9, 24, "秋分の日", "the last autumnal equinox on the 24th"},
        {1980, 3, 20, "春分の日", "the first year of the newer equinox formula"},
        {1980, 9, 23, "秋分の日", "the autumnal equinox of 1980"},
        {2092, 3, 19, "春分の日", "the first vernal equinox on the 19th"},
        {2092, 3, 20, "", "the vernal equinox of 2092 is not on the 20th"},
        {1999, 1, 15, "成人の日", "the last fixed 成人の日"},
        {2000, 1, 10, "成人の日", "the first 成人の日 on the second Monday"},
        {2000, 1, 15, "", "15 January is ordinary from 2000"},
        {1999, 10, 10, "体育の日", "the last fixed 体育の日, a Sunday"},
        {2000, 10, 9, "体育の日", "the first 体育の日 on the second Monday"},
        {2000, 10, 10, "", "10 October is ordinary from 2000"},
        {2002, 7, 20, "海の日", "the last fixed 海の日"},
        {2003, 7, 21, "海の日", "the first 海の日 on the third Monday"},
        {2003, 7, 20, "", "20 July is ordinary from 2003"},
        {2002, 9, 16, "振替休日", "the last fixed 敬老の日 fell on a Sunday"},
        {2004, 9, 20, "敬老の日", "敬老の日 on the third Monday"},
        {2004, 9, 15, "", "15 September is ordinary from 2003"},
        {1988, 4, 29, "天皇誕生日", "the last birthday of the Showa emperor"},
        {1989, 4, 29, "みどりの日", "the first みどりの日"},
        {1989, 12, 23, "天皇誕生日", "the first birthday of the Heisei emperor"},
        {2018, 12, 23, "天皇誕生日", "the last birthday of the Heisei emperor"},
        {2019, 12, 23, "", "no Emperor's Birthday in 2019"},
        {2020, 2, 24, "振替休日", "the first birthday of the Reiwa emperor fell on a Sunday"},
        {2020, 7, 20, "", "the third Monday of July 2020 is ordinary"},
        {2020, 7, 24, "スポーツの日", "the Olympic opening day"},
        {2020, 10, 12, "", "the second Monday of October 2020 is ordinary"},
        {2022, 10, 10, "スポーツの日", "スポーツの日 back on the second Monday"},
        {1959, 4, 10, "結婚の儀", "a one-day law"},
        {1989, 2, 24, "大喪の礼", "a one-day law"},
        {2019, 10, 22, "即位礼正殿の儀", "a one-day law"},
    });
}

// Over the whole range the equinoxes take only their known extreme days.
TEST(JapanHolidays, From1949EquinoxesOnTheirExtremeDays)
{
    std::vector<int> vernal_19th;
    std::vector<int> autumnal_24th;
    for (int year = 1949; year <= 1900 + last_year; ++year) {
        const int vernal = vernal_equinox_day(year_of_western(year));
        const int autumnal = autumnal_equinox_day(year_of_western(year));
        EXPECT_TRUE(vernal >= 19 && vernal <= 21) << year << ": " << vernal;
        EXPECT_TRUE(autumnal >= 22 && autumnal <= 24) << year << ": " << autumnal;
        if (vernal == 19)
            vernal_19th.push_back(year);
        if (autumnal == 24)
            autumnal_24th.push_back(year);
    }
    EXPECT_EQ(vernal_19th, (std::vector<int>{2092, 2096}));
    EXPECT_EQ(autumnal_24th, (std::vector<int>{1951, 1955, 1959, 1963, 1967, 1971, 1975, 1979}));
}

// ---------------------------------------------------------------------------
// The shipped files.

namespace {

std::string shipped_table() { return read_test_file("../data/japan/rovitab"); }

}  // namespace

// The table rovi reads when the user has none: a few lines of ASCII comment,
// then the days off of the rules and the current era, nothing else.
TEST(JapanHolidays, SystemTableIsCommentsThenJapanAndTheEra)
{
    const std::string text = read_test_file("../data/rovitab");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    const std::vector<std::string> lines = split_lines(text);
    ASSERT_GE(lines.size(), 3u);
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].starts_with("#")) << "line " << i + 1 << ": " << visible(lines[i]);
        EXPECT_TRUE(std::all_of(lines[i].begin(), lines[i].end(), [](char c) { return c >= ' ' && c <= '~'; }))
            << "line " << i + 1 << ": " << visible(lines[i]);
    }
    EXPECT_EQ(lines[lines.size() - 2], "@japan");
    EXPECT_TRUE(same_bytes("@era 119 5 \x97\xdf\x98\x61", lines.back()));  // 令和
}

TEST(JapanHolidays, ExpandedTableIsShiftJisWithLfEndsUnderTheReadersLimit)
{
    const std::string text = shipped_table();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\x1a'), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NO_THROW(utf8_from_sjis(text));

    const std::vector<std::string> lines = split_lines(text);
    size_t first_other = 0;
    while (first_other < lines.size() && lines[first_other].starts_with("#"))
        ++first_other;
    EXPECT_GE(first_other, 3u) << "the file opens with a few comment lines";
    ASSERT_LT(first_other, lines.size());
    EXPECT_EQ(lines[first_other], sjis("@era 119 5 令和"));
    size_t entries = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LT(lines[i].size(), 255u) << "line " << i + 1;
        if (i > first_other) {
            EXPECT_TRUE(lines[i].ends_with(" n")) << "line " << i + 1;
            ++entries;
        }
    }
    EXPECT_EQ(entries, 2928u);
}

// Read year by year, as whole-year runs read it: no line draws a
// diagnostic, and every entry line is admitted in its own year, as exactly
// the days off the rules give.
TEST(JapanHolidays, ReaderAdmitsEveryExpandedLineWithoutADiagnostic)
{
    const std::string text = shipped_table();
    size_t admitted = 0;
    for (int year = 1900 + first_year; year <= 1900 + last_year; ++year) {
        const int16_t y = static_cast<int16_t>(year - 1900);
        const MonthWindow window{y, 1, y, 12};
        std::string diagnostics;
        const Holidays holidays = read_table_text(text, window, diagnostics);
        const HolidayTable& table = holidays.table;
        ASSERT_EQ(diagnostics, "") << year;
        // Its @era line names 令和, which is built in: the eras stay as they were.
        EXPECT_EQ(holidays.eras.count, builtin_eras().count) << year;

        const std::vector<Off> expected = days_off(year);
        ASSERT_EQ(static_cast<size_t>(table.count), expected.size()) << year;
        for (int i = 0; i < table.count; ++i) {
            const HolidayEntry& e = table.entries[i];
            EXPECT_EQ(e.year, y);
            EXPECT_EQ((Off{e.month, e.day, e.name}), expected[static_cast<size_t>(i)]) << year << " entry " << i;
            EXPECT_EQ(e.colour, 1) << year;
        }
        admitted += static_cast<size_t>(table.count);
    }
    EXPECT_EQ(admitted, 2928u);
}

// ---------------------------------------------------------------------------
// rovi with the expanded table.

namespace {

// Where the expanded table is.
const std::string japan_dir = std::string(ROVI_TEST_DIR) + "/../data/japan";

// A row with its escape sequences taken out: the bytes that show, and the
// colour each is shown in (0 for none).
struct Shown {
    std::string text;
    std::vector<int> colour;
};

Shown shown(const std::string& row)
{
    Shown s;
    int colour = 0;
    for (size_t i = 0; i < row.size(); ++i) {
        if (row[i] != '\x1b') {
            s.text += row[i];
            s.colour.push_back(colour);
            continue;
        }
        const size_t end = row.find('m', i);
        const std::string params = row.substr(i + 2, end - i - 2);  // after ESC "["
        colour = !params.empty() && params[0] == '3' ? params[1] - '0' : 0;
        i = end;
    }
    return s;
}

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

struct Cell {
    int month, day;
    bool bracketed;  // inside a plain-mode holiday run
    int colour;
};

struct Listed {
    int month, day;
    std::string name;
    int colour;
};

// What a whole-year run shows: the cells of every grid and the holiday list
// of every month in the order listed.
struct YearView {
    std::vector<Cell> cells;
    std::map<int, std::vector<Listed>> listed;
};

constexpr size_t column_width = 23;
constexpr size_t indent = 6;
constexpr size_t row_width = indent + 3 * column_width;  // grid and list rows

::testing::AssertionResult parse_year(const std::string& out, YearView& view)
{
    const std::vector<std::string> lines = split_lines(out);
    if (lines.size() < 3 || !lines[0].empty())
        return ::testing::AssertionFailure() << "no header";
    size_t i = 3;
    for (int block = 0; block < 4; ++block) {
        i += 2;  // the month titles and the weekday names
        for (bool grid : {true, false}) {
            for (;; ++i) {
                if (i >= lines.size())
                    return ::testing::AssertionFailure() << "block " << block + 1 << " ends early";
                const Shown row = shown(lines[i]);
                if (row.text.size() != row_width)
                    return ::testing::AssertionFailure() << "line " << i + 1 << " is " << row.text.size() << " bytes";
                if (blank(row.text))
                    break;
                for (int c = 0; c < 3; ++c) {
                    const int month = 3 * block + c + 1;
                    const size_t at = indent + static_cast<size_t>(c) * column_width;
                    if (grid) {
                        for (size_t k = 0; k < 7; ++k) {
                            const size_t cell = at + 3 * k;
                            if (row.text.substr(cell + 1, 2) != "  ")
                                view.cells.push_back(Cell{month, std::stoi(row.text.substr(cell + 1, 2)),
                                                          row.text[cell] == '(' || row.text[cell] == '=',
                                                          row.colour[cell + 1]});
                        }
                    } else if (!blank(row.text.substr(at, column_width))) {
                        std::string name = row.text.substr(at + 5, 16);
                        name.erase(0, name.find_first_not_of(' '));
                        view.listed[month].push_back(Listed{std::stoi(row.text.substr(at, 2)),
                                                            std::stoi(row.text.substr(at + 3, 2)), name,
                                                            row.colour[at]});
                    }
                }
            }
            ++i;
        }
    }
    if (i != lines.size())
        return ::testing::AssertionFailure() << lines.size() - i << " lines after the fourth block";
    return ::testing::AssertionSuccess();
}

// The days off of `year` as listed by month, and the set of them.
std::map<int, std::vector<Off>> by_month(int year)
{
    std::map<int, std::vector<Off>> months;
    for (const Off& d : days_off(year))
        months[d.month].push_back(d);
    return months;
}

// December 1900: rovi can show it, but no whole-year run of 1901-2099 does.
const Date far_from_any_shown_year = on(1900, 12, 1);

}  // namespace

TEST(JapanHolidays, AprilToJune2019ListsEveryDayOff)
{
    const RunResult r = World().on(2019, 5, 1).rovi(japan_dir).run({"-d", "5", "2019"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");

    std::vector<Off> listed;
    for (const std::string& line : split_lines(r.out)) {
        if (line.size() != row_width || line.find('/') == std::string::npos)
            continue;
        for (size_t at = indent; at < line.size(); at += column_width) {
            const std::string column = line.substr(at, 21);
            if (blank(column))
                continue;
            std::string name = column.substr(5);
            name.erase(0, name.find_first_not_of(' '));
            listed.push_back(Off{std::stoi(column.substr(0, 2)), std::stoi(column.substr(3, 2)), name});
        }
    }
    std::sort(listed.begin(), listed.end(), [](const Off& a, const Off& b) {
        return date_key(a.month, a.day) < date_key(b.month, b.day);
    });
    const std::vector<Day> expected = {
        {4, 29, "昭和の日"},   {4, 30, "国民の休日"}, {5, 1, "天皇の即位の日"}, {5, 2, "国民の休日"},
        {5, 3, "憲法記念日"}, {5, 4, "みどりの日"}, {5, 5, "こどもの日"},     {5, 6, "振替休日"},
    };
    EXPECT_EQ(listed, in_sjis(expected)) << describe(listed);
    EXPECT_TRUE(matches_golden("plain-5-2019.out", r.out));
}

TEST(JapanHolidays, Year2026IsHeadedByReiwa8)
{
    const std::string header = "       \x1b[33m" + std::string(23, ' ') + sjis("2026  (令和8)   丙午");
    const RunResult r = World().on(2026, 1, 1).rovi(japan_dir).run({"2026"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = split_lines(r.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(same_bytes(header, lines[1]));
    EXPECT_EQ(lines[2], "\x1b[m");

    // 令和 is built in: without a table the header is the same.
    const RunResult bare = World().on(2026, 1, 1).no_table().run({"2026"});
    ASSERT_GE(split_lines(bare.out).size(), 2u);
    EXPECT_TRUE(same_bytes(header, split_lines(bare.out)[1]));
}

// Every year shows exactly its days off, with their names, and nothing
// else.  In plain mode the holiday runs of the grid are
// the days off and the Sundays; the list is the days off.
TEST(JapanHolidays, EveryYearPlainShowsExactlyItsDaysOff)
{
    World world;
    world.today(far_from_any_shown_year).rovi(japan_dir);
    for (int year = 1900 + first_year; year <= 1900 + last_year; ++year) {
        SCOPED_TRACE(year);
        const RunResult r = world.run({"-d", std::to_string(year)});
        ASSERT_EQ(r.status, 0);
        ASSERT_EQ(r.err, "");
        YearView view;
        ASSERT_TRUE(parse_year(r.out, view));

        const auto expected = by_month(year);
        for (int month = 1; month <= 12; ++month) {
            std::vector<Off> listed;
            for (const Listed& l : view.listed[month]) {
                EXPECT_EQ(l.month, month);
                listed.push_back(Off{l.month, l.day, l.name});
            }
            const auto want = expected.find(month);
            const std::vector<Off> none;
            EXPECT_EQ(listed, want == expected.end() ? none : want->second)
                << "month " << month << ": " << describe(listed);
        }

        std::set<std::pair<int, int>> off;
        for (const Off& d : days_off(year))
            off.insert({d.month, d.day});
        ASSERT_EQ(view.cells.size(), static_cast<size_t>(days_in_year(year)));
        for (const Cell& c : view.cells) {
            const bool holiday = off.count({c.month, c.day}) > 0 || weekday(year - 1900, c.month, c.day) == 0;
            EXPECT_EQ(c.bracketed, holiday) << c.month << "/" << c.day;
        }
    }
}

// The same in colour, with the holiday colour set apart from the Sunday
// colour by a line put before the table: the days off, and only they, take
// the holiday colour, in the grid and in the list.
TEST(JapanHolidays, EveryYearColoursExactlyItsDaysOff)
{
    World world;
    world.today(far_from_any_shown_year).table_bytes("@hol 2\n" + shipped_table());
    for (int year = 1900 + first_year; year <= 1900 + last_year; ++year) {
        SCOPED_TRACE(year);
        const RunResult r = world.run({std::to_string(year)});
        ASSERT_EQ(r.status, 0);
        ASSERT_EQ(r.err, "");
        YearView view;
        ASSERT_TRUE(parse_year(r.out, view));

        std::set<std::pair<int, int>> off;
        for (const Off& d : days_off(year))
            off.insert({d.month, d.day});
        size_t listed = 0;
        for (const auto& [month, entries] : view.listed) {
            for (const Listed& l : entries) {
                EXPECT_EQ(l.colour, 2) << l.month << "/" << l.day;
                EXPECT_EQ(off.count({l.month, l.day}), 1u) << l.month << "/" << l.day;
                ++listed;
            }
        }
        EXPECT_EQ(listed, off.size());
        for (const Cell& c : view.cells) {
            const int wd = weekday(year - 1900, c.month, c.day);
            const int want = off.count({c.month, c.day}) ? 2 : wd == 0 ? 1 : wd == 6 ? 4 : 0;
            EXPECT_EQ(c.colour, want) << c.month << "/" << c.day;
        }
    }
}
