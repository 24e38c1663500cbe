// The day list as JSON Lines: an object a day, in UTF-8 whatever the
// output's character set, for a program to read.
//
//     {"date":"2026-05-06","weekday":3,"rokuyo":"仏滅",
//      "kyureki":{"month":3,"day":20,"leap":false},"kanshi":"庚辰",
//      "sekki":null,"zassetsu":[],"holidays":[{"name":"振替休日","off":true}]}
//
// (one line).  The weekday counts from Sunday, 0; "sekki" is the day's
// solar term (二十四節気) or null, "zassetsu" the other named days (雑節)
// that fall on it, and "holidays" every entry the table holds on the day,
// in table order, "off" false for a marked day.
#pragma once

#include "calendar/days.h"
#include "holidays/table.h"
#include "output/display.h"
#include "output/outbuf.h"

// Every day of the months the view shows.
void print_json_days(OutBuf& out, const View& view, const Holidays& holidays);

// The object of one day (1901-01-01 to 2099-12-31).
void print_json_day(OutBuf& out, const Holidays& holidays, const Date& day);
