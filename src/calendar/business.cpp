#include "calendar/business.h"

#include <cstring>

#include "calendar/date_text.h"
#include "text/bytes.h"

namespace {

// The day numbers of 1901-01-01 and 2099-12-31.
constexpr int32_t first_number = day_number(first_year, 1, 1);
constexpr int32_t last_number = day_number(last_year, 12, 31);

constexpr bool number_in_range(int32_t n) { return n >= first_number && n <= last_number; }

// Where a walk stands: the day and its number, whose weekday is the number
// itself modulo 7, and the days off of its month, asked once a month.
struct Walker {
    DaysOff days_off;
    Date day;
    int32_t number = 0;
    int length = 0;  // of the day's month
    YearMonth asked{0, 0};
    uint32_t off = 0;
};

Walker walker_at(const Date& day, DaysOff days_off)
{
    Walker w{days_off, day};
    w.number = day_number(day);
    w.length = days_in_month(day.year, day.month);
    return w;
}

// One day on, or back with `step` -1.
void step_day(Walker& w, int step)
{
    w.number += step;
    if (step > 0 && w.day.day < w.length) {
        ++w.day.day;
    } else if (step < 0 && w.day.day > 1) {
        --w.day.day;
    } else {
        w.day = date_of(w.number);
        w.length = days_in_month(w.day.year, w.day.month);
    }
}

bool on_business_day(Walker& w)
{
    const int day_of_week = w.number % 7;
    if (day_of_week == 0 || day_of_week == 6)
        return false;
    const YearMonth month = month_of(w.day);
    if (w.asked.month == 0 || !(month == w.asked)) {
        w.asked = month;
        w.off = w.days_off.of_month(w.days_off.context, month);
    }
    return (w.off >> w.day.day & 1) == 0;
}

// Days 1, 8, 15, 22, 29 and 36 of a month, as bits.
constexpr uint64_t every_seventh = uint64_t{0x810204081} << 1;

// The weekdays of a month, Saturday and Sunday aside, as bits.
uint32_t weekdays_of(YearMonth month, int length)
{
    const int first = day_number(month.year, month.month, 1) % 7;  // the weekday of the 1st
    const int sunday = (7 - first) % 7;                             // days after the 1st
    const int saturday = (6 - first) % 7;
    const uint64_t weekend = every_seventh << sunday | every_seventh << saturday;
    const uint64_t days = ((uint64_t{1} << length) - 1) << 1;
    return static_cast<uint32_t>(days & ~weekend);
}

// The first business day from `day` on, a day at a time in the direction
// `step`; false past the range.
bool nearest_business_day(const Date& day, int step, DaysOff days_off, Date& result)
{
    Walker w = walker_at(day, days_off);
    while (!on_business_day(w)) {
        step_day(w, step);
        if (!number_in_range(w.number))
            return false;
    }
    result = w.day;
    return true;
}

// "+N" or "-N", N of one to three digits; "-0" asks for the day before.
bool read_count(const char* text, int& count, bool& back)
{
    if (*text != '+' && *text != '-')
        return false;
    const size_t length = std::strlen(text + 1);
    if (length < 1 || length > 3 || !fixed_digits(text + 1, static_cast<int>(length), count))
        return false;
    back = *text == '-';
    if (back)
        count = -count;
    return true;
}

}  // namespace

int count_business_days(const Date& from, const Date& to, DaysOff days_off)
{
    if (day_number(to) < day_number(from))
        return 0;
    // A month at a time: its weekdays within the span that are no day off.
    int count = 0;
    const YearMonth last = month_of(to);
    for (YearMonth month = month_of(from);; month = next_month(month)) {
        const int length = days_in_month(month.year, month.month);
        const int first_day = month == month_of(from) ? from.day : 1;
        const int last_day = month == last ? to.day : length;
        const uint32_t span = static_cast<uint32_t>(((uint64_t{1} << (last_day - first_day + 1)) - 1) << first_day);
        count += __builtin_popcount(weekdays_of(month, length) & span & ~days_off.of_month(days_off.context, month));
        if (month == last)
            return count;
    }
}

bool adjust_to_business_day(const Date& day, Convention convention, DaysOff days_off, Date& result)
{
    if (convention == Convention::preceding)
        return nearest_business_day(day, -1, days_off, result);
    const bool found = nearest_business_day(day, 1, days_off, result);
    // Modified following goes back when the next business day lies in
    // another month, and so too when it lies past the range, which is
    // another month as surely.
    if (convention == Convention::modified_following && (!found || result.month != day.month))
        return nearest_business_day(day, -1, days_off, result);
    return found;
}

TakenDate read_business_request(const char* text, const char* count_text, const Date& today,
                                BusinessRequest& request)
{
    request = BusinessRequest{};
    request.from = today;
    const TakenDate refused{Taken::refused, nullptr, 0};
    // A date, unless the text is empty or begins as a count.
    if (*text != '\0' && *text != '+' && *text != '-') {
        const DateText from = read_date(text, true);
        if (from.form != DateForm::date)
            return from.form == DateForm::none ? refused : TakenDate{Taken::no_such_date, text, from.length};
        request.from = from.date;
        text += from.length;
    }
    if (text[0] == '.' && text[1] == '.') {
        request.range = true;
        const DateText to = read_date(text + 2, true);
        if (to.form == DateForm::no_such_date)
            return TakenDate{Taken::no_such_date, text + 2, to.length};
        if (to.form == DateForm::none || text[2 + to.length] != '\0' || count_text != nullptr)
            return refused;
        request.to = to.date;
        return in_range(request.from) && day_number(request.to) >= day_number(request.from) ? TakenDate{} : refused;
    }
    int count = 0;
    bool back = false;
    if (*text != '\0' && (count_text != nullptr || !read_count(text, count, back)))
        return refused;
    if (count_text != nullptr && !read_count(count_text, count, back))
        return refused;
    request.count = count;
    request.back = back && count == 0;
    const bool taken = in_range(request.from) && count >= -business_count_limit && count <= business_count_limit;
    return taken ? TakenDate{} : refused;
}

bool find_business_day(const BusinessRequest& request, DaysOff days_off, Date& day)
{
    day = request.from;
    const int step = request.count < 0 ? -1 : 1;
    int left = request.count * step;
    // No count: the date itself, or else the next business day (or the
    // one before).
    if (left == 0)
        return adjust_to_business_day(day, request.back ? Convention::preceding : Convention::following, days_off,
                                      day);
    Walker w = walker_at(day, days_off);
    while (left > 0) {
        step_day(w, step);
        if (!number_in_range(w.number))
            return false;
        if (on_business_day(w))
            --left;
    }
    day = w.day;
    return true;
}
