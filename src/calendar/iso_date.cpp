/*
 * Checks length, dashes, digits and calendar in turn, and writes `day` only once all pass, so a
 * refused text leaves it untouched.
 */
#include "calendar/iso_date.h"

#include <cstring>

#include "text/bytes.h"

bool read_iso_date_prefix(const char* text, Date& day)
{
    int year, month, date;
    // The length is tested first, since the tests after it read as far as text[9].
    if (std::strlen(text) < 10 || text[4] != '-' || text[7] != '-' || !fixed_digits(text, 4, year) ||
        !fixed_digits(text + 5, 2, month) || !fixed_digits(text + 8, 2, date))
        return false;
    // From here the year counts from 1900: 2026 becomes 126.
    year = year_of_western(year);
    if (!year_in_range(year) || !is_real_date(year, month, date))
        return false;
    day = Date{static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(date)};
    return true;
}

bool read_iso_date(const char* text, Date& day) { return std::strlen(text) == 10 && read_iso_date_prefix(text, day); }
