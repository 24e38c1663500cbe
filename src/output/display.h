// What the printing needs to know of the run, fixed before printing starts.
#pragma once

#include "calendar/days.h"
#include "calendar/today.h"
#include "holidays/table.h"

struct Display {
    bool plain = false;      // no escape sequences; holiday runs bracketed instead
    bool no_list = false;    // no holiday list under the grid
    bool izumo = false;      // October is 神有月 rather than 神無月
    bool one_month = false;  // one month a block, for narrow panes
    Date today;              // the date that blinks
};

// What a run shows: the months whose holidays are taken in, and the months
// printed, `columns` to a block from `first`.  The two differ in the
// one-month view, which prints one month but takes in the holidays of the
// three around it, so that a holiday moved in from the month before still
// shows.
struct View {
    MonthWindow window;
    YearMonth first;
    int months;   // 12 for a whole year, else 3 or 1
    int columns;  // 3, or 1 in the one-month view
};
