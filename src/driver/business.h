// Business days: the weekdays that are no day off, as -b counts them.
#pragma once

#include "calendar/today.h"
#include "driver/args.h"
#include "driver/run.h"
#include "holidays/file.h"
#include "holidays/reader.h"

// The business day -b asks for: with a count of 0, the date itself when it
// is a business day, else the next one; otherwise the count's business day
// after the date, or before it when the count is negative.  Whether a date
// is a day off is decided from the table as read for the three months around
// it, as -q decides it; the table's diagnostics are written for its first
// reading only, and `table` says whether every reading could read it.
// False when the walk would leave 1901-2099.
bool find_business_day(const Settings& s, RunBuffers& b, TableDiagnostics& d, Date& day, TableStatus& table);
