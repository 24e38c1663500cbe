// The texts rovi writes about itself: the usage on a bad argument and the
// help asked for with --help, both made from the table of options.
#pragma once

#include "output/outbuf.h"
#include "text/stream.h"

// The four lines of the usage that every version of rovi has printed, then
// a line naming what came later; on standard error.
void put_usage(ErrorStream& err);

// --help: what rovi is, then every option, argument form and variable and
// where the table is looked for, no line over 80 columns.  In English, in
// ASCII; or in Japanese, in UTF-8, which leaves in the output character set.
void put_help(OutBuf& out, bool japanese);
