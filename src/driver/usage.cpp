/*
 * Holds the fixed English texts rovi prints about itself: a short usage for a command line it
 * refuses, and the longer help that --help asks for. Both are constants joined at compile time
 * onto one shared head, so printing them formats nothing. No code reads the rules back out of
 * them, so a change to an option's range or meaning has to be repeated here by hand.
 */
#include "driver/usage.h"

// The first four lines are the usage's own, byte for byte, in both texts.
#define ROVI_USAGE_HEAD                                  \
    "usage : rovi [ -dis ] [ -pPATHNAME ] YEAR MONTH\n"  \
    "        YEAR  = NN | 19NN | hNN | sNN | tNN | mNN\n" \
    "        MONTH = [ 1..12 | jan, feb, ..dec ].\n"     \
    "rovi $Revision: 2.7 $ $Date: 89/12/30 20:34:26 $\n"

// The head is a macro because only adjacent literals are joined by the compiler; a variable could
// not be extended this way. The result is five lines, the last ending in a newline like the rest.
const char usage_text[] = ROVI_USAGE_HEAD
    "also rNN, -1, -k, -q[DATE], -b[DATE][+N], -e; rovi --help, man rovi\n";

// show_help measures this with strlen and copies it unformatted, so a percent sign would need no
// escape. It is all ASCII, which is why show_help converts only the Japanese text. Each line
// carries its own newline; leaving one out still compiles but runs two lines together.
// Descriptions start after 17 characters, and an entry too wide for that, such as -b[DATE][+N|-N],
// has its description on the next line.
const char help_text[] = ROVI_USAGE_HEAD
    "\n"
    "Prints the month asked for with the months before and after it, the whole\n"
    "year when only a year is given, or the three months around today.\n"
    "\n"
    "Options:\n"
    "  -d             plain: no colours or escape sequences; holidays in ( )\n"
    "  -s             no list of holidays under the months\n"
    "  -i             October as Izumo names it (kamiarizuki, not kannazuki)\n"
    "  -1             one month at a time, for narrow terminals\n"
    "  -pDIR          read DIR/rovitab and no other table (DIR is lower-cased)\n"
    "  -k             instead of the months, one line a day: rokuyo, the old\n"
    "                 calendar's date, the day's kanshi, sekki and zassetsu,\n"
    "                 and the day's holidays; with -q, the line of that day\n"
    "  -q[DATE]       the table's entries on DATE (YYYY-MM-DD, today if none);\n"
    "                 status 0 when it is a day off, 1 when not, 2 on an error\n"
    "  -b[DATE][+N|-N]\n"
    "                 the Nth business day after DATE (-N: before it; today\n"
    "                 if no DATE); with no N or +0, DATE or the next business\n"
    "                 day, with -0 DATE or the one before; a DATE of YYYY-MM-end\n"
    "                 is the month's last day (-b2026-05-end-0)\n"
    "  -bFROM..TO     how many business days from FROM to TO, both counted\n"
    "  -e             the entries of the months shown as iCalendar, in UTF-8\n"
    "  --help         this text\n"
    "  --version      the version, the table a run reads and the character set\n"
    "Of -q, -b and -e the last given decides what a run prints.\n"
    "\n"
    "Arguments, in any order, a later one overriding an earlier one:\n"
    "  YEAR           1901 to 2099, or counted from 1900 (89 is 1989)\n"
    "  mNN tNN sNN hNN rNN\n"
    "                 a year of Meiji, Taisho, Showa, Heisei or Reiwa\n"
    "  MONTH          1 to 12, or its English name (jan, feb, ... dec)\n"
    "\n"
    "Environment:\n"
    "  ROVI           the table's directory when -p is not given\n"
    "  ROVI_CHARSET   sjis or utf-8: the output's character set, over the locale\n"
    "  LC_ALL, LC_CTYPE, LANG\n"
    "                 the first set and not empty is the locale: UTF-8 output\n"
    "                 when it names UTF-8, else Shift-JIS\n"
    "  NO_COLOR       set and not empty: plain, as with -d\n"
    "  XDG_CONFIG_HOME, HOME\n"
    "                 where your own table is\n"
    "\n"
    "The table is DIR/rovitab when -p or ROVI names DIR, and nothing else;\n"
    "otherwise ./rovitab alone when there is one.  Else the system's table is\n"
    "read and then your own ($XDG_CONFIG_HOME/rovi/rovitab, or\n"
    "~/.config/rovi/rovitab), whichever are there; rovi --version names the\n"
    "tables a run reads.  man rovi tells more.\n";
