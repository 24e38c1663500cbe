// The texts rovi writes about itself: the usage on a bad argument and the
// help asked for with --help.
#pragma once

#include "text/stream.h"

// The four lines of the usage that every version of rovi has printed, then
// a line naming what came later; on standard error, status 1 after it.
extern const char usage_text[];

// --help: the usage's first four lines, then every option, argument form and
// variable and where the table is looked for.  ASCII only, so that it reads
// the same in every character set, and no line over 80 columns.
extern const char help_text[];
