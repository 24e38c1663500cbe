// src/koyomi/koyomi_data.inc: the JST date of every new moon from November
// 1900 to January 2101 and of every solar longitude the almanac needs,
// 1900-2100.  rovi shows 1901-2099; the year on either side is there
// because a lunar month's number depends on the winter solstices before and
// after it.
#pragma once

#include <cstdio>

#include "phases.h"

// Finds the solar longitudes, reports on standard error where the two
// methods put an event on different dates and which events lie within a
// minute of midnight, and writes the table; false on a failure.
bool write_koyomi_table(FILE* f, const Phases& phases);
