// The day list: one line a day, the day's almanac beside its holidays.
//
//     2026-05-06 水 仏滅 旧3月20日    庚辰 振替休日
//
// The date, the weekday (in the colour its cell has in the grid, blinking
// when it is today), the 六曜, the 旧暦 date padded to 12 columns, the day's
// 干支, the solar term or other named day that falls on it, and the name of
// each entry the table holds on the day, in table order.
#pragma once

#include "calendar/today.h"
#include "holidays/table.h"
#include "output/display.h"
#include "output/outbuf.h"
#include "text/charset.h"

// Every day of the months the view shows, written in `charset`.
void print_day_list(OutBuf& out, const Display& d, const View& view, const Holidays& holidays, const Charset& charset);

// The line of one day (1901-01-01 to 2099-12-31), in Shift-JIS.
void print_day_line(OutBuf& out, const Display& d, const Holidays& holidays, const Date& day);
