// The table of modes: what each mode does, and what it needs of the run.
// Settling, the run and the writing of the output read it, so that a mode
// is described in one row.
#pragma once

#include <optional>

#include "driver/run.h"
#include "driver/settings.h"
#include "holidays/diagnostics.h"

// What a mode reads of the holiday table: nothing, or its holidays.
enum class TableUse { none, holidays };

// What a mode writes: text formatted in Shift-JIS, or in UTF-8, that leaves
// in the output character set as that says; text formatted in the output
// character set by the mode itself; ASCII, which reads the same in every
// one; or UTF-8 whatever the output character set.
enum class Output { sjis_text, utf8_text, in_charset, ascii, utf8 };

// The months a mode shows or takes the holidays of: none; those the
// arguments ask for, in blocks (a year, or three months or one); the same,
// but a month alone when a month is asked for; or the three months around
// the date the mode asks about.
enum class Months { none, blocks, single, around_date };

struct ModeRow {
    Mode mode;
    // Prints the mode's output into the run's buffer; the exit status.
    int (*run)(const Settings& s, RunBuffers& b, TableDiagnostics& d);
    TableUse table = TableUse::none;
    // Its answer rests on the table: with none, it gives no answer.
    bool needs_table = false;
    Output output = Output::ascii;
    Months months = Months::none;
    // What -k, -j and -m make of the mode; none when they cannot go with it.
    std::optional<Mode> under_k = std::nullopt;
    std::optional<Mode> under_j = std::nullopt;
    std::optional<Mode> under_m = std::nullopt;
    // Reads the date the mode asks about from Settings::date_text (today
    // when there is none); nullptr when it asks about none.
    TakenDate (*read_date)(Settings& s, const Date& today) = nullptr;
    // What is said when it cannot: what the option takes.
    const char* bad_date = nullptr;
};

const ModeRow& mode_row(Mode mode);
