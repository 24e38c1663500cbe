// What the printing needs to know of the run, fixed before printing starts.
#pragma once

#include "calendar/today.h"

struct Display {
    bool plain = false;      // no escape sequences; holiday runs bracketed instead
    bool no_list = false;    // no holiday list under the grid
    bool izumo = false;      // October is 神有月 rather than 神無月
    bool one_month = false;  // one month a block, for narrow panes
    DateRecord today;        // the date that blinks
};
