// The whole program, in-process: one call runs a command line against a
// given today and environment, writing to the given streams.
#pragma once

#include "calendar/today.h"
#include "driver/args.h"
#include "output/stream.h"

// Exit status: 0 after printing, 1 after the usage text, 2 when the calendar
// could not be written.
int run(int argc, const char* const* argv, const Environment& env, const DateRecord& today, Writer out, Writer err);
