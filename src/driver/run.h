// The whole program, in-process: one call runs a command line against a
// given today and environment, writing to the given streams.
#pragma once

#include "calendar/today.h"
#include "driver/args.h"
#include "text/stream.h"

// Exit status: 0 after printing (and with -q, when the day is a day off);
// 1 after the usage text (and with -q, when it is not); 2 when the output
// could not be written or -q was given no date it can take.
int run(int argc, const char* const* argv, const Environment& env, const DateRecord& today, Writer out, Writer err);
