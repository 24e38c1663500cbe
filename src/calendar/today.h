// A date, and today's as the system clock gives it.
#pragma once

#include <cstdint>

struct Date {
    int16_t year = 0;   // years since 1900
    int16_t month = 1;  // 1-12
    int16_t day = 1;    // 1-31
};

// Reads the local date from the system clock; year 0 when the clock cannot
// be read.
Date get_today();
