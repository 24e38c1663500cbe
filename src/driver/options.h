// The table of options: every option rovi takes, described once.  Parsing,
// the usage's last line, both helps, and the tests that hold the
// completions, the manual pages and the README to what rovi takes, all
// read this table; what a mode does is the table of modes' (driver/modes.h).
#pragma once

#include <optional>

#include "driver/settings.h"

// What an option takes: nothing; the rest of its argument (-pDIR); the rest
// of its argument, or when that is empty the arguments after it that are
// its value (-q 2026-05-06, -b 2026-05-07 -1); or its value after "="
// (--color=WHEN).
enum class Takes : int8_t { nothing, rest, rest_or_next, equals };

// The table's texts are kept in the rows, not pointed to: in a
// position-independent rovi every pointer of a table is one more
// relocation for the loader at every start, texts that only --help reads
// among them.  Each text is empty when the row has none.

// One entry of --help: the option as the help spells it, and what it does,
// in English and in Japanese (UTF-8), lines apart by "\n".
struct HelpEntry {
    char shown[16] = {};
    char en[224] = {};
    char ja[256] = {};
};

struct Option {
    char letter = 0;      // -x, lower case; 0 when it has none
    char word[12] = {};   // --word, lower case, when it has one
    char alias[12] = {};  // another spelling of the word
    Takes takes = Takes::nothing;  // what the letter or the word takes
    // The word stands alone on the command line, or with --color.
    bool alone = false;
    // A command line holding it asks about days: a usage error on it is
    // status 2, since 1 means "no" to a script.
    bool script = false;
    // In the usage of 1989 already (-dis, -pPATHNAME), so not named on its
    // line of what came later.
    bool of_1989 = false;
    std::optional<Mode> mode = std::nullopt;  // the mode it selects
    // What else it sets, from its value (the rest of its argument, or what
    // follows "="); false when it cannot take the value.
    bool (*set)(Settings& s, const char* value) = nullptr;
    // Then what rovi says before the value it refused.
    char refused[48] = {};
    char brief[16] = {};         // how the usage's last line names it, when not by its letter alone
    char synopsis[2][40] = {};   // its own lines of the synopsis, after "rovi "
    HelpEntry help[2] = {};
};

// Every option, in the order --help lists them.
extern const Option options[];
extern const int option_count;

// The option of a letter, folded; nullptr for none.
const Option* option_of_letter(char letter);

// The option spelt out as `word` (folded, up to its "=" for one that takes
// a value); nullptr for none.
const Option* option_of_word(const char* word, size_t length);
