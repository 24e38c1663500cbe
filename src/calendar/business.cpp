#include "calendar/business.h"

#include <cstring>

#include "calendar/date_text.h"
#include "text/bytes.h"

namespace {

// The walks go by day number, whose weekday is the number itself modulo 7,
// and make a date of it only for a weekday, to ask about it.
bool is_business_day_number(int32_t n, DaysOff days_off)
{
    const int day_of_week = n % 7;
    return day_of_week != 0 && day_of_week != 6 && !days_off.is_day_off(days_off.context, date_of(n));
}

// The day numbers of 1901-01-01 and 2099-12-31.
constexpr int32_t first_number = day_number(first_year, 1, 1);
constexpr int32_t last_number = day_number(last_year, 12, 31);

constexpr bool number_in_range(int32_t n) { return n >= first_number && n <= last_number; }

}  // namespace

bool is_business_day(const Date& day, DaysOff days_off) { return is_business_day_number(day_number(day), days_off); }

namespace {

// The first business day from `day` on, a day at a time in the direction
// `step`; false past the range.
bool nearest_business_day(Date day, int step, DaysOff days_off, Date& result)
{
    while (!is_business_day(day, days_off)) {
        day = add_days(day, step);
        if (!in_range(day))
            return false;
    }
    result = day;
    return true;
}

// "+N" or "-N", N of one to three digits; "-0" asks for the day before.
bool read_count(const char* text, int& count, bool& back)
{
    const size_t length = std::strlen(text + 1);
    if ((*text != '+' && *text != '-') || length < 1 || length > 3 ||
        !fixed_digits(text + 1, static_cast<int>(length), count))
        return false;
    back = *text == '-';
    if (back)
        count = -count;
    return true;
}

}  // namespace

int count_business_days(const Date& from, const Date& to, DaysOff days_off)
{
    int count = 0;
    for (int32_t n = day_number(from); n <= day_number(to); ++n)
        count += is_business_day_number(n, days_off);
    return count;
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
    int32_t n = day_number(day);
    while (left > 0) {
        n += step;
        if (!number_in_range(n))
            return false;
        if (is_business_day_number(n, days_off))
            --left;
    }
    day = date_of(n);
    return true;
}
