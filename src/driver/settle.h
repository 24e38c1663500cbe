// Settling: what the arguments leave open, decided from the environment and
// today's date once, before anything is read or printed.
#pragma once

#include "driver/settings.h"
#include "text/stream.h"

// How settling went: the run goes on, or ends with the usage text, or with
// the message of the mode's row that its option takes no such date, or
// with the date that names no day (in the refusal).
enum class Settled { ok, usage, bad_date, no_such_date };

// The locale's name: the first of LC_ALL, LC_CTYPE and LANG that is set
// and not empty, else "".
const char* locale_of(const Environment& env);

// Whether rovi speaks Japanese: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty begins with "ja".
bool japanese_messages(const Environment& env);

// Decides the rest of the run: the table directory from ROVI and the places a
// table may be, plain mode (-d, NO_COLOR, --color, TERM and whether standard
// output is a terminal), the year and month from today, the date the mode
// asks about, what -k or -j makes of the mode, the output character set (an
// unknown ROVI_CHARSET is named on `err`), the language of --help and the
// view.
// When the usage is due, `why` says what was refused.
Settled settle_settings(Settings& s, const Environment& env, const Date& today, ErrorStream& err, Refusal& why);
