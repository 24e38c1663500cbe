// The texts rovi writes about itself: the usage on a bad argument and the
// help asked for with --help.
#pragma once

#include "text/stream.h"

// The four lines of the usage that every version of rovi has printed, then
// a line naming what came later; on standard error, status 1 after it.
extern const char usage_text[];

// --help: what rovi is, then every option, argument form and variable and
// where the table is looked for, no line over 80 columns.  In English, in
// ASCII, which reads the same in every character set; and in Japanese, kept
// here in UTF-8, to be formatted in Shift-JIS.
extern const char help_text[];
extern const char help_text_ja[];
