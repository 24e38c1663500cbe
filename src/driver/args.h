// The command line.
#pragma once

#include "driver/settings.h"

// Takes the arguments after the program's name, left to right, a later one
// overriding an earlier one.  False when the usage text is due, with what
// was refused in `why`.
bool parse_arguments(int argc, const char* const* argv, Settings& s, Refusal& why);

// Whether the command line holds -q, -b or -e: the options a script asks
// about days with, to which a usage error is status 2, since 1 means "no".
bool asks_about_days(int argc, const char* const* argv);
