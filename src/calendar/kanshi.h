// The sixty sexagenary names (干支) of years and days: a stem of ten and a
// branch of twelve, both counting on together.
#pragma once

namespace kanshi_detail {

// 甲乙丙丁戊己庚辛壬癸
inline constexpr char stems[] = "\x8d\x62\x89\xb3\x95\xb8\x92\x9a\x95\xe8\x8c\xc8\x8d\x4d\x90\x68\x90\x70\xe1\xa1";
// 子丑寅卯辰巳午未申酉戌亥 (the ninth, 申, ends in 0x5C, the backslash code)
inline constexpr char branches[] =
    "\x8e\x71\x89\x4e\x93\xd0\x89\x4b\x92\x43\x96\xa4\x8c\xdf\x96\xa2\x90\x5c\x93\xd1\x9c\xfa\x88\xe5";

struct Names {
    char name[60][5];
};

constexpr Names make_names()
{
    Names names{};
    for (int i = 0; i < 60; ++i) {
        for (int b = 0; b < 2; ++b) {
            names.name[i][b] = stems[2 * (i % 10) + b];
            names.name[i][2 + b] = branches[2 * (i % 12) + b];
        }
    }
    return names;
}

inline constexpr Names names = make_names();

}  // namespace kanshi_detail

// The Shift-JIS name of a kanshi, 0 甲子 ... 59 癸亥: four bytes and a NUL;
// nullptr for an index out of range.
constexpr const char* kanshi_name(int kanshi)
{
    return kanshi >= 0 && kanshi < 60 ? kanshi_detail::names.name[kanshi] : nullptr;
}

// The kanshi of a year (counted from 1900, as every year is): 1984 is 甲子.
constexpr int year_kanshi(int year) { return ((year - 84) % 60 + 60) % 60; }
