// Business days: the weekdays that are no day off, as -b counts them.
#pragma once

#include "calendar/today.h"
#include "driver/args.h"
#include "driver/run.h"

// The business day -b asks for: with a count of 0, the date itself when it
// is a business day, else the next one; otherwise the count's business day
// after the date, or before it when the count is negative.  Whether a date
// is a day off is decided from the table as read for the three months around
// it, as -q decides it.  False when the walk would leave 1901-2099.
bool find_business_day(const Settings& s, RunBuffers& b, Date& day);
