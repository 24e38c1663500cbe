// The almanac of a day, 1901-01-01 to 2099-12-31: its date in the old
// lunisolar calendar (旧暦), its 六曜, its sexagenary name (干支) and the
// solar term or other named day (雑節) that falls on it, all in JST.
//
// The astronomy is done once, by tools/mkkoyomi, into a table of new moons
// and solar longitudes; what is here is the calendar's rules over it.
#pragma once

#include <cstdint>

// Named days.  0-23 are the 24 solar terms in the order they fall in a
// calendar year, 小寒 first and 冬至 last; the rest are the 雑節.
enum : int8_t {
    term_shokan = 0,      // 小寒, 285 degrees
    term_risshun = 2,     // 立春
    term_shunbun = 5,     // 春分
    term_geshi = 11,      // 夏至
    term_shubun = 17,     // 秋分
    term_toji = 23,       // 冬至
    term_setsubun = 24,   // 節分
    term_higan = 25,      // 彼岸入り
    term_hachiju = 26,    // 八十八夜
    term_nyubai = 27,     // 入梅
    term_hangesho = 28,   // 半夏生
    term_doyo = 29,       // 土用入り
    term_nihyaku = 30,    // 二百十日
    term_count = 31,
    no_term = -1,
};

// A 中気 (major term) is a solar term at a multiple of 30 degrees.
constexpr bool is_major_term(int term) { return term >= 0 && term < 24 && term % 2 == 1; }

struct Koyomi {
    int8_t lunar_month;  // 1-12; a leap month has the number of the month before it
    bool leap;
    int8_t lunar_day;    // 1-30
    int8_t rokuyo;       // 0 大安, 1 赤口, 2 先勝, 3 友引, 4 先負, 5 仏滅
    int8_t kanshi;       // 0 甲子 ... 59 癸亥
    // The day's named days: a solar term first, then a 雑節, packed to the
    // front, no_term for none.  No two 雑節 share a day in the range.
    int8_t terms[2];
};

// The almanac of a date (years since 1900, month 1-12); false outside
// 1901-01-01 .. 2099-12-31.
bool koyomi_of(int year, int month, int day, Koyomi& out);

// Every day of a month at once, day 1 in days[0]: the month's length, or 0
// when the month lies outside the almanac.  Much cheaper than a call of
// koyomi_of per day.
int koyomi_month(int year, int month, Koyomi (&days)[31]);

namespace koyomi_detail {

inline constexpr const char* rokuyo_names[6] = {
    "\x91\xe5\x88\xc0",  // 大安
    "\x90\xd4\x8c\xfb",  // 赤口
    "\x90\xe6\x8f\x9f",  // 先勝
    "\x97\x46\x88\xf8",  // 友引
    "\x90\xe6\x95\x89",  // 先負
    "\x95\xa7\x96\xc5",  // 仏滅
};

inline constexpr const char* term_names[term_count] = {
    "\x8f\xac\x8a\xa6",                  // 小寒
    "\x91\xe5\x8a\xa6",                  // 大寒
    "\x97\xa7\x8f\x74",                  // 立春
    "\x89\x4a\x90\x85",                  // 雨水
    "\x8c\x5b\xe5\xad",                  // 啓蟄
    "\x8f\x74\x95\xaa",                  // 春分
    "\x90\xb4\x96\xbe",                  // 清明
    "\x8d\x92\x89\x4a",                  // 穀雨
    "\x97\xa7\x89\xc4",                  // 立夏
    "\x8f\xac\x96\x9e",                  // 小満
    "\xe4\x8a\x8e\xed",                  // 芒種
    "\x89\xc4\x8e\x8a",                  // 夏至
    "\x8f\xac\x8f\x8b",                  // 小暑
    "\x91\xe5\x8f\x8b",                  // 大暑
    "\x97\xa7\x8f\x48",                  // 立秋
    "\x8f\x88\x8f\x8b",                  // 処暑
    "\x94\x92\x98\x49",                  // 白露
    "\x8f\x48\x95\xaa",                  // 秋分
    "\x8a\xa6\x98\x49",                  // 寒露
    "\x91\x9a\x8d\x7e",                  // 霜降
    "\x97\xa7\x93\x7e",                  // 立冬
    "\x8f\xac\x90\xe1",                  // 小雪
    "\x91\xe5\x90\xe1",                  // 大雪
    "\x93\x7e\x8e\x8a",                  // 冬至
    "\x90\xdf\x95\xaa",                  // 節分
    "\x94\xde\x8a\xdd\x93\xfc\x82\xe8",  // 彼岸入り
    "\x94\xaa\x8f\x5c\x94\xaa\x96\xe9",  // 八十八夜
    "\x93\xfc\x94\x7e",                  // 入梅
    "\x94\xbc\x89\xc4\x90\xb6",          // 半夏生
    "\x93\x79\x97\x70\x93\xfc\x82\xe8",  // 土用入り
    "\x93\xf1\x95\x53\x8f\x5c\x93\xfa",  // 二百十日
};

}  // namespace koyomi_detail

// Shift-JIS names, NUL-terminated: 4 bytes for a 六曜, 4-8 for a named
// day.  nullptr for an index out of range.  A kanshi's name is
// kanshi_name (calendar/kanshi.h).
constexpr const char* rokuyo_name(int rokuyo)
{
    return rokuyo >= 0 && rokuyo < 6 ? koyomi_detail::rokuyo_names[rokuyo] : nullptr;
}

constexpr const char* term_name(int term)
{
    return term >= 0 && term < term_count ? koyomi_detail::term_names[term] : nullptr;
}
