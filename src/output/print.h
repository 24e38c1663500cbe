// Turns laid-out blocks into bytes: the year header and the blocks.
#pragma once

#include "calendar/era.h"
#include "holidays/table.h"
#include "output/display.h"
#include "output/layout.h"
#include "output/outbuf.h"

// The block's title row, weekday row, grid and (unless suppressed) list.
void print_block(OutBuf& out, const Display& d, const ColourSettings& colours, const BlockLayout& block);

// The empty line, the header line naming the year or years of the `columns`
// months from `first`, and the line that resets the attributes.
void print_year_header(OutBuf& out, const Display& d, const EraTable& eras, YearMonth first, int columns);

// Lays out and prints the block of `columns` months from `first`.
void print_months(OutBuf& out, const Display& d, const ColourSettings& colours, const HolidayTable& table,
                  YearMonth first, int columns);
