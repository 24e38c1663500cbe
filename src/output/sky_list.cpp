/*
 * Formats a line of sunrise, sunset, moon age and any phase for each day asked for. Both entry
 * points go through put_month, which gets the month's sky values and its grid layout once, then
 * builds each line from them. The fixed words are converted at compile time, so printing only
 * picks the set for the charset.
 */
#include "output/sky_list.h"

#include "koyomi/sky.h"
#include "output/layout.h"
#include "output/line.h"
#include "output/words.h"

namespace {

constexpr char sunrise_word[] = "\x93\xfa\x82\xcc\x8f\x6f";  // 日の出
constexpr char sunset_word[] = "\x93\xfa\x82\xcc\x93\xfc";   // 日の入
constexpr char age_word[] = "\x8c\x8e\x97\xee";              // 月齢

struct Words {
    Word weekday[7];
    Word sunrise, sunset, age;
    Word phase[4];
};

constexpr Words words_of(const Charset& charset)
{
    Words w{};
    for (int i = 0; i < 7; ++i)
        w.weekday[i] = word_of(charset, weekday_kanji[i]);
    w.sunrise = word_of(charset, sunrise_word);
    w.sunset = word_of(charset, sunset_word);
    w.age = word_of(charset, age_word);
    for (int i = 0; i < 4; ++i)
        w.phase[i] = word_of(charset, phase_name(i));
    return w;
}

constexpr InEveryCharset<Words> all_words = in_every_charset(words_of);

// "H:MM", right-aligned in 5 columns.
char* put_time(char* p, int minutes)
{
    p = put_clock_time(p, minutes);
    // The hour's tens digit is five bytes back from the returned end: 267 minutes gives "04:27",
    // shown as " 4:27".
    if (p[-5] == '0')
        p[-5] = ' ';
    return p;
}

char* put_field(char* p, const Word& word)
{
    p = put_spaces(p, 2);
    p = put_word(p, word);
    *p++ = ' ';
    return p;
}

char* put_sky_line(char* p, const Display& d, const Words& w, const MonthPrefix& prefix, int day, const Cell& c,
                   int weekday, const SkyDay& s)
{
    p = put_day_date(p, prefix, day);
    *p++ = ' ';
    p = put_weekday(p, d, w.weekday[weekday], c);
    p = put_time(put_field(p, w.sunrise), s.sunrise);
    p = put_time(put_field(p, w.sunset), s.sunset);
    p = put_moon_age(put_field(p, w.age), s.moon_age);
    if (s.phase != no_phase)
        p = put_time(put_field(p, w.phase[s.phase]), s.phase_minute);
    *p++ = '\n';
    return p;
}

// `first` and `last` are inclusive days of the month, counted from 1; a month for which sky_month
// returns 0 prints nothing.
void put_month(OutBuf& out, const Display& d, const Words& w, const Holidays& holidays, YearMonth month, int first,
               int last)
{
    SkyDay days[31];
    if (sky_month(month.year, month.month, holidays.place, days) == 0)
        return;
    MonthLayout layout;
    // Laid out only for each day's colour and today flag, so the whole table is passed.
    lay_out_month(d, holidays.colours, holidays.table, holidays.table.count, month, layout);
    const int first_weekday = weekday(month.year, month.month, 1);
    const Cell* cells = &layout.cells[0][0];
    const MonthPrefix prefix = month_prefix(month);
    Line spare;
    for (int day = first; day <= last; ++day) {
        // The cells run on row after row, Sunday first: with the 1st on a Friday (5), day 31 is
        // cell 35, and 35 % 7 = 0, Sunday.
        const int at = first_weekday + day - 1;
        keep_line(out, spare, put_sky_line(begin_line(out, spare), d, w, prefix, day, cells[at], at % 7, days[day - 1]));
    }
}

}  // namespace

void print_sky_list(OutBuf& out, const Display& d, const View& view, const Holidays& holidays, const Charset& charset)
{
    const Words& w = all_words[charset];
    YearMonth month = view.first;
    for (int i = 0; i < view.months; ++i, month = next_month(month))
        put_month(out, d, w, holidays, month, 1, days_in_month(month.year, month.month));
}

void print_sky_line(OutBuf& out, const Display& d, const Holidays& holidays, const Date& day)
{
    put_month(out, d, all_words[sjis_charset], holidays, YearMonth{day.year, day.month}, day.day, day.day);
}
