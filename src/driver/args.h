// The command line.
#pragma once

#include "driver/settings.h"

// Takes the arguments after the program's name, left to right, a later one
// overriding an earlier one.  False when the usage text is due.
bool parse_arguments(int argc, const char* const* argv, Settings& s);
