// The day list of the sky: one line a day, sunrise and sunset at the
// tables' place (Tokyo unless @place says otherwise), the Moon's age at
// noon, and the phase of the Moon that falls on the day.
//
//     2026-05-31 日  日の出  4:27  日の入 18:51  月齢 14.3  望 17:45
//
// The weekday in the colour its cell has in the grid, blinking when it is
// today, as in the day list; each time right-aligned in 5 columns, the age
// in 4; the phase and its minute only on the day of a phase.
#pragma once

#include "holidays/table.h"
#include "output/display.h"
#include "output/outbuf.h"
#include "text/charset.h"

// Every day of the months the view shows, written in `charset`.
void print_sky_list(OutBuf& out, const Display& d, const View& view, const Holidays& holidays, const Charset& charset);

// The line of one day (1901-01-01 to 2099-12-31), in Shift-JIS.
void print_sky_line(OutBuf& out, const Display& d, const Holidays& holidays, const Date& day);
