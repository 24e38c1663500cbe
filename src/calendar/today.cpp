/*
 * Converts the clock's time through localtime_r, whose failure gives year 0, which in_range
 * refuses.
 */
#include "calendar/today.h"

#include <ctime>

Date get_today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return Date{};
    // tm_year already counts from 1900, but tm_mon starts at 0.
    return Date{static_cast<int16_t>(local.tm_year), static_cast<int16_t>(local.tm_mon + 1),
                      static_cast<int16_t>(local.tm_mday)};
}
