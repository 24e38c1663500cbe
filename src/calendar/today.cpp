#include "calendar/today.h"

#include "calendar/days.h"

DateRecord date_record_from(const std::tm& local)
{
    DateRecord r;
    r.seconds = static_cast<int16_t>(local.tm_sec);
    r.minutes = static_cast<int16_t>(local.tm_min);
    r.hours = static_cast<int16_t>(local.tm_hour);
    r.day = static_cast<int16_t>(local.tm_mday);
    r.month_index = static_cast<int16_t>(local.tm_mon);
    r.year = static_cast<int16_t>(local.tm_year);
    r.weekday = static_cast<int16_t>(local.tm_wday);
    r.day_of_year = static_cast<int16_t>(day_of_year(r.year, r.month_index, r.day));
    return r;
}

DateRecord get_today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return DateRecord{};
    return date_record_from(local);
}

DateRecord date_record_for(int full_year, int month, int day)
{
    std::tm t{};
    t.tm_year = full_year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_wday = weekday(t.tm_year, month, day);
    return date_record_from(t);
}
