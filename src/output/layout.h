// A block of months laid out before it is printed: the cells of each
// month's grid with their colours and plain-mode markers, and the list of
// its holidays in the order they are shown.
#pragma once

#include <cstdint>

#include "calendar/days.h"
#include "holidays/table.h"
#include "output/display.h"

constexpr int days_a_week = 7;
constexpr int max_day_rows = 6;  // a 31-day month starting on a Friday or Saturday
constexpr int max_columns = 3;

struct Cell {
    int8_t day = 0;      // 0: no day in this cell
    int8_t colour = 0;   // 0-7, 0 for none
    bool today = false;  // blinks in colour mode
    bool holds_entry = false;    // an entry of the table stands on the day
    bool holds_day_off = false;  // one of them is a day off
    char marker = ' ';   // before the cell: " ", or in plain mode one of "(=)[]|"
};

struct MonthLayout {
    YearMonth month;
    int day_rows;                            // rows holding days, 4-6; the cells of the others are unset
    Cell cells[max_day_rows][days_a_week];   // 42 cells, Sunday first
    char closing[max_day_rows];              // the marker after each row's Saturday
    const HolidayEntry* listed[calendar_entries];  // by day, then by order of admission
    int listed_count;
};

struct BlockLayout {
    MonthLayout columns[max_columns];
    int column_count;
    int grid_rows;  // including the all-blank row that ends the grid
    int list_rows;  // including the all-blank row that ends the list
};

// A month from the first `entries` of the table (at most
// `calendar_entries` of them are listed).  In plain mode runs of cells are
// marked: runs of days off, the days whose colour is neither 0 nor the
// Saturday colour (Sundays are, plain Saturdays are not), in "(" "=" ")",
// and runs of marked days, which hold entries but no day off and are no
// Sunday, in "[" "=" "]", with "|" between a run of each kind.
void lay_out_month(const Display& d, const ColourSettings& colours, const HolidayTable& table, int entries,
                   YearMonth month, MonthLayout& layout);

// `count` months from `first`, side by side, from the first `entries` of
// the table.
void lay_out_block(const Display& d, const ColourSettings& colours, const HolidayTable& table, int entries,
                   YearMonth first, int count, BlockLayout& block);

// How many of the table's first entries the calendar of a view takes: as
// many as hold the first `calendar_entries` that stand in the months it
// shows (the months beside them are read only for what moves into them).
// `all` says whether those are every entry of the months shown.
int calendar_kept_entries(const HolidayTable& table, const View& view, bool& all);
