// Today's date as the system clock gives it.
#pragma once

#include <cstdint>
#include <ctime>

struct DateRecord {
    int16_t seconds = 0;
    int16_t minutes = 0;
    int16_t hours = 0;
    int16_t day = 1;          // 1-31
    int16_t month_index = 0;  // 0-11, January = 0
    int16_t year = 0;         // years since 1900
    int16_t weekday = 0;      // 0 = Sunday, as the system reports it
    int16_t day_of_year = 0;  // 0-based
};

// Builds the record from a broken-down local time.
DateRecord date_record_from(const std::tm& local);

// Reads the local date and time of day from the system clock.
DateRecord get_today();

// A record for a given date, for callers that know the date already.
DateRecord date_record_for(int full_year, int month, int day);
