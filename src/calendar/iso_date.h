// Dates written YYYY-MM-DD, as -q and -b take them.
#pragma once

#include <cstddef>

#include "calendar/days.h"

// "YYYY-MM-DD" of a real date from 1901-01-01 to 2099-12-31 in the first
// ten bytes of `text`, which may go on; false for anything else.
bool read_iso_date_prefix(const char* text, Date& day);

// The same, for a text that is that and nothing more.
bool read_iso_date(const char* text, Date& day);
