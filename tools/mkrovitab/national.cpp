#include "national.h"

#include "calendar/days.h"

namespace {

// Names in Shift-JIS.
constexpr char ganjitsu[] = "\x8c\xb3\x93\xfa";                                          // 元日
constexpr char seijin[] = "\x90\xac\x90\x6c\x82\xcc\x93\xfa";                            // 成人の日
constexpr char kenkoku[] = "\x8c\x9a\x8d\x91\x8b\x4c\x94\x4f\x82\xcc\x93\xfa";            // 建国記念の日
constexpr char tenno_tanjobi[] = "\x93\x56\x8d\x63\x92\x61\x90\xb6\x93\xfa";              // 天皇誕生日
constexpr char shunbun[] = "\x8f\x74\x95\xaa\x82\xcc\x93\xfa";                           // 春分の日
constexpr char midori[] = "\x82\xdd\x82\xc7\x82\xe8\x82\xcc\x93\xfa";                     // みどりの日
constexpr char showa[] = "\x8f\xba\x98\x61\x82\xcc\x93\xfa";                             // 昭和の日
constexpr char kenpo[] = "\x8c\x9b\x96\x40\x8b\x4c\x94\x4f\x93\xfa";                      // 憲法記念日
constexpr char kodomo[] = "\x82\xb1\x82\xc7\x82\xe0\x82\xcc\x93\xfa";                     // こどもの日
constexpr char umi[] = "\x8a\x43\x82\xcc\x93\xfa";                                       // 海の日
constexpr char yama[] = "\x8e\x52\x82\xcc\x93\xfa";                                      // 山の日
constexpr char keiro[] = "\x8c\x68\x98\x56\x82\xcc\x93\xfa";                             // 敬老の日
constexpr char shubun[] = "\x8f\x48\x95\xaa\x82\xcc\x93\xfa";                            // 秋分の日
constexpr char taiiku[] = "\x91\xcc\x88\xe7\x82\xcc\x93\xfa";                            // 体育の日
constexpr char sports[] = "\x83\x58\x83\x7c\x81\x5b\x83\x63\x82\xcc\x93\xfa";             // スポーツの日
constexpr char bunka[] = "\x95\xb6\x89\xbb\x82\xcc\x93\xfa";                             // 文化の日
constexpr char kinro[] = "\x8b\xce\x98\x4a\x8a\xb4\x8e\xd3\x82\xcc\x93\xfa";              // 勤労感謝の日
constexpr char kekkon[] = "\x8c\x8b\x8d\xa5\x82\xcc\x8b\x56";                            // 結婚の儀
constexpr char taiso[] = "\x91\xe5\x91\x72\x82\xcc\x97\xe7";                             // 大喪の礼
constexpr char sokuirei[] = "\x91\xa6\x88\xca\x97\xe7\x90\xb3\x93\x61\x82\xcc\x8b\x56";   // 即位礼正殿の儀
constexpr char sokui[] = "\x93\x56\x8d\x63\x82\xcc\x91\xa6\x88\xca\x82\xcc\x93\xfa";      // 天皇の即位の日
constexpr char furikae[] = "\x90\x55\x91\xd6\x8b\x78\x93\xfa";                           // 振替休日
constexpr char kokumin[] = "\x8d\x91\x96\xaf\x82\xcc\x8b\x78\x93\xfa";                    // 国民の休日

enum class How : uint8_t {
    fixed,           // on `day`
    monday,          // on the `day`-th Monday of the month
    vernal_equinox,  // `day` unused
    autumnal_equinox,
};

struct Rule {
    int16_t first_year;
    int16_t last_year;
    int8_t month;
    How how;
    int8_t day;
    const char* name;
};

// Every holiday, each form over the years it held.  The 2020 and 2021 moves
// around the Tokyo Olympics are forms of their own; the usual dates of those
// years are ordinary days.
constexpr Rule rules[] = {
    {1949, 2099, 1, How::fixed, 1, ganjitsu},
    {1949, 1999, 1, How::fixed, 15, seijin},
    {2000, 2099, 1, How::monday, 2, seijin},
    {1967, 2099, 2, How::fixed, 11, kenkoku},
    {2020, 2099, 2, How::fixed, 23, tenno_tanjobi},
    {1949, 2099, 3, How::vernal_equinox, 0, shunbun},
    {1949, 1988, 4, How::fixed, 29, tenno_tanjobi},
    {1989, 2006, 4, How::fixed, 29, midori},
    {2007, 2099, 4, How::fixed, 29, showa},
    {1949, 2099, 5, How::fixed, 3, kenpo},
    {2007, 2099, 5, How::fixed, 4, midori},
    {1949, 2099, 5, How::fixed, 5, kodomo},
    {1996, 2002, 7, How::fixed, 20, umi},
    {2003, 2019, 7, How::monday, 3, umi},
    {2020, 2020, 7, How::fixed, 23, umi},
    {2020, 2020, 7, How::fixed, 24, sports},
    {2021, 2021, 7, How::fixed, 22, umi},
    {2021, 2021, 7, How::fixed, 23, sports},
    {2022, 2099, 7, How::monday, 3, umi},
    {2016, 2019, 8, How::fixed, 11, yama},
    {2020, 2020, 8, How::fixed, 10, yama},
    {2021, 2021, 8, How::fixed, 8, yama},
    {2022, 2099, 8, How::fixed, 11, yama},
    {1966, 2002, 9, How::fixed, 15, keiro},
    {2003, 2099, 9, How::monday, 3, keiro},
    {1949, 2099, 9, How::autumnal_equinox, 0, shubun},
    {1966, 1999, 10, How::fixed, 10, taiiku},
    {2000, 2019, 10, How::monday, 2, taiiku},
    {2022, 2099, 10, How::monday, 2, sports},
    {1949, 2099, 11, How::fixed, 3, bunka},
    {1949, 2099, 11, How::fixed, 23, kinro},
    {1989, 2018, 12, How::fixed, 23, tenno_tanjobi},
    // Days off of one year each, by laws of their own.
    {1959, 1959, 4, How::fixed, 10, kekkon},
    {1989, 1989, 2, How::fixed, 24, taiso},
    {1990, 1990, 11, How::fixed, 12, sokuirei},
    {1993, 1993, 6, How::fixed, 9, kekkon},
    {2019, 2019, 5, How::fixed, 1, sokui},
    {2019, 2019, 10, How::fixed, 22, sokuirei},
};

// Dates within one year as (month, day) keys that order like the dates.
constexpr int key(int month, int day) { return month * 32 + day; }

// First dates of the substitute and citizens' rules.
constexpr int substitute_from_year = 1973;
constexpr int substitute_from_key = key(4, 12);
constexpr int citizens_from_year = 1985;
constexpr int citizens_from_key = key(12, 27);
// From this year a substitute day passes over any holidays that follow the
// Sunday, and a citizens' holiday no longer yields to a Sunday.
constexpr int current_rules_year = 2007;

bool on_or_after(int year, int month, int day, int from_year, int from_key)
{
    return year > from_year || (year == from_year && key(month, day) >= from_key);
}

int nth_monday(int year_since_1900, int month, int n)
{
    const int first = 1 + (8 - weekday(year_since_1900, month, 1)) % 7;
    return first + 7 * (n - 1);
}

struct Year {
    int full_year;
    int y;  // years since 1900, for the day arithmetic
    DayOff days[max_days_off];
    int count = 0;
    int holidays = 0;  // days[0 .. holidays) are holidays proper
};

int find(const Year& year, int first, int last, int month, int day)
{
    for (int i = first; i < last; ++i) {
        if (year.days[i].month == month && year.days[i].day == day)
            return i;
    }
    return -1;
}

bool is_holiday(const Year& year, int month, int day) { return find(year, 0, year.holidays, month, day) >= 0; }

bool is_day_off(const Year& year, int month, int day) { return find(year, 0, year.count, month, day) >= 0; }

void add(Year& year, int month, int day, const char* name)
{
    if (year.count < max_days_off)
        year.days[year.count++] = DayOff{static_cast<int8_t>(month), static_cast<int8_t>(day), name};
}

void step(const Year& year, int& month, int& day, int by)
{
    day += by;
    if (day > days_in_month(year.y, month)) {
        day = 1;
        ++month;
    } else if (day < 1) {
        --month;
        day = days_in_month(year.y, month);
    }
}

void add_holidays(Year& year)
{
    for (const Rule& r : rules) {
        if (year.full_year < r.first_year || year.full_year > r.last_year)
            continue;
        int day = r.day;
        switch (r.how) {
        case How::fixed:
            break;
        case How::monday:
            day = nth_monday(year.y, r.month, r.day);
            break;
        case How::vernal_equinox:
            day = vernal_equinox_day(year.full_year);
            break;
        case How::autumnal_equinox:
            day = autumnal_equinox_day(year.full_year);
            break;
        }
        add(year, r.month, day, r.name);
    }
    year.holidays = year.count;
}

// A holiday on a Sunday gives the next day off, or, under the current rules,
// the first day after it that is not a holiday.  Only holidays proper give
// one, and none before the rule came in.
void add_substitutes(Year& year)
{
    for (int i = 0; i < year.holidays; ++i) {
        int month = year.days[i].month;
        int day = year.days[i].day;
        if (weekday(year.y, month, day) != 0 || !on_or_after(year.full_year, month, day, substitute_from_year, substitute_from_key))
            continue;
        step(year, month, day, 1);
        if (year.full_year >= current_rules_year) {
            while (is_holiday(year, month, day))
                step(year, month, day, 1);
        } else if (is_holiday(year, month, day)) {
            continue;
        }
        if (!is_day_off(year, month, day))
            add(year, month, day, furikae);
    }
}

// A day between two holidays proper is a day off.  Under the older rules a
// Sunday or a substitute holiday stays what it is; under the current ones a
// day that is already a substitute holiday keeps that name, so that each day
// off has one entry.  Neither rule touches 1 January or 31 December.
void add_citizens_holidays(Year& year)
{
    const int substitutes_end = year.count;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= days_in_month(year.y, month); ++day) {
            if ((month == 1 && day == 1) || (month == 12 && day == 31) || is_holiday(year, month, day) ||
                !on_or_after(year.full_year, month, day, citizens_from_year, citizens_from_key))
                continue;
            int before_month = month, before_day = day, after_month = month, after_day = day;
            step(year, before_month, before_day, -1);
            step(year, after_month, after_day, 1);
            if (!is_holiday(year, before_month, before_day) || !is_holiday(year, after_month, after_day))
                continue;
            if (find(year, year.holidays, substitutes_end, month, day) >= 0)
                continue;
            if (year.full_year < current_rules_year && weekday(year.y, month, day) == 0)
                continue;
            add(year, month, day, kokumin);
        }
    }
}

void sort_by_date(DayOff* days, int count)
{
    for (int i = 1; i < count; ++i) {
        const DayOff d = days[i];
        int j = i;
        for (; j > 0 && key(days[j - 1].month, days[j - 1].day) > key(d.month, d.day); --j)
            days[j] = days[j - 1];
        days[j] = d;
    }
}

}  // namespace

// The formulas in millionths of a day, so that integer arithmetic gives the
// exact floors.  Before 1980 the year correction is truncated toward zero
// (C++ division), which is what keeps those equinoxes from coming out a day
// late; the sums themselves are positive, so their truncation is a floor.
int vernal_equinox_day(int full_year)
{
    const int n = full_year - 1980;
    if (full_year >= 1980)
        return (20'843'100 + 242'194 * n) / 1'000'000 - n / 4;
    return (20'835'700 + 242'194 * n - 1'000'000 * ((full_year - 1983) / 4)) / 1'000'000;
}

int autumnal_equinox_day(int full_year)
{
    const int n = full_year - 1980;
    if (full_year >= 1980)
        return (23'248'800 + 242'194 * n) / 1'000'000 - n / 4;
    return (23'258'800 + 242'194 * n - 1'000'000 * ((full_year - 1983) / 4)) / 1'000'000;
}

int national_days_off(int full_year, DayOff (&out)[max_days_off])
{
    if (full_year < first_national_year || full_year > last_national_year)
        return 0;
    Year year;
    year.full_year = full_year;
    year.y = full_year - 1900;
    add_holidays(year);
    add_substitutes(year);
    add_citizens_holidays(year);
    sort_by_date(year.days, year.count);
    for (int i = 0; i < year.count; ++i)
        out[i] = year.days[i];
    return year.count;
}
