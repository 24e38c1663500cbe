#include "koyomi/koyomi.h"

#include "calendar/days.h"

namespace {

#include "koyomi/koyomi_data.inc"

// The table's solar longitudes per year, in the order mkkoyomi writes them:
// the 24 terms from 285 degrees (小寒) on, then 297, 27, 80, 100, 117 and 207.
constexpr int longitudes_per_year = 30;
constexpr int winter_solstice = term_toji;

constexpr int two_bits(const uint8_t* bits, int i) { return (bits[i / 4] >> (2 * (i % 4))) & 3; }

// Day serial of the i-th new moon of the table.
constexpr int new_moon(int i)
{
    return static_cast<int>(floor_div(i * lunation_step + new_moon_phase, koyomi_scale)) +
           two_bits(new_moon_offsets, i);
}

// Day serial on which the Sun reaches the k-th of the table's longitudes in
// a year (years since 1900).
constexpr int longitude_day(int year, int k)
{
    const int y = year - first_term_year;
    return static_cast<int>(floor_div(y * term_year_step + term_phase[k], koyomi_scale)) +
           two_bits(term_offsets, y * longitudes_per_year + k);
}

// The lunation whose dates hold day d: a guess from the mean month, which
// is never more than a step away.
constexpr int lunation_of(int d)
{
    int i = static_cast<int>(floor_div(int64_t{d} * koyomi_scale - new_moon_phase, lunation_step));
    if (i < 0)
        i = 0;
    if (i > new_moon_count - 2)
        i = new_moon_count - 2;
    while (i + 1 < new_moon_count - 1 && new_moon(i + 1) <= d)
        ++i;
    while (i > 0 && new_moon(i) > d)
        --i;
    return i;
}

// The months from the one holding a year's winter solstice (month 11) up
// to the one holding the next.
struct LunarYear {
    int first;  // lunation of month 11
    int count;  // 12, or 13 with a leap month
    int leap;   // the leap month's place after month 11, 0 when none
};

// The first month after month 11 whose dates hold no 中気; 中気 on the day
// of a new moon belongs to the month that begins then.
int month_without_major_term(int first, int year)
{
    // From 大寒, the first 中気 of the next calendar year, unless month 11
    // holds it too.
    int term = 1;
    while (longitude_day(year + 1, term) < new_moon(first + 1))
        term += 2;
    for (int place = 1; place < 13; ++place) {
        const int end = new_moon(first + place + 1);
        if (term > winter_solstice || longitude_day(year + 1, term) >= end)
            return place;
        while (term <= winter_solstice && longitude_day(year + 1, term) < end)
            term += 2;
    }
    return 0;
}

// For 2033-2034 this plain rule is the 閏11月 that the Japan Calendar
// Association recommended: the older wish that 秋分 fall in month 8 cannot
// be met there, and the rule alone gives month 11 from 2033-11-22 (holding
// both 小雪 and 冬至) and the leap month from 2033-12-22, the first month
// without a 中気.  So it needs no case of its own; the tests hold those
// months to it, as they hold 1947's 閏2月.
LunarYear lunar_year_from(int first, int year)
{
    LunarYear y{};
    y.first = first;
    y.count = lunation_of(longitude_day(year + 1, winter_solstice)) - first;
    y.leap = y.count == 13 ? month_without_major_term(first, year) : 0;
    return y;
}

LunarYear lunar_year(int year) { return lunar_year_from(lunation_of(longitude_day(year, winter_solstice)), year); }

// The lunar year a day falls in, given the calendar year it lies in.
LunarYear lunar_year_of(int d, int year)
{
    const int first = lunation_of(longitude_day(year, winter_solstice));
    return d >= new_moon(first) ? lunar_year_from(first, year) : lunar_year(year - 1);
}

struct LunarMonth {
    int8_t number;
    bool leap;
};

// The month at a place from month 11 of a lunar year.
LunarMonth month_at(const LunarYear& y, int place)
{
    const int counted = y.leap != 0 && place >= y.leap ? place - 1 : place;
    return {static_cast<int8_t>((counted + 10) % 12 + 1), y.leap != 0 && place == y.leap};
}

constexpr int serial_to_jdn = 2451545 - day_number(100, 1, 1);  // 2000-01-01 is JDN 2451545

void set_day(Koyomi& k, LunarMonth month, int lunar_day, int d)
{
    k.lunar_month = month.number;
    k.leap = month.leap;
    k.lunar_day = static_cast<int8_t>(lunar_day);
    k.rokuyo = static_cast<int8_t>((month.number + lunar_day) % 6);
    k.kanshi = static_cast<int8_t>((d + serial_to_jdn + 49) % 60);
    k.terms[0] = no_term;
    k.terms[1] = no_term;
}

// Every named day of a year, as a table longitude and a count of days from
// the date the Sun reaches it.  The solar terms come first so that on a
// shared day the term takes the first place.
struct NamedDay {
    int8_t longitude;
    int16_t days_after;
    int8_t term;
};

constexpr NamedDay named_days[] = {
    {0, 0, 0},     {1, 0, 1},     {2, 0, 2},     {3, 0, 3},     {4, 0, 4},     {5, 0, 5},
    {6, 0, 6},     {7, 0, 7},     {8, 0, 8},     {9, 0, 9},     {10, 0, 10},   {11, 0, 11},
    {12, 0, 12},   {13, 0, 13},   {14, 0, 14},   {15, 0, 15},   {16, 0, 16},   {17, 0, 17},
    {18, 0, 18},   {19, 0, 19},   {20, 0, 20},   {21, 0, 21},   {22, 0, 22},   {23, 0, 23},
    {2, -1, term_setsubun},     // the eve of 立春
    {5, -3, term_higan},        // 彼岸 opens three days before 春分 ...
    {17, -3, term_higan},       // ... and before 秋分
    {2, 87, term_hachiju},      // the 88th day counting 立春 as the first
    {26, 0, term_nyubai},       // 80 degrees
    {27, 0, term_hangesho},     // 100 degrees
    {24, 0, term_doyo},         // 297, 27, 117 and 207 degrees: the four 土用
    {25, 0, term_doyo},
    {28, 0, term_doyo},
    {29, 0, term_doyo},
    {2, 209, term_nihyaku},     // the 210th day counting 立春 as the first
};

constexpr int named_day_count = sizeof named_days / sizeof named_days[0];

// The day of the year each named day fell on in 2000.  Across the range a
// named day keeps within a few days of it, so that a month's walk need
// work out only the few that can fall in it.
struct TypicalDays {
    int16_t day_of_year[named_day_count];
};

constexpr TypicalDays typical_days = [] {
    TypicalDays t{};
    for (int i = 0; i < named_day_count; ++i)
        t.day_of_year[i] = static_cast<int16_t>(longitude_day(100, named_days[i].longitude) +
                                                named_days[i].days_after - day_number(100, 1, 1));
    return t;
}();
constexpr int typical_spread = 4;  // days either way; the tests walk every year

void add_term(Koyomi& k, int8_t term) { k.terms[k.terms[0] == no_term ? 0 : 1] = term; }

// Marks the named days of `year` that fall within days[0 .. length-1],
// days[0] being day serial `first`.
void mark_named_days(int year, int first, int length, Koyomi* days)
{
    const int start = first - day_number(year, 1, 1);
    for (int i = 0; i < named_day_count; ++i) {
        const int typical = typical_days.day_of_year[i];
        if (typical + typical_spread < start || typical - typical_spread >= start + length)
            continue;
        const NamedDay& n = named_days[i];
        const int at = longitude_day(year, n.longitude) + n.days_after - first;
        if (at >= 0 && at < length)
            add_term(days[at], n.term);
    }
}

bool in_range(int year, int month)
{
    return year_in_range(year) && month >= 1 && month <= 12;
}

}  // namespace

bool koyomi_of(int year, int month, int day, Koyomi& out)
{
    if (!in_range(year, month) || day < 1 || day > days_in_month(year, month))
        return false;
    const int d = day_number(year, month, day);
    const LunarYear y = lunar_year_of(d, year);
    const int lunation = lunation_of(d);
    set_day(out, month_at(y, lunation - y.first), d - new_moon(lunation) + 1, d);
    mark_named_days(year, d, 1, &out);
    return true;
}

int koyomi_month(int year, int month, Koyomi (&days)[31])
{
    if (!in_range(year, month))
        return 0;
    const int first = day_number(year, month, 1);
    const int length = days_in_month(year, month);
    LunarYear y = lunar_year_of(first, year);
    int place = lunation_of(first) - y.first;
    LunarMonth lunar_month = month_at(y, place);
    int start = new_moon(y.first + place);
    int next = new_moon(y.first + place + 1);
    for (int i = 0; i < length; ++i) {
        const int d = first + i;
        if (d >= next) {
            if (++place == y.count) {
                y = lunar_year_from(y.first + y.count, year);
                place = 0;
            }
            lunar_month = month_at(y, place);
            start = next;
            next = new_moon(y.first + place + 1);
        }
        set_day(days[i], lunar_month, d - start + 1, d);
    }
    mark_named_days(year, first, length, days);
    return length;
}

