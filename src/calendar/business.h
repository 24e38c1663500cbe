// Business days: the weekdays that are no day off.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calendar/date_text.h"
#include "calendar/days.h"

// What answers which days of a month are days off, as bits: bit d for day
// d (Saturdays and Sundays aside, which never are business days).  A walk
// asks once for each month it reaches.
struct DaysOff {
    uint32_t (*of_month)(void* context, YearMonth month);
    void* context;
};

// How a date that is no business day is moved to one: to the business day
// before it, to the one after it, or to the one after it unless that is in
// the next month, and then to the one before it.
enum class Convention { preceding, following, modified_following };

// The business day `day` comes to by the convention: itself when it is
// one.  False when the business day lies past 1901-2099.
bool adjust_to_business_day(const Date& day, Convention convention, DaysOff days_off, Date& result);

// The most business days -b counts, either way.
constexpr int business_count_limit = 366;

// What -b asks: a business day so many business days from a date, or how
// many business days there are from one date to another.
struct BusinessRequest {
    Date from;
    int count = 0;      // business days after it, or before it when negative
    bool back = false;  // "-0": the date, or else the business day before it
    bool range = false;  // FROM..TO: the business days from `from` to `to`
    Date to;
};

// Reads what follows -b: an optional date (today when there is none, which
// must lie in the range too), in any form read_date takes and with "end"
// for the month's last day, then an optional count, "+N" or "-N" with N
// from 0 to 366 (none is 0), or ".." and a second date.  A count given
// apart, `count` (nullptr for none), follows a text that holds none.
// Refused for anything else, and for a second date before the first.
TakenDate read_business_request(const char* text, const char* count, const Date& today, BusinessRequest& request);

// The business day asked for: with a count of 0, the date itself when it is
// a business day, else the next one (the one before with `back`);
// otherwise the count's business day after the date, or before it when the
// count is negative.  False when the walk would leave 1901-2099.
bool find_business_day(const BusinessRequest& request, DaysOff days_off, Date& day);

// The business days from `from` to `to`, both included; 0 when `to` is
// before `from`.
int count_business_days(const Date& from, const Date& to, DaysOff days_off);
