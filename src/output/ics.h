// The holidays of the months a view shows, as an iCalendar object (RFC
// 5545) for calendar programs to import: UTF-8, CRLF line ends, long lines
// folded.
#pragma once

#include <cstddef>

#include "calendar/today.h"
#include "holidays/table.h"
#include "output/display.h"
#include "output/outbuf.h"

// One VEVENT a holiday on a real date in the view's shown months (not its
// wider window), in table order; DTSTAMP is `today` at midnight UTC and
// PRODID names rovi `version`.
void print_ics(OutBuf& out, const Holidays& holidays, const View& view, const Date& today, const char* version);

// A content line and its CRLF, folded so that no line is longer than 75
// bytes, each continuation starting with a blank, and never inside a UTF-8
// character.
void put_folded_line(OutBuf& out, const char* line, size_t size);
