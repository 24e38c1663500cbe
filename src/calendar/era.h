// Era and sexagenary (kanshi) labels for the year header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calendar/days.h"

// One era: it is in force from the month whose key (years since 1900 x 16 +
// month) is `first_key` until the next era begins.  Era years count from 1 in
// the year `first_year` (counted from 1900).
struct Era {
    int first_key = 0;
    int first_year = 0;
    char name[5] = {};  // two Shift-JIS characters and a terminating zero
};

// The eras the header knows: the five built in, followed by any the table
// file adds.
struct EraTable {
    static constexpr int capacity = 32;
    Era eras[capacity];
    int count = 0;
};

constexpr int label_size = 29;   // buffer size
constexpr int label_width = 20;  // every label the program can produce

// Meiji, Taisho, Showa, Heisei and Reiwa (from May 2019), which runs on
// until a table names the next era.
EraTable builtin_eras();

// A year on the command line may be given in an era, by the era's letter:
// m, t, s, h and r.
// Returns the offset from an era year to years since 1900, or false when
// the letter names no era.
bool era_year_offset(char letter, int& offset);

// An era as a date is written in it: era year n is the year first_year + n
// - 1 (counted from 1900), and its dates are the day numbers from
// `first_day` to `last_day` (the latest era's run to the end of 2099).
struct WrittenEra {
    int first_year = 0;
    int32_t first_day = 0;
    int32_t last_day = 0;
};

// The built-in era whose name (明治, 大正, 昭和, 平成, 令和, in UTF-8 or
// Shift-JIS) or, with `letters`, whose letter (either case) begins `text`:
// the bytes it takes, 0 for none.
size_t read_era(const char* text, bool letters, WrittenEra& era);

// Appends an era starting at (year, month).  One already held, with the same
// start and name, is taken and changes nothing.  Refused (false) when it
// does not begin after every era already known, when the table is full, or
// when the name is not exactly two double-byte characters.
bool add_era(EraTable& table, int year, int month, const char* name, int name_length);

// Writes the zero-terminated label of (year since 1900, month) into `label`,
// for example "1989 (平成元年) 己巳" in Shift-JIS.
void era_label(const EraTable& table, int year, int month, char (&label)[label_size]);
