// Dates, years and months as Japanese users write them: 2026-05-06,
// 2026/5/6, 20260506, 2026年5月6日, 令和8年5月6日, R8.5.6, with digits
// full-width (２０２６／５／６) or not, kanji in UTF-8 or in Shift-JIS,
// whichever the terminal types.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calendar/days.h"

enum class DateForm : int8_t {
    none,          // no date of the forms rovi takes, of 1901-2099
    date,          // a date of the calendar
    no_such_date,  // a date of those forms that names no day (2026-02-29), or none of its era (令和1年4月30日)
};

struct DateText {
    DateForm form = DateForm::none;
    Date date;
    size_t length = 0;  // the bytes the date takes
};

// The date that begins `text`, in any of these forms, each meaning the same:
//     2026-05-06  2026-5-6  2026/05/06  2026/5/6  20260506  2026年5月6日
// and with an era's letter (m, t, s, h, r, either case) or name (明治 to
// 令和) for the year, its year 元 for 1: R8.5.6, R8/5/6, r08.05.06,
// 令和8年5月6日, 令和元年5月1日.  With `end_of_month`, "end" may stand for the
// day, as the month's last: 2026-05-end, 2026/5/end.  What follows the
// date is the caller's to read.
DateText read_date(const char* text, bool end_of_month);

// A year, or a year and a month, as a calendar's argument may be written
// besides the plain numbers: 2026-05, 2026/5, 2026年5月, 令和8年5月, 2026年,
// 令和8, 令和8年, ２０２６, and a month alone as 5月 or ５.  `shaped` when the
// text begins so; `read` when the whole of it is one of these forms, with
// its year (counted from 1900) when `has_year`, and its month (0 when it
// gives none).
struct YearMonthText {
    bool shaped = false;
    bool read = false;
    bool has_year = false;
    int16_t year = 0;
    int16_t month = 0;
};

YearMonthText read_year_month(const char* text);

// How a question's date was taken: whole, or refused as no date of the
// forms the option takes, or as a date of those forms that names no day,
// the `length` bytes at `at`.
enum class Taken : int8_t { date, refused, no_such_date };

struct TakenDate {
    Taken taken = Taken::date;
    const char* at = nullptr;
    size_t length = 0;
};
