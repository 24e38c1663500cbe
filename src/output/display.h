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
// printed, `columns` to a block from `first`.
struct View {
    MonthWindow window;
    YearMonth first;
    int months;   // 12 for a whole year, else 3 or 1
    int columns;  // 3, or 1 in the one-month view
};

// The months whose holidays a view takes in are those it shows and one more
// on each side: a day moved in from the month before (31 December of kind
// s, a due date of kind f) or from the month after (a payday of kind p)
// stands where it does in its own months' views.

// The whole of a year, `columns` months to a block.
constexpr View year_view(int year, int columns)
{
    const auto y = static_cast<int16_t>(year);
    return View{MonthWindow{static_cast<int16_t>(y - 1), 12, static_cast<int16_t>(y + 1), 1}, YearMonth{year, 1}, 12,
                columns};
}

// The three months around `month`, or with `one` that month alone.
constexpr View view_around(YearMonth month, bool one)
{
    if (one)
        return View{three_months_around(month), month, 1, 1};
    const YearMonth first = previous_month(previous_month(month));
    const YearMonth last = next_month(next_month(month));
    const MonthWindow five{static_cast<int16_t>(first.year), static_cast<int16_t>(first.month),
                           static_cast<int16_t>(last.year), static_cast<int16_t>(last.month)};
    return View{five, previous_month(month), 3, 3};
}
