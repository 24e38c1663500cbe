#include "holidays/japan.h"

#include <cstddef>
#include <iterator>

#include "calendar/days.h"
#include "holidays/table.h"

namespace {

// Names in Shift-JIS, each kept in 17 bytes, zeros after it, so that it is
// copied whole without being measured.
using Name = char[name_capacity + 1];

// Up to 1948:
constexpr Name genshisai = "\x8c\xb3\x8e\x6e\x8d\xd5";                                  // 元始祭
constexpr Name shinnen_enkai = "\x90\x56\x94\x4e\x89\x83\x89\xef";                      // 新年宴会
constexpr Name komei_tenno_sai = "\x8d\x46\x96\xbe\x93\x56\x8d\x63\x8d\xd5";            // 孝明天皇祭
constexpr Name kigensetsu = "\x8b\x49\x8c\xb3\x90\xdf";                                 // 紀元節
constexpr Name shunki_koreisai = "\x8f\x74\x8b\x47\x8d\x63\x97\xec\x8d\xd5";            // 春季皇霊祭
constexpr Name jimmu_tenno_sai = "\x90\x5f\x95\x90\x93\x56\x8d\x63\x8d\xd5";            // 神武天皇祭
constexpr Name tenchosetsu = "\x93\x56\x92\xb7\x90\xdf";                                // 天長節
constexpr Name meiji_tenno_sai = "\x96\xbe\x8e\xa1\x93\x56\x8d\x63\x8d\xd5";            // 明治天皇祭
constexpr Name shuki_koreisai = "\x8f\x48\x8b\x47\x8d\x63\x97\xec\x8d\xd5";             // 秋季皇霊祭
constexpr Name kannamesai = "\x90\x5f\x8f\xa6\x8d\xd5";                                 // 神嘗祭
constexpr Name tenchosetsu_shukujitsu = "\x93\x56\x92\xb7\x90\xdf\x8f\x6a\x93\xfa";     // 天長節祝日
constexpr Name meijisetsu = "\x96\xbe\x8e\xa1\x90\xdf";                                 // 明治節
constexpr Name niinamesai = "\x90\x56\x8f\xa6\x8d\xd5";                                 // 新嘗祭
constexpr Name taisho_tenno_sai = "\x91\xe5\x90\xb3\x93\x56\x8d\x63\x8d\xd5";           // 大正天皇祭
constexpr Name sokui_no_rei = "\x91\xa6\x88\xca\x82\xcc\x97\xe7";                       // 即位の礼
constexpr Name daijosai = "\x91\xe5\x8f\xa6\x8d\xd5";                                   // 大嘗祭
constexpr Name daikyo = "\x91\xe5\x8b\xc0\x91\xe6\x88\xea\x93\xfa";                     // 大饗第一日
constexpr Name senkyo = "\x8d\x63\x91\xe5\x90\x5f\x8b\x7b\x91\x4a\x8c\xe4\x93\x96\x93\xfa";  // 皇大神宮遷御当日
// From 1948:
constexpr Name ganjitsu = "\x8c\xb3\x93\xfa";                                          // 元日
constexpr Name seijin = "\x90\xac\x90\x6c\x82\xcc\x93\xfa";                            // 成人の日
constexpr Name kenkoku = "\x8c\x9a\x8d\x91\x8b\x4c\x94\x4f\x82\xcc\x93\xfa";            // 建国記念の日
constexpr Name tenno_tanjobi = "\x93\x56\x8d\x63\x92\x61\x90\xb6\x93\xfa";              // 天皇誕生日
constexpr Name shunbun = "\x8f\x74\x95\xaa\x82\xcc\x93\xfa";                           // 春分の日
constexpr Name midori = "\x82\xdd\x82\xc7\x82\xe8\x82\xcc\x93\xfa";                     // みどりの日
constexpr Name showa = "\x8f\xba\x98\x61\x82\xcc\x93\xfa";                             // 昭和の日
constexpr Name kenpo = "\x8c\x9b\x96\x40\x8b\x4c\x94\x4f\x93\xfa";                      // 憲法記念日
constexpr Name kodomo = "\x82\xb1\x82\xc7\x82\xe0\x82\xcc\x93\xfa";                     // こどもの日
constexpr Name umi = "\x8a\x43\x82\xcc\x93\xfa";                                       // 海の日
constexpr Name yama = "\x8e\x52\x82\xcc\x93\xfa";                                      // 山の日
constexpr Name keiro = "\x8c\x68\x98\x56\x82\xcc\x93\xfa";                             // 敬老の日
constexpr Name shubun = "\x8f\x48\x95\xaa\x82\xcc\x93\xfa";                            // 秋分の日
constexpr Name taiiku = "\x91\xcc\x88\xe7\x82\xcc\x93\xfa";                            // 体育の日
constexpr Name sports = "\x83\x58\x83\x7c\x81\x5b\x83\x63\x82\xcc\x93\xfa";             // スポーツの日
constexpr Name bunka = "\x95\xb6\x89\xbb\x82\xcc\x93\xfa";                             // 文化の日
constexpr Name kinro = "\x8b\xce\x98\x4a\x8a\xb4\x8e\xd3\x82\xcc\x93\xfa";              // 勤労感謝の日
constexpr Name kekkon = "\x8c\x8b\x8d\xa5\x82\xcc\x8b\x56";                            // 結婚の儀
constexpr Name taiso = "\x91\xe5\x91\x72\x82\xcc\x97\xe7";                             // 大喪の礼
constexpr Name sokuirei = "\x91\xa6\x88\xca\x97\xe7\x90\xb3\x93\x61\x82\xcc\x8b\x56";   // 即位礼正殿の儀
constexpr Name sokui = "\x93\x56\x8d\x63\x82\xcc\x91\xa6\x88\xca\x82\xcc\x93\xfa";      // 天皇の即位の日
constexpr Name furikae = "\x90\x55\x91\xd6\x8b\x78\x93\xfa";                           // 振替休日
constexpr Name kokumin = "\x8d\x91\x96\xaf\x82\xcc\x8b\x78\x93\xfa";                    // 国民の休日

enum class How : uint8_t {
    fixed,           // on `day`
    monday,          // on the `day`-th Monday of the month
    vernal_equinox,  // `day` unused
    autumnal_equinox,
};

// The years a rule held, written as the laws give them.
struct Years {
    int16_t first;  // counted from 1900, as every year is
    int16_t last;
};

constexpr Years years(int first_western, int last_western)
{
    return Years{static_cast<int16_t>(year_of_western(first_western)), static_cast<int16_t>(year_of_western(last_western))};
}

struct Rule {
    Years years;
    int8_t month;
    How how;
    int8_t day;
    const char* name;
};

// Every holiday, each form over the years it held, in date order: a rule
// whose day moves (a Monday, an equinox) stands between the fixed days on
// either side of its range, so the rules that hold in any one year give its
// holidays in date order as they are picked, with no sorting.
//
// The changes of law in 1912 and 1927 fall on no holiday, so whole years
// serve there; the one of 20 July 1948 does not, and 1948 has the old days of
// its first half and the new ones of its second.  The 2020 and 2021 moves
// around the Tokyo Olympics are forms of their own; the usual dates of those
// years are ordinary days.  The rules of a single year are days off by
// ordinances or laws of their own.
constexpr Rule rules[] = {
    {years(1949, 2099), 1, How::fixed, 1, ganjitsu},
    {years(1901, 1948), 1, How::fixed, 3, genshisai},
    {years(1901, 1948), 1, How::fixed, 5, shinnen_enkai},
    {years(2000, 2099), 1, How::monday, 2, seijin},  // 8-14
    {years(1949, 1999), 1, How::fixed, 15, seijin},
    {years(1901, 1912), 1, How::fixed, 30, komei_tenno_sai},

    {years(1901, 1948), 2, How::fixed, 11, kigensetsu},
    {years(1967, 2099), 2, How::fixed, 11, kenkoku},
    {years(2020, 2099), 2, How::fixed, 23, tenno_tanjobi},
    {years(1989, 1989), 2, How::fixed, 24, taiso},  // the Showa emperor's funeral

    {years(1901, 1948), 3, How::vernal_equinox, 0, shunki_koreisai},
    {years(1949, 2099), 3, How::vernal_equinox, 0, shunbun},

    {years(1901, 1948), 4, How::fixed, 3, jimmu_tenno_sai},
    {years(1959, 1959), 4, How::fixed, 10, kekkon},  // the crown prince's wedding
    {years(1927, 1948), 4, How::fixed, 29, tenchosetsu},
    {years(1949, 1988), 4, How::fixed, 29, tenno_tanjobi},
    {years(1989, 2006), 4, How::fixed, 29, midori},
    {years(2007, 2099), 4, How::fixed, 29, showa},

    {years(2019, 2019), 5, How::fixed, 1, sokui},  // the enthronement
    {years(1949, 2099), 5, How::fixed, 3, kenpo},
    {years(2007, 2099), 5, How::fixed, 4, midori},
    {years(1949, 2099), 5, How::fixed, 5, kodomo},

    {years(1993, 1993), 6, How::fixed, 9, kekkon},  // the crown prince's wedding

    {years(2003, 2019), 7, How::monday, 3, umi},  // 15-21
    {years(2022, 2099), 7, How::monday, 3, umi},
    {years(1996, 2002), 7, How::fixed, 20, umi},
    {years(2021, 2021), 7, How::fixed, 22, umi},
    {years(2021, 2021), 7, How::fixed, 23, sports},
    {years(2020, 2020), 7, How::fixed, 23, umi},
    {years(2020, 2020), 7, How::fixed, 24, sports},
    {years(1913, 1926), 7, How::fixed, 30, meiji_tenno_sai},

    {years(2021, 2021), 8, How::fixed, 8, yama},
    {years(2020, 2020), 8, How::fixed, 10, yama},
    {years(2016, 2019), 8, How::fixed, 11, yama},
    {years(2022, 2099), 8, How::fixed, 11, yama},
    {years(1913, 1926), 8, How::fixed, 31, tenchosetsu},

    {years(1966, 2002), 9, How::fixed, 15, keiro},
    {years(2003, 2099), 9, How::monday, 3, keiro},  // 15-21
    {years(1901, 1947), 9, How::autumnal_equinox, 0, shuki_koreisai},
    {years(1948, 2099), 9, How::autumnal_equinox, 0, shubun},

    {years(1929, 1929), 10, How::fixed, 2, senkyo},  // the transfer of the Ise inner shrine
    {years(2000, 2019), 10, How::monday, 2, taiiku},  // 8-14
    {years(2022, 2099), 10, How::monday, 2, sports},
    {years(1966, 1999), 10, How::fixed, 10, taiiku},
    {years(1901, 1947), 10, How::fixed, 17, kannamesai},
    {years(2019, 2019), 10, How::fixed, 22, sokuirei},  // the enthronement ceremony
    {years(1913, 1926), 10, How::fixed, 31, tenchosetsu_shukujitsu},

    {years(1901, 1911), 11, How::fixed, 3, tenchosetsu},
    {years(1927, 1947), 11, How::fixed, 3, meijisetsu},
    {years(1948, 2099), 11, How::fixed, 3, bunka},
    {years(1915, 1915), 11, How::fixed, 10, sokui_no_rei},  // the Taisho enthronement
    {years(1928, 1928), 11, How::fixed, 10, sokui_no_rei},  // the Showa enthronement
    {years(1990, 1990), 11, How::fixed, 12, sokuirei},      // the Heisei enthronement
    {years(1915, 1915), 11, How::fixed, 14, daijosai},
    {years(1928, 1928), 11, How::fixed, 14, daijosai},
    {years(1915, 1915), 11, How::fixed, 16, daikyo},
    {years(1928, 1928), 11, How::fixed, 16, daikyo},
    {years(1901, 1947), 11, How::fixed, 23, niinamesai},
    {years(1948, 2099), 11, How::fixed, 23, kinro},

    {years(1989, 2018), 12, How::fixed, 23, tenno_tanjobi},
    {years(1927, 1947), 12, How::fixed, 25, taisho_tenno_sai},
};

// Where each month's rules begin in `rules`, month 13 standing for the end:
// a walk over some months takes only their rules.
struct RuleMonths {
    uint8_t first_of[14];  // by month 1-13; 0 unused
};

constexpr RuleMonths make_rule_months()
{
    RuleMonths m{};
    size_t i = 0;
    for (int month = 1; month <= 13; ++month) {
        while (i < std::size(rules) && rules[i].month < month)
            ++i;
        m.first_of[month] = static_cast<uint8_t>(i);
    }
    return m;
}

constexpr RuleMonths rule_months = make_rule_months();

constexpr bool rules_in_month_order()
{
    for (size_t i = 1; i < std::size(rules); ++i) {
        if (rules[i].month < rules[i - 1].month)
            return false;
    }
    return std::size(rules) < 256;
}
static_assert(rules_in_month_order());

// Dates within one year as (month, day) keys that order like the dates.
constexpr int key(int month, int day) { return month * 32 + day; }

// First dates of the substitute and citizens' rules.
constexpr int substitute_from_year = year_of_western(1973);
constexpr int substitute_from_key = key(4, 12);
constexpr int citizens_from_year = year_of_western(1985);
constexpr int citizens_from_key = key(12, 27);
// From this year a substitute day passes over any holidays that follow the
// Sunday, and a citizens' holiday no longer yields to a Sunday.
constexpr int current_rules_year = year_of_western(2007);

bool on_or_after(int y, const DayOff& d, int from_year, int from_key)
{
    return y > from_year || (y == from_year && key(d.month, d.day) >= from_key);
}

int nth_monday(int y, int month, int n)
{
    const int first = 1 + (8 - weekday(y, month, 1)) % 7;
    return first + 7 * (n - 1);
}

int day_of(const Rule& r, int y)
{
    switch (r.how) {
    case How::monday:
        return nth_monday(y, r.month, r.day);
    case How::vernal_equinox:
        return vernal_equinox_day(y);
    case How::autumnal_equinox:
        return autumnal_equinox_day(y);
    case How::fixed:
        break;
    }
    return r.day;
}

// Days from `a` to the later `b`, when they are at most two apart; 3 for any
// more, which is all the rules need to know.
int short_gap(int y, const DayOff& a, const DayOff& b)
{
    if (a.month == b.month)
        return b.day - a.day < 3 ? b.day - a.day : 3;
    if (b.month == a.month + 1 && b.day <= 2) {
        const int gap = days_in_month(y, a.month) - a.day + b.day;
        return gap < 3 ? gap : 3;
    }
    return 3;
}

DayOff day_after(int y, const DayOff& d, const char* name)
{
    const Date next = add_days(Date{static_cast<int16_t>(y), d.month, d.day}, 1);
    return DayOff{static_cast<int8_t>(next.month), static_cast<int8_t>(next.day), name};
}

bool gives_substitute(int y, const DayOff& holiday)
{
    return on_or_after(y, holiday, substitute_from_year, substitute_from_key) &&
           weekday(y, holiday.month, holiday.day) == 0;
}

bool is_citizens_holiday(int y, const DayOff& d)
{
    return on_or_after(y, d, citizens_from_year, citizens_from_key) &&
           (y >= current_rules_year || weekday(y, d.month, d.day) != 0);
}

// The equinox day is floor(C + 0.242194 (Y - 1980) - floor((Y - 1980) / 4)),
// with one C before 1980 and another from 1980.  The published form for
// 1949-1979 truncates (Y - 1983) / 4 instead, which for those years is the
// same number, and before 1949 the form gives the published days.  Worked in
// millionths of a day; the sum before the correction is positive over
// 1901-2099, so its truncation is its floor.
int equinox_day(int y, int c_before_1980, int c_from_1980)
{
    const int n = y - year_of_western(1980);
    const int quarters = n >= 0 ? n / 4 : (n - 3) / 4;  // floor(n / 4)
    return ((n < 0 ? c_before_1980 : c_from_1980) + 242'194 * n) / 1'000'000 - quarters;
}

// What the walk over one year's holidays carries from one to the next.
struct Walk {
    int y;
    DayOff (&out)[max_days_off];
    int first_month;  // the days off kept: those of these months
    int last_month;
    int count;
    DayOff last;  // the last holiday proper so far
    bool owed;    // a Sunday holiday still owes its substitute
};

void append(Walk& w, const DayOff& d)
{
    if (w.count < max_days_off && d.month >= w.first_month && d.month <= w.last_month)
        w.out[w.count++] = d;
}

// Settles the day after the last holiday, when the next holiday is `gap` days
// on (3 when further or when there is none): no substitute or citizens'
// holiday can fall anywhere else.  That day pays the substitute a Sunday
// holiday owes unless it is itself a holiday; then the debt lapses, or under
// the current rules passes on to the day after the run of holidays.  If no
// substitute took it and it lies between two holidays, it is a citizens'
// holiday.
void close_gap(Walk& w, int gap)
{
    if (gap == 1) {
        w.owed = w.owed && w.y >= current_rules_year;
    } else if (w.owed) {
        append(w, day_after(w.y, w.last, furikae));
        w.owed = false;
    } else if (gap == 2) {
        const DayOff d = day_after(w.y, w.last, kokumin);
        if (is_citizens_holiday(w.y, d))
            append(w, d);
    }
}

void arrive(Walk& w, const DayOff& holiday, bool first)
{
    if (!first)
        close_gap(w, short_gap(w.y, w.last, holiday));
    append(w, holiday);
    w.last = holiday;
    w.owed = w.owed || gives_substitute(w.y, holiday);
}

// The walk over the rules of months `from` to `to` (1-12) of a year,
// keeping the days off of months `first_month` to `last_month`.
int walk_rules(int year, int from, int to, int first_month, int last_month, DayOff (&out)[max_days_off])
{
    if (!year_in_range(year))
        return 0;
    Walk w{year, out, first_month, last_month, 0, DayOff{}, false};
    bool any = false;
    for (size_t i = rule_months.first_of[from]; i < rule_months.first_of[to + 1]; ++i) {
        const Rule& r = rules[i];
        if (year >= r.years.first && year <= r.years.last) {
            arrive(w, DayOff{r.month, static_cast<int8_t>(day_of(r, year)), r.name}, !any);
            any = true;
        }
    }
    if (any)
        close_gap(w, 3);
    return w.count;
}

}  // namespace

int vernal_equinox_day(int year) { return equinox_day(year, 20'835'700, 20'843'100); }

int autumnal_equinox_day(int year) { return equinox_day(year, 23'258'800, 23'248'800); }

int japan_days_off(int year, DayOff (&out)[max_days_off]) { return walk_rules(year, 1, 12, 1, 12, out); }

int japan_days_off_in(int year, int first_month, int last_month, DayOff (&out)[max_days_off])
{
    return walk_rules(year, first_month > 1 ? first_month - 1 : 1, last_month < 12 ? last_month + 1 : 12, first_month,
                      last_month, out);
}

namespace {

constexpr Name ginko_kyugyobi = "\x8b\xe2\x8d\x73\x8b\x78\x8b\xc6\x93\xfa";  // 銀行休業日
constexpr Name nenmatsu_nenshi = "\x94\x4e\x96\x96\x94\x4e\x8e\x6e";        // 年末年始

constexpr DayOff bank[] = {{12, 31, ginko_kyugyobi}, {1, 2, ginko_kyugyobi}, {1, 3, ginko_kyugyobi}};
constexpr DayOff government[] = {{12, 29, nenmatsu_nenshi}, {12, 30, nenmatsu_nenshi}, {12, 31, nenmatsu_nenshi},
                                 {1, 2, nenmatsu_nenshi},   {1, 3, nenmatsu_nenshi}};

}  // namespace

const YearEndDays bank_days{bank, 3};
const YearEndDays government_days{government, 5};
