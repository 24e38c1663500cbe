#include "calendar/business.h"

#include <cstring>

#include "calendar/iso_date.h"
#include "text/bytes.h"

bool is_business_day(const Date& day, DaysOff days_off)
{
    const int day_of_week = weekday(day.year, day.month, day.day);
    return day_of_week != 0 && day_of_week != 6 && !days_off.is_day_off(days_off.context, day);
}

namespace {

// "+N" or "-N", N of one to three digits.
bool read_count(const char* text, int& count)
{
    const size_t length = std::strlen(text + 1);
    if ((*text != '+' && *text != '-') || length < 1 || length > 3 ||
        !fixed_digits(text + 1, static_cast<int>(length), count))
        return false;
    if (*text == '-')
        count = -count;
    return true;
}

}  // namespace

bool read_business_request(const char* text, const char* count_text, const Date& today, BusinessRequest& request)
{
    request.from = today;
    if (*text != '\0' && *text != '+' && *text != '-') {
        if (!read_iso_date_prefix(text, request.from))
            return false;
        text += 10;
    }
    int count = 0;
    if (*text != '\0' && (count_text != nullptr || !read_count(text, count)))
        return false;
    if (count_text != nullptr && !read_count(count_text, count))
        return false;
    request.count = count;
    return in_range(request.from) && count >= -business_count_limit && count <= business_count_limit;
}

bool find_business_day(const BusinessRequest& request, DaysOff days_off, Date& day)
{
    day = request.from;
    const int step = request.count < 0 ? -1 : 1;
    int left = request.count * step;
    // No count: the date itself, or else the next business day.
    if (left == 0) {
        if (is_business_day(day, days_off))
            return true;
        left = 1;
    }
    while (left > 0) {
        day = add_days(day, step);
        if (!in_range(day))
            return false;
        if (is_business_day(day, days_off))
            --left;
    }
    return true;
}
