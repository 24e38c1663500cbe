// Turns laid-out blocks into bytes: the year header and the blocks, and the
// lines that answer -q.
#pragma once

#include "calendar/era.h"
#include "calendar/days.h"
#include "holidays/table.h"
#include "output/display.h"
#include "output/layout.h"
#include "output/outbuf.h"

// The whole calendar of a view: the header once, then each block, from the
// first `calendar_entries` holidays of the months it shows; false when
// there were more.
bool print_calendar(OutBuf& out, const Display& d, const View& view, const Holidays& holidays);

// One line per entry stored on `day`, in table order: the date, and the name
// when it has one.
void print_day_entries(OutBuf& out, const Holidays& holidays, const Date& day);

// A date alone on its line, YYYY-MM-DD: what -b answers.
void print_date_line(OutBuf& out, const Date& day);

// The block's title row, weekday row, grid and (unless suppressed) list.
void print_block(OutBuf& out, const Display& d, const ColourSettings& colours, const BlockLayout& block);

// The empty line, the header line naming the year or years of the `columns`
// months from `first`, and the line that resets the attributes.
void print_year_header(OutBuf& out, const Display& d, const EraTable& eras, YearMonth first, int columns);
