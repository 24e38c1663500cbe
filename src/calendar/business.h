// Business days: the weekdays that are no day off.
#pragma once

#include "calendar/days.h"

// What answers whether a date is a day off (Saturdays and Sundays aside,
// which never are business days).
struct DaysOff {
    bool (*is_day_off)(void* context, const Date& day);
    void* context;
};

bool is_business_day(const Date& day, DaysOff days_off);

// The most business days -b counts, either way.
constexpr int business_count_limit = 366;

// What -b asks: a date, and how many business days from it.
struct BusinessRequest {
    Date from;
    int count = 0;  // business days after it, or before it when negative
};

// Reads what follows -b: an optional date YYYY-MM-DD (today when there is
// none, which must lie in the range too) and an optional count, "+N" or
// "-N" with N from 0 to 366 (none is 0).  A count given apart, `count`
// (nullptr for none), follows a text that holds none.
bool read_business_request(const char* text, const char* count, const Date& today, BusinessRequest& request);

// The business day asked for: with a count of 0, the date itself when it is
// a business day, else the next one; otherwise the count's business day
// after the date, or before it when the count is negative.  False when the
// walk would leave 1901-2099.
bool find_business_day(const BusinessRequest& request, DaysOff days_off, Date& day);
