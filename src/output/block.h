// The three-month block and the year header above the first block.
#pragma once

#include <cstdint>

#include "calendar/era.h"
#include "holidays/table.h"
#include "output/stream.h"

// What the printing needs to know of the run; fixed before printing starts.
struct Display {
    bool plain = false;    // no escape sequences; holiday runs bracketed instead
    bool no_list = false;  // no holiday list under the grid
    bool izumo = false;    // October is 神有月 rather than 神無月
    int16_t today_year = 0;  // years since 1900
    int16_t today_month = 0;
    int16_t today_day = 0;
    ColourSettings colours;
};

// The block of the three months starting at (year since 1900, first month).
void print_block(OutBuf& out, const Display& d, HolidayTable& table, int year, int first_month);

// The empty line, the header line naming the year or years on display, and
// the line that resets the attributes.
void print_year_header(OutBuf& out, const Display& d, const EraTable& eras, int year, int first_month);
