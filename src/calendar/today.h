// Today's date as the system clock gives it.
#pragma once

#include "calendar/days.h"

// Reads the local date from the system clock; year 0 when the clock cannot
// be read.
Date get_today();
