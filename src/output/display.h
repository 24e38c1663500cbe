// What the printing needs to know of the run, fixed before printing starts.
#pragma once

#include "calendar/days.h"

struct Display {
    bool plain = false;    // no escape sequences; holiday runs bracketed instead
    bool no_list = false;  // no holiday list under the grid
    bool izumo = false;    // October is 神有月 rather than 神無月
    Date today;            // the date that blinks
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

// The whole of a year, `columns` months to a block.  The holidays of the
// December before are taken in too, so that a day moved in from 31
// December stands in the year as it does in January's own views.
constexpr View year_view(int year, int columns)
{
    const auto y = static_cast<int16_t>(year);
    return View{MonthWindow{static_cast<int16_t>(y - 1), 12, y, 12}, YearMonth{year, 1}, 12, columns};
}

// The three months around `month`, or with `one` that month alone; the
// holidays of the three are taken in either way.
constexpr View view_around(YearMonth month, bool one)
{
    if (one)
        return View{three_months_around(month), month, 1, 1};
    return View{three_months_around(month), previous_month(month), 3, 3};
}
