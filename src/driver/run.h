// The whole program, in-process: one call runs a command line against a
// given today and environment, writing to the given streams.
#pragma once

#include "calendar/days.h"
#include "driver/settings.h"
#include "holidays/load.h"
#include "holidays/table.h"
#include "output/outbuf.h"
#include "text/charset.h"
#include "text/stream.h"

// The run's buffers: the output on its way out, where the tables are and
// what reading them gave, and the conversion on the way out.  Together
// they are far larger than a small stack, so the caller owns them.  A
// table's text is kept in memory allocated for it, as large as the table,
// and freed before run() returns.  run() sets up every part it uses, so
// one storage may serve run after run; and every member's default is zero,
// so that constructed buffers and zero bytes never constructed are the
// same.
struct RunBuffers {
    OutBuf out;
    ErrorStream err;

    RunTables tables;
    Holidays holidays;
    WalkTable walk;  // what -b's walk reads of the tables
    ConvertingWriter converting;
};

// Exit status: 0 after printing (and with -q, when the day is a day off);
// 1 after the usage text (and with -q, when it is not); 2 when the output
// could not be written, -q or -b was given no date it can take, -b would
// count past the range, a mode that answers from the table has none (or
// one it could not read, when it prints nothing), there was no memory for
// a table, or the usage text is due on a command line that holds -q, -b or
// -e, so that to a script 1 always means "no".
int run(int argc, const char* const* argv, const Environment& env, const Date& today, Writer out, Writer err,
        RunBuffers& buffers);
